// The table and matrix panel through its real controls: opening, the counts and the header
// row, alignments and rules, modes, the mirrors between grid and edits, dragging rows and
// columns, clearing, moving the panel and "Generar".

#include "support/formfixture.h"
#include "tables/ui/tablepanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

namespace {

// The end of a generated row, spelled out here so that a change in the generator shows up in these
// tests. Its last character is a space, which makes two spaces before a row's \hline.
const QString strut = u"\\raisebox{3ex}{}\\raisebox{-2ex}{}\\\\ "_qs;

// The window's table panel.
TablePanel &tablePanel(const FormFixture &f)
{
    auto *p = f.widget<TablePanel>("tablePanel");
    if (!p)
        qFatal("no table panel in the window");
    return *p;
}

// The panel's controls, found by their names.
struct PanelControls
{
    explicit PanelControls(TablePanel &panel) : panel(panel) {}
    // Must stay above the controls: members are initialised in the order they are declared, and
    // each control below is looked up with get(), which reads panel.
    TablePanel &panel;
    template <class W> W *get(const char *name) const
    {
        auto *w = panel.findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s in the table panel", name);
        return w;
    }
    QTableWidget *grid = get<QTableWidget>("tableGrid");
    QSpinBox *rows = get<QSpinBox>("rowsBox");
    QSpinBox *columns = get<QSpinBox>("columnsBox");
    QLineEdit *cellField = get<QLineEdit>("cellField");
    QLineEdit *columnSpec = get<QLineEdit>("columnSpecField");
    QPushButton *alignmentButton = get<QPushButton>("alignmentButton");
    QPushButton *clearButton = get<QPushButton>("tableClearButton");
    QPushButton *generateButton = get<QPushButton>("generateButton");
    QPushButton *closeButton = get<QPushButton>("tableCloseButton");
    QCheckBox *rules = get<QCheckBox>("rulesBox");
    QCheckBox *centred = get<QCheckBox>("centreBox");
    QCheckBox *displayStyle = get<QCheckBox>("displayStyleBox");
    QRadioButton *textMode = get<QRadioButton>("textModeButton");
    QRadioButton *mathMode = get<QRadioButton>("mathModeButton");
    QComboBox *delimiters = get<QComboBox>("delimitersBox");
    QWidget *moveHandle = get<QWidget>("moveHandle");
};

// A shown window with its table panel opened through "Tabla/Matriz".
struct PanelFixture
{
    PanelFixture() : p(tablePanel(f)), c(p)
    {
        f.form->action("Matriz1")->trigger();
        QCoreApplication::processEvents();
    }
    // Must stay the first member: p and c are built from it, in the order of declaration, and it
    // is destroyed after them, so c does not outlive the window.
    FormFixture f;
    TablePanel &p;
    PanelControls c;

    // Columns come first here, as in TablePanel::cell(), while the model takes the row first. Row
    // 0 holds the column specifications and column 0 the row numbers, so data starts at 1, 1. The
    // rectangle is in viewport coordinates and moves as the grid scrolls.
    QRect cellRect(int col, int row) const
    {
        return c.grid->visualRect(c.grid->model()->index(row, col));
    }
    void clickCell(int col, int row)
    {
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, cellRect(col, row).center());
    }
    // Types into the cell field after choosing the cell, as a user fills a long entry.
    void typeCell(int col, int row, const QString &text)
    {
        clickCell(col, row);
        QTest::keyClicks(c.cellField, text);
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // One Up key for each step, sent straight to the spin box without giving it the focus. A test
    // about leaving the field has to click it first.
    void grow(QSpinBox *sp, int steps)
    {
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(sp, Qt::Key_Up);
    }
    // Walks to the entry with Down or Up, one key at a time. index must be an entry of the list:
    // Down on the last one changes nothing, and the first loop would not end.
    void chooseDelimiters(int index)
    {
        while (c.delimiters->currentIndex() < index)
            QTest::keyClick(c.delimiters, Qt::Key_Down);
        while (c.delimiters->currentIndex() > index)
            QTest::keyClick(c.delimiters, Qt::Key_Up);
        QCOMPARE(c.delimiters->currentIndex(), index);
    }
    // Drags the fixed cell at from and lets go over to.
    void drag(QPoint from, QPoint to)
    {
        // Both points are in viewport coordinates, and the events go to the viewport itself, even
        // where another widget lies on top.
        QWidget *vp = c.grid->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, (from + to) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    // A point of the grid's viewport, in the grid's own coordinates.
    QPoint onGrid(QPoint viewportPoint) const
    {
        return c.grid->viewport()->mapTo(c.grid, viewportPoint);
    }
    // The cell the user sees at a point of the grid: the one drawn by whichever view is on
    // top there.
    QModelIndex shownAt(QPoint gridPoint) const
    {
        // childAt() gives the innermost widget, which over cells is a view's viewport; the view is
        // its parent. That may be the grid or a view laid over it. Without a view there, the
        // invalid index fails a comparison with a real cell.
        QWidget *w = c.grid->childAt(gridPoint);
        auto *view = qobject_cast<QAbstractItemView *>(w ? w->parentWidget() : nullptr);
        return view ? view->indexAt(w->mapFrom(c.grid, gridPoint)) : QModelIndex();
    }
    // Drags with real mouse events on the widget under the pointer, which holds the mouse
    // until the release.
    void dragOnGrid(QPoint from, QPoint to)
    {
        // Unlike drag(), this presses the widget that lies on top at from, so a view covering the
        // grid gets the events. Both points are mapped to that widget's coordinates, even when to
        // lies outside it.
        QWidget *w = c.grid->childAt(from);
        QVERIFY(w);
        const QPoint a = w->mapFrom(c.grid, from);
        const QPoint b = w->mapFrom(c.grid, to);
        QTest::mousePress(w, Qt::LeftButton, {}, a);
        QTest::mouseMove(w, (a + b) / 2);
        QTest::mouseMove(w, b);
        QTest::mouseRelease(w, Qt::LeftButton, {}, b);
    }
    QStringList headers() const
    {
        QStringList h;
        for (int c = 1; c < p.colCount(); ++c)
            h += p.cell(c, 0);
        return h;
    }
    // Returns just what this click added, by cutting off as many characters as the text had
    // before. That holds when the code is inserted at the end of the document, so the caret must
    // be there and nothing selected.
    QString generate()
    {
        const QString before = f.form->editor()->toPlainText();
        click(c.generateButton);
        return f.form->editor()->toPlainText().mid(before.size());
    }
};

QString text(const QStringList &lines)
{
    return lines.join(u'\n') + u'\n';
}

} // namespace

class TestTablePanel : public QObject
{
    Q_OBJECT
private slots:
    void opensCentredAndCloses();
    void startStateGeneratesFiveLines();
    void ruledTextTable();
    void arrayWithParentheses_data();
    void arrayWithParentheses();
    void longCellAndGeneratingTwice();
    void typedCellReplacesSelectionInOneUndoStep();
    void ruledArrayRuleUnderHeader();
    void textModeIgnoresArrayOptions();
    void centringOff_data();
    void centringOff();
    void growingColumnsInRuledTable();
    void typedCountsAreBroughtIntoRangeOnLeaving_data();
    void typedCountsAreBroughtIntoRangeOnLeaving();
    void typedColumnCountAlignsEveryNewColumn_data();
    void typedColumnCountAlignsEveryNewColumn();
    void alignmentCycle();
    void rulesSwitch();
    void gridAndEditsMirrorEachOther();
    void draggingColumnKeepsItsSpecification();
    void draggingRowRenumbers();
    void resizingColumnByItsHeaderBorder();
    void headerRowAndNumbersStayInSight();
    void shrinkingMovesTheCurrentCell();
    void clearingLeavesHeadersAndCounts();
    void circleMovesThePanel();
};

void TestTablePanel::opensCentredAndCloses()
{
    FormFixture f;
    TablePanel &p = tablePanel(f);
    PanelControls c(p);
    QVERIFY(!p.isVisible());
    // Moved out of place first, so that the position checked below has to come from opening the
    // panel.
    p.move(0, 0);
    QTest::keyClick(f.form->editor(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(p.isVisible());
    // The panel is centred in an area of 1024 by 768. Halving before subtracting matters for odd
    // sizes: a width of 301 gives 512 - 150 = 362.
    QCOMPARE(p.pos(), QPoint(1024 / 2 - p.width() / 2, 768 / 2 - p.height() / 2));
    QVERIFY(c.grid->hasFocus());
    // Both counts include the fixed row or column, so 2 means one row and one column of data.
    QCOMPARE(p.rowCount(), 2);
    QCOMPARE(p.colCount(), 2);
    QCOMPARE(p.cell(1, 0), u" c"_qs);
    QCOMPARE(p.cell(0, 1), u"1"_qs);
    QCOMPARE(c.alignmentButton->text(), u"Centre"_qs);
    QVERIFY(c.textMode->isChecked() && c.centred->isChecked() && !c.rules->isChecked());
    QVERIFY(c.delimiters->isHidden() && c.displayStyle->isHidden());

    // Closing hides the panel and keeps its contents: the text is still there when the action
    // opens it again.
    QTest::keyClicks(c.cellField, "queda");
    QTest::mouseClick(c.closeButton, Qt::LeftButton);
    QVERIFY(!p.isVisible());
    f.form->action("Matriz1")->trigger();
    QVERIFY(p.isVisible());
    QCOMPARE(p.cell(1, 1), u"queda"_qs);
}

void TestTablePanel::startStateGeneratesFiveLines()
{
    PanelFixture t;
    QGuiApplication::clipboard()->setText("antes");
    t.click(t.c.generateButton);
    const QString expected =
        text({"\\begin{center}", "\\begin{tabular}{ c}", strut, "\\end{tabular}", "\\end{center}"});
    QCOMPARE(withCaret(t.f.form->editor()), expected + u'|');
    // The generated code stays on the clipboard; the panel stays open.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(t.p.isVisible());
}

void TestTablePanel::ruledTextTable()
{
    PanelFixture t;
    setWithCaret(t.f.form->editor(), u"antes\n|después"_qs);
    t.grow(t.c.rows, 1);
    t.grow(t.c.columns, 1);
    t.click(t.c.rules);
    t.typeCell(1, 1, "a");
    t.typeCell(2, 1, "bb");
    t.typeCell(1, 2, "ccc");
    t.typeCell(2, 2, "d");
    t.click(t.c.generateButton);
    // The longest cell, "ccc", sets a width of 3 for the whole table, so "a" gets two spaces and
    // "bb" one. The rules were switched on after the second column was added, which is why the
    // last entry has a closing bar and the first does not.
    const QString code = text({"\\begin{center}", "\\begin{tabular}{|c|c|} \\hline",
                               "a   & bb " + strut + " \\hline", "ccc & d  " + strut + " \\hline",
                               "\\end{tabular}", "\\end{center}"});
    QCOMPARE(withCaret(t.f.form->editor()), "antes\n" + code + u"|después"_qs);
    QCOMPARE((QStringList{t.p.cell(1, 1), t.p.cell(2, 1), t.p.cell(1, 2), t.p.cell(2, 2)}),
             (QStringList{"a  ", "bb ", "ccc", "d  "}));
}

void TestTablePanel::arrayWithParentheses_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("plain cells") << false << QStringList{"1 & 0" + strut, "0 & 1" + strut};
    QTest::newRow("display style") << true
                                   << QStringList{"\\displaystyle 1 & \\displaystyle 0" + strut,
                                                  "\\displaystyle 0 & \\displaystyle 1" + strut};
}

void TestTablePanel::arrayWithParentheses()
{
    QFETCH(bool, display);
    QFETCH(QStringList, rows);
    PanelFixture t;
    t.grow(t.c.rows, 1);
    t.grow(t.c.columns, 1);
    // Comes before the choice of delimiters, since those controls are hidden in text mode.
    t.click(t.c.mathMode);
    QVERIFY(!t.c.delimiters->isHidden() && !t.c.displayStyle->isHidden());
    t.chooseDelimiters(1);
    if (display)
        t.click(t.c.displayStyle);
    t.typeCell(1, 1, "1");
    t.typeCell(2, 1, "0");
    t.typeCell(1, 2, "0");
    t.typeCell(2, 2, "1");
    QCOMPARE(t.generate(), text(QStringList{"$$ % Incio", "\\left(\\begin{array}{ c c}"} + rows +
                                QStringList{"\\end{array}\\right)", "$$ % Fin"}));
}

void TestTablePanel::longCellAndGeneratingTwice()
{
    PanelFixture t;
    t.grow(t.c.columns, 1);
    t.typeCell(1, 1, "abcdefghijklmnopqrst");
    t.typeCell(2, 1, "x");
    const QString first = t.generate();
    QCOMPARE(first, text({"\\begin{center}", "\\begin{tabular}{ c c}",
                          "abcdefghijklmnopqrst & x           " + strut, "\\end{tabular}",
                          "\\end{center}"}));
    QCOMPARE(t.p.cell(1, 1), u"abcdefghijklmnopqrst"_qs);
    QCOMPARE(t.p.cell(2, 1), u"x           "_qs);
    // The cells now hold their padding, and padding them again must not add more, so the second
    // text equals the first.
    QCOMPARE(t.generate(), first);
    QCOMPARE(t.p.cell(2, 1), u"x           "_qs);
    QCOMPARE(t.f.form->editor()->toPlainText(), first + first);
}

void TestTablePanel::typedCellReplacesSelectionInOneUndoStep()
{
    PanelFixture t;
    setWithCaret(t.f.form->editor(), u"x⟨sel⟩y"_qs);
    // A key of another layout, known by its text alone, opens the cell and is its first
    // character; the cell is still being edited when "Generar" is pressed.
    t.clickCell(1, 1);
    // The key event below is sent to the grid, and the cell editor it opens takes the focus; that
    // is how the editor is found.
    t.c.grid->setFocus();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, u"ñ"_qs);
    QCoreApplication::sendEvent(t.c.grid, &press);
    QWidget *cellEditor = QApplication::focusWidget();
    QVERIFY(cellEditor && cellEditor != t.c.grid);
    QTest::keyClicks(cellEditor, "u");
    QCOMPARE(t.c.cellField->text(), u"ñu"_qs);
    // The cell editor is still open, so the click has to bring its text into the cell before the
    // code is made, or the row would be empty.
    t.click(t.c.generateButton);
    QCOMPARE(t.p.cell(1, 1), u"ñu"_qs);
    QCOMPARE(withCaret(t.f.form->editor()),
             "x" +
                 text({"\\begin{center}", "\\begin{tabular}{ c}", "ñu" + strut, "\\end{tabular}",
                       "\\end{center}"}) +
                 "|y");
    t.f.form->editor()->setFocus();
    // One undo takes back the inserted code and brings back the replaced selection: the text was
    // "xsely" with the middle three characters selected.
    QTest::keyClick(t.f.form->editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.f.form->editor()->toPlainText(), u"xsely"_qs);
}

void TestTablePanel::ruledArrayRuleUnderHeader()
{
    PanelFixture t;
    t.click(t.c.mathMode);
    t.click(t.c.rules);
    t.chooseDelimiters(2);
    QCOMPARE(t.generate().section(u'\n', 1, 1), u"\\left[\\begin{array}{|c|} \\hline \\hline"_qs);
    t.chooseDelimiters(0);
    QCOMPARE(t.generate().section(u'\n', 1, 1), u"\\begin{array}{|c|} \\hline"_qs);
}

// The options are set in mathematics mode, where their controls can be clicked. After the switch
// back, neither the delimiters nor the display style may show in the code.
void TestTablePanel::textModeIgnoresArrayOptions()
{
    PanelFixture t;
    t.click(t.c.mathMode);
    t.chooseDelimiters(3);
    t.click(t.c.displayStyle);
    t.click(t.c.centred);
    QVERIFY(!t.c.centred->isChecked());
    t.click(t.c.textMode);
    // Back in text mode the array's controls hide and centring comes back on.
    QVERIFY(t.c.delimiters->isHidden() && t.c.displayStyle->isHidden() && t.c.centred->isChecked());
    t.typeCell(1, 1, "x");
    QCOMPARE(t.generate(), text({"\\begin{center}", "\\begin{tabular}{ c}", "x" + strut,
                                 "\\end{tabular}", "\\end{center}"}));
}

void TestTablePanel::centringOff_data()
{
    QTest::addColumn<bool>("math");
    QTest::addColumn<QString>("expected");
    // Without centring, text loses its center environment and mathematics its two $$ lines, so
    // three lines remain.
    QTest::newRow("text") << false << text({"\\begin{tabular}{ c}", strut, "\\end{tabular}"});
    QTest::newRow("mathematics") << true << text({"\\begin{array}{ c}", strut, "\\end{array}"});
}

void TestTablePanel::centringOff()
{
    QFETCH(bool, math);
    PanelFixture t;
    if (math)
        t.click(t.c.mathMode);
    t.click(t.c.centred);
    QTEST(t.generate(), "expected");
}

void TestTablePanel::growingColumnsInRuledTable()
{
    PanelFixture t;
    t.click(t.c.rules);
    QCOMPARE(t.headers(), (QStringList{"|c|"}));
    // The field needs the focus here, because the closing bar is added when the focus leaves it.
    t.click(t.c.columns);
    QVERIFY(t.c.columns->hasFocus());
    t.grow(t.c.columns, 1);
    // The first column keeps the closing bar it had as the last one, and the new one has none yet.
    // Once the field is left, "|c|" and "|c|" join to {|c||c|}, a double rule between the columns.
    QCOMPARE(t.headers(), (QStringList{"|c|", "|c"}));
    t.click(t.c.cellField); // leaving "Colmns" closes the last column's rule
    QCOMPARE(t.headers(), (QStringList{"|c|", "|c|"}));
    QCOMPARE(t.generate().section(u'\n', 1, 1), u"\\begin{tabular}{|c||c|} \\hline"_qs);
    // Leaving again without a change adds another rule.
    t.click(t.c.columns);
    t.click(t.c.cellField);
    QCOMPARE(t.headers(), (QStringList{"|c|", "|c||"}));
    // Another window taking the focus is not leaving the field.
    t.click(t.c.columns);
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!t.c.columns->hasFocus());
    }
    QCOMPARE(t.headers(), (QStringList{"|c|", "|c||"}));
    // Every change gives the new last column the alignment, and a larger typed step every
    // column it adds, also one that comes back with what it held before it was dropped.
    QTest::keyClick(t.c.columns, Qt::Key_Down);
    QCOMPARE(t.headers(), (QStringList{"|c"}));
    QTest::keyClick(t.c.columns, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.c.columns, "3");
    // The step from 1 to 3 adds two columns. The second held "|c||" before it was dropped and
    // returns as a plain "|c"; the last has no closing bar because the field still has the focus.
    QCOMPARE(t.headers(), (QStringList{"|c", "|c", "|c"}));
}

void TestTablePanel::typedCountsAreBroughtIntoRangeOnLeaving_data()
{
    QTest::addColumn<bool>("columns"); // "Colmns", else "Filas"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("left"); // the value once the field is left
    QTest::newRow("Filas: 50 while typing, 40 after") << false << "50" << 40;
    QTest::newRow("Filas: 0 while typing, 1 after") << false << "0" << 1;
    QTest::newRow("Filas: 17 stays") << false << "17" << 17;
    QTest::newRow("Colmns: 50 while typing, 40 after") << true << "50" << 40;
    QTest::newRow("Colmns: 0 while typing, 1 after") << true << "0" << 1;
}

void TestTablePanel::typedCountsAreBroughtIntoRangeOnLeaving()
{
    QFETCH(bool, columns);
    QFETCH(QString, typed);
    QFETCH(int, left);
    PanelFixture t;
    QSpinBox *sp = columns ? t.c.columns : t.c.rows;
    // Counts the fixed row or column too, so it is one more than the number in the field.
    const auto count = [&] { return columns ? t.p.colCount() : t.p.rowCount(); };
    t.click(sp);
    QVERIFY(sp->hasFocus());
    QTest::keyClick(sp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sp, typed);
    // While typing, the number stands as typed and the grid follows it.
    QCOMPARE(sp->text(), typed);
    // A value outside 1..40 has to be accepted at this point: 50 gives 51 grid columns or rows,
    // and 0 leaves just the fixed one.
    QCOMPARE(sp->value(), typed.toInt());
    QCOMPARE(count(), typed.toInt() + 1);
    t.click(t.c.cellField);
    QVERIFY(!sp->hasFocus());
    QCOMPARE(sp->text(), QString::number(left));
    QCOMPARE(sp->value(), left);
    QCOMPARE(count(), left + 1);
    // What was brought back into range must be filled in as well: columns with their alignment,
    // the last row with its number.
    if (columns)
        QCOMPARE(t.headers(), QStringList(left, u" c"_qs));
    else
        QCOMPARE(t.p.cell(0, left), QString::number(left));
    // The spin keys step within 1..40 from there.
    t.click(sp);
    QTest::keyClick(sp, Qt::Key_PageUp);
    // Page keys step by 10. From 40 the field stays at 40, then goes down to 30, 20, 10 and 1, so
    // four steps reach the bottom from the highest value; from 17 it goes 27, 17, 7, 1, 1.
    QCOMPARE(sp->value(), std::min(left + 10, 40));
    QTest::keyClick(sp, Qt::Key_PageDown);
    QTest::keyClick(sp, Qt::Key_PageDown);
    QTest::keyClick(sp, Qt::Key_PageDown);
    QTest::keyClick(sp, Qt::Key_PageDown);
    QCOMPARE(sp->value(), 1);
    QCOMPARE(t.f.dialogs.messages.mid(1), QStringList()); // nothing but the welcome
}

void TestTablePanel::typedColumnCountAlignsEveryNewColumn_data()
{
    QTest::addColumn<bool>("ruled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("headers"); // once "Colmns" is left
    QTest::addColumn<QString>("preamble");
    QStringList plain(12, u" l"_qs);
    QTest::newRow("left-aligned, 12 columns")
        << false << "12" << plain << u"\\begin{tabular}{"_qs + plain.join("") + "}";
    // The former last column keeps its closing rule, as with the spin buttons.
    QTest::newRow("ruled, 4 columns") << true << "4" << QStringList{"|l|", "|l", "|l", "|l|"}
                                      << u"\\begin{tabular}{|l||l|l|l|} \\hline"_qs;
}

void TestTablePanel::typedColumnCountAlignsEveryNewColumn()
{
    QFETCH(bool, ruled);
    QFETCH(QString, typed);
    QFETCH(QStringList, headers);
    QFETCH(QString, preamble);
    PanelFixture t;
    if (ruled)
        t.click(t.c.rules);
    t.click(t.c.alignmentButton);
    QCOMPARE(t.p.alignment(), ruled ? u"|l"_qs : u" l"_qs);
    t.click(t.c.columns);
    QTest::keyClick(t.c.columns, Qt::Key_A, Qt::ControlModifier);
    // Typing "12" passes through 1 on the way, so eleven columns arrive in a single step at the
    // second digit; "4" adds three at once.
    QTest::keyClicks(t.c.columns, typed);
    t.click(t.c.cellField);
    QCOMPARE(t.headers(), headers);
    const QStringList lines = t.generate().split(u'\n');
    QCOMPARE(lines.value(1), preamble);
    // Every row has as many cells as the preamble has columns.
    QCOMPARE(lines.value(2).count(u" & "_qs), headers.size() - 1);
    QCOMPARE(t.f.dialogs.messages.mid(1), QStringList()); // nothing but the welcome
}

void TestTablePanel::alignmentCycle()
{
    PanelFixture t;
    t.grow(t.c.columns, 1);
    const QList<QPair<QString, QString>> steps{{"Izq.", " l"}, {"Der.", " r"}, {"Centre", " c"}};
    for (const auto &[caption, entry] : steps) {
        t.click(t.c.alignmentButton);
        QCOMPARE(t.c.alignmentButton->text(), caption);
        QCOMPARE(t.p.alignment(), entry);
        QCOMPARE(t.c.alignmentButton->toolTip(), entry.trimmed());
        QCOMPARE(t.c.columnSpec->text(), entry);
        QCOMPARE(t.headers(), (QStringList{entry, entry}));
    }
    // A specification typed for one column is lost on the next click.
    t.clickCell(2, 1);
    QTest::keyClick(t.c.columnSpec, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.c.columnSpec, "p{3cm}");
    QCOMPARE(t.headers(), (QStringList{" c", "p{3cm}"}));
    t.click(t.c.alignmentButton);
    QCOMPARE(t.headers(), (QStringList{" l", " l"}));
}

void TestTablePanel::rulesSwitch()
{
    PanelFixture t;
    t.grow(t.c.columns, 2);
    t.click(t.c.alignmentButton); // left
    t.click(t.c.rules);
    // Switching the rules on puts a bar before each column and one after the last; switching them
    // off turns the entries back into " l", the closing bar included.
    QCOMPARE(t.headers(), (QStringList{"|l", "|l", "|l|"}));
    QCOMPARE(t.c.alignmentButton->text(), u"Izq."_qs);
    t.click(t.c.rules);
    QCOMPARE(t.headers(), (QStringList{" l", " l", " l"}));
    QCOMPARE(t.generate().section(u'\n', 1, 1), u"\\begin{tabular}{ l l l}"_qs);
}

void TestTablePanel::gridAndEditsMirrorEachOther()
{
    PanelFixture t;
    t.grow(t.c.columns, 1);
    // Typing straight into a cell: the cell field follows each key, the cell takes the text on
    // Enter.
    t.clickCell(2, 1);
    t.c.grid->setFocus();
    // The key opens an editor in the cell, which takes the focus; the rest is typed there and not
    // into the grid.
    QTest::keyClick(t.c.grid, 'x');
    QWidget *cellEditor = QApplication::focusWidget();
    QVERIFY(cellEditor && cellEditor != t.c.grid);
    QTest::keyClick(cellEditor, 'y');
    QCOMPARE(t.c.cellField->text(), u"xy"_qs);
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // Tried repeatedly while events run, since the cell may take the text only after the key press
    // has been handled.
    QTRY_COMPARE(t.p.cell(2, 1), u"xy"_qs);

    // Typing in the cell field edits the current cell; moving shows the cell and its column.
    t.clickCell(1, 1);
    QCOMPARE(t.c.cellField->text(), QString());
    QTest::keyClicks(t.c.cellField, "uno");
    QCOMPARE(t.p.cell(1, 1), u"uno"_qs);
    QTest::keyClick(t.c.columnSpec, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.c.columnSpec, "r|");
    QCOMPARE(t.headers(), (QStringList{"r|", " c"}));
    t.c.grid->setFocus();
    QTest::keyClick(t.c.grid, Qt::Key_Right);
    QCOMPARE(t.c.grid->currentColumn(), 2);
    QCOMPARE(t.c.cellField->text(), u"xy"_qs);
    QCOMPARE(t.c.columnSpec->text(), u" c"_qs);
    // The fixed row and column are never the current cell.
    QTest::keyClick(t.c.grid, Qt::Key_Up);
    QTest::keyClick(t.c.grid, Qt::Key_Home);
    // Up and Home were pressed at column 2 of row 1: the first stays in the row, the second stops
    // at column 1, not at the numbers.
    QCOMPARE(t.c.grid->currentRow(), 1);
    QCOMPARE(t.c.grid->currentColumn(), 1);
    t.clickCell(0, 0);
    QCOMPARE(t.c.grid->currentColumn(), 1);
}

void TestTablePanel::draggingColumnKeepsItsSpecification()
{
    PanelFixture t;
    t.grow(t.c.columns, 2);
    const QStringList letters{"l", "c", "r"};
    // Column 1 gets text a and entry l, column 2 b and c, column 3 c and r, so that each can be
    // followed after the drag.
    for (int c = 1; c <= 3; ++c) {
        t.typeCell(c, 1, QString(QChar(u'a' + c - 1)));
        QTest::keyClick(t.c.columnSpec, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.c.columnSpec, letters[c - 1]);
    }
    // Dropping column 1 on column 3 puts it last and moves the other two one place to the left,
    // texts and specifications together: a b c becomes b c a.
    t.drag(t.cellRect(1, 0).center(), t.cellRect(3, 0).center());
    QCOMPARE(t.headers(), (QStringList{"c", "r", "l"}));
    QCOMPARE(t.generate(), text({"\\begin{center}", "\\begin{tabular}{crl}", "b & c & a" + strut,
                                 "\\end{tabular}", "\\end{center}"}));
    // Back to the front, dropped left of the first data column.
    t.drag(t.cellRect(3, 0).center(), t.cellRect(0, 0).center());
    QCOMPARE(t.headers(), (QStringList{"l", "c", "r"}));
    QCOMPARE(t.p.cell(1, 1), u"a"_qs);
}

void TestTablePanel::draggingRowRenumbers()
{
    PanelFixture t;
    t.grow(t.c.rows, 2);
    t.typeCell(1, 1, "x");
    t.typeCell(1, 2, "y");
    t.typeCell(1, 3, "z");
    // Row 3 goes to the top and pushes x and y down. The numbers belong to the places, not to the
    // rows, and still read 1, 2, 3.
    t.drag(t.cellRect(0, 3).center(), t.cellRect(0, 1).center());
    QCOMPARE((QStringList{t.p.cell(1, 1), t.p.cell(1, 2), t.p.cell(1, 3)}),
             (QStringList{"z", "x", "y"}));
    QCOMPARE((QStringList{t.p.cell(0, 1), t.p.cell(0, 2), t.p.cell(0, 3)}),
             (QStringList{"1", "2", "3"}));
    QCOMPARE(t.generate().section(u'\n', 2, 4), "z" + strut + "\nx" + strut + "\ny" + strut);
}

void TestTablePanel::resizingColumnByItsHeaderBorder()
{
    PanelFixture t;
    t.grow(t.c.columns, 1);
    const int before = t.c.grid->columnWidth(1);
    const QRect header = t.cellRect(1, 0);
    // Close enough to the column's edge that the press takes hold of the border; a drag from the
    // middle of the header moves the column instead.
    const QPoint border(header.right() - 1, header.center().y());
    t.drag(border, border + QPoint(30, 0));
    QCOMPARE(t.c.grid->columnWidth(1), before + 30);
    QCOMPARE(t.headers(), (QStringList{" c", " c"}));
    // The width goes with its column when the column is dragged.
    t.typeCell(1, 1, "ancha");
    t.drag(t.cellRect(1, 0).center(), t.cellRect(2, 0).center());
    QCOMPARE(t.p.cell(2, 1), u"ancha"_qs);
    QCOMPARE(t.c.grid->columnWidth(2), before + 30);
    QCOMPARE(t.c.grid->columnWidth(1), before);
}

void TestTablePanel::headerRowAndNumbersStayInSight()
{
    PanelFixture t;
    t.grow(t.c.rows, 39);
    t.grow(t.c.columns, 39);
    QCOMPARE(t.p.rowCount(), 41);
    QCOMPARE(t.p.colCount(), 41);
    // The last three columns get their own alignments and the last row a text in each.
    t.c.grid->setFocus();
    QTest::keyClick(t.c.grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t.c.grid->currentRow(), 40);
    QCOMPARE(t.c.grid->currentColumn(), 40);
    // Goes from right to left: column 40 gets "r", 39 "l" and 38 "p{1cm}". Each turn ends by
    // giving the focus back to the grid, so that Left moves to the next cell and not the caret in
    // the field.
    for (const QString &columns : QStringList{"r", "l", "p{1cm}"}) {
        QTest::keyClick(t.c.columnSpec, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.c.columnSpec, columns);
        QTest::keyClicks(t.c.cellField, "celda " + columns);
        t.c.grid->setFocus();
        QTest::keyClick(t.c.grid, Qt::Key_Left);
    }
    QCOMPARE(t.headers().mid(37), (QStringList{"p{1cm}", "l", "r"}));
    QTest::keyClick(t.c.grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t.c.grid->currentColumn(), 40);
    QVERIFY(t.c.grid->verticalScrollBar()->value() > 0);
    QVERIFY(t.c.grid->horizontalScrollBar()->value() > 0);

    const QRect viewport = t.c.grid->viewport()->geometry();
    // Points in the fixed row and column, measured from the viewport's corner: they stay there
    // however far the grid is scrolled.
    const int headerMiddle = t.c.grid->rowHeight(0) / 2;
    const int numberMiddle = t.c.grid->columnWidth(0) / 2;
    auto index = [&](int col, int row) { return t.c.grid->model()->index(row, col); };
    // Over each visible column its header cell, beside each visible row its number.
    for (int col : {38, 40}) {
        const QRect cell = t.cellRect(col, 40);
        QVERIFY(viewport.contains(t.onGrid(cell.center())));
        // The cell must not lie partly under the row numbers, which cover the left edge of the
        // viewport.
        QVERIFY(cell.left() >= t.c.grid->columnWidth(0));
        const QPoint header = t.onGrid(QPoint(cell.center().x(), headerMiddle));
        QVERIFY(viewport.contains(header));
        // Equal indexes mean the same model too, so a view that keeps the header in sight must
        // show the grid's own model and not a copy.
        QCOMPARE(t.shownAt(header), index(col, 0));
        // The header cell spans its column exactly and lies inside the panel.
        QWidget *w = t.c.grid->childAt(header);
        const auto *view = qobject_cast<QAbstractItemView *>(w->parentWidget());
        const QRect shown = view->visualRect(index(col, 0));
        // The header and the cell below it may belong to different views, so both are brought into
        // the panel's coordinates before they are compared.
        const QRect inPanel(w->mapTo(&t.p, shown.topLeft()), shown.size());
        QVERIFY(t.p.rect().contains(inPanel));
        QCOMPARE(inPanel.left(), t.c.grid->viewport()->mapTo(&t.p, cell.topLeft()).x());
        QCOMPARE(inPanel.width(), cell.width());
    }
    for (int row : {38, 40}) {
        const QRect cell = t.cellRect(40, row);
        const QPoint number = t.onGrid(QPoint(numberMiddle, cell.center().y()));
        QVERIFY(viewport.contains(number));
        QCOMPARE(t.shownAt(number), index(0, row));
        QCOMPARE(t.shownAt(number).data().toString(), QString::number(row));
    }
    QCOMPARE(t.shownAt(t.onGrid(QPoint(numberMiddle, headerMiddle))), index(0, 0));

    // Dragging a header cell while scrolled moves that column, its header and its cells.
    t.dragOnGrid(t.onGrid(QPoint(t.cellRect(40, 40).center().x(), headerMiddle)),
                 t.onGrid(QPoint(t.cellRect(38, 40).center().x(), headerMiddle)));
    // Column 40 is dropped on 38, so r comes first and the other two move one place right.
    QCOMPARE(t.headers().mid(37), (QStringList{"r", "p{1cm}", "l"}));
    QCOMPARE((QStringList{t.p.cell(38, 40), t.p.cell(39, 40), t.p.cell(40, 40)}),
             (QStringList{"celda r", "celda p{1cm}", "celda l"}));
    // And a row by its number.
    t.dragOnGrid(t.onGrid(QPoint(numberMiddle, t.cellRect(40, 40).center().y())),
                 t.onGrid(QPoint(numberMiddle, t.cellRect(40, 39).center().y())));
    // Row 40, the one with the texts, changed places with the empty row 39, while the numbers
    // stayed in order.
    QCOMPARE(t.p.cell(38, 39), u"celda r"_qs);
    QCOMPARE(t.p.cell(38, 40), QString());
    QCOMPARE(t.p.cell(0, 39), u"39"_qs);
    QCOMPARE(t.p.cell(0, 40), u"40"_qs);

    // Going back to the first cell by the keys shows it clear of the fixed row and column.
    t.c.grid->setFocus();
    QTest::keyClick(t.c.grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(t.c.grid->currentRow(), 1);
    QCOMPARE(t.c.grid->currentColumn(), 1);
    // If the fixed row or column still covered the cell, the view on top would give another index
    // here.
    QCOMPARE(t.shownAt(t.onGrid(t.cellRect(1, 1).center())), index(1, 1));
    QCOMPARE(t.shownAt(t.onGrid(QPoint(t.cellRect(1, 1).center().x(), headerMiddle))), index(1, 0));
}

void TestTablePanel::shrinkingMovesTheCurrentCell()
{
    PanelFixture t;
    t.grow(t.c.rows, 1);
    t.typeCell(1, 1, "arriba");
    t.typeCell(1, 2, "abajo");
    // The current cell is in row 2, which this step drops, so row 1 becomes current and the field
    // must show its text.
    QTest::keyClick(t.c.rows, Qt::Key_Down);
    QCOMPARE(t.c.grid->currentRow(), 1);
    QCOMPARE(t.c.cellField->text(), u"arriba"_qs);
    // The dropped row comes back with its text.
    t.grow(t.c.rows, 1);
    QCOMPARE(t.p.cell(1, 2), u"abajo"_qs);
    QCOMPARE(t.p.cell(0, 2), u"2"_qs);
}

void TestTablePanel::clearingLeavesHeadersAndCounts()
{
    PanelFixture t;
    t.grow(t.c.rows, 1);
    t.grow(t.c.columns, 1);
    t.click(t.c.alignmentButton);
    t.typeCell(1, 1, "a");
    t.typeCell(2, 2, "b");
    t.click(t.c.clearButton);
    QCOMPARE((QStringList{t.p.cell(1, 1), t.p.cell(2, 1), t.p.cell(1, 2), t.p.cell(2, 2)}),
             (QStringList{"", "", "", ""}));
    QCOMPARE(t.c.cellField->text(), QString());
    QCOMPARE(t.headers(), (QStringList{" l", " l"}));
    QCOMPARE((QStringList{t.p.cell(0, 1), t.p.cell(0, 2)}), (QStringList{"1", "2"}));
    QCOMPARE(t.p.rowCount(), 3);
    QCOMPARE(t.p.colCount(), 3);
    // The field counts data rows, so it shows 2 while rowCount() gives 3.
    QCOMPARE(t.c.rows->value(), 2);
}

void TestTablePanel::circleMovesThePanel()
{
    PanelFixture t;
    QCOMPARE(t.c.moveHandle->toolTip(), u"Para mover el cuadro"_qs);
    const QPoint start = t.p.pos();
    QTest::mousePress(t.c.moveHandle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(t.c.moveHandle, QPoint(25, 15));
    QTest::mouseRelease(t.c.moveHandle, Qt::LeftButton, {}, QPoint(45, 25));
    // The distance from press to release counts: 45 - 5 = 40 and 25 - 5 = 20. The points are
    // relative to the circle, which moves with the panel, so a panel already shifted by the move
    // in between would end further away.
    QCOMPARE(t.p.pos(), start + QPoint(40, 20));
    // Other buttons, the wheel and the events of every kind the circle gets move nothing.
    QTest::mousePress(t.c.moveHandle, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(t.c.moveHandle, Qt::RightButton, {}, QPoint(45, 25));
    QWheelEvent wheel(QPointF(5, 5), t.c.moveHandle->mapToGlobal(QPointF(5, 5)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(t.c.moveHandle, &wheel);
    QEvent resize(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(t.c.moveHandle, &resize);
    QCOMPARE(t.p.pos(), start + QPoint(40, 20));
}

// Widgets need an application object, which this main creates before it runs the tests.
QTEST_MAIN(TestTablePanel)
#include "tst_tablepanel.moc"
