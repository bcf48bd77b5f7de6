// The backup copies through the real window: where each document's copy lies on disk, one
// backup folder and session record per window, the copies a killed window leaves and their
// recovery, and backups that cannot be written blocking nothing.

#include "documents/backups.h"
#include "documentswindowfixture.h"

#include "app/platform/backupfile.h"
#include "documents/journal.h"
#include "filesizelimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <memory>
#include <unistd.h>

class TestBackupsWindow : public QObject
{
    Q_OBJECT
private slots:
    void switchingNeedsNoBackupCopy();
    void twoWindowsNeverShareABackup();
    void twoWindowsKeepASessionRecordEach();
    void crashLeavesBackupsToRecover_data();
    void crashLeavesBackupsToRecover();
    void killSoonAfterTypingLosesAtMostHalfASecond_data();
    void killSoonAfterTypingLosesAtMostHalfASecond();
    void killWhileACopyIsWrittenKeepsThePreviousOne();
    void journalGoesOnSaveAndClose();
    void backupThatCannotLieBesideItsDocument_data();
    void backupThatCannotLieBesideItsDocument();
    void unwritableDataFolderBlocksNothing();
    void fullDiskKeepsTheOlderCopyAndSaysSoOnce();
    void aDocumentNamedLikeABackupKeepsItsText();
};

void TestBackupsWindow::switchingNeedsNoBackupCopy()
{
    Docs d;
    d.openTwoTyped();
    waitForBackupCopies();
    // The copies on disk are for a crash; the text of each document lives in memory.
    QVERIFY(QFile::remove(d.path("a.respaldo")));
    writeBytes(d.path("b.respaldo"), "otra cosa");
    pick(d.w, 0);
    QCOMPARE(d.w.windowTitle(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1a"_qs);
    QVERIFY(d.modified());
    pick(d.w, 1);
    QCOMPARE(d.text(), u"2b"_qs);
    QVERIFY(d.dialogs.messages.isEmpty());
    // A later Save writes b's text to b, never to a.
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("b.tex")), QByteArray("2b"));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a"));
}

void TestBackupsWindow::twoWindowsNeverShareABackup()
{
    Docs d;
    d.dialogs.expectMessage(welcomeMessage);
    TestWindow other(d.f.setup); // the same data folder
    d.dialogs.messages.clear();
    other.show();
    QTest::keyClick(d.w.editor(), 'a');
    QTest::keyClick(other.findChild<Editor *>("editor"), 'b');
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QCOMPARE(documentsOf(other).currentFileName(), u"Sin nombre 01"_qs);
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo/Sin nombre 01.respaldo"), QByteArray("a"));
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo2/Sin nombre 01.respaldo"), QByteArray("b"));
    // Each one's documents are its own.
    QCOMPARE(other.findChild<QComboBox *>("documentList")->count(), 1);
    QCOMPARE(d.text(), u"a"_qs);
    // One file open in both windows: two copies, each of its own window's text.
    writeBytes(d.path("c.tex"), "c");
    writeBytes(d.path("x.tex"), "x");
    for (TestWindow *w : {&d.w, &other}) {
        d.dialogs.answerOpenFile(d.path("c.tex"));
        w->action("Abrir1")->trigger();
        QTest::keyClick(w->findChild<Editor *>("editor"), w == &other ? 'o' : 'd');
        d.dialogs.answerOpenFile(d.path("x.tex")); // leaving c.tex writes its copy
        w->action("Abrir1")->trigger();
    }
    QCOMPARE(readBytes(d.path("c.respaldo")), QByteArray("dc"));
    QCOMPARE(readBytes(d.path("c.tex.respaldo")), QByteArray("oc"));
}

void TestBackupsWindow::twoWindowsKeepASessionRecordEach()
{
    Docs d;
    const QString data = d.w.dataFolder();
    auto record = [&](const QString &folder) {
        return readBytes(data + u'/' + folder + "/sesion.txt");
    };
    auto entry = [&](const QString &name, const QString &backup) {
        return (name + u'\n' + backup + u'\n').toUtf8();
    };
    d.dialogs.expectMessage(welcomeMessage);
    auto other = std::make_unique<TestWindow>(d.f.setup); // the same data folder
    d.dialogs.messages.clear();
    other->show();
    // No documents yet: no records.
    QCOMPARE(record("respaldo"), QByteArray("<falta>"));
    QCOMPARE(record("respaldo2"), QByteArray("<falta>"));
    QTest::keyClick(d.w.editor(), 'a');
    QTest::keyClick(other->findChild<Editor *>("editor"), 'b');
    const QByteArray first = entry("Sin nombre 01", data + "/respaldo/Sin nombre 01.respaldo");
    QCOMPARE(record("respaldo"), first);
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo"));
    // A file opened in the second window goes into its record alone.
    writeBytes(d.path("c.tex"), "c");
    d.dialogs.answerOpenFile(d.path("c.tex"));
    other->action("Abrir1")->trigger();
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo") +
                 entry(d.path("c.tex"), d.path("c.respaldo")));
    QCOMPARE(record("respaldo"), first);
    // The second window ends in order: its record goes, the first window's stays.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    other->action("Salir1")->trigger();
    QVERIFY(!other->isVisible());
    other.reset();
    QCOMPARE(record("respaldo2"), QByteArray("<falta>"));
    QCOMPARE(record("respaldo"), first);
    // A window started now takes the folder the second one left and finds nothing to
    // recover there (no question is expected).
    const qsizetype asked = d.dialogs.questions.size();
    d.dialogs.expectMessage(welcomeMessage);
    TestWindow third(d.f.setup);
    d.dialogs.messages.clear();
    third.show();
    QCOMPARE(d.dialogs.questions.size(), asked);
    QTest::keyClick(third.findChild<Editor *>("editor"), 'c');
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo"));
    QCOMPARE(record("respaldo"), first);
}

void TestBackupsWindow::crashLeavesBackupsToRecover_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("Sí: the documents come back") << true;
    QTest::newRow("No: the copies are kept") << false;
}

void TestBackupsWindow::crashLeavesBackupsToRecover()
{
    QFETCH(bool, recover);
    QTemporaryDir files;
    const QString a = files.filePath("a.tex");
    writeBytes(a, "uno\r\n");
    const QString question = u"Se encontraron copias de respaldo de una sesión anterior que no "
                             "terminó bien. ¿Desea recuperarlas?"_qs;
    // A copy of the program edits a.tex and an unnamed document and is killed.
    FormFixture f{true, [&](FormFixture &ff) {
                      QProcess child;
                      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                      env.insert("QT_QPA_PLATFORM", "offscreen");
                      child.setProcessEnvironment(env);
                      // Killed 0.7 s after the last change: copies and journals are written off the
                      // window's thread, and what is older than half a second is on disk.
                      child.start(CRASH_CHILD, {"type:borrador ñ", "open:" + a, "type:cambio ",
                                                "pick:0", "wait:700"});
                      QVERIFY(child.waitForReadyRead(20000));
                      QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
                      child.kill(); // SIGKILL: no exit steps run
                      QVERIFY(child.waitForFinished(5000));
                      ff.dialogs.answerMessageDlg(recover);
                  }};
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QCOMPARE(dialogs.questions, QStringList{question});
    const QString unnamedCopy = w.dataFolder() + "/respaldo/Sin nombre 01.respaldo";
    QCOMPARE(readBytes(unnamedCopy), u"borrador ñ"_qs.toUtf8());
    QCOMPARE(readBytes(files.filePath("a.respaldo")), QByteArray("cambio uno\r\n"));
    QCOMPARE(readBytes(a), QByteArray("uno\r\n"));
    auto list = [&] {
        QStringList items;
        for (int i = 0; i < documentList(w)->count(); ++i)
            items += documentList(w)->itemText(i);
        return items;
    };
    if (recover) {
        QCOMPARE(list(), (QStringList{"Sin nombre 01", a}));
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 01"_qs);
        QCOMPARE(w.editor()->toPlainText(), u"borrador ñ"_qs);
        QVERIFY(documentsOf(w).isModified());
        QCOMPARE(documentFlags(w)->text().left(2), u"tt"_qs);
        pick(w, 1);
        QCOMPARE(w.editor()->toPlainText(), u"cambio uno\n"_qs);
        // Saved, the file gets the text byte for byte, in its own line ends.
        w.action("Salvar1")->trigger();
        QCOMPARE(readBytes(a), QByteArray("cambio uno\r\n"));
        // The next unnamed document does not take the recovered one's name.
        dialogs.answerMessageDlg(false);
        w.action("Nuevo1")->trigger();
        QTest::keyClick(w.editor(), 'n');
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 02"_qs);
        dialogs.answerYesNoCancel(Dialogs::Answer::No);
    } else {
        QVERIFY(list().isEmpty());
        // The copies stay, and this run's first document writes beside them.
        QTest::keyClick(w.editor(), 'z');
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 01"_qs);
        QCOMPARE(readBytes(unnamedCopy), u"borrador ñ"_qs.toUtf8());
        QCOMPARE(readBytes(files.filePath("a.respaldo")), QByteArray("cambio uno\r\n"));
        QVERIFY(QFile::exists(w.dataFolder() + "/respaldo/Sin nombre 01.2.respaldo"));
    }
    // A normal exit leaves nothing to recover.
    dialogs.answerYesNoCancel(Dialogs::Answer::No);
    w.action("Salir1")->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(w.dataFolder() + "/respaldo/sesion.txt"));
}

void TestBackupsWindow::killSoonAfterTypingLosesAtMostHalfASecond_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("killAfterMs");
    QTest::addColumn<bool>("recover");
    for (const bool named : {true, false}) {
        for (const int ms : {100, 500, 1000, 3000})
            QTest::addRow("%s, killed %d ms after the last key",
                          named ? "a file whose copy equalled it" : "an unnamed document", ms)
                << named << ms << true;
    }
    QTest::newRow("a file whose copy equalled it, killed 500 ms after, not recovered")
        << true << 500 << false;
}

void TestBackupsWindow::killSoonAfterTypingLosesAtMostHalfASecond()
{
    QFETCH(bool, named);
    QFETCH(int, killAfterMs);
    QFETCH(bool, recover);
    QTemporaryDir files;
    const QString a = files.filePath("a.tex");
    writeBytes(a, "uno\r\n");
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // Two bursts of typing 700 ms apart: the first is always older than half a second at the
    // kill, the second only from 500 ms on.
    const QString first = named ? u"primera "_qs : u"borrador "_qs;
    QStringList steps;
    if (named)
        steps += "open:" + a;
    steps += {"type:" + first, "wait:700", "type:línea " + clef,
              "key:Return",    "type:xy",  "key:Backspace"};
    const QString tail = named ? u"uno\n"_qs : QString();
    const QString older = first + tail;
    const QString whole = first + u"línea "_qs + clef + u"\nx"_qs + tail;
    qint64 killedAfter = 0;
    FormFixture f{true, [&](FormFixture &ff) {
                      QProcess child;
                      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                      env.insert("QT_QPA_PLATFORM", "offscreen");
                      child.setProcessEnvironment(env);
                      child.start(CRASH_CHILD, steps);
                      QVERIFY(child.waitForReadyRead(20000));
                      QElapsedTimer since;
                      since.start();
                      QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
                      QThread::msleep(ulong(killAfterMs));
                      child.kill(); // SIGKILL: no exit steps run
                      killedAfter = since.elapsed();
                      QVERIFY(child.waitForFinished(5000));
                      ff.dialogs.answerMessageDlg(recover);
                  }};
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QCOMPARE(dialogs.questions.size(), 1);
    const QString copy =
        named ? files.filePath("a.respaldo") : w.dataFolder() + "/respaldo/Sin nombre 01.respaldo";
    if (!recover) {
        // The copy kept holds what its journal held; the journal is gone.
        QCOMPARE(readBytes(copy), QByteArray(whole.toUtf8()).replace("\n", "\r\n"));
        QVERIFY(!QFile::exists(documents::journalPath(copy)));
        QCOMPARE(w.editor()->toPlainText(), QString());
        return;
    }
    const QString name = named ? a : u"Sin nombre 01"_qs;
    QCOMPARE(documentsOf(w).currentFileName(), name);
    QVERIFY(documentsOf(w).isModified());
    const QString text = w.editor()->toPlainText();
    // Everything typed until half a second before the kill is there; the keys of the last
    // half second may be missing, but never in part of a burst.
    if (killedAfter >= 500)
        QCOMPARE(text, whole);
    else
        QVERIFY2(text == whole || text == older, qPrintable(text));
    // The recovered text is the copy now; the journal it came from is gone.
    const QByteArray bytes = text.toUtf8();
    QCOMPARE(readBytes(copy), named ? QByteArray(bytes).replace("\n", "\r\n") : bytes);
    QTRY_VERIFY(!QFile::exists(documents::journalPath(copy)));
    dialogs.answerYesNoCancel(Dialogs::Answer::No);
    w.action("Salir1")->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(w.dataFolder() + "/respaldo/sesion.txt"));
}

void TestBackupsWindow::killWhileACopyIsWrittenKeepsThePreviousOne()
{
    QTemporaryDir files;
    const QString a = files.filePath("a.tex"), b = files.filePath("b.tex");
    writeBytes(a, "uno\r\n");
    writeBytes(b, "otro\n");
    const QString copy = files.filePath("a.respaldo");
    // The copy being written lies aside under the program's own pattern until it is renamed.
    auto aside = [&] {
        const QStringList names = QDir(files.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &n : names) {
            if (platform::isAsideName(n, u"a.respaldo"_qs))
                return files.filePath(n);
        }
        return QString();
    };
    QString partial;
    FormFixture f{true, [&](FormFixture &ff) {
                      QProcess child;
                      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                      env.insert("QT_QPA_PLATFORM", "offscreen");
                      child.setProcessEnvironment(env);
                      // a.tex's copy is written as it is opened; then typing goes to its
                      // journal, and leaving it for b.tex asks for a copy that takes 20 s.
                      child.start(CRASH_CHILD, {"open:" + a, "wait:300", "type:cambio ", "wait:300",
                                                "slowcopies:20000", "open:" + b});
                      QVERIFY(child.waitForReadyRead(20000));
                      QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
                      QTRY_VERIFY_WITH_TIMEOUT(!aside().isEmpty(), 10000);
                      partial = aside();
                      // Time for the journal's thread to do all it may before the copy is done.
                      QThread::msleep(500);
                      child.kill(); // SIGKILL, half way through the new copy
                      QVERIFY(child.waitForFinished(5000));
                      // The previous copy is whole; the new one never got its name.
                      QCOMPARE(readBytes(copy), QByteArray("uno\r\n"));
                      QVERIFY(QFile::exists(partial));
                      QVERIFY(readBytes(partial).size() < qsizetype(strlen("cambio uno\r\n")));
                      ff.dialogs.answerMessageDlg(true);
                  }};
    TestWindow &w = *f.form;
    QCOMPARE(f.dialogs.questions.size(), 1);
    // The journal still replays over the copy on the disk: nothing typed is lost. b.tex had
    // nothing to offer back.
    QCOMPARE(documentList(w)->count(), 1);
    QCOMPARE(documentsOf(w).currentFileName(), a);
    QCOMPARE(w.editor()->toPlainText(), u"cambio uno\n"_qs);
    QCOMPARE(readBytes(copy), QByteArray("cambio uno\r\n"));
    QVERIFY(!QFile::exists(files.filePath("b.respaldo")));
    QFile::remove(partial);
    f.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    w.action("Salir1")->trigger();
    QVERIFY(!w.isVisible());
}

void TestBackupsWindow::journalGoesOnSaveAndClose()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a\n");
    d.open(d.path("a.tex"));
    const QString journal = documents::journalPath(d.path("a.respaldo"));
    auto journalText = [&] {
        const documents::JournalContents c = documents::decodeJournal(readBytes(journal));
        return std::pair{c.start.base, documents::replayJournal(u"a\n"_qs, c.changes)};
    };
    QVERIFY(!QFile::exists(journal)); // the copy holds the text just read
    d.type("12");
    QTRY_COMPARE(journalText(), std::pair(documents::JournalBase::Backup, u"12a\n"_qs));
    // A character typed over a selected one: a change of the same length, kept too.
    QTest::keyClick(d.w.editor(), Qt::Key_Left, Qt::ShiftModifier);
    d.type("X");
    QTRY_COMPARE(journalText(), std::pair(documents::JournalBase::Backup, u"1Xa\n"_qs));
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("a\n"));
    // Saved: the journal goes; the next key starts one from the file.
    d.w.action("Salvar1")->trigger();
    QTRY_VERIFY(!QFile::exists(journal));
    d.type("3");
    QTRY_COMPARE(journalText().first, documents::JournalBase::File);
    // Closed in order, with its changes given up: nothing of it is left.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    d.w.action("Cerrar1")->trigger();
    QTRY_VERIFY(!QFile::exists(journal));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("1Xa\n"));
}

void TestBackupsWindow::backupThatCannotLieBesideItsDocument_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("a folder in the backup's place") << false;
    QTest::newRow("a read-only folder") << true;
}

void TestBackupsWindow::backupThatCannotLieBesideItsDocument()
{
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("permissions do not stop the superuser from writing");
    Docs d;
    QDir(d.dir.path()).mkpath("ro");
    writeBytes(d.path("ro/a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    QFile(d.path("ro/a.tex"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    if (readOnlyFolder) {
        QFile::setPermissions(d.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        QDir(d.dir.path()).mkpath("ro/a.respaldo/lleno");
    }
    d.open(d.path("ro/a.tex"));
    QVERIFY(d.dialogs.messages.isEmpty());
    const QString moved = d.w.dataFolder() + "/respaldo/a.tex.respaldo";
    QCOMPARE(readBytes(moved), QByteArray("a"));
    QVERIFY(d.w.workspace().noteText().contains(moved));
    // It keeps the document's permissions.
    QCOMPARE(QFile(moved).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::ReadGroup);
    // Open, typing, switching and New all go on.
    d.type("1");
    d.open(d.path("b.tex"));
    QCOMPARE(readBytes(moved), QByteArray("1a"));
    pick(d.w, 0);
    QCOMPARE(d.text(), u"1a"_qs);
    d.newDocument(); // a.tex saved without a question
    QCOMPARE(readBytes(d.path("ro/a.tex")), QByteArray("1a"));
    QCOMPARE(d.text(), QString());
    QVERIFY(d.dialogs.messages.isEmpty());
    QFile::setPermissions(d.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestBackupsWindow::unwritableDataFolderBlocksNothing()
{
    Docs d;
    // After the start nothing can be made in the data folder: a file stands where the backup
    // folder goes (the superuser's writes stop there too).
    const QString folder = d.w.dataFolder() + "/respaldo";
    QVERIFY(!QFileInfo(folder).isDir() || QDir(folder).removeRecursively());
    writeBytes(folder, "estorbo");
    writeBytes(d.path("a.tex"), "a");
    // Every key typed arrives, and no message box opens (one would fail the test).
    d.type("texto sin carpeta");
    QCOMPARE(d.text(), u"texto sin carpeta"_qs);
    QVERIFY(d.dialogs.messages.isEmpty());
    const QString copy = folder + "/Sin nombre 01.respaldo";
    waitForBackupCopies(); // the copy's failure is told once it is known
    QVERIFY2(d.w.workspace().noteText().startsWith("No se pudo escribir la copia de respaldo «" +
                                                   copy + "»: "),
             qPrintable(d.w.workspace().noteText()));
    d.w.workspace().note(QString());
    d.open(d.path("a.tex"));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("a"));
    pick(d.w, 0);
    QCOMPARE(d.text(), u"texto sin carpeta"_qs);
    d.type("!");
    pick(d.w, 1);
    QCOMPARE(d.text(), u"a"_qs);
    // The same cause is told once.
    waitForBackupCopies();
    QCOMPARE(d.w.workspace().noteText(), QString());
    QVERIFY(!QFile::exists(folder + "/sesion.txt"));
    // Another cause is told again: the folder can be made now, but a folder stands where
    // the copy goes.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(copy));
    pick(d.w, 0);
    d.type("?");
    pick(d.w, 1);
    waitForBackupCopies();
    QVERIFY2(d.w.workspace().noteText().startsWith("No se pudo escribir la copia de respaldo «" +
                                                   copy + "»: "),
             qPrintable(d.w.workspace().noteText()));
    QVERIFY(d.dialogs.messages.isEmpty());
    // Room again: the next backup writes the copy, and the record of the open documents with
    // it, so a crash from now on offers the work back.
    QVERIFY(QDir(copy).removeRecursively());
    pick(d.w, 0);
    d.type("#");
    pick(d.w, 1);
    QCOMPARE(readBytes(copy), QByteArray("texto sin carpeta!?#"));
    const QList<documents::RecordEntry> record =
        documents::readRecord(readBytes(folder + "/sesion.txt"));
    QVERIFY(record.contains(documents::RecordEntry{u"Sin nombre 01"_qs, copy}));
    QVERIFY(record.contains(documents::RecordEntry{d.path("a.tex"), d.path("a.respaldo")}));
    QVERIFY(d.dialogs.messages.isEmpty());
}

void TestBackupsWindow::fullDiskKeepsTheOlderCopyAndSaysSoOnce()
{
    Docs d;
    const QByteArray text(4096, 'a');
    writeBytes(d.path("a.tex"), text);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.open(d.path("b.tex"));
    QCOMPARE(readBytes(d.path("a.respaldo")), text);
    d.w.workspace().note(QString());
    const QString failed = u"No se pudo escribir la copia de respaldo «"_qs;
    const QString reason = u"el archivo pasa del tamaño que el sistema permite"_qs;
    {
        // The disk takes the journal's and the record's few bytes, not a copy past 4 KB: beside
        // the document it fails, and in the backup folder, where it goes then, too.
        FileSizeLimit full(4096);
        pick(d.w, 0);
        d.type("1");
        pick(d.w, 1);
        waitForBackupCopies();
        const QString note = d.w.workspace().noteText();
        QVERIFY2(note.startsWith(failed) && note.contains(reason), qPrintable(note));
        QCOMPARE(readBytes(d.path("a.respaldo")), text);
        // Told once: the same failure again says nothing new.
        d.w.workspace().note(QString());
        pick(d.w, 0);
        d.type("2");
        pick(d.w, 1);
        waitForBackupCopies();
        QCOMPARE(d.w.workspace().noteText(), QString());
        QCOMPARE(readBytes(d.path("a.respaldo")), text);
    }
    QVERIFY(d.dialogs.messages.isEmpty());
    // Room again: the next switch writes the copy with all that was typed, where it lies now.
    pick(d.w, 0);
    QCOMPARE(d.text(), u"12"_qs + QString::fromLatin1(text));
    pick(d.w, 1);
    const QString copy = documentsOf(d.w).session().at(0).backup;
    QCOMPARE(readBytes(copy), "12" + text);
    QCOMPARE(readBytes(d.path("a.respaldo")), text);
    QVERIFY(d.dialogs.messages.isEmpty());
}

void TestBackupsWindow::aDocumentNamedLikeABackupKeepsItsText()
{
    Docs d;
    writeBytes(d.path("a.tex"), "A");
    d.open(d.path("a.tex"));
    d.type("1");
    // a.tex's own backup opened as a document, changed and saved.
    d.open(d.path("a.respaldo"));
    QCOMPARE(d.text(), u"1A"_qs);
    d.type("R");
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
    pick(d.w, 0);
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1A"_qs);
    d.type("2");
    pick(d.w, 1);
    QCOMPARE(d.text(), u"R1A"_qs);
    // a.tex's copy went elsewhere: the document a.respaldo is as saved.
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
    d.w.action("Salvar1")->trigger();
    pick(d.w, 0);
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("12A"));
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
}

QTEST_MAIN(TestBackupsWindow)
#include "tst_backupswindow.moc"
