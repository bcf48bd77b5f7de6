// Finding and replacing as pure functions: the patterns, "Todas", the exchange and the
// remainder file of the selection-only mode.

#include "search/search.h"

#include <QTest>

class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void replaceForwardFromTheCaret();
    void expressionGroupsAndEmptyMatches();
    void exchange_data();
    void exchange();
    void remainderBytesRoundTrip_data();
    void remainderBytesRoundTrip();
};

void TestSearch::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("expression");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found"); // -1: nothing
    QTest::newRow("literal") << "abc abc"
                             << "abc" << true << false << 1 << 4;
    QTest::newRow("case-sensitive") << "abc"
                                    << "Abc" << true << false << 0 << -1;
    QTest::newRow("either case") << "xABC"
                                 << "abc" << false << false << 0 << 1;
    QTest::newRow("no wrap-around") << "abc abc"
                                    << "abc" << true << false << 5 << -1;
    QTest::newRow("empty finds nothing") << "abc"
                                         << "" << true << false << 0 << -1;
    // An empty expression would match the empty text at every place.
    QTest::newRow("empty expression finds nothing") << "abc"
                                                    << "" << true << true << 0 << -1;
    // A backslash and a digit in a literal text are looked for as they are.
    QTest::newRow("literal backslash zero") << "a0 a\\0"
                                            << "\\0" << true << false << 0 << 4;
    QTest::newRow("inside words") << "cabeza"
                                  << "abe" << true << false << 0 << 1;
    QTest::newRow("expression") << "x1 y22"
                                << "[a-z]\\d{2}" << true << true << 0 << 3;
    QTest::newRow("literal dot") << "a.b axb"
                                 << "x" << true << false << 0 << 5;
}

void TestSearch::patterns()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, expression);
    QFETCH(int, from);
    QFETCH(int, found);
    const search::Pattern p(what, {caseSensitive, expression});
    QVERIFY(p.isValid());
    const std::optional<search::Occurrence> o = p.findIn(text, from);
    QCOMPARE(o ? int(o->start) : -1, found);
}

void TestSearch::replaceForwardFromTheCaret()
{
    const search::Pattern x(QStringLiteral("x"), {});
    // From the middle of "x x x x": the two after the caret, each once, "{}" kept whole.
    const QString text = QStringLiteral("x x x x");
    const search::Replaced r = search::replaceForward(text, 3, x, x, QStringLiteral("\\mbox{}"));
    QCOMPARE(convert::applied(text, r.changes), u"x x \\mbox{} \\mbox{}"_qs);
    QCOMPARE(r.caret, 18); // inside the last "{}"
    // Nothing after the caret: nothing replaced.
    QVERIFY(search::replaceForward(text, 7, x, x, QStringLiteral("y")).changes.isEmpty());
    // The first search may look for another text (the selection) than the rest.
    const search::Pattern sel(QStringLiteral("b"), {});
    const QString abc = QStringLiteral("a b x b x");
    const search::Replaced s = search::replaceForward(abc, 0, sel, x, QStringLiteral("-"));
    QCOMPARE(convert::applied(abc, s.changes), u"a - - b -"_qs);
}

void TestSearch::expressionGroupsAndEmptyMatches()
{
    const search::Pattern p(QStringLiteral("(\\w+)=(\\d+)"), {true, true});
    const QString text = QStringLiteral("a=1, bb=22");
    const search::Replaced r = search::replaceForward(text, 0, p, p, QStringLiteral("\\2:\\1\\\\"));
    QCOMPARE(convert::applied(text, r.changes), u"1:a\\, 22:bb\\"_qs);
    // "\0" stands for the whole match.
    const search::Pattern digits(QStringLiteral("\\d+"), {true, true});
    const search::Replaced w =
        search::replaceForward(text, 0, digits, digits, QStringLiteral("<\\0>"));
    QCOMPARE(convert::applied(text, w.changes), u"a=<1>, bb=<22>"_qs);
    // A literal text's replacement is taken as it is, "\0" included.
    const search::Pattern equals(QStringLiteral("="), {});
    const search::Replaced l =
        search::replaceForward(text, 0, equals, equals, QStringLiteral("\\0"));
    QCOMPARE(convert::applied(text, l.changes), u"a\\01, bb\\022"_qs);
    // An expression matching nothing at every place ends at the end of the text.
    const search::Pattern empty(QStringLiteral("x*"), {true, true});
    const search::Replaced e = search::replaceForward(QStringLiteral("ab"), 0, empty, empty, "-");
    QCOMPARE(convert::applied(QStringLiteral("ab"), e.changes), u"-a-b-"_qs);
    const search::Pattern bad(QStringLiteral("(abc"), {true, true});
    QVERIFY(!bad.isValid());
    QCOMPARE(bad.errorOffset(), 5);
    QVERIFY(!bad.findIn(QStringLiteral("(abc"), 0));
}

void TestSearch::exchange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("two texts") << "uno dos uno"
                               << "dos uno dos";
    // The user's own "Ê" is no placeholder: it stays.
    QTest::newRow("an Ê stays") << "Ê uno dos"
                                << "Ê dos uno";
    QTest::newRow("the first private character is in the text")
        << u"\uE000 uno dos"_qs << u"\uE000 dos uno"_qs;
}

void TestSearch::exchange()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    const search::Exchanged r =
        search::exchange(text, QStringLiteral("uno"), QStringLiteral("dos"), Qt::CaseSensitive);
    QCOMPARE(r.text, result);
    QCOMPARE(r.caret, result.lastIndexOf(u"dos") + 3); // after the last "dos" written
    QVERIFY(!text.contains(search::placeholderFor(text)));
}

void TestSearch::remainderBytesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252 with CR LF") << "uno  tres\nñ" << QByteArray("uno  tres\r\n\xF1");
    QTest::newRow("outside Windows-1252") << "x → y" << QByteArray("\xEF\xBB\xBFx \xE2\x86\x92 y");
    // The UTF-8 form ends its lines with CR LF as the Windows-1252 one does.
    QTest::newRow("outside Windows-1252 with CR LF")
        << "x → y\nz\n"
        << QByteArray("\xEF\xBB\xBFx \xE2\x86\x92 y\r\nz\r\n");
    // A CR of the text's own comes back as it was, before a line end too.
    QTest::newRow("a CR of its own") << "a\r\nb\rc"
                                     << QByteArray("\xEF\xBB\xBF"
                                                   "a\r\r\nb\rc");
    QTest::newRow("begins like a mark") << "ï»¿a"
                                        << QByteArray("\xEF\xBB\xBF"
                                                      "\xC3\xAF"
                                                      "\xC2\xBB"
                                                      "\xC2\xBF"
                                                      "a");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestSearch::remainderBytesRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(search::remainderBytes(text), bytes);
    QCOMPARE(search::remainderText(bytes), text);
}

QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
