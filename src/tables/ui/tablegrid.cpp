/*
 * Keeps row 0 and column 0 in sight by laying three child views over the grid, all on its model
 * and selection. The first show makes them; from then on scrolling, a new layout, resized sections
 * and inserted rows or columns lead to follow(), which copies the grid's geometry, section sizes
 * and header offsets to them. The delegate passes on the text typed in a cell's editor.
 */
#include "tables/ui/tablegrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

CellDelegate::CellDelegate(std::function<void(const QString &)> typed, QObject *parent)
    : QStyledItemDelegate(parent), m_typed(std::move(typed))
{
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a line edit reports its typing. The editor is also the connection's context, so the
    // connection ends with it.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        connect(line, &QLineEdit::textEdited, line, m_typed);
    return editor;
}

// A view laid over the grid that shows part of the grid's own cells, scrolled as far as the
// grid says; its own scroll bars, never shown, move nothing.
class FixedView : public QTableView
{
public:
    using QTableView::QTableView;

    void setOffsets(int x, int y)
    {
        // Kept as well as applied, because a later layout resets the headers and needs them again.
        m_offsets = {x, y};
        applyOffsets();
    }

protected:
    void scrollContentsBy(int, int) override {}
    // Laying out the view again sets its headers from its scroll bars; the grid's offsets
    // come back.
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        applyOffsets();
    }

private:
    void applyOffsets()
    {
        if (horizontalHeader()->offset() == m_offsets.x() &&
            verticalHeader()->offset() == m_offsets.y())
            return;
        horizontalHeader()->setOffset(m_offsets.x());
        verticalHeader()->setOffset(m_offsets.y());
        // Moving the headers does not repaint the cells, so the viewport is told to.
        viewport()->update();
    }
    QPoint m_offsets;
};

FixedCellsGrid::FixedCellsGrid(QObject *mouseFilter, QWidget *parent)
    : QTableWidget(0, 0, parent), m_mouseFilter(mouseFilter)
{
    setTextElideMode(Qt::ElideNone);
}

QList<QTableView *> FixedCellsGrid::fixedViews() const
{
    // The corner is made last, so once it is set all three views exist.
    if (!fixedCorner)
        return {};
    return {fixedRow, fixedColumn, fixedCorner};
}

void FixedCellsGrid::follow()
{
    // Scrolling and layout call this before the first show too, when there is nothing to place.
    if (!fixedCorner)
        return;
    // The views are children of the grid, not of its viewport, so they are placed in the grid's
    // coordinates.
    const QRect vp = viewport()->geometry();
    const int w = qMin(fixedWidth(), vp.width());
    const int h = qMin(fixedHeight(), vp.height());
    fixedRow->setGeometry(vp.x(), vp.y(), vp.width(), h);
    fixedColumn->setGeometry(vp.x(), vp.y(), w, vp.height());
    fixedCorner->setGeometry(vp.x(), vp.y(), w, h);
    for (QTableView *view : fixedViews()) {
        const int cols = qMin(columnCount(), view->model()->columnCount());
        for (int c = 0; c < cols; ++c) {
            // Sizes are set only where they differ, so that plain scrolling does not lay the views
            // out again.
            if (view->columnWidth(c) != columnWidth(c))
                view->setColumnWidth(c, columnWidth(c));
        }
        const int rows = qMin(rowCount(), view->model()->rowCount());
        for (int r = 0; r < rows; ++r) {
            if (view->rowHeight(r) != rowHeight(r))
                view->setRowHeight(r, rowHeight(r));
        }
    }
    // The row follows the grid sideways, the column up and down; the corner stays.
    fixedRow->setOffsets(horizontalHeader()->offset(), 0);
    fixedColumn->setOffsets(0, verticalHeader()->offset());
    fixedCorner->setOffsets(0, 0);
}

void FixedCellsGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // A cell that would lie beneath the fixed row or column is brought out from under it.
    QScrollBar *v = verticalScrollBar();
    // With row 0 30 pixels high, a cell whose top is at 10 is stepped back until its top is at 30
    // or below, or the bar is at its minimum. Row 0 itself needs none of this. The step is at
    // least 1, or a single step of 0 would loop for ever.
    while (index.row() > 0 && v->value() > v->minimum() &&
           rowViewportPosition(index.row()) < fixedHeight())
        v->setValue(v->value() - qMax(1, v->singleStep()));
    QScrollBar *h = horizontalScrollBar();
    while (index.column() > 0 && h->value() > h->minimum() &&
           columnViewportPosition(index.column()) < fixedWidth())
        h->setValue(h->value() - qMax(1, h->singleStep()));
}

void FixedCellsGrid::showEvent(QShowEvent *e)
{
    QTableWidget::showEvent(e);
    // Later shows find the views made and keep them.
    if (!fixedCorner)
        makeFixedViews();
}

void FixedCellsGrid::scrollContentsBy(int dx, int dy)
{
    // The base class moves the headers first; follow() then reads their new offsets.
    QTableWidget::scrollContentsBy(dx, dy);
    follow();
}

void FixedCellsGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    follow();
}

void FixedCellsGrid::makeFixedViews()
{
    auto make = [this](const QString &name, const QString &label) {
        auto *view = new FixedView(this);
        view->setObjectName(name);
        view->setAccessibleName(label);
        view->setModel(model());
        // Comes after setModel, which gives the view a selection model of its own; sharing the
        // grid's shows the same selection in both.
        view->setSelectionModel(selectionModel());
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        // The same least width as the grid's, or a narrow column would be wider here and the
        // borders would not meet.
        view->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Keyboard focus stays with the grid when a fixed cell is clicked.
        view->setFocusPolicy(Qt::NoFocus);
        // Two-digit row numbers in the narrow numbering column: cut, never "…".
        view->setTextElideMode(Qt::ElideNone);
        // The shared current cell would otherwise make the view scroll itself to it.
        view->setAutoScroll(false);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        // Moves with no button held must reach the filter too.
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(m_mouseFilter);
        view->raise();
        view->show();
        return view;
    };
    fixedRow = make(QStringLiteral("gridHeaderRow"), QStringLiteral("Encabezados de columna"));
    fixedColumn = make(QStringLiteral("gridNumberColumn"), QStringLiteral("Números de fila"));
    // Made last, so it lies above the row and the column, which both cover the top left cell.
    fixedCorner = make(QStringLiteral("gridCorner"), QStringLiteral("Esquina"));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FixedCellsGrid::follow);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &FixedCellsGrid::follow);
    // Connected after the views, so every view has its new sections by then.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &FixedCellsGrid::follow);
    connect(model(), &QAbstractItemModel::columnsInserted, this, &FixedCellsGrid::follow);
    // Calls made while the views were being built returned early, so this one places them first.
    follow();
}
