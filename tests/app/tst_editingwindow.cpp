// Editing through the main window's real widgets: a command's text inserted at the caret
// and through the symbol buttons, undo steps, cut, copy and paste with the saved clipboard
// text, the clipboard taken when the window is activated, and the keyboard shortcuts.

#include "mainwindowfixture.h"

#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "multifile/ui/multifilecontroller.h"

#include <QAction>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>

class TestEditingWindow : public QObject
{
    Q_OBJECT
private slots:
    // The window runs under the program's own application settings.
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() { QGuiApplication::clipboard()->clear(); }
    void insertionThroughIns_data();
    void insertionThroughIns();
    void typingAfterAnInsertionIsAnUndoStepOfItsOwn();
    void insertionLeavesClipboardTextAndPicture();
    void symbolButtonsInsertTheirText();
    void cutCopyPasteUseTheSavedText();
    void cutAndCopyPutThePlainSelection_data();
    void cutAndCopyPutThePlainSelection();
    void scratchCopyStaysMarkedWhenTheClipboardTakesItOver();
    void pasteGoesToFileBrowserWhileShown();
    void pasteViaClipboardWithEmptyText();
    void shortcutsReachTheirEntries();
    void activatingTheWindowTakesTheClipboardText();
};

void TestEditingWindow::insertionThroughIns_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::newRow("fraction at caret 10: numerator") << "0123456789|"
                                                     << "\\frac{}{}"
                                                     << "0123456789\\frac{|}{}";
    QTest::newRow("braces alone") << "a|b"
                                  << "{}"
                                  << "a{|}b";
    QTest::newRow("text without braces: after it") << "|x"
                                                   << "\\times "
                                                   << "\\times |x";
    QTest::newRow("selection replaced, caret from its start") << "ab⟨cde⟩f"
                                                              << "\\sqrt[]{}"
                                                              << "ab\\sqrt[]{|}f";
    QTest::newRow("several lines") << "x|"
                                   << "\\begin{}\n\\end{}"
                                   << "x\\begin{|}\n\\end{}";
}

void TestEditingWindow::insertionThroughIns()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    FormFixture f;
    setWithCaret(f.form->editor(), before);
    f.form->workspace().insertText(text);
    QCOMPARE(withCaret(f.form->editor()), after);
    // One undo step takes the whole insertion back.
    f.controller<EditController>().undo();
    QCOMPARE(f.form->editor()->toPlainText(),
             QString(before).remove(u'|').remove(u'⟨').remove(u'⟩'));
}

void TestEditingWindow::typingAfterAnInsertionIsAnUndoStepOfItsOwn()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QTest::keyClicks(w.editor(), "ab ");
    QTest::mouseClick(w.symbolButton(13), Qt::LeftButton); // "\\times "
    QTest::keyClicks(w.editor(), "cd");
    QTest::keyClick(w.editor(), Qt::Key_Left); // a key that changes nothing
    QTest::keyClicks(w.editor(), "e");
    QCOMPARE(w.editor()->toPlainText(), u"ab \\times ced"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), u"ab \\times cd"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), u"ab \\times "_qs);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), u"ab "_qs);
}

void TestEditingWindow::insertionLeavesClipboardTextAndPicture()
{
    FormFixture f;
    QClipboard *clip = QGuiApplication::clipboard();
    clip->setText(u"texto del usuario"_qs);
    f.form->workspace().insertText(u"\\frac{}{}"_qs);
    QCOMPARE(clipboardText(), u"texto del usuario"_qs);

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clip->setImage(picture);
    f.form->workspace().insertText(u"\\pi"_qs);
    QVERIFY(clip->mimeData()->hasImage());
    QCOMPARE(clip->image().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(f.form->editor()->toPlainText(), u"\\frac{\\pi}{}"_qs);
}

void TestEditingWindow::symbolButtonsInsertTheirText()
{
    FormFixture f;
    QTest::mouseClick(f.form->symbolButton(5), Qt::LeftButton);
    QCOMPARE(withCaret(f.form->editor()), u"\\frac{|}{}"_qs);
    QVERIFY(f.form->editor()->hasFocus());
    QTest::mouseClick(f.form->symbolButton(7), Qt::LeftButton);
    QCOMPARE(withCaret(f.form->editor()), u"\\frac{\\sqrt[]{|}}{}"_qs);
    QTest::mouseClick(f.form->symbolButton(13), Qt::LeftButton);
    QCOMPARE(withCaret(f.form->editor()), u"\\frac{\\sqrt[]{\\times |}}{}"_qs);
}

void TestEditingWindow::cutCopyPasteUseTheSavedText()
{
    FormFixture f;
    TestWindow &w = *f.form;
    EditController &edit = f.controller<EditController>();
    setWithCaret(w.editor(), u"⟨hola⟩ mundo"_qs);
    QTest::mouseClick(w.button("copyButton"), Qt::LeftButton); // Copy
    QCOMPARE(edit.savedClipboardText(), u"hola"_qs);
    QCOMPARE(clipboardText(), u"hola"_qs);

    // A scratch paste of the program's own leaves its text on the clipboard but is not
    // taken for the user's text: Paste still pastes "hola".
    setWithCaret(w.editor(), u"hola mundo|"_qs);
    w.workspace().pasteText(u"!"_qs);
    QCOMPARE(clipboardText(), u"!"_qs);
    QCOMPARE(edit.savedClipboardText(), u"hola"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"hola mundo!hola|"_qs);

    // Another program's clipboard text is captured when it appears.
    QGuiApplication::clipboard()->setText(u"de otro programa"_qs);
    QCOMPARE(edit.savedClipboardText(), u"de otro programa"_qs);
    setWithCaret(w.editor(), u"⟨x⟩"_qs);
    QTest::mouseClick(w.button("pasteButton"), Qt::LeftButton); // Paste
    QCOMPARE(withCaret(w.editor()), u"de otro programa|"_qs);

    // Cut removes the selection and saves it.
    setWithCaret(w.editor(), u"de ⟨otro⟩ programa"_qs);
    QTest::keyClick(w.editor(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), u"de  programa"_qs);
    QCOMPARE(edit.savedClipboardText(), u"otro"_qs);

    // Copying nothing leaves the clipboard and the saved text.
    setWithCaret(w.editor(), u"a|b"_qs);
    edit.copy();
    QCOMPARE(clipboardText(), u"otro"_qs);
    QCOMPARE(edit.savedClipboardText(), u"otro"_qs);
}

// How the user copies: the toolbar button, the menu's shortcuts, or the editor's own copy
// (its context menu) that no menu entry sees.

void TestEditingWindow::cutAndCopyPutThePlainSelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("left"); // the editor's text afterwards
    const QString text = u"%⟨ línea uno\n\tdos\u00A0tres $x$\n⟩fin"_qs;
    QTest::newRow("Copy button") << "copyButton" << QString(text).remove(u'⟨').remove(u'⟩');
    QTest::newRow("Ctrl+C") << "Ctrl+C" << QString(text).remove(u'⟨').remove(u'⟩');
    QTest::newRow("Ctrl+X") << "Ctrl+X" << u"%fin"_qs;
    QTest::newRow("the editor's own copy") << "editor" << QString(text).remove(u'⟨').remove(u'⟩');
}

void TestEditingWindow::cutAndCopyPutThePlainSelection()
{
    QFETCH(QString, how);
    QFETCH(QString, left);
    FormFixture f;
    TestWindow &w = *f.form;
    EditController &edit = f.controller<EditController>();
    // Line breaks, a tab and a no-break space, as typed.
    setWithCaret(w.editor(), u"%⟨ línea uno\n\tdos\u00A0tres $x$\n⟩fin"_qs);
    const QString selected = u" línea uno\n\tdos\u00A0tres $x$\n"_qs;
    if (how == u"copyButton")
        QTest::mouseClick(w.button("copyButton"), Qt::LeftButton);
    else if (how == u"Ctrl+C")
        QTest::keyClick(w.editor(), Qt::Key_C, Qt::ControlModifier);
    else if (how == u"Ctrl+X")
        QTest::keyClick(w.editor(), Qt::Key_X, Qt::ControlModifier);
    else
        w.editor()->copy();

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->formats(), QStringList{u"text/plain"_qs});
    QCOMPARE(data->text(), selected);
    QCOMPARE(edit.savedClipboardText(), selected);
    // The raw text: toPlainText() would show the no-break space as a plain one.
    QCOMPARE(Editor::plain(w.editor()->document()->toRawText()), left);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome alone

    // Another program's text, put on the clipboard after the copy, is what Paste pastes.
    QGuiApplication::clipboard()->setText(u"de otro programa"_qs);
    setWithCaret(w.editor(), u"[|]"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"[de otro programa|]"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestEditingWindow::scratchCopyStaysMarkedWhenTheClipboardTakesItOver()
{
    FormFixture f;
    TestWindow &w = *f.form;
    EditController &edit = f.controller<EditController>();
    setWithCaret(w.editor(), u"⟨hola⟩"_qs);
    edit.copy();
    setWithCaret(w.editor(), u"x|"_qs);
    w.workspace().pasteText(u"\\frac{}{}"_qs);
    QCOMPARE(edit.savedClipboardText(), u"hola"_qs);

    // A clipboard manager keeps the data alive by taking it over: the same formats, in data
    // of its own. The scratch copy is still the program's, not the user's text.
    const QMimeData *scratch = QGuiApplication::clipboard()->mimeData();
    auto *kept = new QMimeData;
    for (const QString &format : scratch->formats())
        kept->setData(format, scratch->data(format));
    QGuiApplication::clipboard()->setMimeData(kept);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"\\frac{}{}"_qs);
    QCOMPARE(edit.savedClipboardText(), u"hola"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"hola|"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestEditingWindow::pasteGoesToFileBrowserWhileShown()
{
    FormFixture f;
    TestWindow &w = *f.form;
    EditController &edit = f.controller<EditController>();
    QGuiApplication::clipboard()->setText(u"ñandú"_qs);
    const MultiFileController &files = f.controller<MultiFileController>();
    QCOMPARE(files.shownPreview(), nullptr); // hidden: the editor's commands
    f.widget("fileBrowser")->show();
    QPlainTextEdit *preview = files.shownPreview();
    QCOMPARE(preview, f.widget<QPlainTextEdit>("filePreview"));
    setWithCaret(w.editor(), u"doc|"_qs);
    edit.paste();
    QCOMPARE(preview->toPlainText(), u"ñandú"_qs);
    QCOMPARE(w.editor()->toPlainText(), u"doc"_qs);
    preview->selectAll();
    edit.cut();
    QVERIFY(preview->toPlainText().isEmpty());
    QCOMPARE(edit.savedClipboardText(), u"ñandú"_qs);
}

void TestEditingWindow::pasteViaClipboardWithEmptyText()
{
    FormFixture f;
    QGuiApplication::clipboard()->setText(u"guardado"_qs);
    setWithCaret(f.form->editor(), u"a⟨bc⟩d"_qs);
    f.form->workspace().pasteText(QString());
    QCOMPARE(withCaret(f.form->editor()), u"a|d"_qs);
    QCOMPARE(clipboardText(), u"guardado"_qs);
    f.form->workspace().pasteText(QString());
    QCOMPARE(withCaret(f.form->editor()), u"a|d"_qs);
}

void TestEditingWindow::shortcutsReachTheirEntries()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QSignalSpy undo(w.action("Deshacer1"), &QAction::triggered);
    QSignalSpy convert(w.action("CambiarcaracteresdeespaolaTeX1"), &QAction::triggered);
    QSignalSpy header(w.action("EncabezadoTexto1"), &QAction::triggered);
    QSignalSpy personal(w.action("Usandocomandospersonales1"), &QAction::triggered);
    QSignalSpy selectAll(w.action("Seleccionartodo1"), &QAction::triggered);

    QTest::keyClicks(w.editor(), "ab");
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undo.count(), 1);
    QCOMPARE(convert.count(), 0);
    QVERIFY(w.editor()->toPlainText().isEmpty());

    f.dialogs.answerOpenFile(std::nullopt); // "Encabezado/Texto" asks for its file
    QTest::keyClick(w.editor(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(header.count(), 1);
    QVERIFY(!QApplication::activePopupWidget());  // "&Editar" did not open
    QVERIFY(w.editor()->toPlainText().isEmpty()); // nor did the key type anything

    QTest::keyClick(w.editor(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(personal.count(), 1);

    QTest::keyClicks(w.editor(), "xyz");
    QTest::keyClick(w.editor(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectAll.count(), 1);
    QCOMPARE(w.workspace().selectedText(), u"xyz"_qs);
}

void TestEditingWindow::activatingTheWindowTakesTheClipboardText()
{
    FormFixture f;
    TestWindow &w = *f.form;
    const EditController &edit = f.controller<EditController>();
    QGuiApplication::clipboard()->setText(u"antes"_qs);
    QCOMPARE(edit.savedClipboardText(), u"antes"_qs);
    // Text another program left while the change went unseen is taken when the user comes
    // back to the window.
    {
        const QSignalBlocker unseen(QGuiApplication::clipboard());
        QGuiApplication::clipboard()->setText(u"de otro programa"_qs);
    }
    QCOMPARE(edit.savedClipboardText(), u"antes"_qs);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(edit.savedClipboardText(), u"antes"_qs);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(edit.savedClipboardText(), u"de otro programa"_qs);
    setWithCaret(w.editor(), u"[|]"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"[de otro programa|]"_qs);
}

QTEST_MAIN(TestEditingWindow)
#include "tst_editingwindow.moc"
