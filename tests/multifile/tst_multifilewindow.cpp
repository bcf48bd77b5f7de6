// The include-file tools and the file browser through the window's real entries, keys,
// list and buttons: "Unificar", Ctrl+I, F12, the preview and its questions.

#include "documents/ui/documentscontroller.h"
#include "multifile/ui/filebrowser.h"
#include "support/formfixture.h"
#include "support/testfiles.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

namespace {

// One real window for one test, with a temporary folder for its files and shortcuts to the
// browser's controls. Members are built in declaration order and destroyed in reverse, so the
// folder is removed while the form still exists.
struct Window
{
    // Must stay the first member: the references and pointers below are initialised from it.
    FormFixture f;
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QTemporaryDir dir;
    // The file browser and its controls.
    FileBrowserPanel *browser = f.widget<FileBrowserPanel>("fileBrowser");
    QListWidget *list = f.widget<QListWidget>("fileList");
    QPlainTextEdit *preview = f.widget<QPlainTextEdit>("filePreview");
    QPushButton *insertButton = f.widget<QPushButton>("insertInputButton");
    QPushButton *closeButton = f.widget<QPushButton>("fileBrowserCloseButton");
    QPushButton *saveButton = f.widget<QPushButton>("savePreviewButton");

    // Only joins the strings: a name such as "no/existe.tex" gives a path in a subfolder that
    // nobody has made.
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    // Writes the file and opens it through "&Abrir...".
    void open(const QString &name, const QByteArray &bytes)
    {
        // The file and the dialog's answer must both be ready before the action is triggered,
        // since the file is asked for and read while the trigger runs. The comparison then makes
        // sure that the new document is the current one.
        writeBytes(path(name), bytes);
        dialogs.answerOpenFile(path(name));
        w.action("Abrir1")->trigger();
        QCOMPARE(controllerOf<DocumentsController>(w).currentFileName(), path(name));
    }
    // Sends the key to the editor whatever has the focus; tests that mean the list or the preview
    // call QTest::keyClick on it themselves. A letter without modifiers types its lower case.
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w.editor(), Qt::Key(key), modifiers);
    }
    // The file list's entries.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names += list->item(i)->text();
        return names;
    }
    // The item's place in viewport coordinates. A name that is not listed gives a null rectangle,
    // so callers must only click names the list holds.
    QRect itemRect(const QString &name) const
    {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? QRect() : list->visualItemRect(found.first());
    }
    void clickFile(const QString &name)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(name).center());
    }
    // The point is taken once, before the first click, so both clicks hit the same spot. The
    // single click comes first, as it would from a real mouse, and the double click follows on the
    // entry already chosen.
    void doubleClickFile(const QString &name)
    {
        const QPoint at = itemRect(name).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// The master text of the merge test uses \R but not \N, so this file offers one definition to copy
// and one to leave out.
const QByteArray prea = "\\documentclass{article}\n\\newtheorem{teo}{Teorema}\n"
                        "\\newcommand{\\R}{\\mathbb{R}}\n\\newcommand{\\N}{\\mathbb{N}}\n";

} // namespace

// Each test builds its own Window, so no documents, files or scripted answers pass from one to the
// next. Answers and expected messages are scripted before the key, click or action that brings
// them up; the checks on text, files and questions follow.
class TestMultifileWindow : public QObject
{
    Q_OBJECT
private slots:
    void unificarMergesAsOneUndoStep();
    void unificarWithMissingFileChangesNothing();
    void exportReplacesSelection_data();
    void exportReplacesSelection();
    void exportNeedsASelection();
    void exportThatCannotWriteKeepsSelection();
    void f12ShowsAndHidesTheFolder();
    void f12WithoutFolderListsHome();
    void doubleClickInsertsInputLine_data();
    void doubleClickInsertsInputLine();
    void changedPreviewAsksOnMoving_data();
    void changedPreviewAsksOnMoving();
    void leavingThePanelAsksAndCloses();
    void insertAndSaveWithoutPreviewSaySo();
    void insertingAnOpenDocumentLeavesItsFileAlone();
    void previewChangedWithoutKeysAsksOnMoving_data();
    void previewChangedWithoutKeysAsksOnMoving();
};

// prea.tex is written beside cap1.tex because the name in the \input line is looked up in the
// master's folder.
void TestMultifileWindow::unificarMergesAsOneUndoStep()
{
    Window t;
    writeBytes(t.path("prea.tex"), prea);
    const QString master = "\\input{prea}\nSea $x\\in\\R$.\n\\end{document}";
    t.open("cap1.tex", master.toUtf8());
    t.key(Qt::Key_Down);
    t.key(Qt::Key_Right);
    // The offset is what the merge keeps, not the place in the text. Down and Right from the start
    // give 13 + 1 = 14, just after the "S" of "Sea"; in the merged text offset 14 is the start of
    // the first marker line.
    const int caret = t.w.editor()->textCursor().position();
    t.w.action("Unificar1")->trigger();
    // The lone carriage return after the theorem reads as a line end, as in a file.
    const QString mark = "%%%%%%%%% Tomados de " + t.path("prea.tex") + "\n";
    // \N is missing here because the master never uses it.
    QCOMPARE(t.w.editor()->toPlainText(), "%\\input{prea}\n" + mark +
                                              "\\documentclass{article}\n"
                                              "\\newtheorem{teo}{Teorema}\n\n"
                                              "\\newcommand{\\R}{\\mathbb{R}}\n\n" +
                                              mark +
                                              "\\begin{document}\nSea $x\\in\\R$.\n"
                                              "\\end{document}");
    QCOMPARE(t.w.editor()->textCursor().position(), caret);
    QVERIFY(controllerOf<DocumentsController>(t.w).isModified());
    // A single undo must bring back the whole master, and nothing may be left to undo after it: a
    // merge made of several edits would fail one of these two checks.
    t.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.w.editor()->toPlainText(), master);
    QVERIFY(!t.w.editor()->document()->isUndoAvailable());
}

// The typed "x" gives the failed merge something to spoil: the text, the caret and the undo
// history must all come out as they were.
void TestMultifileWindow::unificarWithMissingFileChangesNothing()
{
    Window t;
    t.open("cap1.tex", "\\input{falta}\ntexto");
    t.key(Qt::Key_End);
    t.key(Qt::Key_X); // one undo step, caret after it
    const QString before = withCaret(t.w.editor());
    // Only the start of the message is fixed; what follows the colon is left open.
    t.dialogs.expectMessageStartingWith("No se pudo abrir «" + t.path("falta.tex") + "»: ");
    t.w.action("Unificar1")->trigger();
    t.dialogs.verifyDone();
    QCOMPARE(withCaret(t.w.editor()), before);
    // The one undo must remove the "x" and empty the history. An edit left behind by the failed
    // merge would be undone first, and the "x" would still be there.
    t.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.w.editor()->toPlainText(), "\\input{falta}\ntexto");
    QVERIFY(!t.w.editor()->document()->isUndoAvailable());
}

// In the texts ⟨ and ⟩ bound the selection and | is the caret. The chosen name and the written one
// differ only in the last row, where the missing extension is added.
void TestMultifileWindow::exportReplacesSelection_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // the file the export writes
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("after");

    // The line break belongs to the selection, so it goes to the file, where it leaves an empty
    // line before \endinput, and "dos" ends up right behind the \input line.
    QTest::newRow("ends with a line break")
        << "uno\n⟨Sea $x$.\n⟩dos"
        << "parte.tex"
        << "parte.tex" << QByteArray("Sea $x$.\n\n\\endinput\n") << "uno\n\\input{parte}|dos";
    // The \input name stops at the first dot, so "cap.1.tex" becomes "cap" while the file keeps
    // its full name.
    QTest::newRow("several dots") << "a ⟨b⟩ c"
                                  << "cap.1.tex"
                                  << "cap.1.tex" << QByteArray("b\n\\endinput\n")
                                  << "a \\input{cap}| c";
    QTest::newRow("no extension") << "⟨b⟩"
                                  << "Parte"
                                  << "Parte.tex" << QByteArray("b\n\\endinput\n")
                                  << "\\input{Parte}|";
}

void TestMultifileWindow::exportReplacesSelection()
{
    QFETCH(QString, marked);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, after);
    Window t;
    // Opening a file first gives the document a folder, which the save dialog must then start in;
    // the marked text replaces the "x" afterwards.
    t.open("cap1.tex", "x");
    setWithCaret(t.w.editor(), marked);
    t.dialogs.answerSaveFile(t.path(chosen));
    t.key(Qt::Key_I, Qt::ControlModifier);
    t.dialogs.verifyDone();
    QCOMPARE(t.dialogs.fileDirs.last(), t.dir.path() + u'/');
    QCOMPARE(readBytes(t.path(written)), bytes);
    QCOMPARE(withCaret(t.w.editor()), after);
    // One undo step gives the selected text back in place of the \input line.
    t.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.w.editor()->toPlainText(), QString(marked).remove(u'⟨').remove(u'⟩'));
}

void TestMultifileWindow::exportNeedsASelection()
{
    // No dialog is scripted: one that opened would fail the test.
    Window t;
    setWithCaret(t.w.editor(), "uno|dos");
    t.key(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(withCaret(t.w.editor()), "uno|dos");
    QVERIFY(t.dialogs.fileTitles.isEmpty());
}

// The folder "no" does not exist, so the file cannot be created. Comparing with the selection
// marks shows that both the text and its selection survive.
void TestMultifileWindow::exportThatCannotWriteKeepsSelection()
{
    Window t;
    t.open("cap1.tex", "x");
    setWithCaret(t.w.editor(), "a ⟨b⟩ c");
    const QString target = t.path("no/existe.tex");
    t.dialogs.answerSaveFile(target);
    t.dialogs.expectMessageStartingWith("No se pudo escribir «" + target + "»: ");
    t.key(Qt::Key_I, Qt::ControlModifier);
    t.dialogs.verifyDone();
    QVERIFY(t.dialogs.messages.last().endsWith("El texto sigue en el documento."));
    QCOMPARE(withCaret(t.w.editor()), "a ⟨b⟩ c");
}

void TestMultifileWindow::f12ShowsAndHidesTheFolder()
{
    Window t;
    // Four entries try the filter: the extension counts in either case, while another extension
    // and a folder named like a .tex file are left out. cap1.tex is added by the opening below.
    writeBytes(t.path("b.tex"), "b");
    writeBytes(t.path("A.TEX"), "a");
    writeBytes(t.path("notas.txt"), "n");
    QDir(t.dir.path()).mkdir("sub.tex");
    t.open("cap1.tex", "x");
    t.key(Qt::Key_F12);
    QVERIFY(t.browser->isVisible());
    QVERIFY(t.list->hasFocus());
    QCOMPARE(t.listed(), QStringList({"A.TEX", "b.tex", "cap1.tex"}));
    QCOMPARE(t.list->currentItem(), nullptr); // nothing previewed by the opening
    // The list follows the folder each time the panel opens.
    writeBytes(t.path("c.tex"), "c");
    // This F12 goes to the list, which has the focus now, so the key has to work from inside the
    // panel as well as from the editor.
    QTest::keyClick(t.list, Qt::Key_F12);
    QVERIFY(!t.browser->isVisible());
    t.key(Qt::Key_F12);
    QCOMPARE(t.listed(), QStringList({"A.TEX", "b.tex", "c.tex", "cap1.tex"}));
}

// No file has been opened, so there is no document folder and the panel falls back to the
// fixture's home folder. The check asks for one name only, so other files there do not matter.
void TestMultifileWindow::f12WithoutFolderListsHome()
{
    Window t;
    writeBytes(t.f.home.path() + "/en_casa.tex", "x");
    t.key(Qt::Key_F12);
    QVERIFY(t.browser->isVisible());
    QCOMPARE(t.browser->folder(), t.f.home.path() + u'/');
    QVERIFY(t.listed().contains("en_casa.tex"));
}

// The inserted name keeps its case and ends at the first dot: "cap.2.tex" gives "cap".
void TestMultifileWindow::doubleClickInsertsInputLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::newRow("case kept") << "Cap2.tex"
                               << "\\input{Cap2}";
    QTest::newRow("several dots") << "cap.2.tex"
                                  << "\\input{cap}";
}

void TestMultifileWindow::doubleClickInsertsInputLine()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    Window t;
    // Its line end is CR LF, which the preview's write-back keeps.
    writeBytes(t.path(file), "Capítulo\r\ndos\r\n");
    t.open("cap1.tex", "uno\n");
    // Puts the caret after the line break of "uno", where the \input line is then expected.
    t.key(Qt::Key_End, Qt::ControlModifier);
    t.key(Qt::Key_F12);
    t.doubleClickFile(file);
    // The preview keeps its text after the panel is hidden, so it can still be read here; the CR
    // LF ends show as plain line breaks.
    QCOMPARE(t.preview->toPlainText(), "Capítulo\ndos\n");
    QVERIFY(!t.browser->isVisible());
    QCOMPARE(withCaret(t.w.editor()), "uno\n" + line + "|");
    QCOMPARE(readBytes(t.path(file)), QByteArray("Capítulo\r\ndos\r\n"));
}

void TestMultifileWindow::changedPreviewAsksOnMoving_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Sí saves") << true;
    QTest::newRow("No leaves the file") << false;
}

// The list holds cap1, cap2 and cap3 in that order, so Down from cap2 lands on cap3. Right has
// moved the caret from 0 to 1, so the "z" goes in after the "d": "dzos" with Yes, "dos" with No.
void TestMultifileWindow::changedPreviewAsksOnMoving()
{
    QFETCH(bool, save);
    Window t;
    writeBytes(t.path("cap2.tex"), "dos\n");
    writeBytes(t.path("cap3.tex"), "tres\n");
    t.open("cap1.tex", "x");
    t.key(Qt::Key_F12);
    t.clickFile("cap2.tex");
    QCOMPARE(t.preview->toPlainText(), "dos\n");
    // A navigation key counts as a change.
    QTest::keyClick(t.preview, Qt::Key_Right);
    QVERIFY(t.browser->previewChanged());
    QTest::keyClick(t.preview, Qt::Key_Z); // types "z"
    // Scripted before the Down key, because moving the current entry is what brings the question
    // up.
    t.dialogs.answerMessageDlg(save);
    QTest::keyClick(t.list, Qt::Key_Down);
    QCOMPARE(t.dialogs.questions,
             QStringList{"¿Desea salvar los cambios hechos en " + t.path("cap2.tex") + "?"});
    QCOMPARE(readBytes(t.path("cap2.tex")), save ? QByteArray("dzos\n") : QByteArray("dos\n"));
    QCOMPARE(t.preview->toPlainText(), "tres\n");
    QCOMPARE(t.browser->previewedFile(), t.path("cap3.tex"));
    // The change was dealt with: moving back asks nothing.
    QTest::keyClick(t.list, Qt::Key_Up);
    QCOMPARE(t.dialogs.questions.size(), 1);
}

void TestMultifileWindow::leavingThePanelAsksAndCloses()
{
    Window t;
    writeBytes(t.path("cap2.tex"), "dos\n");
    t.open("cap1.tex", "x");
    t.key(Qt::Key_F12);
    t.clickFile("cap2.tex");
    // The focus must be inside the panel first, or the click into the editor would not take it
    // out. The Down key then marks the preview as changed without altering its text.
    t.preview->setFocus();
    QTest::keyClick(t.preview, Qt::Key_Down);
    t.dialogs.answerMessageDlg(false);
    // A click into the document takes the focus out of the panel.
    QTest::mouseClick(t.w.editor()->viewport(), Qt::LeftButton);
    // Waits with the event loop running, as the panel need not be hidden by the time the click
    // returns.
    QTRY_VERIFY(!t.browser->isVisible());
    QCOMPARE(t.dialogs.questions.size(), 1);
    QCOMPARE(readBytes(t.path("cap2.tex")), QByteArray("dos\n"));
}

void TestMultifileWindow::insertAndSaveWithoutPreviewSaySo()
{
    const QString told = "No hay ningún archivo en la vista previa: elija primero uno de la lista.";
    Window t;
    t.open("cap1.tex", "uno");
    t.key(Qt::Key_F12);
    // Both buttons must give the same message and leave the panel open, although the list does
    // hold cap1.tex: being listed is not enough, a file has to be previewed.
    for (QPushButton *b : {t.insertButton, t.saveButton}) {
        t.dialogs.expectMessage(told);
        QTest::mouseClick(b, Qt::LeftButton);
        t.dialogs.verifyDone();
        QVERIFY(t.browser->isVisible());
    }
    QCOMPARE(t.w.editor()->toPlainText(), "uno");
    QTest::mouseClick(t.closeButton, Qt::LeftButton);
    QVERIFY(!t.browser->isVisible());
}

void TestMultifileWindow::insertingAnOpenDocumentLeavesItsFileAlone()
{
    // cap2.tex is open as a document too. Inserting its \input line from the browser
    // writes the unchanged preview back: the document must not take that for another
    // program's change of its file, so its Save asks nothing.
    Window t;
    writeBytes(t.path("cap2.tex"), "dos\n");
    // A minute in the past, so that a file written again during the test would show a clearly
    // different time.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
    {
        // Setting the time needs an open file. The block closes it before the document is opened,
        // so the document first sees the file with this time.
        QFile f(t.path("cap2.tex"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // Opened by hand and not through open(), which would write the file again and lose the time
    // just set.
    t.dialogs.answerOpenFile(t.path("cap2.tex"));
    t.w.action("Abrir1")->trigger();
    t.open("cap1.tex", "uno\n");
    t.key(Qt::Key_End, Qt::ControlModifier);
    t.key(Qt::Key_F12);
    t.doubleClickFile("cap2.tex");
    QCOMPARE(withCaret(t.w.editor()), "uno\n\\input{cap2}|");
    QCOMPARE(QFileInfo(t.path("cap2.tex")).lastModified(), stamp);
    // Back to cap2, typed into and saved: no question about a change on the disk.
    t.key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(controllerOf<DocumentsController>(t.w).currentFileName(), t.path("cap2.tex"));
    t.key(Qt::Key_X);
    t.key(Qt::Key_S, Qt::ControlModifier);
    t.dialogs.verifyDone();
    QVERIFY(t.dialogs.questions.isEmpty());
    QCOMPARE(readBytes(t.path("cap2.tex")), QByteArray("xdos\n"));
}

// Both rows start from "dos" with positions 0 to 2 in play: pasting "pegado" at 2 gives
// "dopegados", cutting "do" leaves "s".
void TestMultifileWindow::previewChangedWithoutKeysAsksOnMoving_data()
{
    QTest::addColumn<QString>("button"); // the toolbar button that changes the preview
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("Pegar") << "pasteButton" << QByteArray("dopegados\n");
    QTest::newRow("Cortar") << "cutButton" << QByteArray("s\n");
}

void TestMultifileWindow::previewChangedWithoutKeysAsksOnMoving()
{
    // A change the window's Cut or Paste makes in the preview is a change like a typed one:
    // moving to another file asks before it is dropped.
    QFETCH(QString, button);
    QFETCH(QByteArray, saved);
    Window t;
    writeBytes(t.path("cap2.tex"), "dos\n");
    writeBytes(t.path("cap3.tex"), "tres\n");
    t.open("cap1.tex", "x");
    QGuiApplication::clipboard()->setText(QStringLiteral("pegado"));
    t.key(Qt::Key_F12);
    t.clickFile("cap2.tex");
    QTextCursor c = t.preview->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    // Pasting over the selection would replace "do"; clearing it leaves the caret at 2, so the
    // paste only inserts.
    if (button == "pasteButton")
        c.clearSelection();
    t.preview->setTextCursor(c);
    // Placing the cursor from code is no change, so the flag checked after the click can only come
    // from the button.
    QVERIFY(!t.browser->previewChanged());
    QTest::mouseClick(t.w.button(qPrintable(button)), Qt::LeftButton);
    QVERIFY(t.browser->previewChanged());
    t.dialogs.answerMessageDlg(true);
    t.clickFile("cap3.tex");
    QCOMPARE(t.dialogs.questions,
             QStringList{"¿Desea salvar los cambios hechos en " + t.path("cap2.tex") + "?"});
    QCOMPARE(readBytes(t.path("cap2.tex")), saved);
    // Loading a file is no change of it.
    QCOMPARE(t.preview->toPlainText(), "tres\n");
    QVERIFY(!t.browser->previewChanged());
}

// These tests need a full application object for their widgets, focus and clipboard.
QTEST_MAIN(TestMultifileWindow)
#include "tst_multifilewindow.moc"
