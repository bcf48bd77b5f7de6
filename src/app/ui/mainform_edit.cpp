// Text insertion and the clipboard: the insertion command, the scratch paste, the saved
// clipboard text, and Undo, Cut, Copy, Paste and Select all.

#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/mainform.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>

QString TMainForm::selectedText() const
{
    return Editor::plain(editor->textCursor().selectedText());
}

void TMainForm::applyEdit(const app::Edit &e)
{
    QTextCursor c = editor->textCursor();
    const int start = c.selectionStart();
    const bool changes = c.hasSelection() || !e.text.isEmpty();
    c.beginEditBlock();
    c.insertText(e.text); // replaces the selection
    if (changes)          // an edit that changed nothing leaves the undo steps alone
        editor->startUndoStep();
    c.endEditBlock();
    c.setPosition(start + int(e.caret));
    editor->setTextCursor(c);
}

void TMainForm::InsClick(const QString &t)
{
    // The text goes straight into the document: the user's clipboard, whatever it holds,
    // is never touched by an insertion.
    applyEdit({t, app::insertionCaret(t)});
    if (editor->isEnabled() && editor->isVisible())
        editor->setFocus();
}

namespace {

// Marks the clipboard data of the program's scratch copies. A format rather than the data's
// address: the clipboard may hand back a copy of the data instead of the object it was given.
const QString scratchFormat = QStringLiteral("application/x-zembra-scratch");

} // namespace

void TMainForm::setScratchClipboard(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(scratchFormat, QByteArrayLiteral("1"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TMainForm::PasteViaClipboard(const QString &t)
{
    applyEdit({t, t.size()});
    // An empty text leaves the clipboard as it was; any other stays on it.
    if (!t.isEmpty())
        setScratchClipboard(t);
}

void TMainForm::mclipClick()
{
    if (!miclip.isEmpty())
        QGuiApplication::clipboard()->setText(miclip);
}

void TMainForm::captureClipboard()
{
    // Cut and Copy know what they put there: reading it back would only cost time.
    if (m_copying) {
        miclip = *m_copying;
        return;
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The program's own scratch copies are not the user's clipboard text.
    if (data && data->hasFormat(scratchFormat))
        return;
    miclip = data && data->hasText() ? data->text() : QString();
}

void TMainForm::copyToClipboard(QPlainTextEdit *from, void (QPlainTextEdit::*copy)())
{
    // The control puts its selection on the clipboard, or nothing when there is no selection
    // (or, for Cut, when it is read-only); the clipboard's change signal then brings the text
    // to captureClipboard. Taken before a Cut removes it.
    const QScopedValueRollback copying(
        m_copying, std::optional(Editor::plain(from->textCursor().selectedText())));
    (from->*copy)();
}

void TMainForm::Deshacer1Click()
{
    editor->undo();
}

void TMainForm::Cortar1Click()
{
    copyToClipboard(Panel9->isVisible() ? re1 : editor, &QPlainTextEdit::cut);
}

void TMainForm::Copiar1Click()
{
    copyToClipboard(Panel9->isVisible() ? re1 : editor, &QPlainTextEdit::copy);
}

void TMainForm::Pegar1Click()
{
    if (Panel9->isVisible()) {
        re1->paste();
        return;
    }
    // Paste pastes the text the user last put on the clipboard, here or in another program.
    if (!miclip.isEmpty())
        QGuiApplication::clipboard()->setText(miclip);
    // One undo step with the conversion that follows it, and what is typed next is a step
    // of its own. Undo puts the caret back where the block began.
    QTextCursor step = editor->textCursor();
    step.beginEditBlock();
    if (editor->canPaste()) {
        editor->paste();
        editor->startUndoStep();
    }
    // Spanish letters to TeX, unless the user writes the document's letters as they are.
    if (QAction *convert = action(QStringLiteral("Convertiracentosalpegar1"));
        convert && convert->isChecked())
        pasteConversion();
    step.endEditBlock();
}

void TMainForm::Seleccionartodo1Click()
{
    editor->selectAll();
}
