// Large documents in the real window: saving a 5 MB document beside cp copying the same
// bytes, switching between two 5 MB documents through the list, and the change handler's
// cost per keystroke in an empty and in a 5 MB document (real key events, and the handler
// alone).
//
// Usage: documents_bench [repetitions, default 10]

#include "app/platform/textfile.h"
#include "app/ui/application.h"
#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "benchdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr qsizetype largeSize = 5 * 1024 * 1024;

QByteArray latexBytes(qsizetype size, unsigned seed)
{
    static const char *const words[] = {
        "sea", "la",        "función",       "continua",        "en",
        "el",  "intervalo", "$f(x)=x^2+1$",  "entonces",        "existe",
        "un",  "punto",     "$\\epsilon>0$", "límite",          "teorema",
        "de",  "valor",     "medio",         "\\textbf{serie}", "converge"};
    std::mt19937 random(seed);
    QByteArray doc = "\\documentclass{article}\n\\begin{document}\n";
    while (doc.size() < size) {
        QByteArray line;
        const int width = 60 + int(random() % 41);
        while (line.size() < width) {
            if (!line.isEmpty())
                line += ' ';
            line += words[random() % std::size(words)];
        }
        doc += line + '\n';
    }
    return doc + "\\end{document}\n";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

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
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const int reps = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    BenchDialogs dialogs;
    MainFormSetup setup;
    setup.dialogs = &dialogs;
    TMainForm form(setup);
    form.resize(1024, 768);
    form.show();
    settle();

    // Typing and the handler in the empty, unnamed document first.
    const int keys = 500;
    const double emptyTyping = typingUs(form.editor, keys);
    const double emptyHandler = handlerUs(form, 20000);

    const QString a = home.path() + QStringLiteral("/a.tex");
    const QString b = home.path() + QStringLiteral("/b.tex");
    const QString copy = home.path() + QStringLiteral("/copia.tex");
    for (const auto &[path, seed] : {std::pair{a, 1u}, std::pair{b, 2u}}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(latexBytes(largeSize, seed)) < 0)
            return 1;
    }
    form.openDocuments({a, b});
    settle();

    // Save: a keystroke makes it modified, then Save writes the file and its backup copy.
    // The platform's atomic write of the same bytes (aside, forced to disk, renamed) shows
    // how much of a save the disk itself takes.
    std::vector<double> save, cp, atomic;
    QFile source(b);
    source.open(QIODevice::ReadOnly);
    const QByteArray bBytes = source.readAll();
    for (int i = 0; i < reps; ++i) {
        QTest::keyClick(form.editor, 'x');
        save.push_back(timeMs([&] { form.Salvar1Click(); }));
        cp.push_back(timeMs([&] { QProcess::execute(QStringLiteral("cp"), {b, copy}); }));
        atomic.push_back(timeMs([&] { platform::writeBytesAtomically(copy, bBytes); }));
    }

    // Switching: each pick writes the left document's backup copy and loads the other's.
    std::vector<double> sw;
    for (int i = 0; i < reps; ++i) {
        const int to = form.larch->currentIndex() == 0 ? 1 : 0;
        sw.push_back(timeMs([&] {
            form.larchClick();
            form.larchChange(to);
            settle();
        }));
    }

    const double largeTyping = typingUs(form.editor, keys);
    const double largeHandler = handlerUs(form, 20000);

    std::printf("Documentos grandes (5 MB), %d repeticiones, QT_QPA_PLATFORM=%s\n\n", reps,
                qgetenv("QT_QPA_PLATFORM").constData());
    const double saveMs = median(save), cpMs = median(cp);
    std::printf("Salvar 5 MB (archivo + copia de respaldo), mediana: %8.1f ms\n", saveMs);
    std::printf("cp de los mismos bytes, mediana:                %8.1f ms\n", cpMs);
    std::printf("escritura atómica con fsync de los bytes, mediana: %6.1f ms\n", median(atomic));
    std::printf("Salvar / cp: %.2f   meta <= 3: %s\n\n", saveMs / cpMs,
                saveMs / cpMs <= 3 ? "cumple" : "no cumple");
    std::printf("Cambio entre dos documentos de 5 MB por la lista, mediana: %.1f ms (mín. %.1f, "
                "máx. %.1f)\n\n",
                median(sw), *std::min_element(sw.begin(), sw.end()),
                *std::max_element(sw.begin(), sw.end()));
    std::printf("%-36s %14s %14s\n", "por pulsación (µs)", "vacío", "5 MB");
    std::printf("%-36s %14.1f %14.1f\n", "tecla real, eventos procesados", emptyTyping,
                largeTyping);
    std::printf("%-36s %14.2f %14.2f\n", "manejador de cambios solo", emptyHandler, largeHandler);
    std::printf("(mensajes de tamaño respondidos: %d)\n", int(dialogs.messages.size()));
    return 0;
}
