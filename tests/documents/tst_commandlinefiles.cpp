// Files named on the command line that do not exist yet become new empty documents of that
// name, written there by the first Save with no dialog; a name in a folder that does not
// exist is refused with a message. And the folder the file dialogs last used is kept for
// the next start.

#include "app/options.h"
#include "documentswindowfixture.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

class TestCommandLineFiles : public QObject
{
    Q_OBJECT
private slots:
    void namedFiles_data();
    void namedFiles();
    void firstSaveWritesTheNamedFile();
    void namedAgainShowsTheSameDocument();
    void dialogFoldersKeptForTheNextStart();
    void keptFolderRemovedGivesHome();
};

void TestCommandLineFiles::namedFiles_data()
{
    // File names relative to a folder holding a.tex; "falta/" is a folder that does not
    // exist. The documents listed after, and the messages told, in their order.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("messages");
    const QString missing = u"No existe la carpeta «%1»; no se puede crear «%2»."_qs;
    QTest::newRow("a new name") << QStringList{"nuevo.tex"} << QStringList{"nuevo.tex"}
                                << QStringList{};
    QTest::newRow("a new name without extension")
        << QStringList{"notas"} << QStringList{"notas.tex"} << QStringList{};
    QTest::newRow("a folder that does not exist") << QStringList{"falta/nuevo.tex"} << QStringList{}
                                                  << QStringList{missing.arg("falta", "nuevo.tex")};
    QTest::newRow("existing, new, refused, new")
        << QStringList{"a.tex", "b.tex", "falta/otra/c.tex", "d.tex"}
        << QStringList{"a.tex", "b.tex", "d.tex"}
        << QStringList{missing.arg("falta/otra", "c.tex")};
}

void TestCommandLineFiles::namedFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, messages);
    Docs d;
    writeBytes(d.path("a.tex"), "texto a");
    for (QString &f : files)
        f = d.path(f);
    for (QString &f : listed)
        f = d.path(f);
    for (QString &m : messages) {
        m.replace(u"«falta"_qs, u"«"_qs + d.path("falta"));
        d.dialogs.expectMessage(m);
    }
    d.w.openDocuments(files);
    QCOMPARE(d.dialogs.messages, messages);
    if (listed.isEmpty()) {
        // Nothing opened: the new empty document of the start is still shown.
        QCOMPARE(d.name(), QString());
        QCOMPARE(d.list(), QStringList{});
        return;
    }
    QCOMPARE(d.list(), listed);
    // The last one named is shown, empty unless it was a.tex, and nothing is written yet.
    QCOMPARE(d.name(), listed.last());
    QCOMPARE(d.w.windowTitle(), u"Zembra "_qs + listed.last()); // as a file opened
    QCOMPARE(d.text(), listed.last().endsWith(u"/a.tex") ? u"texto a"_qs : QString());
    QVERIFY(!d.modified());
    for (const QString &f : listed)
        QCOMPARE(QFileInfo::exists(f), f.endsWith(u"/a.tex"));
    QVERIFY(!QFileInfo::exists(d.path("falta")));
    QCOMPARE(QApplication::focusWidget(), d.w.editor());
}

void TestCommandLineFiles::firstSaveWritesTheNamedFile()
{
    Docs d;
    d.w.openDocuments({d.path("nuevo.tex")});
    d.type("Hola mundo");
    QVERIFY(d.modified());
    // Ctrl+S with no dialog scripted: a save dialog would fail the test.
    QTest::keyClick(d.w.editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes(d.path("nuevo.tex")), QByteArray("Hola mundo"));
    QVERIFY(!d.modified());
    QCOMPARE(d.list(), QStringList{d.path("nuevo.tex")});
    QCOMPARE(d.dialogs.fileTitles, QStringList{});
    // Saved once, it is a file like any other: the next save writes over it, asking nothing.
    d.type("!");
    QTest::keyClick(d.w.editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes(d.path("nuevo.tex")), QByteArray("Hola mundo!"));
    QVERIFY(d.dialogs.questions.isEmpty());
}

void TestCommandLineFiles::namedAgainShowsTheSameDocument()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.w.openDocuments({d.path("nuevo.tex"), d.path("a.tex")});
    d.type("x");
    // Named again before it was ever written: the document already open is shown, with its
    // edits, and no second one is made.
    QTest::keyClick(d.w.editor(), Qt::Key_Tab, Qt::ControlModifier);
    d.type("hola");
    QTest::keyClick(d.w.editor(), Qt::Key_Tab, Qt::ControlModifier);
    d.w.openDocuments({d.path("nuevo.tex")});
    QCOMPARE(d.list(), (QStringList{d.path("nuevo.tex"), d.path("a.tex")}));
    QCOMPARE(d.name(), d.path("nuevo.tex"));
    QCOMPARE(d.text(), u"hola"_qs);
    QVERIFY(d.modified());
    QVERIFY(d.dialogs.messages.isEmpty());
}

void TestCommandLineFiles::dialogFoldersKeptForTheNextStart()
{
    TestHome home;
    QTemporaryDir opened, saved;
    writeBytes(opened.filePath("a.tex"), "a");
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        // A first start: both dialogs begin in the home folder.
        dialogs.answerOpenFile(opened.filePath("a.tex"));
        w->action("Abrir1")->trigger();
        QCOMPARE(dialogs.fileDirs, QStringList{QDir::homePath()});
        w->action("Cerrar1")->trigger();
        QTest::keyClicks(w->editor(), "texto");
        dialogs.answerSaveFile(saved.filePath("b.tex"));
        w->action("Salvecomo1")->trigger();
        QCOMPARE(dialogs.fileDirs.last(), QDir::homePath());
        QCOMPARE(readBytes(saved.filePath("b.tex")), QByteArray("texto"));
        w->action("Cerrar1")->trigger();
        QCOMPARE(dialogs.messages, QStringList{welcomeMessage});
    }
    // The next start, with no document of its own folder: each dialog begins where it was
    // last used.
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    dialogs.answerOpenFile(std::nullopt);
    w->action("Abrir1")->trigger();
    dialogs.answerSaveFile(std::nullopt);
    w->action("Salvecomo1")->trigger();
    QCOMPARE(dialogs.fileDirs, (QStringList{opened.path(), saved.path()}));
    // A document with a folder of its own comes first, as before.
    dialogs.answerOpenFile(saved.filePath("b.tex"));
    w->action("Abrir1")->trigger();
    dialogs.answerOpenFile(std::nullopt);
    w->action("Abrir1")->trigger();
    QCOMPARE(dialogs.fileDirs.last(), saved.filePath("b.tex"));
    // What was kept is the model's to tell, in vista.ini.
    QCOMPARE(w->workspace().options().text(app::TextSetting::OpenFolder), saved.path());
    QCOMPARE(w->workspace().options().text(app::TextSetting::SaveAsFolder), saved.path());
}

void TestCommandLineFiles::keptFolderRemovedGivesHome()
{
    TestHome home;
    auto gone = std::make_unique<QTemporaryDir>();
    writeBytes(gone->filePath("a.tex"), "a");
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        dialogs.answerOpenFile(gone->filePath("a.tex"));
        w->action("Abrir1")->trigger();
        w->action("Cerrar1")->trigger();
    }
    gone.reset();
    // A value of the wrong type, as a hand-edited file may hold, counts as none.
    {
        QSettings ini(home.dataFolder() + u"/vista.ini"_qs, QSettings::IniFormat);
        ini.setValue("Carpetas/SalveComo", QStringList{"x", "y"});
    }
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    dialogs.answerOpenFile(std::nullopt);
    w->action("Abrir1")->trigger();
    dialogs.answerSaveFile(std::nullopt);
    w->action("Salvecomo1")->trigger();
    QCOMPARE(dialogs.fileDirs, (QStringList{QDir::homePath(), QDir::homePath()}));
    QCOMPARE(dialogs.messages, QStringList{welcomeMessage});
}

QTEST_MAIN(TestCommandLineFiles)
#include "tst_commandlinefiles.moc"
