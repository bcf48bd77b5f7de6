#pragma once
// Editing and the clipboard: Undo, Redo, Cut, Copy, Paste and Select all, and the user's saved
// clipboard text, which Paste pastes whatever the program put on the clipboard since. Undo
// and Redo are offered while the current document has something to undo or redo.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QWidget;
class Workspace;

class EditController : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The file browser's preview while that panel is shown, else null: Cut, Copy and
        // Paste act on it then instead of the editor.
        std::function<QPlainTextEdit *()> shownPreview;
        // The conversion of Spanish letters to TeX that ends a paste while the option
        // "Convertir acentos al pegar" is on; true: it joins the undo step of the text
        // just pasted.
        std::function<void(bool joinPaste)> pasteConversion;
        // Shows whether Undo and Redo have anything to do in the current document: run at
        // every change of that and whenever another document becomes the current one.
        std::function<void(bool canUndo, bool canRedo)> showUndoRedo;
    };
    // The saved text follows the clipboard from now on, and the window's activation.
    EditController(Workspace &workspace, Hooks hooks, QWidget *window);

    // The user's saved clipboard text: what the user last put on the clipboard, here or in
    // another program.
    QString savedClipboardText() const { return m_saved; }
    // Takes the clipboard's text as the user's, unless it is a scratch copy of the program's
    // own; runs whenever the clipboard changes and when the window becomes active.
    void captureClipboard();
    // Puts the saved text back on the clipboard, over a scratch copy of the program's own.
    void restoreClipboard();

    void undo();
    void redo();
    // What the current document can undo and redo, as its undo stack says.
    bool canUndo() const;
    bool canRedo() const;
    // Shows the current document's undo state through the hook.
    void updateUndoRedo();
    void cut();
    void copy();
    // Pastes the saved text, then converts it while the option is on, as one undo step.
    void paste();
    void selectAll();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // The control Cut and Copy act on: the shown preview, else the editor.
    QPlainTextEdit *target() const;
    void connectEditor(class Editor *e);
    // Cut or Copy in one of the text controls, keeping what it copied as the saved text.
    void copyFrom(QPlainTextEdit *from, void (QPlainTextEdit::*copy)());

    Workspace &m_workspace;
    Hooks m_hooks;
    QWidget *m_window;
    QString m_saved;
    // While Cut or Copy runs: the selection they put on the clipboard, which becomes the
    // saved clipboard text when the clipboard takes it, without reading the clipboard back.
    std::optional<QString> m_copying;
};
