#pragma once
// The completion pop-up: a list of commands that reports its keys and the loss of its
// focus to the main window's handlers, one entry per 19-pixel row.

#include <QListWidget>

namespace completion {

class CommandPopup : public QListWidget
{
    Q_OBJECT
public:
    explicit CommandPopup(QWidget *parent = nullptr);

    // Called from a keyDown handler: the handler has dealt with the key, so the list does
    // not act on it as well.
    void takeKey() { m_keyTaken = true; }

    // A typed character selects the next entry that begins with it; with no entry
    // selected, the first such entry.
    void keyboardSearch(const QString &search) override;

signals:
    void keyDown(QKeyEvent *event); // before the list acts on the key
    void keyUp(QKeyEvent *event);   // after the release
    // The focus went to another control of the window (not to a dialog or a menu).
    void exited();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_keyTaken = false;
};

} // namespace completion
