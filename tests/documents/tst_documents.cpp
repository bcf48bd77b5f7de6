// The documents' rules without a window: placeholder names, the ".tex" rule, backup paths,
// the open-documents list with its flag letters, the backup folder a window claims, the
// session record and what a record left behind offers back.

#include "documents/backups.h"
#include "documents/documents.h"
#include "documents/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <type_traits>

using documents::Session;

class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    void placeholderNames_data();
    void placeholderNames();
    void texExtension_data();
    void texExtension();
    void plainBackupPaths_data();
    void plainBackupPaths();
    void lengthWithCrLf_data();
    void lengthWithCrLf();
    void entriesAreCaseSensitiveAndUnique();
    void sharedBackupPathsAreKeptApart();
    void anEntryNamedLikeAnotherBackupMovesThatBackup();
    void flagsFollowTheModifiedStateAndGrow();
    void changesNameAndMarkTheCurrentDocument();
    void saveAsTakesThePlaceOfTheEntry();
    void diskChangesAreSeen();
    void aMovedSessionHandsOverItsClaims();
    void twoCopiesOnOneDataFolderKeepTheirOwnRecords();
    void recordThatFailedIsWrittenOnceItCanBe();
    void recordsReadBackAsWritten();
    void recoveryOffersOnlyUnsavedWork_data();
    void recoveryOffersOnlyUnsavedWork();
    void placeholderNumbers();
    void backupCopyMakesItsFolder();
};

// Two sessions sharing claims would give them up twice if one were a copy of the other.
static_assert(!std::is_copy_constructible_v<Session> && !std::is_copy_assignable_v<Session>);

void TestDocuments::placeholderNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "Sin nombre 01";
    QTest::newRow("ninth") << 9 << "Sin nombre 09";
    QTest::newRow("tenth") << 10 << "Sin nombre 10";
    QTest::newRow("hundredth") << 100 << "Sin nombre 100";
}

void TestDocuments::placeholderNames()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(documents::placeholderName(number), name);
    QVERIFY(documents::isPlaceholder(name));
}

void TestDocuments::texExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("no dot") << "/home/ana/tesis"
                            << "/home/ana/tesis.tex";
    QTest::newRow("own extension kept") << "/home/ana/notas.txt"
                                        << "/home/ana/notas.txt";
    QTest::newRow("dot in a folder") << "/home/ana/tesis.old/cap1"
                                     << "/home/ana/tesis.old/cap1";
}

void TestDocuments::texExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QCOMPARE(documents::withTexExtension(typed), opened);
}

void TestDocuments::plainBackupPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::newRow("beside the document") << "/doc/tesis.tex"
                                         << "/doc/tesis.respaldo";
    QTest::newRow("up to the first dot") << "/doc/cap.1.tex"
                                         << "/doc/cap.respaldo";
    QTest::newRow("dot in a folder only") << "/doc/tesis.old/cap1"
                                          << "/doc/tesis.old/cap1.respaldo";
    QTest::newRow("hidden folder") << "/home/ana/.notas/a.tex"
                                   << "/home/ana/.notas/a.respaldo";
    QTest::newRow("hidden file") << "/doc/.borrador.tex"
                                 << "/doc/.borrador.respaldo";
    QTest::newRow("placeholder in the data folder")
        << "Sin nombre 01"
        << "/datos/Zembra/respaldo/Sin nombre 01.respaldo";
    QTest::newRow("real file named like a placeholder") << "/doc/Sin nombre 01.tex"
                                                        << "/doc/Sin nombre 01.respaldo";
    QTest::newRow("empty name: none") << ""
                                      << "";
}

void TestDocuments::plainBackupPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QCOMPARE(documents::plainBackupPath(name, "/datos/Zembra/respaldo"), backup);
}

void TestDocuments::lengthWithCrLf_data()
{
    // characterCount and blockCount as QTextDocument gives them for the text.
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("lastEmpty");
    QTest::addColumn<int>("length");
    QTest::newRow("empty text: no lines") << 1 << 1 << true << 0;
    QTest::newRow("\"ab\": one line") << 3 << 1 << false << 4;
    QTest::newRow("\"ab\\ncd\"") << 6 << 2 << false << 8;
    QTest::newRow("\"ab\\n\": the final break makes no line") << 4 << 2 << true << 4;
    QTest::newRow("\"\\n\\nx\"") << 4 << 3 << false << 7;
}

void TestDocuments::lengthWithCrLf()
{
    QFETCH(int, characters);
    QFETCH(int, blocks);
    QFETCH(bool, lastEmpty);
    QFETCH(int, length);
    QCOMPARE(documents::lengthWithCrLf(characters, blocks, lastEmpty), qsizetype(length));
}

namespace {

// A session with the files named open, one after another, as Open leaves them.
Session openSession(const QStringList &names)
{
    Session s("/datos/Zembra", "/datos/Zembra/respaldo", "Zembra (x");
    for (const QString &n : names)
        s.opened(n, {}, false, {});
    return s;
}

// A typed change of the current document's text.
void edit(Session &s)
{
    s.changed(10, false);
}

} // namespace

void TestDocuments::entriesAreCaseSensitiveAndUnique()
{
    Session s = openSession({"/x/a.tex", "/x/A.tex"});
    QCOMPARE(s.size(), 2);
    QCOMPARE(s.indexOf("/x/a.tex"), 0);
    QCOMPARE(s.indexOf("/x/A.tex"), 1);
    QCOMPARE(s.at(0).backup, "/x/a.respaldo");
    QCOMPARE(s.at(1).backup, "/x/A.respaldo");
    QVERIFY(s.at(0).id != s.at(1).id);
}

void TestDocuments::sharedBackupPathsAreKeptApart()
{
    Session s = openSession({"/x/a.tex", "/x/a.txt", "/x/a.b.tex", "/x/c.respaldo"});
    QCOMPARE(s.at(0).backup, "/x/a.respaldo");
    QCOMPARE(s.at(1).backup, "/x/a.txt.respaldo");
    QCOMPARE(s.at(2).backup, "/x/a.b.tex.respaldo");
    // A document that is itself a backup's name never gets its own file as backup.
    QCOMPARE(s.at(3).backup, "/x/c.respaldo.respaldo");
    // Once a.tex is closed its path is free for the next document that needs it.
    s.switchTo(0);
    s.closeCurrent();
    s.opened("/x/a.tex", {}, false, {});
    QCOMPARE(s.at(3).backup, "/x/a.respaldo");
    QSet<QString> paths;
    for (const documents::Document &e : s.entries())
        paths.insert(e.backup);
    QCOMPARE(paths.size(), s.size());
}

void TestDocuments::anEntryNamedLikeAnotherBackupMovesThatBackup()
{
    // Opening a.tex's own backup as a document: a.tex's copy must not be written over it.
    Session s = openSession({"/x/a.tex", "/x/a.respaldo"});
    QCOMPARE(s.at(1).name, "/x/a.respaldo");
    QVERIFY(s.at(0).backup != "/x/a.respaldo");
    QVERIFY(s.at(1).backup != "/x/a.respaldo");
    QVERIFY(s.at(0).backup != s.at(1).backup);
    // Reserved paths (copies kept from an earlier session) are never taken.
    s.reserve({"/datos/Zembra/respaldo/Sin nombre 01.respaldo"});
    s.startUnnamed();
    edit(s);
    QCOMPARE(s.currentName(), "Sin nombre 01");
    QCOMPARE(s.at(s.enter()).backup, "/datos/Zembra/respaldo/Sin nombre 01.2.respaldo");
}

void TestDocuments::flagsFollowTheModifiedStateAndGrow()
{
    Session s("/d", "/d/respaldo", "Zembra (x");
    QCOMPARE(s.flags(), QString(101, u's'));
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names += QStringLiteral("/d/%1.tex").arg(i);
    s = openSession(names);
    s.setModified(1, true);
    s.setModified(3, true);
    QCOMPARE(s.flags().left(4), "stst");
    // Closing the third: its letter goes, the fourth's moves down with its entry.
    s.switchTo(2);
    QCOMPARE(s.closeCurrent(), 0);
    QCOMPARE(s.flags().size(), 100);
    QCOMPARE(s.flags().left(3), "stt");
    QCOMPARE(s.at(2).name, "/d/3.tex");
    // A saved document shows as saved when it is switched back to.
    s.switchTo(2);
    s.saved({}, {});
    s.switchTo(0);
    QCOMPARE(s.flags().left(3), "sts");

    // More than 101 entries: every one has its letter.
    for (int i = 4; i < 120; ++i)
        s.opened(QStringLiteral("/d/%1.tex").arg(i), {}, false, {});
    QCOMPARE(s.flags().size(), s.size());
    s.setModified(s.size() - 1, true);
    QCOMPARE(s.flags().back(), u't');
}

void TestDocuments::changesNameAndMarkTheCurrentDocument()
{
    Session s("/d", "/d/respaldo", "Zembra (x");
    QCOMPARE(s.caption(), "Zembra (x");
    // An emptied text and a load are no edits.
    QVERIFY(!s.changed(0, true).counted);
    s.loadMark = true;
    QVERIFY(!s.changed(5, false).counted);
    QVERIFY(!s.loadMark);
    const Session::Change c = s.changed(5, false);
    QVERIFY(c.counted && c.named);
    QCOMPARE(s.currentName(), "Sin nombre 01");
    QCOMPARE(s.caption(), "Zembra: Sin nombre 01");
    QCOMPARE(s.current(), -1); // named, not yet entered
    QCOMPARE(s.enter(), 0);
    QCOMPARE(s.at(0).backup, "/d/respaldo/Sin nombre 01.respaldo");
    QVERIFY(s.isModified());
    QVERIFY(!s.changed(5, false).named);
    // The size advice comes once per document, when its text first passes the limit.
    QVERIFY(!s.changed(65250, false).sizeAdvice);
    QVERIFY(s.changed(65251, false).sizeAdvice);
    QVERIFY(!s.changed(70000, false).sizeAdvice);
    s.startUnnamed();
    QCOMPARE(s.caption(), "Zembra (x)");
    QVERIFY(s.changed(70000, false).sizeAdvice);
    QCOMPARE(s.currentName(), "Sin nombre 02");
}

void TestDocuments::saveAsTakesThePlaceOfTheEntry()
{
    Session s = openSession({"/d/a.tex", "/d/b.tex", "/d/c.tex"});
    s.switchTo(1);
    edit(s);
    QCOMPARE(s.renamed("/d/z.tex", {}, {}), quint64(0));
    QCOMPARE(s.at(1).name, "/d/z.tex");
    QCOMPARE(s.at(1).backup, "/d/z.respaldo");
    QCOMPARE(s.current(), 1);
    QVERIFY(!s.isModified());
    QCOMPARE(s.caption(), "Zembra /d/z.tex");
    // Over another open document: that entry stands for this text, named once.
    const quint64 cId = s.at(2).id, zId = s.at(1).id;
    QCOMPARE(s.renamed("/d/c.tex", {}, {}), cId);
    QCOMPARE(s.size(), 2);
    QCOMPARE(s.at(1).name, "/d/c.tex");
    QCOMPARE(s.at(1).id, zId);
    QCOMPARE(s.current(), 1);
    QCOMPARE(s.flags().size(), 100);
}

void TestDocuments::diskChangesAreSeen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tex");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("uno");
    f.close();
    const documents::DiskStamp then = documents::stampOf(path);
    QVERIFY(!documents::changedOnDisk(then, documents::stampOf(path)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("otro texto");
    f.close();
    QVERIFY(documents::changedOnDisk(then, documents::stampOf(path)));
    QFile::remove(path);
    QVERIFY(!documents::changedOnDisk(then, documents::stampOf(path)));
    // A document that never had a file sees none appear as a change.
    QVERIFY(!documents::changedOnDisk({}, documents::stampOf(path)));
}

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

} // namespace

void TestDocuments::aMovedSessionHandsOverItsClaims()
{
    const auto claims = std::make_shared<QSet<QString>>();
    Session a("/d", "/d/respaldo", "Zembra (x");
    a.shareClaims(claims);
    a.opened("/x/a.tex", {}, false, {});
    QVERIFY(claims->contains("/x/a.respaldo"));
    {
        Session moved = std::move(a);
        // The session moved from gives up nothing when it ends; the one moved to holds on.
        QVERIFY(claims->contains("/x/a.respaldo"));
        Session other("/d", "/d/respaldo", "Zembra (x");
        other.shareClaims(claims);
        other.opened("/x/b.tex", {}, false, {});
        // Assigned over, a session gives up its own claims and takes the other's.
        other = std::move(moved);
        QVERIFY(!claims->contains("/x/b.respaldo"));
        QVERIFY(claims->contains("/x/a.respaldo"));
    }
    QVERIFY(claims->isEmpty());
}

void TestDocuments::twoCopiesOnOneDataFolderKeepTheirOwnRecords()
{
    QTemporaryDir data;
    const QString folder = data.path();
    const auto claims = std::make_shared<QSet<QString>>();
    auto first = std::make_unique<documents::BackupFolderClaim>(folder);
    auto second = std::make_unique<documents::BackupFolderClaim>(folder);
    QCOMPARE(first->path(), folder + "/respaldo");
    QCOMPARE(second->path(), folder + "/respaldo2");
    QVERIFY(first->isLocked() && second->isLocked());
    Session one(folder, first->path(), "Zembra (x"), two(folder, second->path(), "Zembra (x");
    one.shareClaims(claims);
    two.shareClaims(claims);
    documents::SessionRecord oneRecord(first->path()), twoRecord(second->path());
    // Each types into its first unnamed document: the same name, two backup folders.
    for (Session *s : {&one, &two}) {
        s->changed(1, false);
        s->enter();
    }
    QVERIFY(oneRecord.update(one.entries()));
    QVERIFY(twoRecord.update(two.entries()));
    const QString oneCopy = folder + "/respaldo/Sin nombre 01.respaldo";
    const QString twoCopy = folder + "/respaldo2/Sin nombre 01.respaldo";
    QCOMPARE(read(documents::recordPath(first->path())),
             ("Sin nombre 01\n" + oneCopy + "\n").toUtf8());
    QCOMPARE(read(documents::recordPath(second->path())),
             ("Sin nombre 01\n" + twoCopy + "\n").toUtf8());
    // One file open in both: two copies.
    one.opened("/x/c.tex", {}, false, {});
    two.opened("/x/c.tex", {}, false, {});
    QCOMPARE(one.at(1).backup, "/x/c.respaldo");
    QCOMPARE(two.at(1).backup, "/x/c.tex.respaldo");
    // A record says what it already says without touching the file.
    QVERIFY(oneRecord.update(one.entries()));
    const QByteArray written = read(documents::recordPath(first->path()));
    QFile::remove(documents::recordPath(first->path()));
    QVERIFY(oneRecord.update(one.entries()));
    QCOMPARE(read(documents::recordPath(first->path())), QByteArray("<falta>"));
    QVERIFY(written.endsWith("/x/c.tex\n/x/c.respaldo\n"));
    // The second copy ends in order with nothing open: its record goes, its folder is free
    // for the next copy, which finds nothing of the first's there.
    while (!two.isEmpty())
        two.closeCurrent();
    QVERIFY(twoRecord.update(two.entries()));
    twoRecord.finish(two.entries());
    QVERIFY(!QFile::exists(documents::recordPath(second->path())));
    second.reset();
    const documents::BackupFolderClaim third(folder);
    QCOMPARE(third.path(), folder + "/respaldo2");
    // The first copy's record names its own documents, which a crash would offer back.
    documents::SessionRecord rewritten(first->path());
    QVERIFY(rewritten.update(one.entries()));
    write(oneCopy, "a");
    const documents::Recovery r =
        documents::findRecoverable(read(documents::recordPath(first->path())));
    QCOMPARE(r.listed, (QStringList{oneCopy, "/x/c.respaldo"}));
    QCOMPARE(r.found, (QList<documents::RecordEntry>{{"Sin nombre 01", oneCopy}}));
}

void TestDocuments::recordsReadBackAsWritten()
{
    Session s("/d", "/d/respaldo", "Zembra (x");
    QVERIFY(documents::recordBytes(s.entries()).isEmpty());
    s.opened("/x/a b.tex", {}, false, {});
    s.opened("/x/ñ.tex", {}, false, {});
    const QList<documents::RecordEntry> back =
        documents::readRecord(documents::recordBytes(s.entries()));
    QCOMPARE(back, (QList<documents::RecordEntry>{{"/x/a b.tex", "/x/a b.respaldo"},
                                                  {"/x/ñ.tex", "/x/ñ.respaldo"}}));
    // A pair with an empty line, and a last line alone, are no entries.
    QCOMPARE(documents::readRecord("\n/r/a.respaldo\n/x/b.tex\n/r/b.respaldo\n/x/c.tex"),
             (QList<documents::RecordEntry>{{"/x/b.tex", "/r/b.respaldo"}}));
}

void TestDocuments::recoveryOffersOnlyUnsavedWork_data()
{
    QTest::addColumn<QString>("name");        // relative to the folder, unless a placeholder
    QTest::addColumn<QByteArray>("document"); // "<falta>": no file
    QTest::addColumn<QByteArray>("copy");     // "<falta>": no copy
    QTest::addColumn<int>("copyAge");         // seconds the copy is older than the document
    QTest::addColumn<bool>("offered");
    QTest::newRow("unnamed with text")
        << "Sin nombre 01" << QByteArray("<falta>") << QByteArray("x") << 0 << true;
    QTest::newRow("unnamed, empty copy")
        << "Sin nombre 01" << QByteArray("<falta>") << QByteArray("") << 0 << false;
    QTest::newRow("copy gone") << "a.tex" << QByteArray("a") << QByteArray("<falta>") << 0 << false;
    QTest::newRow("document gone")
        << "a.tex" << QByteArray("<falta>") << QByteArray("a") << 0 << true;
    QTest::newRow("copy holds the file's text")
        << "a.tex" << QByteArray("a") << QByteArray("a") << 0 << false;
    QTest::newRow("copy differs") << "a.tex" << QByteArray("a") << QByteArray("b") << 0 << true;
    QTest::newRow("copy older than the file")
        << "a.tex" << QByteArray("a") << QByteArray("b") << 60 << false;
}

void TestDocuments::recoveryOffersOnlyUnsavedWork()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, copy);
    QFETCH(int, copyAge);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    const bool placeholder = documents::isPlaceholder(name);
    const QString doc = placeholder ? name : dir.filePath(name);
    const QString backup = dir.filePath("copia.respaldo");
    if (!placeholder && document != "<falta>")
        write(doc, document);
    if (copy != "<falta>") {
        write(backup, copy);
        if (copyAge) {
            QFile f(backup);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QFileInfo(doc).lastModified().addSecs(-copyAge),
                                  QFileDevice::FileModificationTime));
        }
    }
    QCOMPARE(documents::holdsUnsavedWork({doc, backup}), offered);
    documents::Document entry;
    entry.name = doc;
    entry.backup = backup;
    const documents::Recovery r = documents::findRecoverable(documents::recordBytes({entry}));
    QCOMPARE(r.listed, QStringList{backup});
    QCOMPARE(r.found.size(), offered ? 1 : 0);
}

void TestDocuments::placeholderNumbers()
{
    QCOMPARE(documents::placeholderNumber(documents::placeholderName(7)), 7);
    QCOMPARE(documents::placeholderNumber(documents::placeholderName(120)), 120);
    QCOMPARE(documents::placeholderNumber("/x/Sin nombre 07"), 0);
    QCOMPARE(documents::placeholderNumber("/x/a.tex"), 0);
}

void TestDocuments::backupCopyMakesItsFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("respaldo");
    QCOMPARE(documents::writeBackupCopy(folder + "/a.respaldo", "uno", folder, std::nullopt),
             QString());
    QCOMPARE(read(folder + "/a.respaldo"), QByteArray("uno"));
    // Beside its document no folder is made: a missing one is a failure, told.
    QVERIFY(
        !documents::writeBackupCopy(dir.filePath("falta/a.respaldo"), "uno", folder, std::nullopt)
             .isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("falta")));
    // A file where the backup folder should be: the reason says so.
    write(dir.filePath("estorbo"), "x");
    QCOMPARE(documents::writeBackupCopy(dir.filePath("estorbo/a.respaldo"), "uno",
                                        dir.filePath("estorbo"), std::nullopt),
             QStringLiteral("no se pudo crear la carpeta «%1»").arg(dir.filePath("estorbo")));
}

void TestDocuments::recordThatFailedIsWrittenOnceItCanBe()
{
    QTemporaryDir data;
    const QString folder = data.path() + "/respaldo";
    Session s(data.path(), folder, "Zembra (x");
    s.changed(1, false);
    s.enter();
    documents::SessionRecord record(folder);
    // A file where the backup folder goes: no record can be written, with the reason.
    write(folder, "estorbo");
    QVERIFY(!record.update(s.entries()));
    QVERIFY(record.error().contains(folder));
    // The same entries again, once there is room: written now, not taken as said already.
    QVERIFY(QFile::remove(folder));
    QVERIFY(record.update(s.entries()));
    QCOMPARE(record.error(), QString());
    QCOMPARE(read(documents::recordPath(folder)),
             ("Sin nombre 01\n" + folder + "/Sin nombre 01.respaldo\n").toUtf8());
}

QTEST_APPLESS_MAIN(TestDocuments)
#include "tst_documents.moc"
