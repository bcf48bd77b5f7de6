#include "completion/ui/commandpopup.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace completion {

// The rows of a CommandList, read-only to the view; the pop-up's handlers change the list
// through it so that the view and its selection follow.
class CommandListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const CommandList &list() const { return m_list; }

    void setList(CommandList list)
    {
        beginResetModel();
        m_list = std::move(list);
        endResetModel();
    }
    void insert(qsizetype row, const QString &command)
    {
        beginInsertRows({}, int(row), int(row));
        m_list.insert(row, command);
        endInsertRows();
    }
    void remove(qsizetype row)
    {
        beginRemoveRows({}, int(row), int(row));
        m_list.removeAt(row);
        endRemoveRows();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_list.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_list.at(index.row()).toString();
    }

    // The view's search by typed characters, on the list itself: the model's general search
    // would make a string of every entry it passes over.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        const Qt::MatchFlags handled = Qt::MatchStartsWith | Qt::MatchWrap | Qt::MatchCaseSensitive;
        if (role != Qt::DisplayRole || (flags & ~handled) ||
            (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
            !checkIndex(start, CheckIndexOption::IndexIsValid) ||
            value.typeId() != QMetaType::QString)
            return QAbstractListModel::match(start, role, value, hits, flags);
        const QString prefix = value.toString();
        const Qt::CaseSensitivity cs =
            flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const qsizetype rows = m_list.size();
        const qsizetype first = start.row();
        const qsizetype span = flags & Qt::MatchWrap ? rows : rows - first;
        QModelIndexList found;
        for (qsizetype i = 0; i < span && (hits < 0 || found.size() < hits); ++i) {
            const qsizetype row = (first + i) % rows;
            if (m_list.at(row).startsWith(prefix, cs))
                found.append(index(int(row)));
        }
        return found;
    }

private:
    CommandList m_list;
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
    m_model->insert(row, command);
}

void CommandPopup::removeCommand(qsizetype row)
{
    m_model->remove(row);
}

int CommandPopup::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void CommandPopup::keyboardSearch(const QString &search)
{
    // Qt starts a new search one row past the current entry: with nothing selected the
    // search starts at the first row instead.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        setCurrentIndex(QModelIndex());
    QListView::keyboardSearch(search);
}

void CommandPopup::keyPressEvent(QKeyEvent *e)
{
    m_keyTaken = false;
    emit keyDown(e);
    if (m_keyTaken) {
        e->accept();
        return;
    }
    QListView::keyPressEvent(e);
}

void CommandPopup::keyReleaseEvent(QKeyEvent *e)
{
    QListView::keyReleaseEvent(e);
    emit keyUp(e);
}

void CommandPopup::focusInEvent(QFocusEvent *e)
{
    QListView::focusInEvent(e);
    // Qt makes the first row current on focus without selecting it; the first arrow key
    // would then skip that row. With nothing selected, nothing is current either.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
}

void CommandPopup::focusOutEvent(QFocusEvent *e)
{
    QListView::focusOutEvent(e);
    // A question asked about the list, or a menu opened over it, leaves the list open.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::MenuBarFocusReason)
        emit exited();
}

} // namespace completion
