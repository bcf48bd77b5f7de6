// Compiling from the window against latexmk run by hand: the time from "Compilar" to the
// run's end (the PDF ready or the errors known) for a one-page worksheet and a 30-page
// document of \input chapters, each beside the same latexmk command started directly, from
// clean folders; then the time of each key typed into a 1 MB document while a compile of it
// runs, beside the same keys with no compile; and what of the compile runs at start-up.
//
// Usage: compile_bench [runs per case, default 5] [keys, default 600]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "classnotes.h"
#include "compile/compile.h"
#include "compile/ui/compilecontroller.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double marginGoalMs = 100;
constexpr double frameGoalMs = 16;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Everything latexmk and TeX left in the folder: only the .tex files stay.
void clean(const QString &folder)
{
    QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files)) {
        if (f.suffix() != u"tex")
            QFile::remove(f.absoluteFilePath());
    }
}

// A one-page worksheet, as a teacher writes one.
QByteArray worksheet()
{
    QByteArray doc = "\\documentclass[12pt]{article}\n\\usepackage[spanish]{babel}\n"
                     "\\usepackage{amsmath,amssymb}\n\\begin{document}\n"
                     "\\section*{Práctica 3: derivadas}\n\\begin{enumerate}\n";
    for (int i = 1; i <= 12; ++i)
        doc += "\\item Derive $f(x)=x^{" + QByteArray::number(i) + "}\\sin(" +
               QByteArray::number(i) + "x)+\\frac{1}{x+" + QByteArray::number(i) + "}$.\n";
    doc += "\\end{enumerate}\n\\end{document}\n";
    return doc;
}

// The body of generated notes, without their own \documentclass and document environment.
QByteArray chapter(unsigned seed, size_t bytes)
{
    QByteArray notes = QByteArray::fromStdString(bench::classNotes(bytes, seed, true));
    const QByteArray begin = "\\begin{document}\n", end = "\\end{document}\n";
    notes = notes.mid(notes.indexOf(begin) + begin.size());
    notes.chop(end.size());
    return notes;
}

// latexmk started by hand with the window's arguments and environment; its milliseconds.
double byHand(const QString &root)
{
    QProcess p;
    p.setProgram(QStandardPaths::findExecutable(QStringLiteral("latexmk")));
    p.setArguments(
        compile::latexmkArguments(app::TexEngine::PdfLatex, QFileInfo(root).fileName(), false));
    p.setWorkingDirectory(QFileInfo(root).absolutePath());
    p.setProcessEnvironment(
        compile::compileEnvironment(QProcessEnvironment::systemEnvironment(), {}));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start();
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

struct Compiler
{
    TestWindow &form;
    CompileController &c;
    int finished = 0;
    compile::RunResult last;
    explicit Compiler(TestWindow &w) : form(w), c(*w.findChild<CompileController *>())
    {
        QObject::connect(&c, &CompileController::runFinished, &w,
                         [this](const compile::RunResult &r) {
                             ++finished;
                             last = r;
                         });
    }
    // "Compilar" through its entry, until the run's end is told; milliseconds.
    double compileNow()
    {
        const int before = finished;
        QElapsedTimer t;
        t.start();
        form.action(QStringLiteral("Compilar1"))->trigger();
        while (finished == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return double(t.nsecsElapsed()) / 1e6;
    }
};

void latency(Compiler &compiler, const char *name, const QString &root, int runs)
{
    compiler.form.openDocuments({root});
    bench::settle();
    const QString folder = QFileInfo(root).absolutePath();
    clean(folder);
    byHand(root); // the file system's caches warm for both
    std::vector<double> hand, window;
    for (int i = 0; i < runs; ++i) {
        clean(folder);
        hand.push_back(byHand(root));
        clean(folder);
        window.push_back(compiler.compileNow());
        if (!compiler.last.succeeded()) {
            std::fprintf(stderr, "%s no compiló: vea %s\n", name,
                         qPrintable(compiler.last.logPath));
            std::exit(1);
        }
    }
    const bench::Summary h = bench::summarise(hand), w = bench::summarise(window);
    const double margin = w.median - h.median;
    std::printf("%-28s %3d págs.  a mano %7.0f ms   Zembra %7.0f ms   diferencia %+5.0f ms "
                "(meta <= %.0f: %s)\n",
                name, compiler.last.pages, h.median, w.median, margin, marginGoalMs,
                bench::verdict(margin <= marginGoalMs));
}

struct Keys
{
    double p99 = 0, worst = 0, median = 0;
    int whileRunning = 0;
};

// Letters typed one by one with every pending event after each; with compiling, a compile
// of the document is kept running throughout (started again, untimed, when one ends).
Keys typeKeys(Compiler &compiler, int keys, bool compiling)
{
    Editor *editor = compiler.form.editor();
    std::vector<double> ms;
    Keys k;
    QElapsedTimer one;
    for (int i = 0; i < keys; ++i) {
        if (compiling && !compiler.c.isRunning())
            compiler.form.action(QStringLiteral("Compilar1"))->trigger();
        const bool running = compiler.c.isRunning();
        one.start();
        QTest::keyClick(editor, char('a' + i % 26));
        QCoreApplication::processEvents();
        ms.push_back(double(one.nsecsElapsed()) / 1e6);
        if (running)
            ++k.whileRunning;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    k.p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    k.worst = sorted.back();
    k.median = bench::median(ms);
    return k;
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("compile_bench", argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 5);
    const int keys = bench::countArgument(argc, argv, 2, 600);
    if (QStandardPaths::findExecutable(QStringLiteral("latexmk")).isEmpty()) {
        std::fprintf(stderr, "compile_bench necesita latexmk y pdflatex instalados\n");
        return 1;
    }

    BenchDialogs dialogs;
    TestWindow form(bench::windowSetup(dialogs));
    form.resize(1024, 768);
    form.show();
    bench::settle();
    Compiler compiler(form);

    // Start-up: the controller is made, and nothing of a compile runs before the first one.
    std::printf("Al arrancar: %lld procesos de compilación, compilando: %s (meta: 0, no)\n",
                qlonglong(form.findChildren<QProcess *>().size()),
                compiler.c.isRunning() ? "sí" : "no");

    const QString home = app.homePath();
    const QString sheet = home + QStringLiteral("/practica/practica.tex");
    writeFile(sheet, worksheet());
    const QString book = home + QStringLiteral("/apuntes/apuntes.tex");
    QByteArray main = "\\documentclass{article}\n\\usepackage[spanish]{babel}\n"
                      "\\usepackage{amsmath}\n\\begin{document}\n";
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("tema%1").arg(i);
        writeFile(home + QStringLiteral("/apuntes/") + name + QStringLiteral(".tex"),
                  chapter(unsigned(i), 13500));
        main += "\\input{" + name.toLatin1() + "}\n";
    }
    main += "\\end{document}\n";
    writeFile(book, main);

    std::printf("\nDe \"Compilar\" al resultado, mediana de %d compilaciones desde carpetas "
                "limpias:\n",
                runs);
    latency(compiler, "Hoja de ejercicios", sheet, runs);
    latency(compiler, "Apuntes con 6 \\input", book, runs);

    // Typing into 1 MB while it compiles.
    const QString large = home + QStringLiteral("/grande/grande.tex");
    writeFile(large, QByteArray::fromStdString(bench::classNotes(1024 * 1024, 5u, true)));
    form.openDocuments({large});
    bench::settle();
    form.editor()->moveCursor(QTextCursor::Start);
    for (int i = 0; i < form.editor()->document()->blockCount() / 2; ++i)
        form.editor()->moveCursor(QTextCursor::NextBlock);
    const Keys quiet = typeKeys(compiler, keys, false);
    const Keys busy = typeKeys(compiler, keys, true);
    compiler.c.stop();
    while (compiler.c.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("\nTeclas en un documento de 1 MB (%d letras):\n", keys);
    std::printf("  sin compilar:   mediana %5.2f ms  p99 %5.2f ms  peor %6.2f ms\n", quiet.median,
                quiet.p99, quiet.worst);
    std::printf("  compilándolo:   mediana %5.2f ms  p99 %5.2f ms  peor %6.2f ms  (%d de %d "
                "teclas con latexmk en marcha; meta p99 < %.0f ms: %s)\n",
                busy.median, busy.p99, busy.worst, busy.whileRunning, keys, frameGoalMs,
                bench::verdict(busy.p99 < frameGoalMs));
    return 0;
}
