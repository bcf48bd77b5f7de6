#include "tables/ui/tablepanel.h"

#include "tables/ui/tablegrid.h"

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
#include <QSpinBox>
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

void setIfDifferent(QLineEdit *edit, const QString &text)
{
    // Setting the same text would still move the user's cursor to the end.
    if (edit->text() != text)
        edit->setText(text);
}

constexpr int resizeMargin = 4; // pixels either side of a column border that resize it
constexpr int minimumColumnWidth = FixedCellsGrid::minimumColumnWidth;

FixedCellsGrid *fixedGrid(QTableWidget *grid)
{
    return static_cast<FixedCellsGrid *>(grid);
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
    setObjectName(QStringLiteral("tablePanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Tabla/Matriz"));
    hide();

    m_controls = new QFrame(this);
    m_controls->setObjectName(QStringLiteral("tableControls"));
    m_controls->setFixedHeight(72);
    auto *bar = new QGridLayout(m_controls);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setHorizontalSpacing(4);
    bar->setVerticalSpacing(2);

    m_moveHandle = new CircleHandle(m_controls);
    m_moveHandle->setObjectName(QStringLiteral("moveHandle"));
    m_moveHandle->setFixedSize(26, 26);
    m_moveHandle->setCursor(Qt::SizeAllCursor);
    ui::setHint(m_moveHandle, QStringLiteral("Para mover el cuadro"));
    m_moveHandle->setAccessibleName(QStringLiteral("Mover el cuadro"));
    m_moveHandle->installEventFilter(this);

    auto push = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, m_controls);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        return b;
    };
    m_alignmentButton = push(QStringLiteral("alignmentButton"), QStringLiteral("Centre"));
    ui::setHint(m_alignmentButton, m_alignment);
    m_alignmentButton->setAccessibleName(QStringLiteral("Alineación de las columnas"));
    m_clearButton = push(QStringLiteral("tableClearButton"), QStringLiteral("Limpiar"));
    m_generateButton = push(QStringLiteral("generateButton"), QStringLiteral("Generar"));
    ui::setHint(m_generateButton, QStringLiteral("Generar el código de la tabla/matriz"));
    m_closeButton = push(QStringLiteral("tableCloseButton"), QStringLiteral("Salir"));
    m_closeButton->setAccessibleName(
        QStringLiteral("Cerrar el panel")); // not the program's "Salir"

    auto spin = [this](const QString &name, const QString &label) {
        auto *s = new CountSpinBox(1, 40, m_controls);
        s->setObjectName(name);
        s->setAccessibleName(label);
        auto *l = new QLabel(label, m_controls);
        l->setBuddy(s);
        return std::pair{s, l};
    };
    auto [rows, rowsLabel] = spin(QStringLiteral("rowsBox"), QStringLiteral("Filas"));
    auto [cols, colsLabel] = spin(QStringLiteral("columnsBox"), QStringLiteral("Colmns"));
    m_rows = rows;
    m_columns = cols;
    m_columns->setAccessibleName(QStringLiteral("Columnas"));
    cols->left = [this] { columnCountLeft(); };

    auto check = [this](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption, m_controls);
        c->setObjectName(name);
        c->setAccessibleName(caption);
        return c;
    };
    m_rules = check(QStringLiteral("rulesBox"), QStringLiteral("Red"));
    m_centred = check(QStringLiteral("centreBox"), QStringLiteral("Centrar"));
    m_centred->setChecked(true);
    ui::setHint(m_centred, QStringLiteral("Centrar la matriz o tabla "));
    m_displayStyle = check(QStringLiteral("displayStyleBox"), QStringLiteral("Despliegue Mat."));
    ui::setHint(m_displayStyle,
                QStringLiteral("Pone las expresiones en formato de despliegue matemático"));
    m_displayStyle->hide();

    m_textMode = new QRadioButton(QStringLiteral("Texto"), m_controls);
    m_textMode->setObjectName(QStringLiteral("textModeButton"));
    m_textMode->setAccessibleName(m_textMode->text());
    m_textMode->setChecked(true);
    m_mathMode = new QRadioButton(QStringLiteral("Matemática"), m_controls);
    m_mathMode->setObjectName(QStringLiteral("mathModeButton"));
    m_mathMode->setAccessibleName(m_mathMode->text());

    m_columnSpec = new QLineEdit(m_controls);
    m_columnSpec->setObjectName(QStringLiteral("columnSpecField"));
    m_columnSpec->setAccessibleName(QStringLiteral("Especificación de la columna"));
    m_columnSpec->setMaximumWidth(72);

    m_delimiters = new QComboBox(m_controls);
    m_delimiters->setObjectName(QStringLiteral("delimitersBox"));
    m_delimiters->addItems(
        {QString(), QStringLiteral("(..)"), QStringLiteral("[..]"), QStringLiteral("{..}")});
    m_delimiters->setCurrentIndex(-1);
    ui::setHint(m_delimiters, QStringLiteral("Tipo de paréntesis que desea"));
    m_delimiters->setAccessibleName(QStringLiteral("Paréntesis"));
    m_delimiters->hide();

    bar->addWidget(m_moveHandle, 0, 0, 2, 1, Qt::AlignCenter);
    bar->addWidget(m_alignmentButton, 0, 1);
    bar->addWidget(m_columnSpec, 1, 1);
    bar->addWidget(rowsLabel, 0, 2);
    bar->addWidget(m_rows, 0, 3);
    bar->addWidget(colsLabel, 1, 2);
    bar->addWidget(m_columns, 1, 3);
    bar->addWidget(m_rules, 0, 4);
    bar->addWidget(m_centred, 1, 4);
    bar->addWidget(m_textMode, 0, 5);
    bar->addWidget(m_mathMode, 1, 5);
    bar->addWidget(m_displayStyle, 0, 6);
    bar->addWidget(m_delimiters, 1, 6);
    bar->setColumnStretch(7, 1);
    bar->addWidget(m_clearButton, 0, 8);
    bar->addWidget(m_generateButton, 0, 9);
    bar->addWidget(m_closeButton, 1, 9);

    m_grid = new FixedCellsGrid(this, this); // the fixed row and column take its mouse handling
    m_grid->setObjectName(QStringLiteral("tableGrid"));
    m_grid->setAccessibleName(QStringLiteral("Celdas de la tabla"));
    // The grid's own first row and column are its headers; Qt's are not shown.
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // No editing on a click of the current cell: the cell field is where a click leads the user.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegate(new CellDelegate(
        [this](const QString &text) { setIfDifferent(m_cellField, text); }, m_grid));
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    m_grid->installEventFilter(this);

    m_cellField = new QLineEdit(this);
    m_cellField->setObjectName(QStringLiteral("cellField"));
    m_cellField->setAccessibleName(QStringLiteral("Contenido de la celda"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    v->addWidget(m_controls);
    v->addWidget(m_grid, 1);
    v->addWidget(m_cellField);

    setCounts(2, 2);
    m_grid->setCurrentCell(1, 1);

    connect(m_rows, &QSpinBox::valueChanged, this, &TablePanel::rowCountChanged);
    connect(m_columns, &QSpinBox::valueChanged, this, &TablePanel::columnCountChanged);
    connect(m_alignmentButton, &QPushButton::clicked, this, &TablePanel::cycleAlignment);
    // A program's change of these marks runs their handlers as a click would.
    connect(m_rules, &QCheckBox::toggled, this, &TablePanel::rulesSwitched);
    connect(m_textMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            textModeChosen();
    });
    connect(m_mathMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            mathModeChosen();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TablePanel::showCurrentCell);
    connect(m_grid, &QTableWidget::cellClicked, this, &TablePanel::showCurrentCell);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() == m_grid->currentRow() && item->column() == m_grid->currentColumn())
            setIfDifferent(m_cellField, item->text());
    });
    connect(m_cellField, &QLineEdit::textEdited, this, &TablePanel::cellFieldEdited);
    connect(m_columnSpec, &QLineEdit::textChanged, this, &TablePanel::columnSpecEdited);
    connect(m_clearButton, &QPushButton::clicked, this, &TablePanel::clear);
    connect(m_generateButton, &QPushButton::clicked, this, &TablePanel::generate);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void TablePanel::startUp(const QRect &geometry)
{
    setGeometry(geometry);
    setCounts(2, 2);
    m_grid->setColumnWidth(0, 20);
    renumber(); // the first row shows its number from the start
    setCell(m_grid->currentColumn() > 0 ? m_grid->currentColumn() : 1, 0, alignment());
}

// ---------------------------------------------------------------------------------------
// The grid

int TablePanel::colCount() const
{
    return m_grid->columnCount();
}

int TablePanel::rowCount() const
{
    return m_grid->rowCount();
}

QString TablePanel::alignment() const
{
    return m_alignment;
}

QString TablePanel::cell(int col, int row) const
{
    if (col < colCount() && row < rowCount()) {
        const QTableWidgetItem *item = m_grid->item(row, col);
        return item ? item->text() : QString();
    }
    return m_offGrid.value({col, row});
}

void TablePanel::setCell(int col, int row, const QString &text)
{
    if (col < colCount() && row < rowCount()) {
        if (QTableWidgetItem *item = m_grid->item(row, col))
            item->setText(text);
        else
            m_grid->setItem(row, col, makeItem(col, row, text));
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
    const int oldRow = m_grid->currentRow();
    const int oldCol = m_grid->currentColumn();
    {
        const QSignalBlocker block(m_grid);
        m_grid->setRowCount(rows);
        m_grid->setColumnCount(cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (!m_grid->item(r, c))
                    m_grid->setItem(r, c, makeItem(c, r, m_offGrid.take({c, r})));
            }
        }
    }
    // A current cell that went away gives way to the nearest data cell, and the edits
    // show that one. A count typed as 0 leaves no data cell to be current for the moment.
    if (rows < 2 || cols < 2)
        m_grid->setCurrentCell(-1, -1);
    else if (oldRow >= rows || oldCol >= cols || m_grid->currentRow() < 1 ||
             m_grid->currentColumn() < 1)
        m_grid->setCurrentCell(qBound(1, oldRow, rows - 1), qBound(1, oldCol, cols - 1));
    if (m_grid->currentRow() != oldRow || m_grid->currentColumn() != oldCol)
        showCurrentCell();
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
    renumber();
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
            widths += m_grid->columnWidth(c);
        widths.move(from - 1, to - 1);
        for (int c = 1; c < colCount(); ++c)
            m_grid->setColumnWidth(c, widths[c - 1]);
    }
    renumber();
}

// ---------------------------------------------------------------------------------------
// Handlers

void TablePanel::open(QSize screen)
{
    move(screen.width() / 2 - width() / 2, screen.height() / 2 - height() / 2);
    show();
    raise();
    if (m_grid->isVisible() && m_grid->isEnabled())
        m_grid->setFocus();
}

void TablePanel::setDataRows(int rows)
{
    m_rows->setValue(rows);
}

void TablePanel::setDataColumns(int columns)
{
    m_columns->setValue(columns);
}

void TablePanel::rowCountChanged()
{
    setCounts(m_rows->value() + 1, colCount());
    renumber();
}

void TablePanel::columnCountChanged()
{
    const int oldLast = colCount() - 1;
    setCounts(rowCount(), m_columns->value() + 1);
    // The new last column takes the current alignment, and so does every column that one
    // larger step (a typed number) adds: a header cell left as it was, empty if never
    // written, would give the preamble fewer columns than the rows have.
    const int last = colCount() - 1;
    for (int c = std::max(1, std::min(oldLast + 1, last)); c <= last; ++c)
        setCell(c, 0, alignment());
}

void TablePanel::columnCountLeft()
{
    if (m_rules->isChecked())
        appendToLastHeader(QStringLiteral("|"));
}

void TablePanel::cycleAlignment()
{
    const tables::Alignment next = tables::nextAlignment(alignment(), m_rules->isChecked());
    m_alignment = next.columns;
    ui::setHint(m_alignmentButton, m_alignment);
    m_alignmentButton->setText(next.caption);
    m_columnSpec->setText(next.columns);
    renumber(next.columns);
    if (m_rules->isChecked())
        appendToLastHeader(QStringLiteral("|"));
}

void TablePanel::renumber(const QString &pending)
{
    // One past the last row and column as well: those cells show when the grid grows.
    for (int r = 1; r <= rowCount(); ++r)
        setCell(0, r, QString::number(r));
    if (!pending.isEmpty()) {
        for (int c = 1; c <= colCount(); ++c)
            setCell(c, 0, pending);
    }
}

void TablePanel::rulesSwitched()
{
    // Three steps of the cycle bring the letter back with the new separator.
    for (int i = 0; i < 3; ++i)
        cycleAlignment();
}

void TablePanel::textModeChosen()
{
    m_delimiters->hide();
    m_displayStyle->hide();
    m_centred->setChecked(true);
}

void TablePanel::mathModeChosen()
{
    m_delimiters->show();
    m_displayStyle->show();
}

void TablePanel::showCurrentCell()
{
    const int row = m_grid->currentRow();
    const int col = m_grid->currentColumn();
    if (row < 1 || col < 1)
        return;
    setIfDifferent(m_cellField, cell(col, row));
    m_columnSpec->setText(cell(col, 0));
}

void TablePanel::followCurrentCell()
{
    if (m_grid->currentRow() >= 1 && m_grid->currentColumn() >= 1)
        setIfDifferent(m_cellField, cell(m_grid->currentColumn(), m_grid->currentRow()));
}

void TablePanel::cellFieldEdited()
{
    if (m_grid->currentRow() >= 1 && m_grid->currentColumn() >= 1)
        setCell(m_grid->currentColumn(), m_grid->currentRow(), m_cellField->text());
}

void TablePanel::columnSpecEdited()
{
    if (m_grid->currentColumn() >= 1)
        setCell(m_grid->currentColumn(), 0, m_columnSpec->text());
}

void TablePanel::clear()
{
    for (int r = 1; r < rowCount(); ++r) {
        for (int c = 1; c < colCount(); ++c)
            setCell(c, r, QString());
    }
    m_cellField->clear();
}

void TablePanel::generate()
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
    options.ruled = m_rules->isChecked();
    options.centred = m_centred->isChecked();
    options.math = m_mathMode->isChecked();
    options.displayStyle = m_displayStyle->isChecked();
    // The delimiters count only in mathematics mode, where their list is shown.
    if (m_mathMode->isChecked() && m_delimiters->currentIndex() > 0)
        options.delimiters = tables::Delimiters(m_delimiters->currentIndex());
    m_insert(tables::tableText(tables::tableLines(grid, options)));
}

// ---------------------------------------------------------------------------------------
// Events: keys in the grid, the grid's fixed cells, the circle

bool TablePanel::eventFilter(QObject *watched, QEvent *e)
{
    if (!m_grid) // events of the circle while the panel is being built
        return QFrame::eventFilter(watched, e);
    if (watched == m_grid && e->type() == QEvent::KeyRelease) {
        // While a cell's editor is open it has the keys, and the panel follows its typing.
        if (m_grid->hasFocus())
            followCurrentCell();
    } else if (watched == m_grid->viewport()) {
        if (gridMouse(e, m_grid->viewport()))
            return true;
    } else if (isFixedViewport(watched)) {
        const auto type = e->type();
        if (type == QEvent::Wheel) {
            // The grid scrolls; the fixed views follow it.
            QCoreApplication::sendEvent(m_grid->viewport(), e);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
            type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(e);
            // The same point on the grid's viewport, which these views lie over.
            auto *over = static_cast<QWidget *>(watched);
            const QPointF at =
                m_grid->viewport()->mapFrom(m_grid, over->mapTo(m_grid, m->position()));
            QMouseEvent mapped(m->type(), at, m->scenePosition(), m->globalPosition(), m->button(),
                               m->buttons(), m->modifiers(), m->pointingDevice());
            if (gridMouse(&mapped, over))
                return true;
        }
    } else if (watched == m_moveHandle &&
               (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        // The circle gets every kind of event; only its presses and releases are mouse ones.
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
    const QList<QTableView *> views = fixedGrid(m_grid)->fixedViews();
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
    const int fixedWidth = fixedGrid(m_grid)->fixedWidth();
    const int fixedHeight = fixedGrid(m_grid)->fixedHeight();
    const int row = p.y() >= 0 && p.y() < fixedHeight ? 0 : m_grid->rowAt(p.y());
    const int col = p.x() >= 0 && p.x() < fixedWidth ? 0 : m_grid->columnAt(p.x());
    // The column whose right border lies under the pointer, in the header row; -1 if none.
    auto borderColumn = [&]() {
        if (row != 0 || col < 0)
            return -1;
        const int left = col == 0 ? 0 : m_grid->columnViewportPosition(col);
        if (p.x() >= left + m_grid->columnWidth(col) - resizeMargin)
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
            m_dragStartWidth = m_grid->columnWidth(border);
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
            m_grid->setColumnWidth(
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
