// SyncTeX both ways on documents pdflatex compiled here, the cleaning of the paths it gives,
// missing and stale data; and the preview's page cache.

#include "preview/pagecache.h"
#include "preview/synctex.h"
#include "texfolder.h"

#include <QDir>
#include <QTest>

using namespace preview;

class TestSyncTex : public QObject
{
    Q_OBJECT
    TexFolder tex;

private slots:
    void initTestCase()
    {
        tex.write(QStringLiteral("hoja.tex"), TexFolder::worksheet());
        tex.write(QStringLiteral("preguntas.tex"), TexFolder::questions());
        QVERIFY(tex.compile(QStringLiteral("hoja.tex")));
        tex.write(QStringLiteral("largo.tex"), TexFolder::longDocument());
        QVERIFY(tex.compile(QStringLiteral("largo.tex")));
    }

    void cleanPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clean");
        QTest::newRow("dot step") << "/dir/./preguntas.tex"
                                  << "/dir/preguntas.tex";
        QTest::newRow("relative") << "./preguntas.tex"
                                  << "/pdf/preguntas.tex";
        QTest::newRow("up step") << "/dir/sub/../a.tex"
                                 << "/dir/a.tex";
        QTest::newRow("doubled") << "/dir//a.tex"
                                 << "/dir/a.tex";
        QTest::newRow("bare name") << "a.tex"
                                   << "/pdf/a.tex";
    }
    void cleanPaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, clean);
        QCOMPARE(cleanSourcePath(name, QStringLiteral("/pdf")), clean);
    }

    // Each line goes to the page that shows it and back to the same file and line, also
    // the lines of the \input file, whose name TeX gave as "./preguntas.tex".
    void bothWays_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("page");
        QTest::newRow("main file") << "hoja.pdf"
                                   << "hoja.tex" << 3 << 1;
        QTest::newRow("input, first question") << "hoja.pdf"
                                               << "preguntas.tex" << 1 << 1;
        QTest::newRow("input, second question") << "hoja.pdf"
                                                << "preguntas.tex" << 3 << 1;
        QTest::newRow("section of page 15") << "largo.pdf"
                                            << "largo.tex" << 4 + 2 * 13 << 15;
        QTest::newRow("last page") << "largo.pdf"
                                   << "largo.tex" << 4 + 2 * 28 << 30;
    }
    void bothWays()
    {
        QFETCH(QString, pdf);
        QFETCH(QString, source);
        QFETCH(int, line);
        QFETCH(int, page);
        QString why;
        const std::unique_ptr<SyncTex> sync = SyncTex::open(tex.path(pdf), &why);
        QVERIFY2(sync, qPrintable(why));
        const std::optional<PdfPlace> place = sync->forward(tex.path(source), line);
        QVERIFY(place);
        QCOMPARE(place->page, page);
        QVERIFY(!place->box.isEmpty());
        const std::optional<SourcePlace> back = sync->backward(page, place->box.center());
        QVERIFY(back);
        QCOMPARE(back->file, QDir::cleanPath(tex.path(source)));
        QCOMPARE(back->line, line);
    }

    // Different lines land at different heights: the second question below the first.
    void linesInOrder()
    {
        const std::unique_ptr<SyncTex> sync = SyncTex::open(tex.path(QStringLiteral("hoja.pdf")));
        QVERIFY(sync);
        const auto first = sync->forward(tex.path(QStringLiteral("preguntas.tex")), 1);
        const auto second = sync->forward(tex.path(QStringLiteral("preguntas.tex")), 3);
        QVERIFY(first && second);
        QVERIFY(second->box.top() > first->box.bottom() - 1);
    }

    // Inside display mathematics TeX records the environment's last line: a click on the
    // formula answers with the line of "\]", as the help says, whichever line holds it.
    void displayMathAnswersItsLastLine()
    {
        const std::unique_ptr<SyncTex> sync = SyncTex::open(tex.path(QStringLiteral("hoja.pdf")));
        QVERIFY(sync);
        const auto formula = sync->forward(tex.path(QStringLiteral("preguntas.tex")), 7);
        QVERIFY(formula);
        const auto back = sync->backward(formula->page, formula->box.center());
        QVERIFY(back);
        QCOMPARE(back->line, 7);
        const auto question = sync->forward(tex.path(QStringLiteral("preguntas.tex")), 3);
        QVERIFY(question);
        QVERIFY(formula->box.top() > question->box.bottom() - 1);
    }

    void notInTheDocument()
    {
        const std::unique_ptr<SyncTex> sync = SyncTex::open(tex.path(QStringLiteral("hoja.pdf")));
        QVERIFY(sync);
        QVERIFY(!sync->forward(tex.path(QStringLiteral("otro.tex")), 1));
    }

    void missingAndStale()
    {
        TexFolder other;
        other.write(QStringLiteral("solo.pdf"), "%PDF-1.4\n%%EOF\n");
        QString why;
        QVERIFY(!SyncTex::open(other.path(QStringLiteral("solo.pdf")), &why));
        QVERIFY2(why.startsWith(QStringLiteral("No hay datos de SyncTeX («solo.synctex.gz»)")),
                 qPrintable(why));
        // Data that are not SyncTeX's.
        other.write(QStringLiteral("solo.synctex.gz"), "esto no es gzip");
        QVERIFY(!SyncTex::open(other.path(QStringLiteral("solo.pdf")), &why));
        QVERIFY2(why.startsWith(QStringLiteral("No se pudieron leer los datos de SyncTeX")),
                 qPrintable(why));

        QCOMPARE(SyncTex::staleness(tex.path(QStringLiteral("hoja.pdf"))), QString());
        QFile pdf(tex.path(QStringLiteral("hoja.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadWrite));
        const QDateTime kept = pdf.fileTime(QFileDevice::FileModificationTime);
        QVERIFY(pdf.setFileTime(kept.addSecs(60), QFileDevice::FileModificationTime));
        QVERIFY(SyncTex::staleness(tex.path(QStringLiteral("hoja.pdf")))
                    .startsWith(QStringLiteral("Los datos de SyncTeX «hoja.synctex.gz» son más "
                                               "antiguos que el PDF")));
        QVERIFY(pdf.setFileTime(kept, QFileDevice::FileModificationTime));
    }

    // The cache keeps pieces within its cost, the least recently used left out first.
    void cacheByCost()
    {
        PageCache<int> cache(100);
        auto key = [](int page, int zoom = 1000) { return PieceKey{1, page, zoom, {}}; };
        cache.insert(key(0), 10, 40);
        cache.insert(key(1), 11, 40);
        QVERIFY(cache.find(key(0))); // page 0 is now the more recent
        cache.insert(key(2), 12, 40);
        QCOMPARE(cache.cost(), 80);
        QVERIFY(cache.contains(key(0)));
        QVERIFY(!cache.contains(key(1)));
        QCOMPARE(*cache.find(key(2)), 12);
        // Replacing a piece counts its cost once.
        cache.insert(key(2), 13, 50);
        QCOMPARE(cache.cost(), 90);
        QCOMPARE(cache.size(), 2);
        // A piece at another zoom stands in for the page.
        PieceKey found;
        QVERIFY(cache.anyOfPage(2, &found));
        QCOMPARE(found, key(2));
        QVERIFY(!cache.anyOfPage(1));
        // A piece larger than the whole cache is kept alone.
        cache.insert(key(3), 14, 500);
        QCOMPARE(cache.size(), 1);
        QVERIFY(cache.contains(key(3)));
    }
};

QTEST_GUILESS_MAIN(TestSyncTex)
#include "tst_synctex.moc"
