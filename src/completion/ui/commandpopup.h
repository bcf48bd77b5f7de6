#pragma once
// The completion pop-up: a list of commands, one entry per 19-pixel row, that never takes
// the keyboard: the editor keeps it and hands the list its arrow and page keys. It shows a
// CommandList, whole or the range that begins with a prefix, through a model of its own,
// which makes a string only for the rows it paints.

#include "completion/commandlist.h"

#include <QListView>

namespace completion {

class CommandListModel;

class CommandPopup : public QListView
{
    Q_OBJECT
public:
    explicit CommandPopup(QWidget *parent = nullptr);

    // The whole list, in its order, whatever range is shown.
    const CommandList &commands() const;
    // Shows another list; nothing is selected afterwards.
    void setCommands(CommandList commands);
    // One entry more or less; the selection stays on the entry it was on, if it stays.
    void insertCommand(qsizetype row, const QString &command);
    void removeCommand(qsizetype row);
    // The selected entry's row in the whole list, or -1 when nothing is selected.
    int selectedRow() const;
    // Selects and shows an entry of the whole list, when it is among those shown.
    void selectRow(qsizetype row);

    // Shows every entry, the selection staying where it was.
    void showAll();
    // Shows only the entries that begin with prefix (without regard to case) and selects
    // the first; false, with the list as it was, when none begins so.
    bool narrowTo(QStringView prefix);
    // An arrow or page key typed in the editor, acted on by the list.
    void moveByKey(QKeyEvent *e);

private:
    CommandListModel *m_model;
};

} // namespace completion
