// The edit journal apart from the window: its records read back as written, a record cut
// short or changed on disk ends what is read, the changes replayed over a text, the writer
// thread's files, and what recovery makes of a copy with its journal.

#include "documents/backups.h"
#include "documents/journal.h"
#include "documents/journalwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using documents::JournalBase;
using documents::JournalChange;

namespace {

// A journal started from base's bytes.
QByteArray journalOf(JournalBase base, const QList<JournalChange> &changes,
                     const QByteArray &from = "base")
{
    // The start record comes first and the changes follow with nothing between them, so the damage
    // rows can find the first change at the size of the start record alone. The start is made from
    // the bytes in from; a test that wants a journal for another text passes other bytes.
    QByteArray bytes = documents::encodeJournalStart(documents::journalStartOf(base, from));
    for (const JournalChange &c : changes)
        bytes += documents::encodeJournalChange(c);
    return bytes;
}

// QVERIFY and QCOMPARE return from this helper, not from the test that called it: a failed write
// is reported, but the caller's remaining lines still run. The file closes as f goes out of scope,
// so a later read sees its bytes.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives "<falta>", which keeps a missing file apart from an empty one
// in a comparison.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

const QString clef = QString::fromUcs4(U"\U0001D11E"); // outside the BMP: two UTF-16 units

} // namespace

Q_DECLARE_METATYPE(JournalChange)

class TestJournal : public QObject
{
    Q_OBJECT
private slots:
    void crcOfKnownText();
    void recordsReadBackAsWritten_data();
    void recordsReadBackAsWritten();
    void damagedJournalEndsAtTheDamage_data();
    void damagedJournalEndsAtTheDamage();
    void replay_data();
    void replay();
    void writerKeepsOrderAndRemoves();
    void recoveryReplaysOverTheRightBase_data();
    void recoveryReplaysOverTheRightBase();
};

void TestJournal::crcOfKnownText()
{
    // The CRC-32 of zlib and of PNG: "123456789" gives CBF43926.
    QCOMPARE(documents::crc32("123456789"), 0xCBF43926u);
    // With no bytes, the starting FFFFFFFF is simply inverted at the end, which leaves 0.
    QCOMPARE(documents::crc32(QByteArray()), 0u);
}

void TestJournal::recordsReadBackAsWritten_data()
{
    // The base travels as the number of its letter, 'B' for the copy and 'F' for the file, and the
    // test casts it back to JournalBase.
    QTest::addColumn<int>("base");
    QTest::addColumn<QList<JournalChange>>("changes");
    QTest::newRow("from the copy, no change") << int('B') << QList<JournalChange>{};
    // A change is a position, the count removed there and the text put in. Here "a" grows to
    // "añé\n", loses the "é" at 2, and its three remaining characters give way to "xyz".
    QTest::newRow("from the file, typing and a removal")
        << int('F') << QList<JournalChange>{{0, 0, "a"}, {1, 0, "ñé\n"}, {2, 1, {}}, {0, 3, "xyz"}};
    // Position 1000000 and 70000 characters are both beyond 65535, so a 16-bit field would lose
    // them. Decoding has no text to measure against, so a far position is still a good record.
    QTest::newRow("outside the BMP and a long insertion")
        << int('B')
        << QList<JournalChange>{{5, 0, clef + u"fin"_qs}, {1000000, 2, QString(70000, u'q')}};
}

void TestJournal::recordsReadBackAsWritten()
{
    QFETCH(int, base);
    QFETCH(QList<JournalChange>, changes);
    const documents::JournalContents c =
        documents::decodeJournal(journalOf(JournalBase(char(base)), changes));
    QVERIFY(c.valid);
    QVERIFY(!c.cut);
    QCOMPARE(c.start, documents::journalStartOf(JournalBase(char(base)), "base"));
    // The start record ties the journal to exact bytes: another text of the same length and one
    // with a single space more must both be refused.
    QVERIFY(c.start.matches("base"));
    QVERIFY(!c.start.matches("basE"));
    QVERIFY(!c.start.matches("base "));
    QCOMPARE(c.changes, changes);
}

void TestJournal::damagedJournalEndsAtTheDamage_data()
{
    const QList<JournalChange> changes{{0, 0, "uno"}, {3, 0, " dos"}, {7, 0, " tres"}};
    const QByteArray whole = journalOf(JournalBase::Backup, changes);
    // Sizes come from the encoder itself, so the cuts stay inside the last record: last - 1 leaves
    // one byte of it, and 1 leaves all but its final byte.
    const qsizetype last = documents::encodeJournalChange(changes[2]).size();
    const qsizetype start =
        documents::encodeJournalStart(documents::journalStartOf(JournalBase::Backup, "base"))
            .size();
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kept"); // changes read
    for (qsizetype cut : {qsizetype(1), qsizetype(5), qsizetype(10), last - 1})
        QTest::addRow("last record torn, %lld bytes left of it", qlonglong(last - cut))
            << whole.left(whole.size() - cut) << true << 2;
    QByteArray flipped = whole;
    flipped[whole.size() - 2] = char(flipped[whole.size() - 2] ^ 0x20); // in " tres"
    QTest::newRow("last record's text changed: its checksum fails") << flipped << true << 2;
    QByteArray middle = whole;
    middle[start + 12] = char(middle[start + 12] ^ 0x01); // the first change's position
    QTest::newRow("first change damaged: nothing after it is trusted") << middle << true << 0;
    QByteArray length = whole;
    length[start + 2] = char(0x7f); // the first change claims more bytes than there are
    QTest::newRow("a length past the end") << length << true << 0;
    // The explicit length 10 is needed because the literal holds zero bytes. Without it the array
    // would end after three bytes, and the endsWith("junk") test below would not know this row.
    QTest::newRow("garbage after the last record")
        << whole + QByteArray("ZD\x01\x00\x00\x00junk", 10) << true << 3;
    // The change records here are whole, but without a start nothing says which text they belong
    // to, so none is kept.
    QTest::newRow("no start record") << whole.mid(start) << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestJournal::damagedJournalEndsAtTheDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, kept);
    const documents::JournalContents c = documents::decodeJournal(bytes);
    QCOMPARE(c.valid, valid);
    QCOMPARE(c.changes.size(), kept);
    const QList<JournalChange> all{{0, 0, "uno"}, {3, 0, " dos"}, {7, 0, " tres"}};
    QCOMPARE(c.changes, all.mid(0, kept));
    // Works out to true for every row but the empty one. Three changes kept is not enough to call
    // the journal complete: the garbage row keeps all three and still has bytes left unread.
    QCOMPARE(c.cut, !bytes.isEmpty() && !(valid && kept == 3 && !bytes.endsWith("junk")));
}

void TestJournal::replay_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QList<JournalChange>>("changes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing into an empty text")
        << QString() << QList<JournalChange>{{0, 0, "h"}, {1, 0, "o"}, {2, 0, "la"}} << u"hola"_qs;
    QTest::newRow("typing in the middle, Backspace and Delete")
        << u"uno\ntres\n"_qs
        << QList<JournalChange>{{4, 0, "dos\n"}, {7, 1, {}}, {6, 1, {}}, {6, 0, "s\n"}}
        << u"uno\ndos\ntres\n"_qs;
    QTest::newRow("a selection replaced, the same length")
        << u"abcdef"_qs << QList<JournalChange>{{1, 3, "XYZ"}} << u"aXYZef"_qs;
    // The count 6 is one more than the five characters of "viejo". Replay must accept that and
    // keep the inserted line end, unlike a position past the end, which stops it.
    QTest::newRow("the whole text replaced, the end counted in the change")
        << u"viejo"_qs << QList<JournalChange>{{0, 6, "nuevo\n"}} << u"nuevo\n"_qs;
    // Positions count UTF-16 units: the clef at 1 fills 1 and 2, so "c" goes in at 3, and removing
    // two units at 1 leaves "acb".
    QTest::newRow("a character outside the BMP typed and removed")
        << u"ab"_qs << QList<JournalChange>{{1, 0, clef}, {3, 0, "c"}, {1, 2, {}}} << u"acb"_qs;
    // The text is "abc" when position 9 comes, past its end at 3. The "y" at 0 would fit but is
    // not applied, since later positions assume the change that failed.
    QTest::newRow("a change past the end stops the replay")
        << u"ab"_qs << QList<JournalChange>{{2, 0, "c"}, {9, 0, "x"}, {0, 0, "y"}} << u"abc"_qs;
}

void TestJournal::replay()
{
    QFETCH(QString, base);
    QFETCH(QList<JournalChange>, changes);
    QFETCH(QString, expected);
    QCOMPARE(documents::replayJournal(base, changes), expected);
    // Through the bytes on disk the same.
    const documents::JournalContents c =
        documents::decodeJournal(journalOf(JournalBase::Backup, changes));
    QCOMPARE(documents::replayJournal(base, c.changes), expected);
}

void TestJournal::writerKeepsOrderAndRemoves()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.diario"), b = dir.filePath("b.diario");
    write(a, "lo que había");
    documents::JournalWriter w;
    w.start(a, "1");
    w.append(a, "2");
    // Put between two appends to the other file, to show that the writer keeps the files apart and
    // each in its own order.
    w.start(b, "x");
    w.append(a, "3");
    w.flush();
    QCOMPARE(read(a), QByteArray("123"));
    // Changes given as such are written as their records, after what came before them.
    const JournalChange typed{3, 0, clef};
    w.append(a, typed);
    w.append(a, "4");
    w.append(a, typed);
    w.flush();
    QCOMPARE(read(a), "123" + documents::encodeJournalChange(typed) + "4" +
                          documents::encodeJournalChange(typed));
    // The file is longer than "123" by now, so reading back just that shows the old content was
    // dropped.
    w.start(a, "1");
    w.append(a, "2");
    w.append(a, "3");
    w.flush();
    QCOMPARE(read(a), QByteArray("123"));
    QCOMPARE(read(b), QByteArray("x"));
    // A new start writes the file anew; a removal takes it away, and appending to it after
    // that makes nothing.
    w.start(a, "n");
    w.remove(b);
    w.append(b, "y");
    w.flush();
    QCOMPARE(read(a), QByteArray("n"));
    QVERIFY(!QFile::exists(b));
    // The append after the removal is ignored without counting as an error.
    QVERIFY(w.takeError().isEmpty());
    // A journal that cannot be made is told.
    w.start(dir.filePath("no/existe.diario"), "z");
    w.flush();
    QVERIFY(w.takeError().contains(u"no/existe.diario"));
    // Taking the error clears it, so one failure is told once.
    QVERIFY(w.takeError().isEmpty());
}

void TestJournal::recoveryReplaysOverTheRightBase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("recovered");
    const QList<JournalChange> typed{{0, 0, "nueva "}};
    QTest::newRow("copy equal to the file, journal from the copy")
        << QByteArray("línea\r\n") << QByteArray("línea\r\n")
        << journalOf(JournalBase::Backup, typed, "línea\r\n") << true << u"nueva línea\n"_qs;
    // The start matches the file, so the change goes over "archivo" and the older copy is left out
    // of the result.
    QTest::newRow("journal from the file, the copy older")
        << QByteArray("archivo") << QByteArray("copia")
        << journalOf(JournalBase::File, typed, "archivo") << true << u"nueva archivo"_qs;
    QTest::newRow("copy equal to the file, journal with no change")
        << QByteArray("igual") << QByteArray("igual") << journalOf(JournalBase::Backup, {}, "igual")
        << false << u"igual"_qs;
    // Losing three bytes spoils the only change, so this is the same as a journal with none:
    // nothing to offer.
    QTest::newRow("copy equal to the file, journal torn in its first change")
        << QByteArray("igual") << QByteArray("igual")
        << journalOf(JournalBase::Backup, typed, "igual").chopped(3) << false << u"igual"_qs;
    // Killed after the copy took the changes and before their journal went: the changes are
    // not made twice.
    QTest::newRow("copy written again after its journal started")
        << QByteArray("línea") << QByteArray("nueva línea")
        << journalOf(JournalBase::Backup, typed, "línea") << true << u"nueva línea"_qs;
    // The journal was started from "otro", which is not the copy, so its change is ignored; copy
    // and file are equal, and nothing is offered.
    QTest::newRow("copy equal to the file, stale journal")
        << QByteArray("igual") << QByteArray("igual")
        << journalOf(JournalBase::Backup, typed, "otro") << false << u"igual"_qs;
    QTest::newRow("file changed since its journal started")
        << QByteArray("otro") << QByteArray("copia")
        << journalOf(JournalBase::File, typed, "archivo") << true << u"copia"_qs;
}

// The journal counts when its start matches the bytes of the base it names, the copy or the file.
// Otherwise the copy alone gives the text, and work is offered if the copy differs from the file.
void TestJournal::recoveryReplaysOverTheRightBase()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, copy);
    QFETCH(QByteArray, journal);
    QFETCH(bool, offered);
    QFETCH(QString, recovered);
    QTemporaryDir dir;
    const documents::RecordEntry entry{dir.filePath("a.tex"), dir.filePath("a.respaldo")};
    write(entry.name, file);
    write(entry.backup, copy);
    write(documents::journalPath(entry.backup), journal);
    QCOMPARE(documents::journalPath(entry.backup), dir.filePath("a.respaldo.diario"));
    QCOMPARE(documents::holdsUnsavedWork(entry), offered);
    const platform::ReadResult r = documents::recoverText(entry);
    QVERIFY(r.ok);
    QCOMPARE(r.text, recovered);
}

// Runs with a QCoreApplication and no GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
