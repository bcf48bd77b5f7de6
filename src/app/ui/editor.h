#pragma once
// The document editor: a plain-text editor that reports its key and mouse events to the
// main window's handlers and leaves the menu shortcuts to the menus.

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>

class Editor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Editor(QWidget *parent = nullptr);

    // Keys that belong to menu entries: the editor never takes them for itself (it would
    // otherwise run its own undo or paste on Ctrl+Z and Ctrl+V).
    void setMenuShortcuts(const QList<QKeySequence> &keys) { m_menuKeys = keys; }

    // Called from a keyDown handler: the handler has dealt with the key (typed its own
    // text, say), so the editor does not act on it as well.
    void takeKey() { m_keyTaken = true; }
    // The next change typed starts an undo step of its own. Qt folds typing into the insertion
    // just before it, so one undo would take back a command and the words typed after it.
    void startUndoStep() { m_freshUndoStep = true; }

    // Plain text with '\n' line breaks, however the editor stores them.
    static QString plain(const QString &fromCursor);

signals:
    void keyDown(QKeyEvent *event);     // before the editor acts on the key (see takeKey)
    void keyUp(QKeyEvent *event);       // after the release
    void mouseDown(QMouseEvent *event); // after the editor has moved the caret
    void mouseMove(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);

protected:
    // What Copy, Cut and dragging put on the clipboard: the selection as plain text only,
    // line breaks as '\n'. Qt's own data would also offer HTML and ODF forms of it, built
    // in full from the selection the first time anyone reads the data.
    QMimeData *createMimeDataFromSelection() const override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QList<QKeySequence> m_menuKeys;
    bool m_keyTaken = false;
    bool m_freshUndoStep = false;
    // Runs the editor's own handling of an event as an undo step of its own when one is due.
    template <typename Handle> void asOwnUndoStep(Handle handle);
};
