#include "completion/ui/commandpopup.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace completion {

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

CommandPopup::CommandPopup(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is as tall as the first: ten thousand entries lay out without measuring.
    setUniformItemSizes(true);
    setItemDelegate(new RowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CommandPopup::keyboardSearch(const QString &search)
{
    // Qt starts a new search one row past the current entry: with nothing selected the
    // search starts at the first row instead.
    if (selectedItems().isEmpty() && currentIndex().isValid())
        setCurrentIndex(QModelIndex());
    QListWidget::keyboardSearch(search);
}

void CommandPopup::keyPressEvent(QKeyEvent *e)
{
    m_keyTaken = false;
    emit keyDown(e);
    if (m_keyTaken) {
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void CommandPopup::keyReleaseEvent(QKeyEvent *e)
{
    QListWidget::keyReleaseEvent(e);
    emit keyUp(e);
}

void CommandPopup::focusInEvent(QFocusEvent *e)
{
    QListWidget::focusInEvent(e);
    // Qt makes the first row current on focus without selecting it; the first arrow key
    // would then skip that row. With nothing selected, nothing is current either.
    if (selectedItems().isEmpty() && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
}

void CommandPopup::focusOutEvent(QFocusEvent *e)
{
    QListWidget::focusOutEvent(e);
    // A question asked about the list, or a menu opened over it, leaves the list open.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::MenuBarFocusReason)
        emit exited();
}

} // namespace completion
