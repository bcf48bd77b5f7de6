// "Generar" on a full grid: 40 x 40 cells of 12 characters, generated and inserted into
// the main window's editor through the table panel's real button, pending events processed
// so the editor's layout counts. The pure generation is timed on its own as well.
//
// Usage: table_bench [runs, default 30]

#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "tables/tablegen.h"
#include "tables/ui/tablepanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double frameMs = 16.0;

// Answers the welcome message; nothing else may ask anything while measuring.
class QuietDialogs : public Dialogs
{
public:
    void ShowMessage(const QString &) override {}
    bool MessageDlg(const QString &) override { return false; }
    QString InputBox(const QString &, const QString &, const QString &def) override { return def; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool printDialog(QPrinter &) override { return false; }
    bool printSetupDialog(QPrinter &) override { return false; }
};

struct Figures
{
    double median, worst;
};

Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    QuietDialogs dialogs;
    MainFormSetup setup;
    setup.dialogs = &dialogs;
    setup.screen = QSize(1280, 1024);
    TMainForm w(setup);
    w.show();
    w.Matriz1Click();
    TablePanel &p = *w.tablePanel;
    p.sp1->setValue(40);
    p.sp2->setValue(40);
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
        QElapsedTimer pure;
        pure.start();
        tables::padCells(grid.rows);
        code = tables::tableText(tables::tableLines(grid, {}));
        generateMs.push_back(pure.nsecsElapsed() / 1e6);

        w.editor->clear();
        QCoreApplication::processEvents();
        QElapsedTimer whole;
        whole.start();
        p.sal->click();
        QCoreApplication::processEvents();
        insertMs.push_back(whole.nsecsElapsed() / 1e6);
    }
    if (w.editor->toPlainText() != code) {
        std::fprintf(stderr, "el texto insertado no es el generado\n");
        return 1;
    }

    const Figures g = summarise(generateMs);
    const Figures all = summarise(insertMs);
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
