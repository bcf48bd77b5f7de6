#pragma once
// The floating table and matrix panel: a grid of cells with a header row of
// column specifications and a numbering column, the controls that shape the environment,
// and "Generar", which hands the generated code to the editor.

#include "tables/tablegen.h"

#include <QFrame>
#include <QHash>
#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

class TablePanel : public QFrame
{
    Q_OBJECT
public:
    // insert puts a text at the editor's caret, replacing the selection, and leaves the
    // caret after it.
    using InsertText = std::function<void(const QString &)>;
    TablePanel(InsertText insert, QWidget *parent = nullptr);

    // The start-up state: the panel's place, one data cell, the first column " c".
    void startUp(const QRect &geometry);
    // Shows the panel centred on a screen of that size, the keyboard in the grid.
    void open(QSize screen);
    // The counts of data rows and columns, as if typed into "Filas" and "Colmns".
    void setDataRows(int rows);
    void setDataColumns(int columns);

    // ---- the grid: cell (col, row) as the window's grid counts them ----
    int colCount() const;
    int rowCount() const;
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QString alignment() const; // the current alignment, separator then letter

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // ---- what the controls do ----
    void rowCountChanged();
    void columnCountChanged();
    void columnCountLeft(); // the focus left "Colmns": a ruled table closes its last column
    void cycleAlignment();  // "Centre", "Izq.", "Der." in turn
    // Renumbers the rows and, when pending is not empty, gives every column that
    // specification.
    void renumber(const QString &pending = {});
    void rulesSwitched();
    void textModeChosen();
    void mathModeChosen();
    void showCurrentCell();   // the current cell and its column's specification in the fields
    void followCurrentCell(); // a key released in the grid: the cell field follows the cell
    void cellFieldEdited();
    void columnSpecEdited();
    void clear();    // "Limpiar"
    void generate(); // "Generar"
    // Grid moves; both renumber the rows afterwards.
    void moveRow(int from, int to);
    void moveColumn(int from, int to);

    void setCounts(int rows, int cols);
    QTableWidgetItem *makeItem(int col, int row, const QString &text) const;
    void appendToLastHeader(const QString &text);
    bool isFixedViewport(QObject *watched) const;
    // A mouse event at a point of the grid's viewport; under is the widget the pointer is over.
    bool gridMouse(QEvent *e, QWidget *under);

    // ---- controls ----
    QFrame *m_controls = nullptr;
    QWidget *m_moveHandle = nullptr; // the circle the panel is dragged by
    QPushButton *m_alignmentButton = nullptr, *m_clearButton = nullptr, *m_generateButton = nullptr,
                *m_closeButton = nullptr;
    QSpinBox *m_rows = nullptr, *m_columns = nullptr;
    QCheckBox *m_rules = nullptr, *m_centred = nullptr, *m_displayStyle = nullptr;
    QLineEdit *m_cellField = nullptr, *m_columnSpec = nullptr;
    QRadioButton *m_textMode = nullptr, *m_mathMode = nullptr;
    QComboBox *m_delimiters = nullptr;
    QTableWidget *m_grid = nullptr;

    InsertText m_insert;
    QString m_alignment =
        QStringLiteral(" c"); // what the alignment button shows next to its caption
    // Cells outside the current counts keep their text for when the grid grows again,
    // keyed (col, row).
    QHash<std::pair<int, int>, QString> m_offGrid;
    // A press on a fixed cell: the row or column being dragged, or the column being resized.
    enum class Drag { None, Row, Column, Width } m_drag = Drag::None;
    int m_dragIndex = 0;
    int m_dragStartX = 0, m_dragStartWidth = 0;
    QPoint m_shapePress;
};
