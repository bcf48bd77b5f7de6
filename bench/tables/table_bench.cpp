// "Generar" on a full grid: 40 x 40 cells of 12 characters, generated and inserted into
// the main window's editor through the table panel's real button, pending events processed
// so the editor's layout counts. The pure generation is timed on its own as well.
//
// Usage: table_bench [runs, default 30]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "statistics.h"
#include "support/testwindow.h"
#include "tables/tablegen.h"
#include "tables/ui/tablepanel.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <vector>

namespace {

constexpr double frameMs = 16.0;

QString cellText(int col, int row)
{
    return QStringLiteral("c%1r%2xxxxxxxxxxxx")
        .arg(col, 2, 10, QChar(u'0'))
        .arg(row, 2, 10, QChar(u'0'))
        .left(12);
}

} // namespace

int main(int argc, char **argv)
{
    const bench::TemporaryHome home("table_bench");
    QApplication app(argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 30);

    // Nothing may ask anything while measuring: any dialog but the welcome stops the run.
    BenchDialogs dialogs;
    TestWindow w(bench::windowSetup(dialogs, QSize(1280, 1024)));
    w.show();
    w.action(QStringLiteral("Matriz1"))->trigger();
    TablePanel &p = *w.findChild<TablePanel *>(QStringLiteral("tablePanel"));
    p.setDataRows(40);
    p.setDataColumns(40);
    QPushButton *generate = p.findChild<QPushButton *>(QStringLiteral("generateButton"));
    for (int r = 1; r <= 40; ++r) {
        for (int c = 1; c <= 40; ++c)
            p.setCell(c, r, cellText(c, r));
    }
    QCoreApplication::processEvents();

    std::vector<double> generateMs, insertMs;
    QString code;
    for (int i = 0; i < runs; ++i) {
        tables::Grid grid;
        for (int c = 1; c <= 40; ++c)
            grid.preamble += p.cell(c, 0);
        for (int r = 1; r <= 40; ++r) {
            QStringList row;
            for (int c = 1; c <= 40; ++c)
                row += p.cell(c, r);
            grid.rows += row;
        }
        generateMs.push_back(bench::elapsedMs([&] {
            tables::padCells(grid.rows);
            code = tables::tableText(tables::tableLines(grid, {}));
        }));

        w.editor()->clear();
        QCoreApplication::processEvents();
        insertMs.push_back(bench::elapsedMs([&] {
            generate->click();
            QCoreApplication::processEvents();
        }));
    }
    if (w.editor()->toPlainText() != code) {
        std::fprintf(stderr, "el texto insertado no es el generado\n");
        return 1;
    }

    const bench::Summary g = bench::summarise(generateMs);
    const bench::Summary all = bench::summarise(insertMs);
    std::printf("table_bench: 40 x 40 cells of 12 characters, %d runs, %lld characters "
                "inserted\n",
                runs, static_cast<long long>(code.size()));
    std::printf("  generation only (pad, lines, text): median %.3f ms, worst %.3f ms\n", g.median,
                g.worst);
    std::printf("  \"Generar\" (read grid, generate, insert, events): median %.3f ms, worst "
                "%.3f ms, goal %.0f ms: %s\n",
                all.median, all.worst, frameMs, all.median < frameMs ? "met" : "NOT met");
    return 0;
}
