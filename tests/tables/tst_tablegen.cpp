// The generated tabular and array code, the cell padding and the alignment cycle, on plain
// grids.

#include "tables/tablegen.h"

#include <QTest>

using tables::Delimiters;
using tables::TableOptions;

// The data tests hand TableOptions from their rows to QFETCH through Qt's meta-type system, which
// this macro makes it known to. The macro has to stand outside namespaces, so the type is named in
// full.
Q_DECLARE_METATYPE(tables::TableOptions)

namespace {

TableOptions options(bool math, bool ruled, bool centred, Delimiters d = Delimiters::None,
                     bool display = false)
{
    TableOptions o;
    o.math = math;
    o.ruled = ruled;
    o.centred = centred;
    o.delimiters = d;
    o.displayStyle = display;
    return o;
}

// What ends a row of cells: empty boxes raised 3ex and lowered 2ex, which give the line its height
// and depth, then the LaTeX row end and a space. Because of that space, a ruled row has two spaces
// before its \hline.
const QString strut = u"\\raisebox{3ex}{}\\raisebox{-2ex}{}\\\\ "_qs;

} // namespace

class TestTableGen : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void padding_data();
    void padding();
    void textEndsEveryLine();
    void alignmentCycle_data();
    void alignmentCycle();
};

void TestTableGen::lines_data()
{
    QTest::addColumn<QStringList>("preamble");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<TableOptions>("options");
    QTest::addColumn<QStringList>("expected");

    const QList<QStringList> unit{{"1", "0"}, {"0", "1"}};
    // The column entries are joined with nothing between them: "|c" and "|c|" give {|c|c|}. The
    // cells come already padded, and each rule sits at the end of its line.
    QTest::newRow("ruled text table")
        << QStringList{"|c", "|c|"} << QList<QStringList>{{"a  ", "bb "}, {"ccc", "d  "}}
        << options(false, true, true)
        << QStringList{"\\begin{center}",
                       "\\begin{tabular}{|c|c|} \\hline",
                       "a   & bb " + strut + " \\hline",
                       "ccc & d  " + strut + " \\hline",
                       "\\end{tabular}",
                       "\\end{center}"};
    // In mathematics, centring means a pair of $$ lines, not a center environment, and the
    // delimiters go inside them.
    QTest::newRow("array in parentheses")
        << QStringList{" c", " c"} << unit << options(true, false, true, Delimiters::Parens)
        << QStringList{"$$ % Incio",    "\\left(\\begin{array}{ c c}", "1 & 0" + strut,
                       "0 & 1" + strut, "\\end{array}\\right)",        "$$ % Fin"};
    QTest::newRow("display style")
        << QStringList{" c", " c"} << unit << options(true, false, true, Delimiters::Parens, true)
        << QStringList{"$$ % Incio",
                       "\\left(\\begin{array}{ c c}",
                       "\\displaystyle 1 & \\displaystyle 0" + strut,
                       "\\displaystyle 0 & \\displaystyle 1" + strut,
                       "\\end{array}\\right)",
                       "$$ % Fin"};
    // Centring is off, so the $$ lines are missing and the array starts the text. With delimiters
    // around a ruled array the opening line carries two \hline; the next case, without them,
    // carries one.
    QTest::newRow("ruled array with braces: the header rule twice")
        << QStringList{"|l|"} << QList<QStringList>{{"x"}}
        << options(true, true, false, Delimiters::Braces)
        << QStringList{"\\left\\{\\begin{array}{|l|} \\hline \\hline", "x" + strut + " \\hline",
                       "\\end{array}\\right\\}"};
    QTest::newRow("ruled array without delimiters: the header rule once")
        << QStringList{"|r|"} << QList<QStringList>{{"x"}} << options(true, true, false)
        << QStringList{"\\begin{array}{|r|} \\hline", "x" + strut + " \\hline", "\\end{array}"};
    QTest::newRow("text table ignores delimiters and display style")
        << QStringList{" c"} << QList<QStringList>{{"x"}}
        << options(false, false, true, Delimiters::Brackets, true)
        << QStringList{"\\begin{center}", "\\begin{tabular}{ c}", "x" + strut, "\\end{tabular}",
                       "\\end{center}"};
    // Empty cells keep their separators: three of them joined by " & " give " &  & ", so the
    // column count survives. Empty entries add nothing to the specification, and "", " l", ""
    // become { l}.
    QTest::newRow("empty cells, empty and unwritten specifications")
        << QStringList{"", " l", ""} << QList<QStringList>{{"", "", ""}}
        << options(false, false, false)
        << QStringList{"\\begin{tabular}{ l}", " &  & " + strut, "\\end{tabular}"};
}

void TestTableGen::lines()
{
    QFETCH(QStringList, preamble);
    QFETCH(QList<QStringList>, rows);
    // From here on options is the fetched value and hides the helper function of the same name.
    QFETCH(TableOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(tables::tableLines({preamble, rows}, options), expected);
}

void TestTableGen::padding_data()
{
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QStringList>>("padded");
    QTest::newRow("to the longest cell") << QList<QStringList>{{"a", "bb"}, {"ccc", ""}} << 3
                                         << QList<QStringList>{{"a  ", "bb "}, {"ccc", "   "}};
    // The width stops at 12 although the first cell has 20 letters: x gets 11 spaces, and the long
    // cell is neither cut nor padded.
    QTest::newRow("at most twelve; a longer cell stays whole")
        << QList<QStringList>{{"abcdefghijklmnopqrst", "x"}} << 12
        << QList<QStringList>{{"abcdefghijklmnopqrst", "x           "}};
    QTest::newRow("all empty") << QList<QStringList>{{"", ""}} << 0 << QList<QStringList>{{"", ""}};
    QTest::newRow("padding twice changes nothing")
        << QList<QStringList>{{"a  ", "bb "}} << 3 << QList<QStringList>{{"a  ", "bb "}};
}

void TestTableGen::padding()
{
    QFETCH(QList<QStringList>, cells);
    QFETCH(int, width);
    QFETCH(QList<QStringList>, padded);
    QCOMPARE(tables::cellWidth(cells), width);
    tables::padCells(cells);
    QCOMPARE(cells, padded);
}

void TestTableGen::textEndsEveryLine()
{
    // An empty line still gets its line break, and an empty list gives an empty string, not a lone
    // break.
    QCOMPARE(tables::tableText({"uno", "", "tres"}), u"uno\n\ntres\n"_qs);
    QCOMPARE(tables::tableText({}), QString());
}

void TestTableGen::alignmentCycle_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("ruled");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("caption");
    QTest::newRow("centre to left") << " c" << false << " l"
                                    << "Izq.";
    QTest::newRow("left to right") << " l" << false << " r"
                                   << "Der.";
    QTest::newRow("right to centre") << " r" << false << " c"
                                     << "Centre";
    // The first character of the new entry follows the ruled flag, not the entry it replaces: " c"
    // becomes "|l" when ruled, and below "|r" becomes " c" when not.
    QTest::newRow("ruled takes the bar") << " c" << true << "|l"
                                         << "Izq.";
    QTest::newRow("unruled drops the bar") << "|r" << false << " c"
                                           << "Centre";
}

void TestTableGen::alignmentCycle()
{
    QFETCH(QString, current);
    QFETCH(bool, ruled);
    const tables::Alignment next = tables::nextAlignment(current, ruled);
    QTEST(next.columns, "columns");
    QTEST(next.caption, "caption");
}

QTEST_APPLESS_MAIN(TestTableGen)
#include "tst_tablegen.moc"
