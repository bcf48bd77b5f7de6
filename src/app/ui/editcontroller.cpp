#include "app/ui/editcontroller.h"

#include "app/options.h"
#include "app/ui/editor.h"
#include "app/ui/editorworkspace.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

EditController::EditController(Workspace &workspace, Hooks hooks, QWidget *window)
    : QObject(window), m_workspace(workspace), m_hooks(std::move(hooks)), m_window(window)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &EditController::captureClipboard);
    // Another program may have changed the clipboard while the window was in the background.
    window->installEventFilter(this);
    for (Editor *e : workspace.editors())
        connectEditor(e);
    connect(&workspace, &Workspace::editorCreated, this, &EditController::connectEditor);
    connect(&workspace, &Workspace::currentEditorChanged, this, &EditController::updateUndoRedo);
}

void EditController::connectEditor(Editor *e)
{
    // The editor's signals follow whichever document it holds (the source view gives each
    // editor a document of its own after it is made).
    for (auto signal : {&QPlainTextEdit::undoAvailable, &QPlainTextEdit::redoAvailable}) {
        connect(e, signal, this, [this, e] {
            if (e == &m_workspace.editor())
                updateUndoRedo();
        });
    }
}

bool EditController::canUndo() const
{
    return m_workspace.editor().document()->isUndoAvailable();
}

bool EditController::canRedo() const
{
    return m_workspace.editor().document()->isRedoAvailable();
}

void EditController::updateUndoRedo()
{
    if (m_hooks.showUndoRedo)
        m_hooks.showUndoRedo(canUndo(), canRedo());
}

bool EditController::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_window && e->type() == QEvent::ActivationChange && m_window->isActiveWindow())
        captureClipboard();
    return QObject::eventFilter(watched, e);
}

void EditController::restoreClipboard()
{
    if (!m_saved.isEmpty())
        QGuiApplication::clipboard()->setText(m_saved);
}

void EditController::captureClipboard()
{
    // Cut and Copy know what they put there: reading it back would only cost time.
    if (m_copying) {
        m_saved = *m_copying;
        return;
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The program's own scratch copies are not the user's clipboard text.
    if (EditorWorkspace::isScratch(data))
        return;
    m_saved = data && data->hasText() ? data->text() : QString();
}

QPlainTextEdit *EditController::target() const
{
    QPlainTextEdit *preview = m_hooks.shownPreview ? m_hooks.shownPreview() : nullptr;
    return preview ? preview : &m_workspace.editor();
}

void EditController::copyFrom(QPlainTextEdit *from, void (QPlainTextEdit::*copy)())
{
    // The control puts its selection on the clipboard, or nothing when there is no selection
    // (or, for Cut, when it is read-only); the clipboard's change signal then brings the text
    // to captureClipboard. Taken before a Cut removes it.
    const QScopedValueRollback copying(m_copying,
                                       std::optional(Editor::selectedText(from->textCursor())));
    (from->*copy)();
}

void EditController::undo()
{
    m_workspace.editor().undo();
}

void EditController::redo()
{
    m_workspace.editor().redo();
}

void EditController::cut()
{
    copyFrom(target(), &QPlainTextEdit::cut);
}

void EditController::copy()
{
    copyFrom(target(), &QPlainTextEdit::copy);
}

void EditController::paste()
{
    if (QPlainTextEdit *preview = m_hooks.shownPreview ? m_hooks.shownPreview() : nullptr) {
        preview->paste();
        return;
    }
    Editor &editor = m_workspace.editor();
    // Paste pastes the text the user last put on the clipboard, here or in another program.
    restoreClipboard();
    // One undo step with the conversion that follows it, and what is typed next is a step
    // of its own. The paste is a step of its own (Editor::insertFromMimeData) that the
    // conversion joins: no step stays open around the paste, since the editor's caret and
    // view would read a layout that waits for the step's end.
    const bool pasted = editor.canPaste();
    if (pasted)
        editor.paste();
    // Spanish letters to TeX, unless the user writes the document's letters as they are.
    if (m_workspace.options().value(app::Option::PasteConversion) && m_hooks.pasteConversion)
        m_hooks.pasteConversion(pasted);
    if (pasted) {
        QTextCursor end = editor.textCursor();
        end.joinPreviousEditBlock();
        editor.startUndoStep();
        end.endEditBlock();
    }
}

void EditController::selectAll()
{
    m_workspace.editor().selectAll();
}
