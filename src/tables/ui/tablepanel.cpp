#include "tables/ui/tablepanel.h"

#include "app/ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The round handle the panel is dragged by.
class CircleHandle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.setBrush(palette().color(QPalette::Highlight));
        p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

// Lets the panel follow each key typed into a cell's editor, before the cell is committed.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(std::function<void(const QString &)> typed, QObject *parent)
        : QStyledItemDelegate(parent), m_typed(std::move(typed))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            connect(line, &QLineEdit::textEdited, line, m_typed);
        return editor;
    }

private:
    std::function<void(const QString &)> m_typed;
};

void setIfDifferent(QLineEdit *edit, const QString &text)
{
    // Setting the same text would still move the user's cursor to the end.
    if (edit->text() != text)
        edit->setText(text);
}

constexpr int resizeMargin = 4; // pixels either side of a column border that resize it
constexpr int minimumColumnWidth = 8;

// A view laid over the grid that shows part of the grid's own cells, scrolled as far as the
// grid says; its own scroll bars, never shown, move nothing.
class FixedView : public QTableView
{
public:
    using QTableView::QTableView;

    void setOffsets(int x, int y)
    {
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
        viewport()->update();
    }
    QPoint m_offsets;
};

// The grid with its first row and first column always in sight: three views on the same
// model lie over the top strip (row 0), the left strip (column 0) and their corner, and
// follow the grid's scrolling and section sizes, so the cells under them are the ones the
// grid would show there unscrolled. Row 0 and column 0 stay ordinary cells of the model.
class FixedCellsGrid : public QTableWidget
{
public:
    // The views over the strips are made when the grid is first shown (the panel is hidden
    // at start-up, and three more views on the model are a good part of building it); each
    // view's viewport then gets mouseFilter as its event filter.
    FixedCellsGrid(QObject *mouseFilter, QWidget *parent)
        : QTableWidget(0, 0, parent), m_mouseFilter(mouseFilter)
    {
        setTextElideMode(Qt::ElideNone);
    }

    // The views made so far: none until the grid was first shown.
    QList<QTableView *> fixedViews() const
    {
        if (!fixedCorner)
            return {};
        return {fixedRow, fixedColumn, fixedCorner};
    }
    int fixedWidth() const { return columnCount() > 0 ? columnWidth(0) : 0; }
    int fixedHeight() const { return rowCount() > 0 ? rowHeight(0) : 0; }

    // Places the views over the strips and gives them the grid's section sizes and offsets.
    void follow()
    {
        if (!fixedCorner)
            return;
        const QRect vp = viewport()->geometry();
        const int w = qMin(fixedWidth(), vp.width());
        const int h = qMin(fixedHeight(), vp.height());
        fixedRow->setGeometry(vp.x(), vp.y(), vp.width(), h);
        fixedColumn->setGeometry(vp.x(), vp.y(), w, vp.height());
        fixedCorner->setGeometry(vp.x(), vp.y(), w, h);
        for (QTableView *view : fixedViews()) {
            const int cols = qMin(columnCount(), view->model()->columnCount());
            for (int c = 0; c < cols; ++c) {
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

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        QTableWidget::scrollTo(index, hint);
        if (!index.isValid())
            return;
        // A cell that would lie beneath the fixed row or column is brought out from under it.
        QScrollBar *v = verticalScrollBar();
        while (index.row() > 0 && v->value() > v->minimum() &&
               rowViewportPosition(index.row()) < fixedHeight())
            v->setValue(v->value() - qMax(1, v->singleStep()));
        QScrollBar *h = horizontalScrollBar();
        while (index.column() > 0 && h->value() > h->minimum() &&
               columnViewportPosition(index.column()) < fixedWidth())
            h->setValue(h->value() - qMax(1, h->singleStep()));
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QTableWidget::showEvent(e);
        if (!fixedCorner)
            makeFixedViews();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableWidget::scrollContentsBy(dx, dy);
        follow();
    }
    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        follow();
    }

private:
    void makeFixedViews()
    {
        auto make = [this](const QString &name, const QString &label) {
            auto *view = new FixedView(this);
            view->setObjectName(name);
            view->setAccessibleName(label);
            view->setModel(model());
            view->setSelectionModel(selectionModel());
            view->horizontalHeader()->hide();
            view->verticalHeader()->hide();
            view->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
            view->setFrameShape(QFrame::NoFrame);
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->setFocusPolicy(Qt::NoFocus);
            // Two-digit row numbers in the narrow numbering column: cut, never "…".
            view->setTextElideMode(Qt::ElideNone);
            view->setAutoScroll(false);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->setSelectionMode(QAbstractItemView::ContiguousSelection);
            view->viewport()->setMouseTracking(true);
            view->viewport()->installEventFilter(m_mouseFilter);
            view->raise();
            view->show();
            return view;
        };
        fixedRow = make(QStringLiteral("matrizFila"), QStringLiteral("Encabezados de columna"));
        fixedColumn = make(QStringLiteral("matrizColumna"), QStringLiteral("Números de fila"));
        fixedCorner = make(QStringLiteral("matrizEsquina"), QStringLiteral("Esquina"));
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FixedCellsGrid::follow);
        connect(verticalHeader(), &QHeaderView::sectionResized, this, &FixedCellsGrid::follow);
        // Connected after the views, so every view has its new sections by then.
        connect(model(), &QAbstractItemModel::rowsInserted, this, &FixedCellsGrid::follow);
        connect(model(), &QAbstractItemModel::columnsInserted, this, &FixedCellsGrid::follow);
        follow();
    }

    QObject *m_mouseFilter;
    FixedView *fixedRow = nullptr, *fixedColumn = nullptr, *fixedCorner = nullptr;
};

FixedCellsGrid *fixedGrid(QTableWidget *matriz)
{
    return static_cast<FixedCellsGrid *>(matriz);
}

// A count of rows or columns. Its value is the number typed, taken as it stands while the
// user types (0 and numbers past the range too; a field left empty counts as the lowest),
// and brought into the range when the field is left, which changes the value once more.
// Three digits at most: a longer number would only build a grid that leaving the field
// cuts back at once. The spin buttons and arrow keys step within the range.
class CountSpinBox : public QSpinBox
{
public:
    CountSpinBox(int low, int high, QWidget *parent) : QSpinBox(parent), m_low(low), m_high(high)
    {
        // The widget's own bounds are what may be typed; the count's are kept here.
        setRange(0, 999);
        setValue(low);
    }
    // Runs when the focus leaves the field for another control, after the value has been
    // brought into the range.
    std::function<void()> left;

    void stepBy(int steps) override
    {
        QSpinBox::stepBy(qBound(m_low, value() + steps, m_high) - value());
    }

protected:
    QValidator::State validate(QString &text, int &pos) const override
    {
        return text.trimmed().isEmpty() ? QValidator::Acceptable : QSpinBox::validate(text, pos);
    }
    int valueFromText(const QString &text) const override
    {
        return text.trimmed().isEmpty() ? m_low : QSpinBox::valueFromText(text);
    }
    StepEnabled stepEnabled() const override
    {
        StepEnabled e = StepNone;
        if (value() < m_high)
            e |= StepUpEnabled;
        if (value() > m_low)
            e |= StepDownEnabled;
        return e;
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QSpinBox::focusOutEvent(e);
        // Switching to another window or opening a menu is not leaving the field.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        setValue(qBound(m_low, value(), m_high));
        if (left)
            left();
    }

private:
    int m_low, m_high;
};

} // namespace

TablePanel::TablePanel(InsertText insert, QWidget *parent)
    : QFrame(parent), m_insert(std::move(insert))
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Tabla/Matriz"));
    hide();

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(72);
    auto *bar = new QGridLayout(Panel4);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setHorizontalSpacing(4);
    bar->setVerticalSpacing(2);

    Shape1 = new CircleHandle(Panel4);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(26, 26);
    Shape1->setCursor(Qt::SizeAllCursor);
    ui::setHint(Shape1, QStringLiteral("Para mover el cuadro"));
    Shape1->setAccessibleName(QStringLiteral("Mover el cuadro"));
    Shape1->installEventFilter(this);

    auto push = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, Panel4);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        return b;
    };
    Centre = push(QStringLiteral("Centre"), QStringLiteral("Centre"));
    ui::setHint(Centre, QStringLiteral(" c"));
    Centre->setAccessibleName(QStringLiteral("Alineación de las columnas"));
    Limpiar = push(QStringLiteral("Limpiar"), QStringLiteral("Limpiar"));
    sal = push(QStringLiteral("sal"), QStringLiteral("Generar"));
    ui::setHint(sal, QStringLiteral("Generar el código de la tabla/matriz"));
    salgo = push(QStringLiteral("salgo"), QStringLiteral("Salir"));
    salgo->setAccessibleName(QStringLiteral("Cerrar el panel")); // not the program's "Salir"

    auto spin = [this](const QString &name, const QString &label) {
        auto *s = new CountSpinBox(1, 40, Panel4);
        s->setObjectName(name);
        s->setAccessibleName(label);
        auto *l = new QLabel(label, Panel4);
        l->setBuddy(s);
        return std::pair{s, l};
    };
    auto [rows, rowsLabel] = spin(QStringLiteral("sp1"), QStringLiteral("Filas"));
    auto [cols, colsLabel] = spin(QStringLiteral("sp2"), QStringLiteral("Colmns"));
    sp1 = rows;
    sp2 = cols;
    sp2->setAccessibleName(QStringLiteral("Columnas"));
    cols->left = [this] { sp2Exit(); };

    auto check = [this](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption, Panel4);
        c->setObjectName(name);
        c->setAccessibleName(caption);
        return c;
    };
    cb1 = check(QStringLiteral("cb1"), QStringLiteral("Red"));
    Centrar = check(QStringLiteral("Centrar"), QStringLiteral("Centrar"));
    Centrar->setChecked(true);
    ui::setHint(Centrar, QStringLiteral("Centrar la matriz o tabla "));
    dm = check(QStringLiteral("dm"), QStringLiteral("Despliegue Mat."));
    ui::setHint(dm, QStringLiteral("Pone las expresiones en formato de despliegue matemático"));
    dm->hide();

    rb1 = new QRadioButton(QStringLiteral("Texto"), Panel4);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setAccessibleName(rb1->text());
    rb1->setChecked(true);
    rb2 = new QRadioButton(QStringLiteral("Matemática"), Panel4);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb2->setAccessibleName(rb2->text());

    Edit2 = new QLineEdit(Panel4);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("Especificación de la columna"));
    Edit2->setMaximumWidth(72);

    par = new QComboBox(Panel4);
    par->setObjectName(QStringLiteral("par"));
    par->addItems(
        {QString(), QStringLiteral("(..)"), QStringLiteral("[..]"), QStringLiteral("{..}")});
    par->setCurrentIndex(-1);
    ui::setHint(par, QStringLiteral("Tipo de paréntesis que desea"));
    par->setAccessibleName(QStringLiteral("Paréntesis"));
    par->hide();

    bar->addWidget(Shape1, 0, 0, 2, 1, Qt::AlignCenter);
    bar->addWidget(Centre, 0, 1);
    bar->addWidget(Edit2, 1, 1);
    bar->addWidget(rowsLabel, 0, 2);
    bar->addWidget(sp1, 0, 3);
    bar->addWidget(colsLabel, 1, 2);
    bar->addWidget(sp2, 1, 3);
    bar->addWidget(cb1, 0, 4);
    bar->addWidget(Centrar, 1, 4);
    bar->addWidget(rb1, 0, 5);
    bar->addWidget(rb2, 1, 5);
    bar->addWidget(dm, 0, 6);
    bar->addWidget(par, 1, 6);
    bar->setColumnStretch(7, 1);
    bar->addWidget(Limpiar, 0, 8);
    bar->addWidget(sal, 0, 9);
    bar->addWidget(salgo, 1, 9);

    matriz = new FixedCellsGrid(this, this); // the fixed row and column take its mouse handling
    matriz->setObjectName(QStringLiteral("matriz"));
    matriz->setAccessibleName(QStringLiteral("Celdas de la tabla"));
    // The grid's own first row and column are its headers; Qt's are not shown.
    matriz->horizontalHeader()->hide();
    matriz->verticalHeader()->hide();
    matriz->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
    matriz->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // No editing on a click of the current cell: Edit1 is where a click leads the user.
    matriz->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    matriz->setItemDelegate(
        new CellDelegate([this](const QString &text) { setIfDifferent(Edit1, text); }, matriz));
    matriz->viewport()->installEventFilter(this);
    matriz->viewport()->setMouseTracking(true);
    matriz->installEventFilter(this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Contenido de la celda"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    v->addWidget(Panel4);
    v->addWidget(matriz, 1);
    v->addWidget(Edit1);

    setCounts(2, 2);
    matriz->setCurrentCell(1, 1);

    connect(sp1, &QSpinBox::valueChanged, this, &TablePanel::sp1Change);
    connect(sp2, &QSpinBox::valueChanged, this, &TablePanel::sp2Change);
    connect(Centre, &QPushButton::clicked, this, &TablePanel::CentreClick);
    // A program's change of these marks runs their handlers as a click would.
    connect(cb1, &QCheckBox::toggled, this, &TablePanel::cb1Click);
    connect(rb1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rb1Click();
    });
    connect(rb2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rb2Click();
    });
    connect(matriz, &QTableWidget::currentCellChanged, this, &TablePanel::matrizClick);
    connect(matriz, &QTableWidget::cellClicked, this, &TablePanel::matrizClick);
    connect(matriz, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() == matriz->currentRow() && item->column() == matriz->currentColumn())
            setIfDifferent(Edit1, item->text());
    });
    connect(Edit1, &QLineEdit::textEdited, this, &TablePanel::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TablePanel::Edit2Change);
    connect(Limpiar, &QPushButton::clicked, this, &TablePanel::LimpiarClick);
    connect(sal, &QPushButton::clicked, this, &TablePanel::salClick);
    connect(salgo, &QPushButton::clicked, this, &TablePanel::salgoClick);
}

void TablePanel::startUp(const QRect &geometry)
{
    setGeometry(geometry);
    setCounts(2, 2);
    matriz->setColumnWidth(0, 20);
    IndexarClick(); // the first row shows its number from the start
    setCell(matriz->currentColumn() > 0 ? matriz->currentColumn() : 1, 0, alignment());
}

// ---------------------------------------------------------------------------------------
// The grid

int TablePanel::colCount() const
{
    return matriz->columnCount();
}

int TablePanel::rowCount() const
{
    return matriz->rowCount();
}

QString TablePanel::alignment() const
{
    return ui::hint(Centre);
}

QString TablePanel::cell(int col, int row) const
{
    if (col < colCount() && row < rowCount()) {
        const QTableWidgetItem *item = matriz->item(row, col);
        return item ? item->text() : QString();
    }
    return m_offGrid.value({col, row});
}

void TablePanel::setCell(int col, int row, const QString &text)
{
    if (col < colCount() && row < rowCount()) {
        if (QTableWidgetItem *item = matriz->item(row, col))
            item->setText(text);
        else
            matriz->setItem(row, col, makeItem(col, row, text));
    } else if (text.isEmpty()) {
        m_offGrid.remove({col, row});
    } else {
        m_offGrid.insert({col, row}, text);
    }
}

QTableWidgetItem *TablePanel::makeItem(int col, int row, const QString &text) const
{
    auto *item = new QTableWidgetItem(text);
    if (row == 0 || col == 0) {
        // Fixed cells: neither edited nor reached by the keyboard, drawn like headers.
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(palette().button());
        item->setForeground(palette().buttonText());
    }
    return item;
}

void TablePanel::setCounts(int rows, int cols)
{
    const int oldRows = rowCount();
    const int oldCols = colCount();
    for (int r = 0; r < oldRows; ++r) {
        for (int c = 0; c < oldCols; ++c) {
            if (r >= rows || c >= cols) {
                const QString text = cell(c, r);
                if (!text.isEmpty())
                    m_offGrid.insert({c, r}, text);
            }
        }
    }
    const int oldRow = matriz->currentRow();
    const int oldCol = matriz->currentColumn();
    {
        const QSignalBlocker block(matriz);
        matriz->setRowCount(rows);
        matriz->setColumnCount(cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (!matriz->item(r, c))
                    matriz->setItem(r, c, makeItem(c, r, m_offGrid.take({c, r})));
            }
        }
    }
    // A current cell that went away gives way to the nearest data cell, and the edits
    // show that one. A count typed as 0 leaves no data cell to be current for the moment.
    if (rows < 2 || cols < 2)
        matriz->setCurrentCell(-1, -1);
    else if (oldRow >= rows || oldCol >= cols || matriz->currentRow() < 1 ||
             matriz->currentColumn() < 1)
        matriz->setCurrentCell(qBound(1, oldRow, rows - 1), qBound(1, oldCol, cols - 1));
    if (matriz->currentRow() != oldRow || matriz->currentColumn() != oldCol)
        matrizClick();
}

void TablePanel::appendToLastHeader(const QString &text)
{
    const int last = colCount() - 1;
    setCell(last, 0, cell(last, 0) + text);
}

void TablePanel::moveRow(int from, int to)
{
    if (from != to) {
        for (int c = 0; c < colCount(); ++c) {
            QStringList column;
            for (int r = 1; r < rowCount(); ++r)
                column += cell(c, r);
            column.move(from - 1, to - 1);
            for (int r = 1; r < rowCount(); ++r)
                setCell(c, r, column[r - 1]);
        }
    }
    IndexarClick();
}

void TablePanel::moveColumn(int from, int to)
{
    if (from != to) {
        for (int r = 0; r < rowCount(); ++r) {
            QStringList row;
            for (int c = 1; c < colCount(); ++c)
                row += cell(c, r);
            row.move(from - 1, to - 1);
            for (int c = 1; c < colCount(); ++c)
                setCell(c, r, row[c - 1]);
        }
        // The width goes with its column.
        QList<int> widths;
        for (int c = 1; c < colCount(); ++c)
            widths += matriz->columnWidth(c);
        widths.move(from - 1, to - 1);
        for (int c = 1; c < colCount(); ++c)
            matriz->setColumnWidth(c, widths[c - 1]);
    }
    IndexarClick();
}

// ---------------------------------------------------------------------------------------
// Handlers

void TablePanel::Matriz1Click(QSize screen)
{
    move(screen.width() / 2 - width() / 2, screen.height() / 2 - height() / 2);
    show();
    raise();
    if (matriz->isVisible() && matriz->isEnabled())
        matriz->setFocus();
}

void TablePanel::sp1Change()
{
    setCounts(sp1->value() + 1, colCount());
    IndexarClick();
}

void TablePanel::sp2Change()
{
    const int oldLast = colCount() - 1;
    setCounts(rowCount(), sp2->value() + 1);
    // The new last column takes the current alignment, and so does every column that one
    // larger step (a typed number) adds: a header cell left as it was, empty if never
    // written, would give the preamble fewer columns than the rows have.
    const int last = colCount() - 1;
    for (int c = std::max(1, std::min(oldLast + 1, last)); c <= last; ++c)
        setCell(c, 0, alignment());
}

void TablePanel::sp2Exit()
{
    if (cb1->isChecked())
        appendToLastHeader(QStringLiteral("|"));
}

void TablePanel::CentreClick()
{
    const tables::Alignment next = tables::nextAlignment(alignment(), cb1->isChecked());
    ui::setHint(Centre, next.columns);
    Centre->setText(next.caption);
    Edit2->setText(next.columns);
    IndexarClick(next.columns);
    if (cb1->isChecked())
        appendToLastHeader(QStringLiteral("|"));
}

void TablePanel::IndexarClick(const QString &pending)
{
    // One past the last row and column as well: those cells show when the grid grows.
    for (int r = 1; r <= rowCount(); ++r)
        setCell(0, r, QString::number(r));
    if (!pending.isEmpty()) {
        for (int c = 1; c <= colCount(); ++c)
            setCell(c, 0, pending);
    }
}

void TablePanel::cb1Click()
{
    // Three steps of the cycle bring the letter back with the new separator.
    for (int i = 0; i < 3; ++i)
        CentreClick();
}

void TablePanel::rb1Click()
{
    par->hide();
    dm->hide();
    Centrar->setChecked(true);
}

void TablePanel::rb2Click()
{
    par->show();
    dm->show();
}

void TablePanel::matrizClick()
{
    const int row = matriz->currentRow();
    const int col = matriz->currentColumn();
    if (row < 1 || col < 1)
        return;
    setIfDifferent(Edit1, cell(col, row));
    Edit2->setText(cell(col, 0));
}

void TablePanel::matrizKeyUp()
{
    if (matriz->currentRow() >= 1 && matriz->currentColumn() >= 1)
        setIfDifferent(Edit1, cell(matriz->currentColumn(), matriz->currentRow()));
}

void TablePanel::Edit1Change()
{
    if (matriz->currentRow() >= 1 && matriz->currentColumn() >= 1)
        setCell(matriz->currentColumn(), matriz->currentRow(), Edit1->text());
}

void TablePanel::Edit2Change()
{
    if (matriz->currentColumn() >= 1)
        setCell(matriz->currentColumn(), 0, Edit2->text());
}

void TablePanel::LimpiarClick()
{
    for (int r = 1; r < rowCount(); ++r) {
        for (int c = 1; c < colCount(); ++c)
            setCell(c, r, QString());
    }
    Edit1->clear();
}

void TablePanel::salgoClick()
{
    hide();
}

void TablePanel::salClick()
{
    const int C = colCount() - 1;
    const int R = rowCount() - 1;
    tables::Grid grid;
    for (int c = 1; c <= C; ++c)
        grid.preamble += cell(c, 0);
    grid.rows.reserve(R);
    for (int r = 1; r <= R; ++r) {
        QStringList row;
        row.reserve(C);
        for (int c = 1; c <= C; ++c)
            row += cell(c, r);
        grid.rows += row;
    }
    // The blanks stay in the grid's cells after the generation.
    tables::padCells(grid.rows);
    for (int r = 1; r <= R; ++r) {
        for (int c = 1; c <= C; ++c) {
            if (cell(c, r) != grid.rows[r - 1][c - 1])
                setCell(c, r, grid.rows[r - 1][c - 1]);
        }
    }

    tables::TableOptions options;
    options.ruled = cb1->isChecked();
    options.centred = Centrar->isChecked();
    options.math = rb2->isChecked();
    options.displayStyle = dm->isChecked();
    // The delimiters count only while their list is shown, that is in mathematics mode.
    if (!par->isHidden() && par->currentIndex() > 0)
        options.delimiters = tables::Delimiters(par->currentIndex());
    m_insert(tables::tableText(tables::tableLines(grid, options)));
}

// ---------------------------------------------------------------------------------------
// Events: keys in the grid, the grid's fixed cells, the circle

bool TablePanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == matriz && e->type() == QEvent::KeyRelease) {
        // While a cell's editor is open it has the keys, and the panel follows its typing.
        if (matriz->hasFocus())
            matrizKeyUp();
    } else if (watched == matriz->viewport()) {
        if (gridMouse(e, matriz->viewport()))
            return true;
    } else if (isFixedViewport(watched)) {
        const auto type = e->type();
        if (type == QEvent::Wheel) {
            // The grid scrolls; the fixed views follow it.
            QCoreApplication::sendEvent(matriz->viewport(), e);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
            type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(e);
            // The same point on the grid's viewport, which these views lie over.
            auto *over = static_cast<QWidget *>(watched);
            const QPointF at =
                matriz->viewport()->mapFrom(matriz, over->mapTo(matriz, m->position()));
            QMouseEvent mapped(m->type(), at, m->scenePosition(), m->globalPosition(), m->button(),
                               m->buttons(), m->modifiers(), m->pointingDevice());
            if (gridMouse(&mapped, over))
                return true;
        }
    } else if (watched == Shape1) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            m_shapePress = m->position().toPoint();
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
            // The panel moves as far as the pointer did while the circle was held.
            raise();
            move(pos() + m->position().toPoint() - m_shapePress);
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

bool TablePanel::isFixedViewport(QObject *watched) const
{
    const QList<QTableView *> views = fixedGrid(matriz)->fixedViews();
    return std::any_of(views.begin(), views.end(),
                       [watched](QTableView *view) { return view->viewport() == watched; });
}

bool TablePanel::gridMouse(QEvent *e, QWidget *under)
{
    const auto type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto *m = static_cast<QMouseEvent *>(e);
    const QPoint p = m->position().toPoint();
    // Row 0 and column 0 keep the top and left strips of the viewport however far the grid
    // has scrolled; elsewhere the point falls on the scrolled cells.
    const int fixedWidth = fixedGrid(matriz)->fixedWidth();
    const int fixedHeight = fixedGrid(matriz)->fixedHeight();
    const int row = p.y() >= 0 && p.y() < fixedHeight ? 0 : matriz->rowAt(p.y());
    const int col = p.x() >= 0 && p.x() < fixedWidth ? 0 : matriz->columnAt(p.x());
    // The column whose right border lies under the pointer, in the header row; -1 if none.
    auto borderColumn = [&]() {
        if (row != 0 || col < 0)
            return -1;
        const int left = col == 0 ? 0 : matriz->columnViewportPosition(col);
        if (p.x() >= left + matriz->columnWidth(col) - resizeMargin)
            return col;
        // A column partly beneath column 0 starts, as seen, at column 0's right border.
        if (col > 0 && p.x() < qMax(left, fixedWidth) + resizeMargin)
            return left > fixedWidth ? col - 1 : 0;
        return -1;
    };

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (m->button() != Qt::LeftButton || (row != 0 && col != 0))
            return false;
        if (row < 0 || col < 0)
            return false;
        if (const int border = borderColumn(); border >= 0) {
            m_drag = Drag::Width;
            m_dragIndex = border;
            m_dragStartX = p.x();
            m_dragStartWidth = matriz->columnWidth(border);
        } else if (row == 0 && col >= 1) {
            m_drag = Drag::Column;
            m_dragIndex = col;
        } else if (col == 0 && row >= 1) {
            m_drag = Drag::Row;
            m_dragIndex = row;
        }
        return true; // a fixed cell never becomes the current one
    }

    if (type == QEvent::MouseMove) {
        switch (m_drag) {
        case Drag::Width:
            matriz->setColumnWidth(
                m_dragIndex, qMax(minimumColumnWidth, m_dragStartWidth + p.x() - m_dragStartX));
            return true;
        case Drag::Row:
        case Drag::Column:
            return true;
        case Drag::None:
            if (borderColumn() >= 0)
                under->setCursor(Qt::SplitHCursor);
            else
                under->unsetCursor();
            return false;
        }
    }

    // Release: a dragged row or column lands where the pointer is, within the data ones.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Row) {
        int to = row >= 1 ? row : (p.y() < fixedHeight ? 1 : rowCount() - 1);
        moveRow(m_dragIndex, qBound(1, to, rowCount() - 1));
    } else if (drag == Drag::Column) {
        int to = col >= 1 ? col : (p.x() < fixedWidth ? 1 : colCount() - 1);
        moveColumn(m_dragIndex, qBound(1, to, colCount() - 1));
    }
    return drag != Drag::None;
}
