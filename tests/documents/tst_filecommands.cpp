// The file commands through the real window with scripted dialogs: Open, Save, Save as,
// New, the last used file, printing and the command line, files kept byte for byte in their
// own encoding and line ends, the folders the file dialogs start in, and every failure
// leaving the file on disk and the editor as they were.

#include "app/ui/editcontroller.h"
#include "documentswindowfixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPrinter>
#include <QScopeGuard>
#include <sys/stat.h>

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void openAppendsTexAndReopensFromDisk();
    void saveWritesLastUsedAndLastUsedOpensIt();
    void lastUsedWithoutFile();
    void saveAndNewOnPlaceholderShowSaveDialog();
    void newWithInitialCommands();
    void saveAsOntoAnotherOpenDocument();
    void openFailureChangesNothing_data();
    void openFailureChangesNothing();
    void saveFailureKeepsDocumentModified();
    void saveAsFailureKeepsOldName();
    void saveKeepsTheModeAndLeavesNothingAside_data();
    void saveKeepsTheModeAndLeavesNothingAside();
    void fileThatIsNotText();
    void savedBackByteForByte_data();
    void savedBackByteForByte();
    void saveAsAsksBeforeReplacingTheCompletedName();
    void windows1252DocumentChangesEncodingOnlyWhenAsked();
    void sizeAdviceOncePerDocument();
    void printsToPdf();
    void commandLineOpensEachFile();
    void fileChangedOnDiskIsAskedAbout();
    void fileDialogsStartInTheDocumentsFolder();
};

void TestFileCommands::openAppendsTexAndReopensFromDisk()
{
    Docs d;
    writeBytes(d.path("tesis.tex"), "primera\n");
    d.open(d.path("tesis"));
    QCOMPARE(d.name(), d.path("tesis.tex"));
    QCOMPARE(d.text(), u"primera\n"_qs);
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("tesis.tex"));
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("primera\n"));
    QVERIFY(d.dialogs.messages.isEmpty());

    // Opened again while in the list and unchanged: one entry, the message, the text and
    // backup from disk.
    writeBytes(d.path("tesis.tex"), "segunda\n");
    d.dialogs.expectMessage("Solo se permite una copia de " + d.path("tesis.tex") + ". Disculpe.");
    d.open(d.path("tesis.tex"));
    const QString once = "Solo se permite una copia de " + d.path("tesis.tex") + ". Disculpe.";
    QCOMPARE(d.dialogs.messages, QStringList{once});
    QCOMPARE(d.list(), QStringList{d.path("tesis.tex")});
    QCOMPARE(d.text(), u"segunda\n"_qs);
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("segunda\n"));
    QVERIFY(!d.modified());
    QCOMPARE(documentFlags(d.w)->text().at(0), u's');

    // Opened again with edits not saved: the open document is shown, its edits kept.
    writeBytes(d.path("otro.tex"), "otro");
    d.type("cambio ");
    d.open(d.path("otro.tex"));
    writeBytes(d.path("tesis.tex"), "tercera\n");
    d.dialogs.expectMessage(once);
    d.open(d.path("tesis.tex"));
    QCOMPARE(d.dialogs.messages, (QStringList{once, once}));
    QCOMPARE(d.list(), (QStringList{d.path("tesis.tex"), d.path("otro.tex")}));
    QCOMPARE(d.name(), d.path("tesis.tex"));
    QCOMPARE(d.text(), u"cambio segunda\n"_qs);
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("tesis.tex"));
    QVERIFY(d.modified());
    QCOMPARE(documentFlags(d.w)->text().left(2), u"ts"_qs);
}

void TestFileCommands::saveWritesLastUsedAndLastUsedOpensIt()
{
    Docs d;
    writeBytes(d.path("a.tex"), "uno");
    d.open(d.path("a.tex"));
    d.type("X");
    QTest::mouseClick(d.w.button("saveButton"), Qt::LeftButton);
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("Xuno"));
    QCOMPARE(readBytes(d.w.dataFolder() + "/ultimo.txt"), (d.path("a.tex") + "\r\n").toUtf8());
    QVERIFY(!d.modified());
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("Xuno"));

    // A later run's Last used file shows the open dialog with that file chosen.
    Docs later;
    QFile::copy(d.w.dataFolder() + "/ultimo.txt", later.w.dataFolder() + "/ultimo.txt");
    later.dialogs.answerOpenFile(d.path("a.tex"));
    QTest::mouseClick(later.w.button("lastFileButton"), Qt::LeftButton);
    QCOMPARE(later.dialogs.fileDirs, QStringList{d.path("a.tex")});
    QCOMPARE(later.name(), d.path("a.tex"));
    QCOMPARE(later.text(), u"Xuno"_qs);
}

void TestFileCommands::lastUsedWithoutFile()
{
    Docs d;
    d.type("abc");
    d.dialogs.expectMessageStartingWith("No se pudo leer «" + d.w.dataFolder() + "/ultimo.txt»: ");
    d.w.action("Ultimoarchivousado1")->trigger(); // no dialog may be asked for
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].contains("ultimo.txt"));
    QCOMPARE(d.text(), u"abc"_qs);
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
}

void TestFileCommands::saveAndNewOnPlaceholderShowSaveDialog()
{
    Docs d;
    d.type("borrador");
    // Save on a placeholder asks where; the answer becomes the name at the same position.
    d.dialogs.answerSaveFile(d.path("notas"));
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.fileTitles, QStringList{"Salvar como"});
    QCOMPARE(d.name(), d.path("notas.tex"));
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("borrador"));
    QCOMPARE(d.list(), QStringList{d.path("notas.tex")});
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("notas.tex"));
    QVERIFY(!d.modified());
    // Save As saves the document, so "ultimo.txt" names it as after Save.
    QCOMPARE(readBytes(d.w.dataFolder() + "/ultimo.txt"), (d.path("notas.tex") + "\r\n").toUtf8());

    // New on a modified placeholder document shows the save dialog too; cancelled, New
    // stops and the document stays as it was.
    d.newDocument();
    d.type("otro");
    d.dialogs.answerSaveFile(std::nullopt);
    d.w.action("Nuevo1")->trigger();
    QCOMPARE(d.dialogs.fileTitles.size(), 2);
    QCOMPARE(d.list(), (QStringList{d.path("notas.tex"), "Sin nombre 02"}));
    QCOMPARE(d.text(), u"otro"_qs);
    QCOMPARE(d.name(), u"Sin nombre 02"_qs);
    QVERIFY(d.modified());
    QVERIFY(documentsBar(d.w)->isVisible());
    // Saved, New asks for no file name and starts an empty document.
    d.dialogs.answerSaveFile(d.path("otro.tex"));
    d.newDocument();
    QCOMPARE(d.text(), QString());
    QCOMPARE(d.name(), QString());
    QVERIFY(d.w.windowTitle().startsWith("Zembra (") && d.w.windowTitle().endsWith(")"));
    d.newDocument(); // an empty, unchanged document needs no save dialog
    QCOMPARE(d.dialogs.fileTitles.size(), 3);
}

void TestFileCommands::newWithInitialCommands()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("b");
    // A named, modified document is saved without a question; then the commands are added.
    d.dialogs.answerMessageDlg(true);
    QTest::mouseClick(d.w.button("newButton"), Qt::LeftButton);
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("ba"));
    QCOMPARE(d.dialogs.questions, QStringList{"¿Desea que le incluya los comandos iniciales?"});
    QCOMPARE(d.text(), u"\\input{macro}\n%\\begin{document}\n\\end{document}"_qs);
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QVERIFY(d.modified());
    controllerOf<EditController>(d.w).undo(); // the three lines are one step
    QCOMPARE(d.text(), QString());
}

void TestFileCommands::saveAsOntoAnotherOpenDocument()
{
    Docs d;
    writeBytes(d.path("a.tex"), "A");
    writeBytes(d.path("b.tex"), "B");
    writeBytes(d.path("c.tex"), "C");
    d.open(d.path("a.tex"));
    d.open(d.path("b.tex"));
    d.type("2");
    d.open(d.path("c.tex"));
    pick(d.w, 0);
    QCOMPARE(d.name(), d.path("a.tex"));
    d.type("1");
    // a.tex saved as c.tex: its entry goes, and c.tex is named once.
    d.dialogs.answerSaveFile(d.path("c.tex"));
    QTest::mouseClick(d.w.button("saveAsButton"), Qt::LeftButton);
    QCOMPARE(d.list(), (QStringList{d.path("b.tex"), d.path("c.tex")}));
    QCOMPARE(readBytes(d.path("c.tex")), QByteArray("1A"));
    QCOMPARE(d.name(), d.path("c.tex"));
    QCOMPARE(documentList(d.w)->currentText(), d.path("c.tex"));
    // b.tex keeps its own letter, "t".
    QCOMPARE(documentFlags(d.w)->text().left(2), u"ts"_qs);
    pick(d.w, 0);
    QCOMPARE(d.text(), u"2B"_qs);
    QVERIFY(d.modified());
    pick(d.w, 1);
    QCOMPARE(d.text(), u"1A"_qs);
}

void TestFileCommands::openFailureChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing file") << "falta.tex";
    QTest::newRow("a folder") << "carpeta.tex";
}

void TestFileCommands::openFailureChangesNothing()
{
    QFETCH(QString, target);
    Docs d;
    QDir(d.dir.path()).mkdir("carpeta.tex");
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("1");
    const QString caption = d.w.windowTitle();
    d.dialogs.expectMessageStartingWith("No se pudo abrir «" + d.path(target) + "»: ");
    d.open(d.path(target));
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo abrir «" + d.path(target) + "»: "));
    QVERIFY(d.dialogs.messages[0].size() >
            QString("No se pudo abrir «" + d.path(target) + "»: ").size());
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1a"_qs);
    QCOMPARE(d.list(), QStringList{d.path("a.tex")});
    QCOMPARE(d.w.windowTitle(), caption);
    QVERIFY(d.modified());
    QCOMPARE(documentFlags(d.w)->text().at(0), u't');
}

void TestFileCommands::saveFailureKeepsDocumentModified()
{
    Docs d;
    QDir(d.dir.path()).mkdir("sub");
    writeBytes(d.path("sub/a.tex"), "original");
    d.open(d.path("sub/a.tex"));
    d.type("nuevo ");
    // The document's folder is gone and a file stands in its place: no write can succeed,
    // whoever runs the test.
    QVERIFY(QDir(d.dir.path()).rename("sub", "sub.aparte"));
    writeBytes(d.path("sub"), "estorbo");
    d.dialogs.expectMessageStartingWith("No se pudo salvar «" + d.path("sub/a.tex") + "»: ");
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo salvar «" + d.path("sub/a.tex") + "»"));
    QVERIFY(d.modified());
    QCOMPARE(d.list(), QStringList{d.path("sub/a.tex")});
    QCOMPARE(d.text(), u"nuevo original"_qs);
    QCOMPARE(readBytes(d.path("sub.aparte/a.tex")), QByteArray("original"));
    QCOMPARE(readBytes(d.path("sub")), QByteArray("estorbo"));
    QVERIFY(!QFile::exists(d.w.dataFolder() + "/ultimo.txt"));
}

void TestFileCommands::saveKeepsTheModeAndLeavesNothingAside_data()
{
    QTest::addColumn<bool>("removed"); // by another program after the document was opened
    QTest::addColumn<int>("mode");
    QTest::newRow("the file still there") << false << 0640;
    QTest::newRow("the file removed") << true << 0600;
}

void TestFileCommands::saveKeepsTheModeAndLeavesNothingAside()
{
    QFETCH(bool, removed);
    QFETCH(int, mode);
    Docs d;
    const QString path = d.path("a.tex");
    writeBytes(path, "a");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    // What a save killed part way left beside the file in an earlier run.
    const QString stale = d.path(".a.tex.zembra-Q1w2E3");
    writeBytes(stale, "a medias");
    {
        QFile file(stale);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                 QFileDevice::FileModificationTime));
    }
    d.open(path);
    if (removed)
        QVERIFY(QFile::remove(path));
    // Any new file would get 0644.
    const mode_t oldMask = ::umask(022);
    const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
    auto modeOnDisk = [&] {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // Twice: the second save finds the file the first one wrote.
    for (const QString &keys : {u"1"_qs, u"2"_qs}) {
        d.type(keys);
        d.w.action("Salvar1")->trigger();
        QVERIFY(!d.modified());
        QCOMPARE(modeOnDisk(), mode);
    }
    QVERIFY(d.dialogs.messages.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("12a"));
    QVERIFY(!QFile::exists(stale));
    const QStringList left = QDir(d.dir.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.filter(".zembra-").isEmpty(), qPrintable(left.join(u' ')));
}

void TestFileCommands::saveAsFailureKeepsOldName()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("1");
    const QString caption = d.w.windowTitle();
    d.dialogs.answerSaveFile(d.path("no/existe/b.tex"));
    d.dialogs.expectMessageStartingWith("No se pudo salvar «" + d.path("no/existe/b.tex") + "»: ");
    d.w.action("Salvecomo1")->trigger();
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo salvar «" + d.path("no/existe/b.tex")));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.list(), QStringList{d.path("a.tex")});
    QCOMPARE(documentList(d.w)->currentIndex(), 0);
    QCOMPARE(d.w.windowTitle(), caption);
    QVERIFY(d.modified());
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a"));
}

void TestFileCommands::fileThatIsNotText()
{
    Docs d;
    const QByteArray binary("PK\0\3datos", 10);
    writeBytes(d.path("x.tex"), binary);
    // Refused: nothing opens.
    d.dialogs.answerOpenFile(d.path("x.tex"));
    d.dialogs.answerMessageDlg(false);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 1);
    QVERIFY(d.dialogs.questions[0].contains("bytes nulos"));
    QVERIFY(d.list().isEmpty());
    QCOMPARE(d.name(), QString());
    // Accepted: it opens, and Save asks before writing it back.
    d.dialogs.answerOpenFile(d.path("x.tex"));
    d.dialogs.answerMessageDlg(true);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.name(), d.path("x.tex"));
    d.type("a");
    d.dialogs.answerMessageDlg(false);
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 3);
    // The question says what writing it as text does, and its default is No.
    QVERIFY(d.dialogs.questions[2].contains("finales de línea"));
    QCOMPARE(d.dialogs.questionDefaults.mid(1),
             (QList<Dialogs::Answer>{Dialogs::Answer::No, Dialogs::Answer::No}));
    QCOMPARE(readBytes(d.path("x.tex")), binary);
    QVERIFY(d.modified());

    // Over 50 MB (a sparse file): asked about before anything is read.
    {
        QFile big(d.path("grande.tex"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(50LL * 1024 * 1024 + 1));
    }
    d.dialogs.answerOpenFile(d.path("grande.tex"));
    d.dialogs.answerMessageDlg(false);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 4);
    QVERIFY(d.dialogs.questions[3].contains("50 MB"));
    QCOMPARE(d.name(), d.path("x.tex"));
    QCOMPARE(d.list(), QStringList{d.path("x.tex")});
}

void TestFileCommands::savedBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252 with accents")
        << QByteArray("Funci\xf3n continua en \xe1rea\xa0peque\xf1"
                      "a\r\n\xbfs\xed?\r\n");
    QTest::newRow("UTF-8 with CR LF") << QByteArray("l\xc3\xadnea uno\r\nl\xc3\xadnea dos\r\n");
    QTest::newRow("LF") << QByteArray("\\section{A}\n\ntexto\n");
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfhola\r\nmundo\r\n");
}

void TestFileCommands::savedBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    Docs d;
    writeBytes(d.path("a.tex"), bytes);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    // An edit taken back, a switch away and back through the backup copy, then Save.
    d.type("x");
    QTest::keyClick(d.w.editor(), Qt::Key_Backspace);
    QCOMPARE(readBytes(d.path("a.respaldo")), bytes);
    d.open(d.path("b.tex"));
    pick(d.w, 0);
    QVERIFY(d.modified());
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.tex")), bytes);
    QCOMPARE(readBytes(d.path("a.respaldo")), bytes);
}

void TestFileCommands::saveAsAsksBeforeReplacingTheCompletedName()
{
    Docs d;
    writeBytes(d.path("notas.tex"), "NO BORRAR");
    d.type("nuevo");
    // The dialog saw "notas", which does not exist; "notas.tex" does.
    d.dialogs.answerSaveFile(d.path("notas"));
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).saveAs());
    QCOMPARE(d.dialogs.questions.last(),
             "«" + d.path("notas.tex") + "» ya existe. ¿Desea reemplazarlo?");
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("NO BORRAR"));
    QVERIFY(d.modified());
    d.dialogs.answerSaveFile(d.path("notas"));
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).saveAs());
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("nuevo"));
    QCOMPARE(d.name(), d.path("notas.tex"));
}

void TestFileCommands::windows1252DocumentChangesEncodingOnlyWhenAsked()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a\xf1o\r\n");
    d.open(d.path("a.tex"));
    QTest::keyClick(d.w.editor(), Qt::Key_End, Qt::ControlModifier);
    // "≤" typed as a character, as a keyboard without that key's code sends it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"≤"_qs);
    QApplication::sendEvent(d.w.editor(), &press);
    // No: nothing is written and the document stays modified.
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).save());
    QVERIFY(d.dialogs.questions.last().contains("Windows-1252"));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a\xf1o\r\n"));
    QVERIFY(d.modified());
    // Sí: the whole file becomes UTF-8, its line ends kept.
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(readBytes(d.path("a.tex")), u"año\r\n≤"_qs.toUtf8());
    QVERIFY(!d.modified());
}

void TestFileCommands::sizeAdviceOncePerDocument()
{
    Docs d;
    const QString advice = u"El texto pasa de 64 KB: conviene partirlo en archivos con \\input."_qs;
    // Two lines with CR LF: 32,623 + 2 + 32,623 + 2 = 65,250 characters.
    const QString line(32623, u'a');
    writeBytes(d.path("a.tex"), (line + u'\n' + line).toUtf8());
    writeBytes(d.path("b.tex"), QByteArray(100 * 1024, 'b'));
    d.open(d.path("a.tex"));
    QCOMPARE(d.w.workspace().noteText(), QString());
    QTest::keyClick(d.w.editor(), 'b');
    QCOMPARE(d.w.workspace().noteText(), advice);
    // Typing goes on without a message box, and the note is not given again.
    d.w.workspace().note({});
    d.type("cdefgh");
    QTest::keyClick(d.w.editor(), Qt::Key_Backspace);
    QCOMPARE(d.w.workspace().noteText(), QString());
    QCOMPARE(QApplication::focusWidget(), d.w.editor());
    // A 100 KB document: typed into with no message, the note once.
    d.open(d.path("b.tex"));
    d.type("xyz");
    QCOMPARE(d.w.workspace().noteText(), advice);
    QVERIFY(d.dialogs.messages.isEmpty());
    QCOMPARE(d.text().size(), 100 * 1024 + 3);
}

void TestFileCommands::printsToPdf()
{
    Docs d;
    writeBytes(d.path("a.tex"), "\\section{Hola}\n");
    d.open(d.path("a.tex"));
    const QString pdf = d.path("salida.pdf");
    documentsOf(d.w).printer().setOutputFileName(pdf);
    d.dialogs.answerPrint(false);
    QTest::mouseClick(d.w.button("printButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));
    d.dialogs.answerPrint(true);
    QTest::mouseClick(d.w.button("printButton"), Qt::LeftButton);
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    QCOMPARE(documentsOf(d.w).printer().docName(), d.path("a.tex"));
    d.dialogs.answerPrintSetup(true);
    QTest::mouseClick(d.w.button("printSetupButton"), Qt::LeftButton);
    QCOMPARE(d.dialogs.pendingAnswers(), 0);
}

void TestFileCommands::commandLineOpensEachFile()
{
    Docs d;
    writeBytes(d.path("tesis.tex"), "tesis");
    writeBytes(d.path("cap1.tex"), "cap1");
    // A folder named like a document cannot be read: told, and the next file still opens.
    QVERIFY(QDir().mkpath(d.path("carpeta.tex")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(d.dir.path()));
    d.dialogs.expectMessageStartingWith("No se pudo abrir «" + d.path("carpeta.tex") + "»: ");
    // A file not there yet is a new document of that name (tst_commandlinefiles).
    d.w.openDocuments({"tesis.tex", d.path("carpeta.tex"), "falta.tex", "cap1"});
    QDir::setCurrent(before);
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo abrir «" + d.path("carpeta.tex") + "»"));
    QCOMPARE(d.list(), (QStringList{d.path("tesis.tex"), d.path("falta.tex"), d.path("cap1.tex")}));
    QCOMPARE(d.name(), d.path("cap1.tex"));
    QCOMPARE(d.text(), u"cap1"_qs);
    QVERIFY(!d.modified());
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("tesis"));
}

void TestFileCommands::fileChangedOnDiskIsAskedAbout()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.type("mio ");
    writeBytes(d.path("a.tex"), "de otro programa");
    const QString question =
        "«" + d.path("a.tex") + "» cambió en el disco desde que se abrió. ¿Desea reemplazarlo?";
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).save());
    QCOMPARE(d.dialogs.questions, QStringList{question});
    QCOMPARE(d.dialogs.questionDefaults, QList<Dialogs::Answer>{Dialogs::Answer::No});
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("de otro programa"));
    QVERIFY(d.modified());
    // Switched to while changed on disk: a note says so.
    d.open(d.path("b.tex"));
    pick(d.w, 0);
    QCOMPARE(d.w.workspace().noteText(),
             "«" + d.path("a.tex") + "» cambió en el disco desde que se abrió.");
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("mio a"));
    // Saved by the program: no question the next time.
    d.type("+");
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(d.dialogs.questions.size(), 2);
}

void TestFileCommands::fileDialogsStartInTheDocumentsFolder()
{
    Docs d;
    QDir(d.dir.path()).mkpath("uno");
    QDir(d.dir.path()).mkpath("dos");
    writeBytes(d.path("uno/a.tex"), "a");
    // Nothing open and nothing used yet: the home folder, never the working folder.
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), QDir::homePath());
    d.type("x");
    d.dialogs.answerSaveFile(d.path("dos/b.tex"));
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), QDir::homePath());
    // A document with a file: its folder (the file itself where the dialog showed it).
    d.dialogs.answerOpenFile(d.path("uno/a.tex"));
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("dos"));
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("uno/a.tex"));
    // An unnamed document: the folder last used in that dialog.
    d.newDocument();
    d.type("y");
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("uno"));
    d.dialogs.answerSaveFile(std::nullopt);
    d.w.action("Salvecomo1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("dos"));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
