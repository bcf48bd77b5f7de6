// Large documents in the real window: saving a 5 MB document beside cp copying the same
// bytes, switching between two 5 MB documents through the list, and the change handler's
// cost per keystroke in an empty and in a 5 MB document (real key events, and the handler
// alone).
//
// Usage: documents_bench [repetitions, default 10]

#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "classnotes.h"
#include "statistics.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype largeSize = 5 * 1024 * 1024;

// Mean microseconds per key over real key presses, every pending event processed after each.
double typingUs(Editor *editor, int keys)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(editor, char('a' + i % 26));
        QCoreApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1000.0 / keys;
}

// Mean microseconds of the change handler alone.
double handlerUs(TMainForm &form, int calls)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        form.editorChange();
    return double(t.nsecsElapsed()) / 1000.0 / calls;
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("documents_bench", argc, argv);
    const int reps = bench::countArgument(argc, argv, 1, 10);

    BenchDialogs dialogs;
    TMainForm form(bench::windowSetup(dialogs));
    form.resize(1024, 768);
    form.show();
    bench::settle();

    // Typing and the handler in the empty, unnamed document first.
    const int keys = 500;
    const double emptyTyping = typingUs(form.editor, keys);
    const double emptyHandler = handlerUs(form, 20000);

    const QString a = app.homePath() + QStringLiteral("/a.tex");
    const QString b = app.homePath() + QStringLiteral("/b.tex");
    const QString copy = app.homePath() + QStringLiteral("/copia.tex");
    for (const auto &[path, seed] : {std::pair{a, 1u}, std::pair{b, 2u}}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(QByteArray::fromStdString(bench::classNotes(size_t(largeSize), seed, false))) <
                0)
            return 1;
    }
    dialogs.allowMessage(BenchDialogs::sizeNotice()); // each change to a 5 MB document
    form.openDocuments({a, b});
    bench::settle();

    // Save: a keystroke makes it modified, then Save writes the file and its backup copy.
    // The platform's atomic write of the same bytes (aside, forced to disk, renamed) shows
    // how much of a save the disk itself takes.
    std::vector<double> save, cp, atomic;
    QFile source(b);
    source.open(QIODevice::ReadOnly);
    const QByteArray bBytes = source.readAll();
    for (int i = 0; i < reps; ++i) {
        QTest::keyClick(form.editor, 'x');
        save.push_back(bench::elapsedMs([&] { form.Salvar1Click(); }));
        cp.push_back(bench::elapsedMs([&] { QProcess::execute(QStringLiteral("cp"), {b, copy}); }));
        atomic.push_back(bench::elapsedMs([&] { platform::writeBytesAtomically(copy, bBytes); }));
    }

    // Switching: each pick writes the left document's backup copy and loads the other's.
    std::vector<double> sw;
    for (int i = 0; i < reps; ++i) {
        const int to = form.larch->currentIndex() == 0 ? 1 : 0;
        sw.push_back(bench::elapsedMs([&] {
            form.larchClick();
            form.larchChange(to);
            bench::settle();
        }));
    }

    const double largeTyping = typingUs(form.editor, keys);
    const double largeHandler = handlerUs(form, 20000);

    std::printf("Documentos grandes (5 MB), %d repeticiones, QT_QPA_PLATFORM=%s\n\n", reps,
                qgetenv("QT_QPA_PLATFORM").constData());
    const double saveMs = bench::median(save), cpMs = bench::median(cp);
    std::printf("Salvar 5 MB (archivo + copia de respaldo), mediana: %8.1f ms\n", saveMs);
    std::printf("cp de los mismos bytes, mediana:                %8.1f ms\n", cpMs);
    std::printf("escritura atómica con fsync de los bytes, mediana: %6.1f ms\n",
                bench::median(atomic));
    std::printf("Salvar / cp: %.2f   meta <= 3: %s\n\n", saveMs / cpMs,
                bench::verdict(saveMs / cpMs, 3));
    const bench::Summary switching = bench::summarise(sw);
    std::printf("Cambio entre dos documentos de 5 MB por la lista, mediana: %.1f ms (mín. %.1f, "
                "máx. %.1f)\n\n",
                switching.median, switching.min, switching.worst);
    std::printf("%-36s %14s %14s\n", "por pulsación (µs)", "vacío", "5 MB");
    std::printf("%-36s %14.1f %14.1f\n", "tecla real, eventos procesados", emptyTyping,
                largeTyping);
    std::printf("%-36s %14.2f %14.2f\n", "manejador de cambios solo", emptyHandler, largeHandler);
    std::printf("(mensajes de tamaño respondidos: %d)\n",
                int(dialogs.messages.count(BenchDialogs::sizeNotice())));
    return 0;
}
