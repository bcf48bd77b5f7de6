#include "completion/ui/commandpopup.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace completion {

// The rows of a CommandList shown by the view: the whole list, or the range of the entries
// that begin with a prefix. Read-only to the view; the pop-up changes the list through it so
// that the view and its selection follow.
class CommandListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const CommandList &list() const { return m_list; }
    qsizetype first() const { return m_shown.first; }

    void setList(CommandList list)
    {
        beginResetModel();
        m_list = std::move(list);
        m_shown = {0, m_list.size()};
        endResetModel();
    }
    void show(CommandList::Range range)
    {
        if (range.first == m_shown.first && range.end == m_shown.end)
            return;
        beginResetModel();
        m_shown = range;
        endResetModel();
    }
    // An entry added while a prefix narrows the list: the whole list is shown again.
    void insert(qsizetype row, const QString &command)
    {
        show({0, m_list.size()});
        beginInsertRows({}, int(row), int(row));
        m_list.insert(row, command);
        m_shown.end = m_list.size();
        endInsertRows();
    }
    void remove(qsizetype row)
    {
        if (row < m_shown.first) {
            beginResetModel();
            m_list.removeAt(row);
            --m_shown.first;
            --m_shown.end;
            endResetModel();
            return;
        }
        if (row >= m_shown.end) {
            m_list.removeAt(row);
            return;
        }
        beginRemoveRows({}, int(row - m_shown.first), int(row - m_shown.first));
        m_list.removeAt(row);
        --m_shown.end;
        endRemoveRows();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_shown.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_list.at(m_shown.first + index.row()).toString();
    }

private:
    CommandList m_list;
    CommandList::Range m_shown;
};

namespace {

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 19};
    }
};

} // namespace

CommandPopup::CommandPopup(QWidget *parent) : QListView(parent), m_model(new CommandListModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is as tall as the first: a long list lays out without measuring each entry.
    setUniformItemSizes(true);
    setItemDelegate(new RowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The keyboard stays in the editor: a click in the list never takes it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
}

const CommandList &CommandPopup::commands() const
{
    return m_model->list();
}

void CommandPopup::setCommands(CommandList commands)
{
    m_model->setList(std::move(commands));
}

void CommandPopup::insertCommand(qsizetype row, const QString &command)
{
    const int chosen = selectedRow();
    m_model->insert(row, command);
    if (chosen >= 0)
        selectRow(chosen >= row ? chosen + 1 : chosen);
}

void CommandPopup::removeCommand(qsizetype row)
{
    m_model->remove(row);
}

int CommandPopup::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : int(m_model->first()) + selected.first().row();
}

void CommandPopup::selectRow(qsizetype row)
{
    const QModelIndex index = m_model->index(int(row - m_model->first()));
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void CommandPopup::showAll()
{
    const int chosen = selectedRow();
    m_model->show({0, commands().size()});
    if (chosen >= 0)
        selectRow(chosen);
    else if (currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
}

bool CommandPopup::narrowTo(QStringView prefix)
{
    const CommandList::Range range = commands().prefixRange(prefix);
    if (range.size() == 0)
        return false;
    m_model->show(range);
    selectRow(range.first);
    return true;
}

void CommandPopup::moveByKey(QKeyEvent *e)
{
    // Qt takes the first row for the current one when nothing is: the first arrow key then
    // selects it rather than skipping it.
    QListView::keyPressEvent(e);
}

} // namespace completion
