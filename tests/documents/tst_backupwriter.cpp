// The backup copies' thread: copies of one path in the order asked for, a waiting one given
// up for a newer one, a copy that cannot be written leaving the older one whole, and the
// journal starting over only from a copy on the disk.

#include "documents/backupwriter.h"
#include "documents/journal.h"
#include "documents/journalwriter.h"
#include "filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using documents::BackupOutcome;
using documents::BackupRequest;
using documents::BackupWriter;
using Status = BackupOutcome::Status;

namespace {

BackupRequest request(const QString &path, const QString &text, platform::TextFormat format = {})
{
    BackupRequest r;
    r.path = path;
    r.backupFolder = QFileInfo(path).absolutePath();
    r.snapshot.text = text;
    r.snapshot.format = format;
    return r;
}

} // namespace

class TestBackupWriter : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { BackupWriter::setPauseForTests(0); }
    void newerSnapshotTakesTheWaitingOnesPlace();
    void copyInTheFormatWithPlainLineEnds();
    void copyAlreadyHoldingTheBytesIsLeftAlone_data();
    void copyAlreadyHoldingTheBytesIsLeftAlone();
    void failedCopyKeepsTheOlderOne();
    void journalStartsOverOnlyFromAStoredCopy_data();
    void journalStartsOverOnlyFromAStoredCopy();
};

void TestBackupWriter::newerSnapshotTakesTheWaitingOnesPlace()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.respaldo"), b = dir.filePath("b.respaldo");
    BackupWriter::setPauseForTests(300);
    BackupWriter w;
    QList<Status> toldA;
    std::mutex told;
    auto tell = [&](const BackupOutcome &o) {
        std::lock_guard lock(told);
        toldA.append(o.status);
    };
    const auto first = w.write(request(a, "uno"), tell);
    // The first is being written (it waits half way): the second waits, and the third, newer,
    // takes its place; another path's copy is not touched by it.
    QTRY_VERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    const auto second = w.write(request(a, "dos"), tell);
    const auto other = w.write(request(b, "otro"));
    const auto third = w.write(request(a, "tres"), tell);
    QCOMPARE(second.get().status, Status::Superseded);
    QCOMPARE(first.get().status, Status::Written);
    QCOMPARE(third.get().status, Status::Written);
    QCOMPARE(other.get().status, Status::Written);
    w.flush();
    QCOMPARE(readBytes(a), QByteArray("tres"));
    QCOMPARE(readBytes(b), QByteArray("otro"));
    QCOMPARE(toldA, (QList<Status>{Status::Superseded, Status::Written, Status::Written}));
    // Nothing is left aside.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.respaldo", "b.respaldo"}));
}

void TestBackupWriter::copyInTheFormatWithPlainLineEnds()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.respaldo");
    BackupWriter w;
    // The editor's raw text: a paragraph separator and a line separator are line ends.
    const QString raw =
        u"uno"_qs + QChar::ParagraphSeparator + u"dós"_qs + QChar::LineSeparator + u"tres"_qs;
    const BackupOutcome o =
        w.write(request(a, raw, {platform::Encoding::Windows1252, platform::LineEnd::CRLF})).get();
    QCOMPARE(o.status, Status::Written);
    const QByteArray bytes("uno\r\nd\xF3s\r\ntres");
    QCOMPARE(readBytes(a), bytes);
    QCOMPARE(o.start, documents::journalStartOf(documents::JournalBase::Backup, bytes));
    // Bytes already encoded are written as they are, and a journal replays over the file.
    BackupRequest saved = request(a, {});
    saved.snapshot.bytes = QByteArray("guardado\n");
    saved.snapshot.base = documents::JournalBase::File;
    const BackupOutcome s = w.write(saved).get();
    QCOMPARE(readBytes(a), QByteArray("guardado\n"));
    QCOMPARE(s.start, documents::journalStartOf(documents::JournalBase::File, "guardado\n"));
}

void TestBackupWriter::copyAlreadyHoldingTheBytesIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<bool>("keepEqual");
    QTest::addColumn<int>("status");
    QTest::newRow("the same bytes, kept") << QByteArray("igual") << true << int(Status::Unchanged);
    QTest::newRow("the same bytes, asked to write")
        << QByteArray("igual") << false << int(Status::Written);
    QTest::newRow("other bytes of the same size")
        << QByteArray("IGUAL") << true << int(Status::Written);
    QTest::newRow("no copy yet") << QByteArray() << true << int(Status::Written);
}

void TestBackupWriter::copyAlreadyHoldingTheBytesIsLeftAlone()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, keepEqual);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.respaldo");
    if (!onDisk.isEmpty())
        writeBytes(a, onDisk);
    BackupWriter w;
    BackupRequest r = request(a, "igual");
    r.keepEqualCopy = keepEqual;
    const BackupOutcome o = w.write(r).get();
    QCOMPARE(int(o.status), status);
    QVERIFY(o.stored());
    QCOMPARE(readBytes(a), QByteArray("igual"));
}

void TestBackupWriter::failedCopyKeepsTheOlderOne()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.respaldo");
    writeBytes(a, "la copia anterior");
    BackupWriter w;
    BackupOutcome o;
    {
        // The disk takes no more than 1 KB: a copy of 64 KB fails part way.
        FileSizeLimit limit(1024);
        o = w.write(request(a, QString(64 * 1024, u'x'))).get();
    }
    QCOMPARE(o.status, Status::Failed);
    QVERIFY(!o.stored());
    QVERIFY(!o.error.isEmpty());
    QCOMPARE(readBytes(a), QByteArray("la copia anterior"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.respaldo"});
    // A folder that cannot be made is told too.
    writeBytes(dir.filePath("estorbo"), "un archivo");
    const BackupOutcome f = w.write(request(dir.filePath("estorbo/b.respaldo"), "b")).get();
    QCOMPARE(f.status, Status::Failed);
}

void TestBackupWriter::journalStartsOverOnlyFromAStoredCopy_data()
{
    QTest::addColumn<bool>("copyFails");
    QTest::newRow("the copy is written: the journal starts over from it") << false;
    QTest::newRow("the copy fails: the journal goes on over the older copy") << true;
}

void TestBackupWriter::journalStartsOverOnlyFromAStoredCopy()
{
    QFETCH(bool, copyFails);
    QTemporaryDir dir;
    const QString copy = dir.filePath("a.respaldo"), journal = documents::journalPath(copy);
    const QString base(3000, u'a');
    BackupWriter backups;
    documents::JournalWriter journals;
    // The first copy, and a change typed after it.
    journals.rebase(journal, backups.write(request(copy, base)));
    journals.append(journal, documents::JournalChange{3000, 0, "b"});
    journals.flush();
    // A copy with that change is asked for while the change is in the journal; then "c" is
    // typed. A failing disk takes the journal's few bytes but not the copy's 3 KB.
    BackupWriter::setPauseForTests(200);
    {
        std::optional<FileSizeLimit> limit;
        if (copyFails)
            limit.emplace(2048);
        const auto next = backups.write(request(copy, base + u'b'));
        journals.rebase(journal, next);
        journals.append(journal, documents::JournalChange{3001, 0, "c"});
        QCOMPARE(next.get().status, copyFails ? Status::Failed : Status::Written);
        journals.flush();
    }
    QVERIFY(journals.takeError().isEmpty());
    const documents::JournalContents j = documents::decodeJournal(readBytes(journal));
    QVERIFY(j.valid);
    const QByteArray onDisk = readBytes(copy);
    // Whatever happened to the copy, the copy on the disk and its journal give the text.
    QCOMPARE(onDisk, (copyFails ? base : base + u'b').toUtf8());
    QVERIFY(j.start.matches(onDisk));
    QCOMPARE(documents::replayJournal(QString::fromUtf8(onDisk), j.changes), base + u"bc"_qs);
    QCOMPARE(j.changes.size(), copyFails ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestBackupWriter)
#include "tst_backupwriter.moc"
