#pragma once
// The floating table and matrix panel ("Panel3"): a grid of cells with a header row of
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

    // ---- handlers, by the names of the panel's controls ----
    void Matriz1Click(QSize screen); // opens the panel centred on the screen
    void sp1Change();
    void sp2Change();
    void sp2Exit();
    void CentreClick();
    // Renumbers the rows and, when pending is not empty, gives every column that
    // specification.
    void IndexarClick(const QString &pending = {});
    void cb1Click();
    void rb1Click();
    void rb2Click();
    void matrizClick();
    void matrizKeyUp();
    void Edit1Change();
    void Edit2Change();
    void LimpiarClick();
    void salClick();
    void salgoClick();
    // Grid moves; both renumber the rows afterwards.
    void moveRow(int from, int to);
    void moveColumn(int from, int to);

    // ---- the grid: cell (col, row) as the window's grid counts them ----
    int colCount() const;
    int rowCount() const;
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QString alignment() const; // the current alignment, separator then letter

    // ---- controls ----
    QFrame *Panel4 = nullptr;
    QWidget *Shape1 = nullptr;
    QPushButton *Centre = nullptr, *Limpiar = nullptr, *sal = nullptr, *salgo = nullptr;
    QSpinBox *sp1 = nullptr, *sp2 = nullptr;
    QCheckBox *cb1 = nullptr, *Centrar = nullptr, *dm = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QRadioButton *rb1 = nullptr, *rb2 = nullptr;
    QComboBox *par = nullptr;
    QTableWidget *matriz = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void setCounts(int rows, int cols);
    QTableWidgetItem *makeItem(int col, int row, const QString &text) const;
    void appendToLastHeader(const QString &text);
    bool isFixedViewport(QObject *watched) const;
    // A mouse event at a point of the grid's viewport; under is the widget the pointer is over.
    bool gridMouse(QEvent *e, QWidget *under);

    InsertText m_insert;
    // Cells outside the current counts keep their text for when the grid grows again,
    // keyed (col, row).
    QHash<std::pair<int, int>, QString> m_offGrid;
    // A press on a fixed cell: the row or column being dragged, or the column being resized.
    enum class Drag { None, Row, Column, Width } m_drag = Drag::None;
    int m_dragIndex = 0;
    int m_dragStartX = 0, m_dragStartWidth = 0;
    QPoint m_shapePress;
};
