// The markup commands as text transformations: a selection in, the new text with the caret
// marked "|" out.

#include "markup/markup.h"

#include <QTest>

using namespace markup;

namespace {

// Folds text and caret into one string, so a single QCOMPARE checks both. The copy is needed
// because insert() changes the string in place. A caret beyond the end would still fail its row:
// QString::insert pads with spaces, so caret 4 in "ab" comes out as "ab  |".
QString marked(const app::Edit &e)
{
    QString s = e.text;
    s.insert(e.caret, u'|');
    return s;
}

// Lets commands that may decline share the same string column as the rest. An empty optional gives
// "(nothing)", which stays distinct from an Edit with empty text, shown as "|". A plain Edit still
// picks the overload above, since that binds without a conversion.
QString marked(const std::optional<app::Edit> &e)
{
    return e ? marked(*e) : QStringLiteral("(nothing)");
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each function with the slot of
// the same name plus _data, running it once per row. A renamed function therefore needs its _data
// slot renamed too, or QFETCH finds no data. Because Q_OBJECT sits in a .cpp file, the generated
// .moc has to be included after the class.
class TestMarkup : public QObject
{
    Q_OBJECT
private slots:
    void displayMath_data();
    void displayMath();
    void argumentsBracesAndQuotes_data();
    void argumentsBracesAndQuotes();
    void delimiters_data();
    void delimiters();
    void align_data();
    void align();
    void itemCount_data();
    void itemCount();
    void numberedList_data();
    void numberedList();
    void spanishDate_data();
    void spanishDate();
    void quickInsert_data();
    void quickInsert();
    void wrapDeclaration_data();
    void wrapDeclaration();
    void styleCommand_data();
    void styleCommand();
    void removeCommand_data();
    void removeCommand();
    void comments_data();
    void comments();
};

void TestMarkup::displayMath_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    // The selection has no final break, so the closing line gets none either and the caret ends
    // right behind it.
    QTest::newRow("one line") << "x^2"
                              << "$$% Inicio T1\nx^2\n$$% Fin    T2|";
    // The break that ended the selection moves behind the closing line instead of leaving an empty
    // line inside the formula.
    QTest::newRow("ending with a break keeps it last") << "a\nb\n"
                                                       << "$$% Inicio T1\na\nb\n$$% Fin    T2\n|";
    // With no text, a line holding one space is put between the markers, the caret goes before
    // that space, and the closing line gets its own break.
    QTest::newRow("nothing selected") << ""
                                      << "$$% Inicio T1\n| \n$$% Fin    T2\n";
}

void TestMarkup::displayMath()
{
    QFETCH(QString, selection);
    QFETCH(QString, result);
    // The namespace must be spelled out: inside the class, plain displayMath names this test slot
    // and hides the function under test. The same holds for the other slots that share a name with
    // their command. "T1" and "T2" are fixed stamps, so the result doesn't depend on a clock.
    QCOMPARE(marked(markup::displayMath(selection, "T1", "T2")), result);
}

void TestMarkup::argumentsBracesAndQuotes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    QTest::newRow("mate") << "mate"
                          << "x+y"
                          << "\\mate{x+y}|";
    QTest::newRow("mate empty") << "mate"
                                << ""
                                << "\\mate{|}";
    // The final break stays inside the braces here, whereas wrapDeclaration moves it out of the
    // group.
    QTest::newRow("mbox over lines keeps them") << "mbox"
                                                << "si y\nsolo si\n"
                                                << "\\mbox{si y\nsolo si\n}|";
    // braces leaves the caret before its closing brace even when there is text, while the argument
    // commands put it after theirs.
    QTest::newRow("braces") << "braces"
                            << "abc"
                            << "{abc|}";
    QTest::newRow("braces empty") << "braces"
                                  << ""
                                  << "{|}";
    // The empty group inside the selection doesn't attract the caret; compare the quotes row with
    // \x{}, where it does.
    QTest::newRow("braces around a group") << "braces"
                                           << "a{}b"
                                           << "{a{}b|}";
    QTest::newRow("quotes") << "quotes"
                            << "hola"
                            << "``hola''|";
    QTest::newRow("quotes drop double quotes") << "quotes"
                                               << "di \"sí\""
                                               << "``di sí''|";
    QTest::newRow("quotes keep a group's caret") << "quotes"
                                                 << "\\x{}"
                                                 << "``\\x{|}''";
    // quotes returns no edit at all for an empty selection, unlike braces and the argument
    // commands, which insert an empty pair.
    QTest::newRow("quotes with nothing selected") << "quotes"
                                                  << ""
                                                  << "(nothing)";
}

void TestMarkup::argumentsBracesAndQuotes()
{
    QFETCH(QString, command);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    // Any command other than the two named here is taken as a macro name and gets its backslash
    // added, so "mate" is tested as \mate.
    if (command == "braces")
        QCOMPARE(marked(braces(selection)), result);
    else if (command == "quotes")
        QCOMPARE(marked(quotes(selection)), result);
    else
        QCOMPARE(marked(wrapInArgument(selection, u'\\' + command)), result);
}

void TestMarkup::delimiters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    // The column holds plain int, and QFETCH must ask for exactly the column's type, so the enum
    // is cast here and cast back in delimiters().
    const int paren = int(Delimiter::Parenthesis), bracket = int(Delimiter::Bracket),
              brace = int(Delimiter::Brace);
    QTest::newRow("( enclosed") << paren << "(a+b)"
                                << "\\left(a+b\\right)|";
    QTest::newRow("( bare") << paren << "a+b"
                            << "\\left(a+b\\right)|";
    // Only the first and last characters are looked at, not whether they belong together:
    // "(a)+(b)" starts with ( and ends with ), so both go and "a)+(b" is left.
    QTest::newRow("( two groups lose the outer characters") << paren << "(a)+(b)"
                                                            << "\\left(a)+(b\\right)|";
    // An empty selection is replaced by one space between the two delimiters.
    QTest::newRow("( nothing selected") << paren << ""
                                        << "\\left( \\right)|";
    QTest::newRow("( a lone parenthesis stays") << paren << "("
                                                << "\\left((\\right)|";
    // Stripping needs both ends to match. With just the opening one present, the text is kept
    // whole and \left( is put before it.
    QTest::newRow("( only one side") << paren << "(a"
                                     << "\\left((a\\right)|";
    QTest::newRow("[ enclosed") << bracket << "[0,1]"
                                << "\\left[0,1\\right]|";
    // Each kind strips its own pair only, so parentheses survive inside brackets.
    QTest::newRow("[ parentheses are not its own") << bracket << "(x)"
                                                   << "\\left[(x)\\right]|";
    // The brace kind adds a space before \right, which the other two kinds don't.
    QTest::newRow("{ x") << brace << "x"
                         << "\\left\\{x \\right\\}|";
    // The added space isn't doubled when there is no text: one space in all.
    QTest::newRow("{ nothing selected") << brace << ""
                                        << "\\left\\{ \\right\\}|";
    // Unlike parentheses and brackets, enclosing braces aren't stripped, as in LaTeX they group
    // rather than print.
    QTest::newRow("{ braces kept") << brace << "{x}"
                                   << "\\left\\{{x} \\right\\}|";
    // The caret goes into the first empty group, ready for the numerator, rather than to the end.
    QTest::newRow("{ a group in the selection takes the caret")
        << brace << "\\frac{}{}"
        << "\\left\\{\\frac{|}{} \\right\\}";
}

void TestMarkup::delimiters()
{
    QFETCH(int, kind);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::delimiters(selection, Delimiter(kind))), result);
}

void TestMarkup::align_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    // These numbers are cast straight to Alignment in align(), so they have to agree with the
    // values of that enum.
    const int left = 1, center = 2, right = 3;
    QTest::newRow("centre one line") << center << "Título"
                                     << "\\begin{center}%_ B\nTítulo\\\\\n\\end{center}%_ E|";
    // For left alignment the run of leading spaces is counted and replaced by \hspace with one ex
    // per space, followed by a single space: two spaces give \hspace{2ex}. Each line also gets a
    // closing \\.
    QTest::newRow("left turns leading spaces into space")
        << left << "  a\nb"
        << "\\begin{flushleft}%_ B\n\\hspace{2ex} a\\\\\nb\\\\\n\\end{flushleft}%_ E|";
    QTest::newRow("right keeps leading spaces")
        << right << "  a\nb"
        << "\\begin{flushright}%_ B\n  a\\\\\nb\\\\\n\\end{flushright}%_ E|";
    // The replacement starts at two spaces; a single one is left as it is.
    QTest::newRow("a single space gets no hspace")
        << left << " "
        << "\\begin{flushleft}%_ B\n \\\\\n\\end{flushleft}%_ E|";
    QTest::newRow("a line of spaces") << left << "   "
                                      << "\\begin{flushleft}%_ B\n\\hspace{3ex} \\\\\n"
                                         "\\end{flushleft}%_ E|";
    QTest::newRow("a final \\\\ is not doubled")
        << center << "x\\\\"
        << "\\begin{center}%_ B\nx\\\\\n\\end{center}%_ E|";
    QTest::newRow("an earlier \\\\ keeps the final one")
        << center << "a \\\\ b \\\\"
        << "\\begin{center}%_ B\na \\\\ b \\\\\\\\\n\\end{center}%_ E|";
    // An empty line also gets its \\, so the blank line survives as a line break in the output.
    QTest::newRow("empty line inside")
        << center << "a\n\nb"
        << "\\begin{center}%_ B\na\\\\\n\\\\\nb\\\\\n\\end{center}%_ E|";
    // The text counts as two lines, not three: the final break is set aside and put back after the
    // \end line, with the caret behind it.
    QTest::newRow("a final break stays after the end line")
        << center << "a\nb\n"
        << "\\begin{center}%_ B\na\\\\\nb\\\\\n\\end{center}%_ E\n|";
    QTest::newRow("only a line break") << center << "\n"
                                       << "\\begin{center}%_ B\n\\\\\n\\end{center}%_ E\n|";
    QTest::newRow("an earlier block is re-aligned")
        << left << "\\begin{center}%_ 10:00:00\n  a\\\\\nb\\\\\n\\end{center}%_ 10:00:01\n"
        << "\\begin{flushleft}%_ B\n\\hspace{2ex} a\\\\\nb\\\\\n\\end{flushleft}%_ E\n|";
    // Finding %_ isn't enough to treat the selection as an earlier block; otherwise this single
    // line of text would be lost.
    QTest::newRow("one line with %_ is text, not a block")
        << center << "50%_ x"
        << "\\begin{center}%_ B\n50%_ x\\\\\n\\end{center}%_ E|";
    QTest::newRow("nothing selected") << center << ""
                                      << "(nothing)";
}

void TestMarkup::align()
{
    QFETCH(int, kind);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::align(selection, Alignment(kind), "B", "E")), result);
}

void TestMarkup::itemCount_data()
{
    QTest::addColumn<QString>("answer");
    // The -1 stands for an empty optional. It can't be mistaken for a count, since "-3" is read as
    // 0.
    QTest::addColumn<int>("count"); // -1: not a number
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("leading zero") << "03" << 3;
    // Answers that don't begin with a digit count as 0: empty, a letter, a minus sign or a leading
    // space.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("a letter") << "x" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("leading space") << " 3" << 0;
    // Once the first character is a digit, the whole answer must be a valid int. "3a" and "3 "
    // fail on what follows the digit, and 99999999999 is above 2147483647, so all three give no
    // value.
    QTest::newRow("digit then letter") << "3a" << -1;
    QTest::newRow("trailing space") << "3 " << -1;
    QTest::newRow("too big for an integer") << "99999999999" << -1;
}

void TestMarkup::itemCount()
{
    QFETCH(QString, answer);
    QFETCH(int, count);
    // value_or keeps the two outcomes apart: a real 0 stays 0, and only a missing value becomes
    // -1.
    QCOMPARE(parseItemCount(answer).value_or(-1), count);
}

void TestMarkup::numberedList_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QString>("result");
    // The caret waits at the first item, and the list number is repeated after both the \begin and
    // \end lines.
    QTest::newRow("three items")
        << 1 << 3 << false
        << "\\begin{enumerate}% 1\n\\item |\n\\item \n\\item \n\\end{enumerate}% 1\n";
    // With notes on, a comment line goes before each \item, made of the list number and a position
    // counted from 1.
    QTest::newRow("three items with notes")
        << 1 << 3 << true
        << "\\begin{enumerate}% 1\n% Viene item 1.1\n\\item |\n% Viene item 1.2\n\\item \n"
           "% Viene item 1.3\n\\item \n\\end{enumerate}% 1\n";
    QTest::newRow("list number 10")
        << 10 << 2 << true
        << "\\begin{enumerate}% 10\n% Viene item 10.1\n\\item |\n% Viene item 10.2\n\\item \n"
           "\\end{enumerate}% 10\n";
    // With no items there is no place inside for the caret, so it goes after the list, and asking
    // for notes adds nothing.
    QTest::newRow("no items") << 4 << 0 << true << "\\begin{enumerate}% 4\n\\end{enumerate}% 4\n|";
}

void TestMarkup::numberedList()
{
    QFETCH(int, number);
    QFETCH(int, items);
    QFETCH(bool, notes);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::numberedList(number, items, notes)), result);
}

void TestMarkup::spanishDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("July, leading zero") << QDate(2000, 7, 5) << "05 de Julio del 2000";
    // The month is spelled "Setiembre", without a p, and the comparison is exact.
    QTest::newRow("September") << QDate(2026, 9, 30) << "30 de Setiembre del 2026";
    QTest::newRow("January") << QDate(2001, 1, 12) << "12 de Enero del 2001";
    QTest::newRow("outside 2000-2099 keeps its century")
        << QDate(1999, 12, 31) << "31 de Diciembre del 1999";
}

void TestMarkup::spanishDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(markup::spanishDate(date), text);
    // Months run from 1 to 12, and the numbers just outside give an empty string. These two checks
    // don't use the row, so they simply repeat with each date.
    QCOMPARE(monthName(0), QString());
    QCOMPARE(monthName(13), QString());
}

void TestMarkup::quickInsert_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("hint");
    // How many characters the caret steps back from the end of the inserted text.
    QTest::addColumn<int>("backUp");
    QTest::addColumn<QString>("result");
    QTest::newRow("percent") << ""
                             << "\\%" << 0 << "\\%|";
    QTest::newRow("i with accent") << ""
                                   << "\\'{\\i}" << 0 << "\\'{\\i}|";
    // The inserted text has three characters, so one step back puts the caret at 2, between the
    // two marks.
    QTest::newRow("question marks") << ""
                                    << "?`?" << 1 << "?`|?";
    // A hint without an empty {} has no place for the selection, so "hola" is replaced.
    QTest::newRow("question marks replace the selection") << "hola"
                                                          << "?`?" << 1 << "?`|?";
    QTest::newRow("quotes") << ""
                            << "``''" << 2 << "``|''";
    // The selection fills the empty group, and with no other group left to fill the caret goes to
    // the end.
    QTest::newRow("group takes the selection") << "hola"
                                               << "\\textbf{}" << 0 << "\\textbf{hola}|";
    QTest::newRow("group empty") << ""
                                 << "\\textbf{}" << 0 << "\\textbf{|}";
    // The selection takes the first group only; the caret then moves to the next one that is still
    // empty.
    QTest::newRow("second group still empty") << "a"
                                              << "\\frac{}{}" << 0 << "\\frac{a}{|}";
    QTest::newRow("back up stops at the start") << ""
                                                << "?" << 1 << "|?";
}

void TestMarkup::quickInsert()
{
    QFETCH(QString, selection);
    QFETCH(QString, hint);
    QFETCH(int, backUp);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::quickInsert(selection, hint, backUp)), result);
}

void TestMarkup::wrapDeclaration_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    QTest::newRow("bold") << "\\bf"
                          << "hola"
                          << "{\\bf hola}|";
    QTest::newRow("bold on two lines") << "\\bf"
                                       << "a\nb"
                                       << "{\\bf a\nb}|";
    // The final break is moved out behind the closing brace, so the group ends on the text's own
    // line.
    QTest::newRow("bold keeps a final break") << "\\bf"
                                              << "hola\n"
                                              << "{\\bf hola}\n|";
    QTest::newRow("size on two lines and a break") << "\\Large"
                                                   << "a\nb\n"
                                                   << "{\\Large a\nb}\n|";
    QTest::newRow("underline takes an argument") << "\\underline"
                                                 << "x"
                                                 << "\\underline{x}|";
    QTest::newRow("overline over lines") << "\\overline"
                                         << "x\ny"
                                         << "\\overline{x\ny}|";
    QTest::newRow("mathbf is a declaration") << "\\mathbf"
                                             << "x"
                                             << "{\\mathbf x}|";
    // The space that separates command and text is written even when the command is empty.
    QTest::newRow("empty entry") << ""
                                 << "x"
                                 << "{ x}|";
    QTest::newRow("only a break") << "\\it"
                                  << "\n"
                                  << "{\\it }\n|";
}

void TestMarkup::wrapDeclaration()
{
    QFETCH(QString, command);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::wrapDeclaration(selection, command)), result);
}

void TestMarkup::styleCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("command");
    // The command is what stands before the %, with the padding spaces removed; the label after
    // it, tab included, plays no part.
    QTest::newRow("tab after the label") << "\\rm           % Romano\t "
                                         << "\\rm";
    QTest::newRow("no space before %") << "\\underline % Subrayar"
                                       << "\\underline";
    QTest::newRow("two spaces in the label") << "\\overline   %  Sobrerayar"
                                             << "\\overline";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no % at all") << "\\it  "
                                 << "\\it";
}

void TestMarkup::styleCommand()
{
    QFETCH(QString, entry);
    QFETCH(QString, command);
    QCOMPARE(markup::styleCommand(entry), command);
}

void TestMarkup::removeCommand_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    // Only the opening brace, the command name and the closing brace go. The space after the name
    // stays, hence " hola".
    QTest::newRow("declaration group") << "{\\bf hola}"
                                       << " hola|";
    QTest::newRow("size group") << "{\\Large Título}"
                                << " Título|";
    QTest::newRow("argument command") << "\\mbox{hola}"
                                      << "hola|";
    // The closing brace is found even with spaces after it, and those spaces are kept.
    QTest::newRow("spaces after the brace stay") << "\\underline{a}  "
                                                 << "a  |";
    // The closing brace is removed even when no command opens the selection.
    QTest::newRow("only a closing brace") << "hola}"
                                          << "hola|";
    QTest::newRow("no closing brace") << "hola"
                                      << "hola|";
    // Without a closing brace the command is left alone too, so the text comes back unchanged.
    QTest::newRow("no closing brace, command kept") << "\\mbox{hola"
                                                    << "\\mbox{hola|";
    QTest::newRow("empty group") << "{\\bf}"
                                 << "|";
    // The line break ends the command name and is kept as part of the text.
    QTest::newRow("name to the end of the line") << "{\\bf\nx}"
                                                 << "\nx|";
    QTest::newRow("over lines") << "{\\it a\nb}\n"
                                << " a\nb\n|";
    QTest::newRow("name ends at a non-ASCII letter") << "\\mbox2á}"
                                                     << "|";
    QTest::newRow("only spaces") << "   "
                                 << "   |";
}

void TestMarkup::removeCommand()
{
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(marked(markup::removeCommand(selection)), result);
}

void TestMarkup::comments_data()
{
    QTest::addColumn<bool>("commenting");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    QTest::newRow("two lines") << true << "a\nb"
                               << "%a\n%b|";
    // A line that already starts with % gets no second sign, while its neighbour still gets one.
    QTest::newRow("not doubled") << true << "%a\nb"
                                 << "%a\n%b|";
    QTest::newRow("empty middle line") << true << "a\n\nc"
                                       << "%a\n%\n%c|";
    // The final break doesn't open a third line, so no stray % appears after it.
    QTest::newRow("final break gets no sign") << true << "a\nb\n"
                                              << "%a\n%b\n|";
    QTest::newRow("uncomment two lines") << false << "%a\n%b"
                                         << "a\nb|";
    // Signs are removed wherever they stand, not just at the start of a line: both the escaped one
    // and the one before "nota" go, which leaves two spaces in a row.
    QTest::newRow("uncomment every sign") << false << "50\\% % nota"
                                          << "50\\  nota|";
}

void TestMarkup::comments()
{
    QFETCH(bool, commenting);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(marked(commenting ? comment(selection) : uncomment(selection)), result);
}

// The commands work on plain strings and dates, so the generated main() creates no application
// object and no event loop is available to the tests.
QTEST_APPLESS_MAIN(TestMarkup)
#include "tst_markup.moc"
