// The conversions through their menu entries and Paste: the text, the caret, the view, one
// undo step, the question of "Cambiar de Tex a Windows" and the paste option kept between runs.

#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "documents/ui/documentscontroller.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include "app/options.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

const QString texQuestion =
    QStringLiteral("¿Desea convertir el texto al formato estándar (sin macros) ?\n"
                   " Nota: Esta opción no se puede deshacer");

} // namespace

class TestConvertWindow : public QObject
{
    Q_OBJECT
private slots:
    void wholeTextCommands_data();
    void wholeTextCommands();
    void texToPlainAsksFirst();
    void viewAndEarlierUndoStepsKept();
    void pasteConvertsUnlessTheOptionIsOff();
    void pasteOptionThatCannotBeKept();
    void caseToggleOnADocumentForReadingKeepsTheClipboard();
    void caseToggleAndCopyAsOneLine();
    void caretKeepsItsOffsetInALongLine_data();
    void caretKeepsItsOffsetInALongLine();
};

void TestConvertWindow::wholeTextCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The caret keeps its offset although the text before it grew or shrank.
    QTest::newRow("Spanish to TeX") << "CambiarcaracteresdeespaolaTeX1"
                                    << "más al|lá\nñu"
                                    << "m\\'as |all\\'a\n\\~nu";
    QTest::newRow("selection collapses to its start") << "CambiarcaracteresdeespaolaTeX1"
                                                      << "á ⟨é⟩"
                                                      << "\\'|a \\'e";
    QTest::newRow("decimal comma") << "Cambiarelpuntoporcomasenlosnmeros1"
                                   << "3.14 y |1.2.3 .5"
                                   << "3,14 y |1,2,3 .5";
}

void TestConvertWindow::wholeTextCommands()
{
    QFETCH(QString, entry);
    QFETCH(QString, before);
    QFETCH(QString, after);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), before);
    const QString text = w.editor()->toPlainText();
    w.action(entry)->trigger();
    QCOMPARE(withCaret(w.editor()), after);
    QVERIFY(f.controller<DocumentsController>().isModified());
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier); // "Deshacer" takes it back whole
    QCOMPARE(w.editor()->toPlainText(), text);
}

void TestConvertWindow::texToPlainAsksFirst()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"\\textbf{hola} 50\\%|"_qs);
    f.dialogs.answerMessageDlg(false);
    QTest::keyClick(w.editor(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"\\textbf{hola} 50\\%|"_qs);
    QCOMPARE(f.dialogs.questions, QStringList{texQuestion});
    QCOMPARE(f.dialogs.questionDefaults.value(0), Dialogs::Answer::No);
    f.dialogs.answerMessageDlg(true);
    QTest::keyClick(w.editor(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u" hola  50%|"_qs);
}

void TestConvertWindow::viewAndEarlierUndoStepsKept()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("línea %1 con 3.5 acentos en más sitios\n").arg(i);
    w.editor()->setPlainText(text);
    QTextCursor c = w.editor()->textCursor();
    c.setPosition(w.editor()->document()->findBlockByNumber(200).position());
    w.editor()->setTextCursor(c);
    QTest::keyClicks(w.editor(), "ya ");
    const int top = w.editor()->verticalScrollBar()->value();
    QVERIFY(top > 0);
    // A mark in a line is not swept away: the lines are edited where they change, not
    // replaced whole.
    QTextCursor mark(w.editor()->document()->findBlockByNumber(300));
    mark.movePosition(QTextCursor::EndOfBlock);
    const int marked = mark.position();
    w.action("Cambiarelpuntoporcomasenlosnmeros1")->trigger();
    QCOMPARE(w.editor()->verticalScrollBar()->value(), top);
    QVERIFY(w.editor()->toPlainText().startsWith(u"línea 0 con 3,5 acentos"_qs));
    QCOMPARE(mark.position(), marked);
    // Undo takes back the conversion, then the typing before it.
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), text);
}

void TestConvertWindow::pasteConvertsUnlessTheOptionIsOff()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QAction *option = w.action("Convertiracentosalpegar1");
    QVERIFY(option->isChecked());
    setWithCaret(w.editor(), u"ya |fin"_qs);
    QGuiApplication::clipboard()->setText(u"¿está?"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    // The caret after the pasted text, as converted.
    QCOMPARE(withCaret(w.editor()), u"ya ?`est\\'a?|fin"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier); // paste and conversion at once
    QCOMPARE(withCaret(w.editor()), u"ya |fin"_qs);
    option->trigger();
    QVERIFY(!option->isChecked());
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"ya ¿está?|fin"_qs);
    // The next window on the same data folder starts with the option as it was left.
    f.form.reset(); // as if it ended abruptly: its backup copy is offered back
    f.dialogs.expectMessage(welcomeMessage);
    f.dialogs.answerMessageDlg(false);
    f.form = std::make_unique<TestWindow>(f.setup);
    QVERIFY(!f.form->action("Convertiracentosalpegar1")->isChecked());
}

void TestConvertWindow::pasteOptionThatCannotBeKept()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // A folder where the options file should be: it cannot be written.
    const QString ini = f.home.dataFolder() + u"/vista.ini"_qs;
    QFile::remove(ini);
    QVERIFY(QDir().mkpath(ini));
    f.dialogs.expectMessage(
        u"No se pudo escribir «%1»: la opción vale solo hasta salir."_qs.arg(ini));
    w.action("Convertiracentosalpegar1")->trigger();
    // Off until the program ends: the mark, the model and Paste agree.
    QVERIFY(!w.action("Convertiracentosalpegar1")->isChecked());
    QVERIFY(!w.findChild<app::Options *>()->value(app::Option::PasteConversion));
    setWithCaret(w.editor(), u"|"_qs);
    QGuiApplication::clipboard()->setText(u"más"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"más|"_qs);
    QVERIFY(QDir().rmdir(ini));
}

void TestConvertWindow::caseToggleAndCopyAsOneLine()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"a ⟨Hola⟩ b"_qs);
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"a HOLA| b"_qs);
    setWithCaret(w.editor(), u"⟨ÁRBOL⟩"_qs);
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"Árbol|"_qs);
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier); // nothing selected: nothing
    QCOMPARE(withCaret(w.editor()), u"Árbol|"_qs);

    f.dialogs.expectMessage(u"Debe marcar el texto primero"_qs);
    w.action("Copiarcomounalnea1")->trigger();
    setWithCaret(w.editor(), u"⟨a\nb\n\nc⟩"_qs);
    w.action("Copiarcomounalnea1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"a b  c"_qs);
    QCOMPARE(withCaret(w.editor()), u"⟨a\nb\n\nc⟩"_qs);
    QCOMPARE(controllerOf<EditController>(w).savedClipboardText(), u"a b  c"_qs); // Paste pastes it
}

void TestConvertWindow::caretKeepsItsOffsetInALongLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("Spanish to TeX") << "CambiarcaracteresdeespaolaTeX1" << u"m\\'as"_qs;
    QTest::newRow("decimal comma") << "Cambiarelpuntoporcomasenlosnmeros1" << u"más 3,5"_qs;
}

// A line long enough to be shown in display pieces: the caret's offset in the file's text,
// not its place among the pieces' marks, is what the command keeps.
void TestConvertWindow::caretKeepsItsOffsetInALongLine()
{
    QFETCH(QString, entry);
    QFETCH(QString, firstLine);
    FormFixture f;
    TestWindow &w = *f.form;
    QString text = u"más 3.5\n"_qs;
    while (text.size() < 150'000)
        text += u"palabra "_qs;
    w.editor()->setFileText(text);
    QTextDocument *doc = w.editor()->document();
    QVERIFY(Editor::hasPieces(doc));
    const qsizetype offset = 60'000;
    QTextCursor c = w.editor()->textCursor();
    c.setPosition(Editor::position(doc, offset));
    w.editor()->setTextCursor(c);
    QVERIFY(c.position() != offset); // the marks before it count in the editor's positions
    w.action(entry)->trigger();
    QVERIFY(Editor::text(doc).startsWith(firstLine));
    QCOMPARE(Editor::textOffset(doc, w.editor()->textCursor().position()), offset);
    QVERIFY(!w.editor()->textCursor().hasSelection());
}

// Ctrl+M on a document open only for reading changes nothing, says why, and leaves the
// user's clipboard as it was instead of putting a toggled text there that never went in.
void TestConvertWindow::caseToggleOnADocumentForReadingKeepsTheClipboard()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"uno ⟨Dos⟩ tres"_qs);
    QGuiApplication::clipboard()->setText(u"mío"_qs);
    w.editor()->setReadOnly(true);
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"uno ⟨Dos⟩ tres"_qs);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"mío"_qs);
    QCOMPARE(w.workspace().noteText(),
             u"Este documento está abierto solo para leer: no se cambió nada."_qs);
}

QTEST_MAIN(TestConvertWindow)
#include "tst_convertwindow.moc"
