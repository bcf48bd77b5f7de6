#pragma once
// The completion pop-up: a list of commands that reports its keys and the loss of its
// focus to the main window's handlers, one entry per 19-pixel row. It shows a CommandList
// through a model of its own, which makes a string only for the rows it paints.

#include "completion/commandlist.h"

#include <QListView>

namespace completion {

class CommandListModel;

class CommandPopup : public QListView
{
    Q_OBJECT
public:
    explicit CommandPopup(QWidget *parent = nullptr);

    // The entries shown, in their order.
    const CommandList &commands() const;
    // Shows another list; nothing is selected afterwards.
    void setCommands(CommandList commands);
    // One entry more or less; the selection stays on the entry it was on, if it stays.
    void insertCommand(qsizetype row, const QString &command);
    void removeCommand(qsizetype row);
    // The selected entry's row, or -1 when nothing is selected.
    int selectedRow() const;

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
    CommandListModel *m_model;
    bool m_keyTaken = false;
};

} // namespace completion
