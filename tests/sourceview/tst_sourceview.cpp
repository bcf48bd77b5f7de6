// The LaTeX tokeniser shared by the colouring and the spell checking, the prose words it
// leaves to check, and the partner of the bracket at the caret.

#include "sourceview/brackets.h"
#include "sourceview/latex.h"

#include <QTest>

using namespace sourceview;

// Table-driven checks of three pure text functions: tokenize, which splits one line into spans;
// proseWords, which picks the words to check from those spans; and matchBracket, which searches a
// whole text from a caret. Lines are tokenised one at a time, so an int state carries open
// mathematics from one line to the next, and the rows supply it and check what comes out. Span
// lists are flattened to strings by describe, so a failing row shows the whole difference at once.
Q_DECLARE_METATYPE(sourceview::BracketMatch::Result)

namespace {

// The spans as "kind(text)": C command, N name, B bracket, M mathematics, % comment,
// ! marker; a '*' after the letter for a command, name or bracket inside mathematics.
QString describe(const QString &line, const QList<Span> &spans)
{
    // Text that no span covers leaves no trace here: "sea $x^2$ fin" gives just "M($x^2$)". A row
    // therefore also proves that plain text got no span.
    QStringList out;
    for (const Span &s : spans) {
        QString k;
        switch (s.kind) {
        case Kind::Command:
            k = u"C"_qs;
            break;
        case Kind::Name:
            k = u"N"_qs;
            break;
        case Kind::Bracket:
            k = u"B"_qs;
            break;
        case Kind::Math:
            k = u"M"_qs;
            break;
        case Kind::Comment:
            k = u"%"_qs;
            break;
        case Kind::Marker:
            k = u"!"_qs;
            break;
        }
        // A Math span is inside mathematics by its kind, so the star is kept for the kinds where
        // the flag adds something.
        if (s.math && s.kind != Kind::Math)
            k += u'*';
        out += k + u'(' + line.mid(s.start, s.length) + u')';
    }
    return out.join(u' ');
}

} // namespace

class TestSourceView : public QObject
{
    Q_OBJECT
private slots:
    void tokenizer_data();
    void tokenizer();
    void proseWordsLeaveOutWhatIsNotProse_data();
    void proseWordsLeaveOutWhatIsNotProse();
    void bracketPartner_data();
    void bracketPartner();
    void bracketSearchStopsAtItsBound();
};

void TestSourceView::tokenizer_data()
{
    // An environment's state is FirstEnvironment plus its index in mathEnvironments(), so it is
    // computed here and survives a reordering of that list. The name must be in the list: indexOf
    // would give -1 and the state would fall just below the range.
    const int align = FirstEnvironment + int(mathEnvironments().indexOf(u"align*"));
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("spans");
    QTest::addColumn<int>("after");
    QTest::newRow("commands and their braces")
        << u"\\frac{a}{b} y \\\\"_qs << 0 << u"C(\\frac) B({) B(}) B({) B(}) C(\\\\)"_qs << 0;
    QTest::newRow("escaped braces are commands") << u"\\{x\\}"_qs << 0 << u"C(\\{) C(\\})"_qs << 0;
    QTest::newRow("escaped percent is no comment")
        << u"50\\% del total % nota"_qs << 0 << u"C(\\%) %(% nota)"_qs << 0;
    // The two backslashes are taken as one command, which leaves the percent free to open a
    // comment; in the row above, the single backslash takes the percent with it.
    QTest::newRow("percent after a line break command is a comment")
        << u"fin\\\\% nota"_qs << 0 << u"C(\\\\) %(% nota)"_qs << 0;
    QTest::newRow("dollar inside a comment opens nothing")
        << u"texto % cuesta $5"_qs << 0 << u"%(% cuesta $5)"_qs << 0;
    QTest::newRow("inline math") << u"sea $x^2$ fin"_qs << 0 << u"M($x^2$)"_qs << 0;
    QTest::newRow("command inside math")
        << u"$\\alpha$"_qs << 0 << u"M($) C*(\\alpha) M($)"_qs << 0;
    QTest::newRow("escaped dollar opens nothing") << u"cuesta \\$5"_qs << 0 << u"C(\\$)"_qs << 0;
    QTest::newRow("display dollars") << u"$$ a $$ b"_qs << 0 << u"M($$ a $$)"_qs << 0;
    QTest::newRow("math opens and stays open at the line end")
        << u"\\[ x +"_qs << 0 << u"M(\\[ x +)"_qs << int(DisplayBracket);
    QTest::newRow("math closes on the next line")
        << u"y \\] listo"_qs << int(DisplayBracket) << u"M(y \\])"_qs << 0;
    QTest::newRow("inline parentheses across lines")
        << u"\\( a"_qs << 0 << u"M(\\( a)"_qs << int(InlineParen);
    QTest::newRow("begin align* opens math")
        << u"\\begin{align*}"_qs << 0 << u"C(\\begin) B({) N(align*) B(})"_qs << align;
    // The Math span runs up to the next command, trailing space included, and the command then
    // gets its own span with the mathematics flag set.
    QTest::newRow("align* body") << u"a &= b \\\\"_qs << align << u"M(a &= b ) C*(\\\\)"_qs
                                 << align;
    // Just the name of the environment that opened the mathematics closes it; any other \end
    // leaves the state as it was.
    QTest::newRow("end of an inner environment keeps math")
        << u"\\end{pmatrix}"_qs << align << u"C*(\\end) B*({) N*(pmatrix) B*(})"_qs << align;
    // The closing command, its braces and its name still count as mathematics; the state drops to
    // 0 after the brace, so " texto" has no span.
    QTest::newRow("end align* closes math")
        << u"\\end{align*} texto"_qs << align << u"C*(\\end) B*({) N*(align*) B*(})"_qs << 0;
    QTest::newRow("begin equation without star")
        << u"\\begin{equation} x"_qs << 0 << u"C(\\begin) B({) N(equation) B(}) M( x)"_qs
        << FirstEnvironment + int(mathEnvironments().indexOf(u"equation"));
    // A line of spaces counts as blank: it resets the state to 0 and yields no span.
    QTest::newRow("blank line closes open math")
        << u"   "_qs << int(InlineDollar) << QString() << 0;
    QTest::newRow("unclosed math at the end of the document")
        << u"el valor $x + y"_qs << 0 << u"M($x + y)"_qs << int(InlineDollar);
    // The marker carries no star although the display is still open after it.
    QTest::newRow("the program's display marker")
        << u"$$% Inicio 21/12/2000 10:15:30"_qs << 0 << u"M($$) !(% Inicio 21/12/2000 10:15:30)"_qs
        << int(DisplayDollar);
    // The spelling "Incio" is part of the input, distinct from "Inicio" in the row above, so it
    // must not be corrected.
    QTest::newRow("the table's marker as it writes it")
        << u"$$ % Incio"_qs << 0 << u"M($$ ) !(% Incio)"_qs << int(DisplayDollar);
    QTest::newRow("a list's number")
        << u"\\end{enumerate}% 1"_qs << 0 << u"C(\\end) B({) N(enumerate) B(}) !(% 1)"_qs << 0;
    QTest::newRow("a comment that only starts like a marker")
        << u"% Finalmente"_qs << 0 << u"%(% Finalmente)"_qs << 0;
    QTest::newRow("single dollar inside display dollars closes nothing")
        << u"$$ a $ b $$ fin"_qs << 0 << u"M($$ a $ b $$)"_qs << 0;
    QTest::newRow("single dollar on a line inside display dollars")
        << u"x $ y"_qs << int(DisplayDollar) << u"M(x $ y)"_qs << int(DisplayDollar);
    QTest::newRow("at sign belongs to a command name")
        << u"\\make@title{x}"_qs << 0 << u"C(\\make@title) B({) B(})"_qs << 0;
    // With no character left to take, the command is the backslash alone, one character long.
    QTest::newRow("backslash at the end of a line") << u"texto \\"_qs << 0 << u"C(\\)"_qs << 0;
    QTest::newRow("backslash at the end of a line in math")
        << u"$x \\"_qs << 0 << u"M($x ) C*(\\)"_qs << int(InlineDollar);
    QTest::newRow("label argument is a name")
        << u"\\label{eq:uno}"_qs << 0 << u"C(\\label) B({) N(eq:uno) B(})"_qs << 0;
}

void TestSourceView::tokenizer()
{
    QFETCH(QString, line);
    QFETCH(int, before);
    const Line got = tokenize(line, before);
    QTEST(describe(line, got.spans), "spans");
    QTEST(got.state, "after");
    // endState must agree with the state tokenize returns, so both are held to the same column.
    QTEST(endState(line, before), "after");
}

void TestSourceView::proseWordsLeaveOutWhatIsNotProse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("words");
    // The lone "y" is missing from the expected words, here and in the accented row: a single
    // letter is not reported.
    QTest::newRow("prose, a command's argument, not its name, not math or a comment")
        << u"una palabra \\textbf{negrita} y $x + dos$ fin % comentario"_qs << 0
        << QStringList{"una", "palabra", "negrita", "fin"};
    QTest::newRow("environment names") << u"\\begin{document} hola"_qs << 0 << QStringList{"hola"};
    QTest::newRow("accented letters, ñ and ü")
        << u"acción, niño y pingüino."_qs << 0 << QStringList{"acción", "niño", "pingüino"};
    // TeX accents cut a word into pieces such as "espa" and "nol", which would look misspelt, so
    // the pieces are dropped. Braces alone do not cause this: "negrita" above is kept.
    QTest::newRow("words glued to TeX accents")
        << u"espa\\~nol \\'{e}xito bien"_qs << 0 << QStringList{"bien"};
    QTest::newRow("inside math started on an earlier line")
        << u"a + b \\] luego"_qs << int(DisplayBracket) << QStringList{"luego"};
}

void TestSourceView::proseWordsLeaveOutWhatIsNotProse()
{
    QFETCH(QString, line);
    QFETCH(int, state);
    QStringList got;
    // Word positions index the same line that was tokenised, so mid recovers the text.
    for (const Word &w : proseWords(line, tokenize(line, state).spans))
        got += line.mid(w.start, w.length);
    QTEST(got, "words");
}

void TestSourceView::bracketPartner_data()
{
    // "|" marks the caret (it is removed); partner is an index into the text without it.
    QTest::addColumn<QString>("marked");
    // A column of this enum type relies on the Q_DECLARE_METATYPE at the top.
    QTest::addColumn<BracketMatch::Result>("result");
    QTest::addColumn<int>("bracket");
    QTest::addColumn<int>("partner");
    QTest::newRow("outer brace before the caret's text")
        << u"|{a{b}c}"_qs << BracketMatch::Matched << 0 << 6;
    // The caret is at 5, before "c", so the bracket just before it, at 4, is used.
    QTest::newRow("inner closing brace before the caret")
        << u"{a{b}|c}"_qs << BracketMatch::Matched << 4 << 2;
    QTest::newRow("the bracket after the caret comes first")
        << u"{a}|[b]"_qs << BracketMatch::Matched << 3 << 5;
    QTest::newRow("parentheses across lines") << u"f|(x,\ny)"_qs << BracketMatch::Matched << 1 << 6;
    QTest::newRow("unbalanced opening") << u"|{a{b}"_qs << BracketMatch::Unmatched << 0 << -1;
    QTest::newRow("unbalanced closing") << u"a)|"_qs << BracketMatch::Unmatched << 1 << -1;
    QTest::newRow("an escaped brace is not counted")
        << u"|{\\}}"_qs << BracketMatch::Matched << 0 << 3;
    // The brace at 4 is in the comment; the newline at 5 ends the comment, so the brace at 6 is
    // the partner.
    QTest::newRow("a brace in a comment is not counted")
        << u"|{ % }\n}"_qs << BracketMatch::Matched << 0 << 6;
    QTest::newRow("no bracket at the caret") << u"ab|cd"_qs << BracketMatch::NoBracket << -1 << -1;
}

void TestSourceView::bracketPartner()
{
    QFETCH(QString, marked);
    // Removing the mark leaves its index as the caret's position in the remaining text. Each row
    // needs exactly one "|".
    const qsizetype caret = marked.indexOf(u'|');
    const QString text = QString(marked).remove(caret, 1);
    const BracketMatch m = matchBracket(text, caret);
    QTEST(m.result, "result");
    QTEST(int(m.bracket), "bracket");
    QTEST(int(m.partner), "partner");
}

void TestSourceView::bracketSearchStopsAtItsBound()
{
    // The braces stand at 0 and 101, with 102 as the caret after the last one. A bound of 101
    // still reaches the partner, so the bound is inclusive, and it holds in both directions.
    const QString far = u'{' + QString(100, u'x') + u'}';
    QCOMPARE(matchBracket(far, 0, 50).result, BracketMatch::TooFar);
    QCOMPARE(matchBracket(far, 0, 101).partner, 101);
    QCOMPARE(matchBracket(far, 102, 50).result, BracketMatch::TooFar);
    QCOMPARE(matchBracket(far, 102, 101).partner, 0);
    // The default bound: a brace 25,000 characters away is beyond it.
    const QString large = u'{' + QString(25000, u'x') + u'}';
    QCOMPARE(matchBracket(large, 0).result, BracketMatch::TooFar);
    // Within the bound but with no partner at all: unmatched.
    QCOMPARE(matchBracket(far.chopped(1), 0).result, BracketMatch::Unmatched);
}

QTEST_GUILESS_MAIN(TestSourceView)
#include "tst_sourceview.moc"
