// Copy and Cut of a large selection: Select All, then Copy (or Cut), with real key presses
// into the main window's editor holding 5 MB of class notes, beside a plain QPlainTextEdit
// in a bare window doing the same with the same text. Every pending event is processed
// after each key, so the repainting of the selection counts for both alike.
//
// Usage: clipboard_bench [repetitions, default 9]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "classnotes.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr const char *program = "clipboard_bench";
constexpr double copyGoal = 1.2;
constexpr size_t largeSize = 5 * 1024 * 1024;

// Ctrl+A, then Ctrl+C or Ctrl+X, each key followed by every pending event.
void selectAllAnd(QPlainTextEdit *editor, Qt::Key key)
{
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(editor, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// The text the clipboard holds must be the whole document, or the figure measured nothing.
void requireOnClipboard(const QString &text, const char *who)
{
    if (QGuiApplication::clipboard()->text() != text) {
        std::fprintf(stderr, "%s: el portapapeles no tiene el texto copiado (%s)\n", program, who);
        std::exit(1);
    }
}

struct Figures
{
    bench::Summary program, floor;
};

// Runs the step on both editors in turn, `runs` times each after one unmeasured round;
// prepare (not timed) puts the document back and the caret at its start.
template <typename Step>
Figures alternate(int runs, QPlainTextEdit *zembra, QPlainTextEdit *floor, const QString &doc,
                  Step step)
{
    std::vector<double> z, f;
    for (int i = -1; i < runs; ++i) {
        for (QPlainTextEdit *editor : {zembra, floor}) {
            editor->window()->activateWindow();
            editor->setFocus();
            if (editor->document()->characterCount() - 1 != doc.size())
                editor->setPlainText(doc);
            editor->moveCursor(QTextCursor::Start);
            bench::settle();
            // The program's window reads every new clipboard text as it appears, another
            // program's too: while the floor copies, it is kept from hearing of it, so the
            // floor's figure is the bare editor's own.
            std::optional<QSignalBlocker> alone;
            if (editor == floor)
                alone.emplace(QGuiApplication::clipboard());
            const double ms = bench::elapsedMs([&] { step(editor); });
            alone.reset();
            requireOnClipboard(doc, editor == zembra ? "Zembra" : "floor");
            if (i >= 0)
                (editor == zembra ? z : f).push_back(ms);
        }
    }
    return {bench::summarise(z), bench::summarise(f)};
}

void printFigures(const char *what, const Figures &fig, bool goal)
{
    std::printf("%-34s%12.1f%12.1f%12.1f%12.1f", what, fig.program.median, fig.program.worst,
                fig.floor.median, fig.floor.worst);
    const double ratio = fig.program.median / fig.floor.median;
    if (goal)
        std::printf("%9.2f   meta <= %.1f: %s\n", ratio, copyGoal, bench::verdict(ratio, copyGoal));
    else
        std::printf("%9.2f\n", ratio);
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app(program, argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 9);

    BenchDialogs dialogs;
    TestWindow form(bench::windowSetup(dialogs));
    bench::showMaximised(form);

    // The floor: a bare window around a plain-text editor, as large as the program's.
    QMainWindow bare;
    auto *plain = new QPlainTextEdit(&bare);
    bare.setCentralWidget(plain);
    bench::showMaximised(bare);
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare))
        std::fprintf(stderr, "%s: una ventana no llegó a mostrarse\n", program);

    const QString doc = QString::fromStdString(bench::classNotes(largeSize, 5, true));
    const Figures copy = alternate(runs, form.editor(), plain, doc,
                                   [](QPlainTextEdit *e) { selectAllAnd(e, Qt::Key_C); });
    const Figures cut = alternate(runs, form.editor(), plain, doc,
                                  [](QPlainTextEdit *e) { selectAllAnd(e, Qt::Key_X); });

    std::printf("Portapapeles: %d repeticiones alternadas, teclas reales, %.1f MB de apuntes "
                "(%d líneas)\n\n",
                runs, double(doc.size()) / (1024.0 * 1024.0), int(doc.count(u'\n')));
    std::printf("%-34s%12s%12s%12s%12s%9s\n", "", "Zembra ms", "peor", "floor ms", "peor",
                "Z/floor");
    printFigures("Seleccionar todo + Copiar", copy, true);
    printFigures("Seleccionar todo + Cortar", cut, false);

    // What a Copy in the program leaves on the clipboard for other programs to read.
    form.editor()->setPlainText(doc);
    form.activateWindow();
    selectAllAnd(form.editor(), Qt::Key_C);
    std::printf("\nFormatos en el portapapeles tras Copiar en Zembra: %s\n",
                qPrintable(QGuiApplication::clipboard()->mimeData()->formats().join(u", ")));
    return 0;
}
