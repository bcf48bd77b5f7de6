// Text insertion and the clipboard: the insertion command, the scratch paste, the saved
// clipboard text, and Undo, Cut, Copy, Paste and Select all.

#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "multifile/ui/multifilecontroller.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>

void MainWindow::mclipClick()
{
    if (!miclip.isEmpty())
        QGuiApplication::clipboard()->setText(miclip);
}

void MainWindow::captureClipboard()
{
    // Cut and Copy know what they put there: reading it back would only cost time.
    if (m_copying) {
        miclip = *m_copying;
        return;
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The program's own scratch copies are not the user's clipboard text.
    if (EditorWorkspace::isScratch(data))
        return;
    miclip = data && data->hasText() ? data->text() : QString();
}

void MainWindow::copyToClipboard(QPlainTextEdit *from, void (QPlainTextEdit::*copy)())
{
    // The control puts its selection on the clipboard, or nothing when there is no selection
    // (or, for Cut, when it is read-only); the clipboard's change signal then brings the text
    // to captureClipboard. Taken before a Cut removes it.
    const QScopedValueRollback copying(
        m_copying, std::optional(Editor::plain(from->textCursor().selectedText())));
    (from->*copy)();
}

void MainWindow::Deshacer1Click()
{
    editor->undo();
}

void MainWindow::Cortar1Click()
{
    QPlainTextEdit *preview = m_multiFile->shownPreview();
    copyToClipboard(preview ? preview : editor, &QPlainTextEdit::cut);
}

void MainWindow::Copiar1Click()
{
    QPlainTextEdit *preview = m_multiFile->shownPreview();
    copyToClipboard(preview ? preview : editor, &QPlainTextEdit::copy);
}

void MainWindow::Pegar1Click()
{
    if (QPlainTextEdit *preview = m_multiFile->shownPreview()) {
        preview->paste();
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

void MainWindow::Seleccionartodo1Click()
{
    editor->selectAll();
}
