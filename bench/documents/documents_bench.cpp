// Large documents in the real window: saving a 5 MB document beside cp and fdatasync of the
// same bytes, switching between two 5 MB documents through the list, the memory one and two
// of them take (the first and its peak beside a bare editor given the same text), closing the
// window, and typing real keys into an empty, a 200 KB and a 5 MB document (and the change
// handler alone). No dialog may open: any message stops the benchmark.
//
// Usage: documents_bench [repetitions, default 10] [keys, default 2000]

#include "app/platform/processend.h"
#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "classnotes.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "processmemory.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype largeSize = 5 * 1024 * 1024;

// Microseconds per key over real key presses, every pending event processed after each.
bench::Summary typingUs(Editor *editor, int keys)
{
    std::vector<double> us;
    us.reserve(size_t(keys));
    QElapsedTimer t;
    for (int i = 0; i < keys; ++i) {
        t.start();
        QTest::keyClick(editor, i % 40 == 39 ? ' ' : char('a' + i % 26));
        QCoreApplication::processEvents();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return bench::summarise(us);
}

// The floor: a bare window with a plain-text editor, as the start-up floor probe has.
struct FloorWindow
{
    QMainWindow window;
    QPlainTextEdit *editor = new QPlainTextEdit(&window);
    explicit FloorWindow(const QString &file)
    {
        window.setCentralWidget(editor);
        window.resize(1024, 768);
        window.show();
        const platform::ReadResult r = platform::readTextFile(file);
        editor->setPlainText(r.text);
    }
};

// cp of the file, then its copy forced to the disk as Save forces the document.
void copyAndSync(const QString &from, const QString &to)
{
    QProcess::execute(QStringLiteral("cp"), {from, to});
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

void writeFile(const QString &path, const std::string &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromStdString(text)) < 0)
        std::exit(1);
}

// Mean microseconds of the change handler alone.
double handlerUs(TestWindow &form, int calls)
{
    DocumentsController &documents = *form.findChild<DocumentsController *>();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        documents.handleTextChange();
    return double(t.nsecsElapsed()) / 1000.0 / calls;
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("documents_bench", argc, argv);
    const int reps = bench::countArgument(argc, argv, 1, 10);
    const int keys = bench::countArgument(argc, argv, 2, 2000);

    BenchDialogs dialogs;
    auto window = std::make_unique<TestWindow>(bench::windowSetup(dialogs));
    TestWindow &form = *window;
    form.resize(1024, 768);
    form.show();
    bench::settle();
    DocumentsController &documents = *form.findChild<DocumentsController *>();
    auto *documentList = form.findChild<QComboBox *>(QStringLiteral("documentList"));

    // Typing and the handler in the empty, unnamed document first.
    const bench::Summary emptyTyping = typingUs(form.editor(), keys);
    const double emptyHandler = handlerUs(form, 20000);

    const QString a = app.homePath() + QStringLiteral("/a.tex");
    const QString b = app.homePath() + QStringLiteral("/b.tex");
    const QString mid = app.homePath() + QStringLiteral("/medio.tex");
    const QString copy = app.homePath() + QStringLiteral("/copia.tex");
    writeFile(a, bench::classNotes(size_t(largeSize), 1u, false));
    writeFile(b, bench::classNotes(size_t(largeSize), 2u, false));
    writeFile(mid, bench::classNotes(size_t(200 * 1024), 3u, false));

    // A 200 KB document: past the size advice, typed into in its middle.
    form.openDocuments({mid});
    bench::settle();
    form.editor()->moveCursor(QTextCursor::Start);
    for (int i = 0; i < form.editor()->document()->blockCount() / 2; ++i)
        form.editor()->moveCursor(QTextCursor::NextBlock);
    const bench::Summary midTyping = typingUs(form.editor(), keys);
    documents.writeBackup(mid);

    // Memory with one and with two 5 MB documents open; for the first also its peak, beside
    // the floor's for the same text, measured just before in this process.
    documents.waitForBackups();
    bench::settle();
    double floorOne = 0, floorPeak = 0;
    {
        const double floorBefore = bench::residentMB();
        bench::resetPeak();
        {
            FloorWindow floor(a);
            bench::settle();
            floorPeak = bench::peakMB() - floorBefore;
            floorOne = bench::residentMB() - floorBefore;
        }
        bench::settle();
    }
    const double before = bench::residentMB();
    bench::resetPeak();
    form.openDocuments({a});
    bench::settle();
    documents.waitForBackups(); // the copy's snapshot counts, until it is written
    const double onePeak = bench::peakMB() - before;
    const double one = bench::residentMB();
    form.openDocuments({b});
    bench::settle();
    documents.waitForBackups();
    const double two = bench::residentMB();

    // Save: a keystroke makes it modified, then Save writes the file and its backup copy.
    // The platform's atomic write of the same bytes (aside, forced to disk, renamed) shows
    // how much of a save the disk itself takes.
    std::vector<double> save, cp, atomic;
    documents.waitForBackups();
    QFile source(b);
    source.open(QIODevice::ReadOnly);
    const QByteArray bBytes = source.readAll();
    for (int i = 0; i < reps; ++i) {
        QTest::keyClick(form.editor(), 'x');
        save.push_back(bench::elapsedMs([&] { documents.save(); }));
        documents.waitForBackups(); // its backup copy, written meanwhile, not timed
        cp.push_back(bench::elapsedMs([&] { copyAndSync(b, copy); }));
        atomic.push_back(bench::elapsedMs([&] { platform::writeBytesAtomically(copy, bBytes); }));
    }

    // Switching between the two 5 MB documents, a key typed into each before it is left, so
    // every switch also writes the backup copy of the document left.
    const int ia = int(documents.session().indexOf(a)), ib = int(documents.session().indexOf(b));
    std::vector<double> sw, swTyped;
    for (int i = 0; i < 2 * reps; ++i) {
        const int to = documentList->currentIndex() == ia ? ib : ia;
        sw.push_back(bench::elapsedMs([&] {
            documents.pickDocument(to);
            bench::settle();
        }));
    }
    for (int i = 0; i < 2 * reps; ++i) {
        QTest::keyClick(form.editor(), 'y');
        bench::settle();
        const int to = documentList->currentIndex() == ia ? ib : ia;
        swTyped.push_back(bench::elapsedMs([&] {
            documents.pickDocument(to);
            bench::settle();
        }));
        documents.waitForBackups(); // the copy of the document left, written meanwhile
    }

    // Typing in the middle of a 5 MB document.
    form.editor()->moveCursor(QTextCursor::Start);
    for (int i = 0; i < form.editor()->document()->blockCount() / 2; ++i)
        form.editor()->moveCursor(QTextCursor::NextBlock);
    const bench::Summary largeTyping = typingUs(form.editor(), keys);
    const double largeHandler = handlerUs(form, 20000);

    // Closing: the window with its two 5 MB documents, a key just typed into one and the
    // document left for the other, so that its copy is still to be written; the floor closes
    // its bare window holding the same two texts in two editors.
    QTest::keyClick(form.editor(), 'z');
    documents.pickDocument(documentList->currentIndex() == ia ? ib : ia);
    // The window goes as the program's last window does: the process is ending.
    platform::markProcessEnding();
    const double exitMs = bench::elapsedMs([&] { window.reset(); });
    double floorExitMs = 0;
    {
        auto floor = std::make_unique<FloorWindow>(a);
        auto *second = new QPlainTextEdit(&floor->window); // the other document, hidden
        second->setPlainText(platform::readTextFile(b).text);
        second->hide();
        bench::settle();
        floorExitMs = bench::elapsedMs([&] { floor.reset(); });
    }

    std::printf("Documentos grandes (5 MB), %d repeticiones, %d teclas, QT_QPA_PLATFORM=%s\n\n",
                reps, keys, qgetenv("QT_QPA_PLATFORM").constData());
    const double saveMs = bench::median(save), cpMs = bench::median(cp);
    std::printf("Salvar 5 MB (archivo; su copia de respaldo aparte), mediana: %8.1f ms\n", saveMs);
    std::printf("cp + fdatasync de los mismos bytes, mediana:               %8.1f ms\n", cpMs);
    std::printf("escritura atómica con fsync de los bytes, mediana:         %8.1f ms\n",
                bench::median(atomic));
    std::printf("Salvar / (cp + fdatasync): %.2f   meta <= 2: %s\n\n", saveMs / cpMs,
                bench::verdict(saveMs / cpMs, 2));
    const bench::Summary switching = bench::summarise(sw);
    const bench::Summary switchingTyped = bench::summarise(swTyped);
    std::printf("Cambio entre dos documentos de 5 MB por la lista, mediana: %.1f ms (mín. %.1f, "
                "máx. %.1f)   meta < 16 ms: %s\n",
                switching.median, switching.min, switching.worst,
                switching.median < 16 ? "cumple" : "no cumple");
    std::printf("  con una tecla escrita antes de cada cambio (copia de respaldo pedida): "
                "mediana %.1f ms (mín. %.1f, máx. %.1f)   meta < 16 ms: %s\n\n",
                switchingTyped.median, switchingTyped.min, switchingTyped.worst,
                switchingTyped.median < 16 ? "cumple" : "no cumple");
    std::printf("Memoria residente: antes %.1f MB, un documento de 5 MB %.1f MB (+%.1f), los dos "
                "%.1f MB (+%.1f)\n",
                before, one, one - before, two, two - one);
    // Each document costs its own text and layout, nothing more: the second as the first.
    const double second = (two - one) / (one - before);
    std::printf("  el segundo / el primero: %.2f   meta <= 1.05 (el segundo no cuesta más que el "
                "primero): %s\n\n",
                second, bench::verdict(second, 1.05));
    std::printf("Abrir 5 MB, frente a un editor simple con el mismo texto: memoria +%.1f MB (suelo "
                "+%.1f), %.2f   meta <= 1.2: %s\n",
                one - before, floorOne, (one - before) / floorOne,
                bench::verdict((one - before) / floorOne, 1.2));
    std::printf("  pico +%.1f MB (suelo +%.1f), %.2f   meta <= 1.3: %s\n", onePeak, floorPeak,
                onePeak / floorPeak, bench::verdict(onePeak / floorPeak, 1.3));
    std::printf("Cerrar la ventana con los dos documentos (una copia pendiente): %.1f ms (suelo "
                "%.1f ms), %.2f\n\n",
                exitMs, floorExitMs, exitMs / floorExitMs);
    std::printf("%-36s %12s %12s %12s\n", "por pulsación (µs)", "vacío", "200 KB", "5 MB");
    std::printf("%-36s %12.1f %12.1f %12.1f\n", "tecla real, media", emptyTyping.mean,
                midTyping.mean, largeTyping.mean);
    std::printf("%-36s %12.1f %12.1f %12.1f\n", "tecla real, mediana", emptyTyping.median,
                midTyping.median, largeTyping.median);
    std::printf("%-36s %12.1f %12.1f %12.1f\n", "tecla real, peor", emptyTyping.worst,
                midTyping.worst, largeTyping.worst);
    std::printf("%-36s %12.2f %12s %12.2f\n", "manejador de cambios solo", emptyHandler, "",
                largeHandler);
    std::printf("200 KB / vacío (medianas): %.2f; 5 MB / vacío (medianas): %.2f\n",
                midTyping.median / emptyTyping.median, largeTyping.median / emptyTyping.median);
    std::printf("(mensajes mostrados, además de la bienvenida: %d)\n",
                int(dialogs.messages.size()) - 1);
    return 0;
}
