// The PDF preview in a real window of 1920 x 1080, on documents pdflatex compiles
// first (untimed): a one-page worksheet and a 30-page document.
//
// - reload: from the compile's end (showPdf, as the compile command calls it) until the new
//   PDF is on screen, its pages in sight rendered and painted; at page 1 of the worksheet and
//   at page 15 of the 30 pages;
// - scrolling the 30 pages at fit width, 40 px a frame, each frame a synchronous repaint,
//   over a second pass once the first has rendered the pages;
// - a page's first render at fit width, through the PDF module alone;
// - the resident memory with the 30-page PDF open and scrolled through, above the editor.
//
// Usage: preview_bench [runs, default 9]

#include "benchdialogs.h"
#include "benchwindow.h"
#include "preview/texfolder.h"
#include "preview/ui/pdfengine.h"
#include "preview/ui/previewcontroller.h"
#include "preview/ui/previewview.h"
#include "processmemory.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

namespace {

// Processes events until the pages in sight are rendered at the zoom shown, then paints.
bool waitSettled(preview::PreviewView &view)
{
    QElapsedTimer t;
    t.start();
    while (!view.settled()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (t.elapsed() > 20000)
            return false;
    }
    view.viewport()->repaint();
    return true;
}

// showPdf until the new PDF is painted, in ms; -1 when it never came.
double reload(PreviewController &preview, const QString &pdf)
{
    bool shown = false;
    const auto c = QObject::connect(&preview, &PreviewController::pdfShown, [&] { shown = true; });
    const double ms = bench::elapsedMs([&] {
        preview.showPdf(pdf);
        QElapsedTimer t;
        t.start();
        while (!shown && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!shown || !waitSettled(*preview.view()))
            shown = false;
    });
    QObject::disconnect(c);
    return shown ? ms : -1;
}

void printRow(const char *what, const bench::Summary &s, double goal)
{
    std::printf("  %-46s %8.1f %8.1f %8.1f   < %.0f ms: %s\n", what, s.median, s.min, s.worst, goal,
                bench::verdict(s.median < goal));
}

} // namespace

int main(int argc, char **argv)
{
    bench::PreparedApplication app("preview_bench", argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 9);

    TexFolder tex;
    tex.write(QStringLiteral("preguntas.tex"), TexFolder::questions());
    tex.write(QStringLiteral("hoja.tex"), TexFolder::worksheet());
    tex.write(QStringLiteral("largo.tex"), TexFolder::longDocument());
    if (!tex.compile(QStringLiteral("hoja.tex")) || !tex.compile(QStringLiteral("largo.tex"))) {
        std::fprintf(stderr, "pdflatex failed\n");
        return 1;
    }

    BenchDialogs dialogs;
    TestWindow w(bench::windowSetup(dialogs, QSize(1920, 1080)));
    // The offscreen screen is smaller than a desktop's: the window takes the size of one.
    w.setGeometry(0, 0, 1920, 1080);
    w.show();
    bench::settle();
    const double editorMB = bench::residentMB();
    PreviewController &preview = *w.findChild<PreviewController *>();

    // The first PDF loads the module and fills the font caches: not measured.
    if (reload(preview, tex.path(QStringLiteral("hoja.pdf"))) < 0)
        return 1;
    std::printf("Vista previa (dock %d x %d px, zoom %.2f px/pt)\n",
                preview.view()->viewport()->width(), preview.view()->viewport()->height(),
                preview.view()->zoom());
    std::printf("  %-46s %8s %8s %8s\n", "ms", "mediana", "mínimo", "peor");

    // Reload after each compile: the worksheet corrected, compiled, handed over.
    std::vector<double> sheetMs;
    for (int i = 0; i < runs; ++i) {
        tex.write(QStringLiteral("hoja.tex"),
                  TexFolder::worksheet("Hoja de ejercicios " + QByteArray::number(i)));
        tex.compile(QStringLiteral("hoja.tex"));
        sheetMs.push_back(reload(preview, tex.path(QStringLiteral("hoja.pdf"))));
    }
    printRow("recarga, hoja de 1 página", bench::summarise(sheetMs), 100);

    if (reload(preview, tex.path(QStringLiteral("largo.pdf"))) < 0)
        return 1;
    preview.view()->goToPage(14);
    waitSettled(*preview.view());
    std::vector<double> longMs;
    for (int i = 0; i < runs; ++i) {
        tex.write(QStringLiteral("largo.tex"),
                  TexFolder::longDocument("Corregido " + QByteArray::number(i) + "."));
        tex.compile(QStringLiteral("largo.tex"));
        longMs.push_back(reload(preview, tex.path(QStringLiteral("largo.pdf"))));
        if (preview.view()->currentPage() != 14)
            std::fprintf(stderr, "the reload left page 15 (now %d)\n",
                         preview.view()->currentPage() + 1);
    }
    printRow("recarga, página 15 de 30", bench::summarise(longMs), 100);

    // Scrolling: a first pass renders, the second is measured.
    preview::PreviewView &view = *preview.view();
    QScrollBar &bar = *view.verticalScrollBar();
    std::vector<double> frameMs;
    int unrendered = 0;
    for (int pass = 0; pass < 2; ++pass) {
        bar.setValue(0);
        waitSettled(view);
        for (int y = 0; y <= bar.maximum(); y += 40) {
            const double ms = bench::elapsedMs([&] {
                bar.setValue(y);
                view.viewport()->repaint();
            });
            if (pass == 1) {
                frameMs.push_back(ms);
                unrendered += view.settled() ? 0 : 1;
            }
            // The render thread's results come in between frames, as at 60 Hz.
            QCoreApplication::processEvents();
            if (!view.settled())
                waitSettled(view);
        }
    }
    printRow("desplazamiento, un cuadro (30 páginas)", bench::summarise(frameMs), 16);
    std::printf("  (%zu cuadros; %d mostraron una página aún sin dibujar a ese zoom)\n",
                frameMs.size(), unrendered);
    const double withPdfMB = bench::residentMB();

    // A page's first render at the zoom shown, through the module alone.
    QString why;
    preview::PdfEngine *engine = preview::pdfEngine(&why);
    const std::unique_ptr<preview::PdfDocument> doc =
        engine ? engine->open(tex.path(QStringLiteral("largo.pdf")), &why) : nullptr;
    if (!doc) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    std::vector<double> renderMs;
    for (int page = 0; page < doc->pageCount(); ++page)
        renderMs.push_back(bench::elapsedMs([&] { doc->render(page, view.zoom(), {}); }));
    printRow("primer dibujo de una página", bench::summarise(renderMs), 50);

    std::printf("\nMemoria residente: editor %.1f MB, con el PDF de 30 páginas %.1f MB: "
                "+%.1f MB (< 150 MB: %s)\n",
                editorMB, withPdfMB, withPdfMB - editorMB,
                bench::verdict(withPdfMB - editorMB < 150));
    return 0;
}
