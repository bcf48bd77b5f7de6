#pragma once
// The table panel's grid: a table whose first row (the column specifications) and first
// column (the row numbers) stay in sight however far it scrolls, and the delegate that
// reports each key typed into a cell's editor.

#include <QList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>

class FixedView;

// Lets the panel follow each key typed into a cell's editor, before the cell is committed.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(std::function<void(const QString &)> typed, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    std::function<void(const QString &)> m_typed;
};

// The grid with its first row and first column always in sight: three views on the same
// model lie over the top strip (row 0), the left strip (column 0) and their corner, and
// follow the grid's scrolling and section sizes, so the cells under them are the ones the
// grid would show there unscrolled. Row 0 and column 0 stay ordinary cells of the model.
class FixedCellsGrid : public QTableWidget
{
public:
    // The narrowest a column may be made, in the grid and in the views over it.
    static constexpr int minimumColumnWidth = 8;

    // The views over the strips are made when the grid is first shown (the panel is hidden
    // at start-up, and three more views on the model are a good part of building it); each
    // view's viewport then gets mouseFilter as its event filter.
    FixedCellsGrid(QObject *mouseFilter, QWidget *parent);

    // The views made so far: none until the grid was first shown.
    QList<QTableView *> fixedViews() const;
    int fixedWidth() const { return columnCount() > 0 ? columnWidth(0) : 0; }
    int fixedHeight() const { return rowCount() > 0 ? rowHeight(0) : 0; }

    // Places the views over the strips and gives them the grid's section sizes and offsets.
    void follow();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void showEvent(QShowEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void makeFixedViews();

    QObject *m_mouseFilter;
    FixedView *fixedRow = nullptr, *fixedColumn = nullptr, *fixedCorner = nullptr;
};
