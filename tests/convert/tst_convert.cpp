// The text conversions and their shared loops as pure functions, and the difference that the
// editor applies.

#include "convert/convert.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The documented loop as written: the leftmost occurrence, found again from the start of the
// text each time. Quadratic, fine for the short texts here.
QString referenceReplaceAll(QString text, const QString &pattern, const QString &replacement)
{
    // An empty pattern is found at index 0 of every text, so without this return the loop below
    // would never end.
    if (pattern.isEmpty())
        return text;
    // The search starts again at 0 after each replacement, so an occurrence formed where the two
    // sides meet is found as well. The loop ends only if the replacements run out: a pattern
    // replaced by itself would spin forever, so callers must pass pairs that use up the text.
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern))
        text.replace(at, pattern.size(), replacement);
    return text;
}

// Draws from the caller's generator, so each call moves it on and the order of calls decides which
// texts come out. The alphabet must not be empty; a length of 0 gives an empty text.
QString randomText(QRandomGenerator &g, const QString &alphabet, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet[g.bounded(int(alphabet.size()))];
    return s;
}

} // namespace

// Qt Test calls each _data slot first and then its namesake once per row. The names must keep
// matching, and each QFETCH must use the name and type of a column added there.
class TestConvert : public QObject
{
    Q_OBJECT
private slots:
    void replaceAllRestartsFromTheStart_data();
    void replaceAllRestartsFromTheStart();
    void replaceAllMatchesTheDocumentedLoop();
    void spanishToTex_data();
    void spanishToTex();
    void texToPlain_data();
    void texToPlain();
    void decimalComma_data();
    void decimalComma();
    void toggleCase_data();
    void toggleCase();
    void asOneLine_data();
    void asOneLine();
    void differenceTouchesOnlyTheChangedLines();
    void differenceRebuildsTheConversion();
    void differenceAtTheEndsOfALine_data();
    void differenceAtTheEndsOfALine();
};

void TestConvert::replaceAllRestartsFromTheStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    // The first "ab" found is at index 1; taking it out leaves "ab", which goes in turn. A single
    // pass from left to right would stop at "ab".
    QTest::newRow("a deletion brings an occurrence together") << "aabb"
                                                              << "ab"
                                                              << ""
                                                              << "";
    QTest::newRow("nested deeper") << "aaabbbc"
                                   << "ab"
                                   << ""
                                   << "c";
    // The replacement itself takes part in the next match: "aab" becomes "ab", then "b".
    QTest::newRow("a replacement completes one before it") << "aab"
                                                           << "ab"
                                                           << "b"
                                                           << "b";
    // Taking the occurrence at 0 leaves "ba"; taking the one at 2 would leave "ab", so this row
    // fixes which of the two goes first.
    QTest::newRow("leftmost of overlapping ones") << "ababa"
                                                  << "aba"
                                                  << ""
                                                  << "ba";
    QTest::newRow("two backslashes among three") << "a\\\\\\b"
                                                 << "\\\\"
                                                 << ""
                                                 << "a\\b";
    QTest::newRow("parked percent signs") << "^^^^"
                                          << "^^^"
                                          << "%"
                                          << "%^";
    QTest::newRow("empty pattern changes nothing") << "abc"
                                                   << ""
                                                   << "x"
                                                   << "abc";
    QTest::newRow("pattern at the very end") << "xyab"
                                             << "ab"
                                             << "c"
                                             << "xyc";
}

void TestConvert::replaceAllRestartsFromTheStart()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(convert::replaceAll(text, pattern, replacement), result);
    // The reference is held to the same handwritten results, because the random test below relies
    // on it as its only measure.
    QCOMPARE(referenceReplaceAll(text, pattern, replacement), result);
}

void TestConvert::replaceAllMatchesTheDocumentedLoop()
{
    // Small alphabets make occurrences meet across every deletion and replacement.
    QRandomGenerator g(12);
    // Every pair lets the reference loop finish. All but the last shorten the text; "ba" to "xb"
    // keeps the length but uses up an "a" each time, as in "baa", "xba", "xxb". A pair added here
    // must also run out.
    const QList<std::pair<QString, QString>> cases = {
        {"ab", ""}, {"aba", ""}, {"ab", "b"}, {"ab", "a"}, {"aa", "a"}, {"abc", "c"}, {"ba", "xb"}};
    for (int round = 0; round < 3000; ++round) {
        const auto &[pattern, replacement] = cases[round % cases.size()];
        // The upper bound is exclusive, so lengths run from 1 to 23. The fixed seed gives the same
        // texts on each run, which makes a failure repeatable.
        const QString text = randomText(g, QStringLiteral("abc"), g.bounded(1, 24));
        QCOMPARE(convert::replaceAll(text, pattern, replacement),
                 referenceReplaceAll(text, pattern, replacement));
    }
}

void TestConvert::spanishToTex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tex");
    QTest::newRow("phrase") << "más allá, ¿señor?"
                            << "m\\'as all\\'a, ?`se\\~nor?";
    QTest::newRow("capital stays") << "Ñandú"
                                   << "Ñand\\'u";
    // The accented i is the one vowel that takes braces, since its accent goes over the dotless
    // \i.
    QTest::newRow("every letter") << "áéíóúñ¿¡"
                                  << "\\'a\\'e\\'{\\i}\\'o\\'u\\~n?`!`";
    QTest::newRow("ü and capitals are not covered") << "pingüino ÁÉ"
                                                    << "pingüino ÁÉ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestConvert::spanishToTex()
{
    QFETCH(QString, text);
    QFETCH(QString, tex);
    QCOMPARE(convert::spanishToTex(text), tex);
    // This holds because the output contains none of the letters that the conversion looks for.
    QCOMPARE(convert::spanishToTex(tex), tex); // a second run changes nothing more
}

void TestConvert::texToPlain_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<QString>("plain");
    QTest::newRow("group braces become blanks") << "\\textbf{hola}"
                                                << " hola ";
    QTest::newRow("inline math") << "$x^2$"
                                 << "x^2";
    QTest::newRow("tie") << "a~b"
                         << "a b";
    // Only the bare percent sign is dropped. The words after it stay, and the blanks on both sides
    // of it remain, hence the two in the result.
    QTest::newRow("escaped percent survives") << "50\\% del total % nota"
                                              << "50% del total  nota";
    QTest::newRow("line break") << "uno\\\\dos"
                                << "unodos";
    QTest::newRow("environment") << "\\begin{center}Texto\\end{center}"
                                 << "Texto";
    // The environment's name goes with \begin, while a second group is treated like any other: its
    // braces turn into blanks and its content stays.
    QTest::newRow("only the first group goes") << "\\begin{tabular}{ll}"
                                               << " ll ";
    // With no closing brace to stop at, everything from \begin to the end of the text goes, the
    // line break included.
    QTest::newRow("\\begin without a closing brace") << "uno \\begin{center dos\ntres"
                                                     << "uno ";
    // Removing \begin{x} joins "\be" and "gin{y}" into a new \begin{y}, which must go too, so the
    // search cannot simply continue after the deletion.
    QTest::newRow("an opener brought together") << "\\be\\begin{x}gin{y}z"
                                                << "z";
    QTest::newRow("letters back") << "m\\'as ?`se\\~nor?"
                                  << "más ¿señor?";
    QTest::newRow("dotless i in braces") << "\\'{\\i}"
                                         << "í";
    QTest::newRow("backslash one") << "\\1"
                                   << "í";
    // The backslash after the 1 is consumed with it. Left in place, it would make "\a" a command,
    // and the final "a" would be lost.
    QTest::newRow("backslash one backslash") << "d\\1\\a"
                                             << "día";
    // Only the form with \i in braces turns into the accented letter; here just the backslash is
    // dropped.
    QTest::newRow("accent without braces") << "\\'i"
                                           << "'i";
    QTest::newRow("command at end of text") << "fin \\bye"
                                            << "fin ";
    QTest::newRow("thin space") << "a\\,b"
                                << "a,b";
    QTest::newRow("escaped brace") << "\\{x"
                                   << " x";
    QTest::newRow("discretionary hyphen") << "pala\\-bra"
                                          << "palabra";
    // Digits count as part of a command's name, so "\foo2bar" goes whole; the blank that ends the
    // name is kept.
    QTest::newRow("digits in a name") << "\\foo2bar baz"
                                      << " baz";
    QTest::newRow("parked text of the user") << "a^^^b"
                                             << "a%b";
}

void TestConvert::texToPlain()
{
    QFETCH(QString, tex);
    QFETCH(QString, plain);
    QCOMPARE(convert::texToPlain(tex), plain);
}

void TestConvert::decimalComma_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("pi") << "3.14"
                        << "3,14";
    // The 2 is the digit after the first point and also the one before the second, so a match must
    // not use it up.
    QTest::newRow("two points") << "1.2.3"
                                << "1,2,3";
    QTest::newRow("no digit before") << ".5"
                                     << ".5";
    QTest::newRow("no digit after") << "5."
                                    << "5.";
    QTest::newRow("letter before") << "x.5"
                                   << "x.5";
    QTest::newRow("argument") << "\\vspace{0.5cm}"
                              << "\\vspace{0,5cm}";
    QTest::newRow("sentence end") << "Son 3. Y 4.5"
                                  << "Son 3. Y 4,5";
}

void TestConvert::decimalComma()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(convert::decimalComma(text), result);
}

void TestConvert::toggleCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // The text is switched as a whole, not letter by letter: anything that differs from its upper
    // form goes to upper case, and only a text equal to it goes to lower case.
    QTest::newRow("mixed to upper") << "Hola"
                                    << "HOLA";
    QTest::newRow("upper to lower") << "HOLA"
                                    << "hola";
    // Only the unaccented letters change, and the accented one is ignored in the comparison too,
    // so "ÁRBOL" counts as upper case.
    QTest::newRow("accented letters stay") << "ÁRBOL"
                                           << "Árbol";
    QTest::newRow("lower accented stays") << "árbol"
                                          << "áRBOL";
    QTest::newRow("digits equal their upper form") << "123"
                                                   << "123";
}

void TestConvert::toggleCase()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(convert::toggleCase(text), result);
}

void TestConvert::asOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("three lines") << "a\nb\nc"
                                 << "a b c";
    // Each line break becomes one blank, so two in a row leave two blanks.
    QTest::newRow("empty line between") << "a\n\nb"
                                        << "a  b";
    QTest::newRow("one line") << "abc"
                              << "abc";
}

void TestConvert::asOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(convert::asOneLine(text), result);
}

void TestConvert::differenceTouchesOnlyTheChangedLines()
{
    const QString before = QStringLiteral("uno\nmás dos y más\ntres\ncuatro ñ\ncinco");
    const QString after = convert::spanishToTex(before);
    const convert::Changes changes = convert::difference(before, after);
    QCOMPARE(changes.size(), 2);
    // From the first changed letter to the last one of its line, then the "ñ".
    QCOMPARE(changes[0], (convert::Change{5, 11, u"\\'as dos y m\\'a"_qs}));
    // Positions count in the text before the conversion. The first change grows the text by 4,
    // from 11 characters to 15, yet the "ñ" is still given at 30, not 34.
    QCOMPARE(changes[1], (convert::Change{30, 1, u"\\~n"_qs}));
    QVERIFY(convert::difference(before, before).isEmpty());
}

void TestConvert::differenceRebuildsTheConversion()
{
    // Each conversion of the same text, line counts kept or not, comes back whole.
    const QString text = QStringLiteral(
        "\\begin{center}\n3.5 más \\textbf{hola} 50\\% % nota\n\\end{center}\nfin \\bye\n"
        "\\begin{x\nsin llave");
    // texToPlain drops the unclosed \begin together with the line break after it, so its result
    // has fewer lines than the text; the other two keep the count.
    for (const QString &after :
         {convert::spanishToTex(text), convert::texToPlain(text), convert::decimalComma(text)})
        QCOMPARE(convert::applied(text, convert::difference(text, after)), after);
}

void TestConvert::differenceAtTheEndsOfALine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // What a line shares at its start and at its end may overlap when it only grows or
    // shrinks: the stretch between them must not be counted twice.
    QTest::newRow("grows at the end") << "aa"
                                      << "aaa";
    QTest::newRow("shrinks at the end") << "aaa"
                                        << "aa";
    // Here "b" is shared at the start and "ba" at the end: 3 characters in all, though the shorter
    // line has only 2.
    QTest::newRow("grows at the start") << "ba"
                                        << "bba";
    // The lines around the change check that the offset of a later line is added to the position
    // within it.
    QTest::newRow("a later line grows") << "x\naa\ny"
                                        << "x\naaa\ny";
    QTest::newRow("last line grows") << "x\nab"
                                     << "x\nabb";
}

void TestConvert::differenceAtTheEndsOfALine()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Only the rebuilt text is compared, so difference may place the inserted or removed letter
    // anywhere in a run of equal ones.
    QCOMPARE(convert::applied(before, convert::difference(before, after)), after);
}

// This main creates no application object, so tests added here must not need one, as those using
// the clipboard or widgets would.
QTEST_APPLESS_MAIN(TestConvert)
#include "tst_convert.moc"
