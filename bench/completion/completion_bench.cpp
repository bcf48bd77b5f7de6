// The command lists at 10,000 entries, in a real main window: reading the file, loading it
// into the pop-up, adding one command (sorted insertion, then the save) against one save of
// the file alone, and opening the pop-up by a real "\" key with its first paint. Prints the
// median and the worst of each, and the memory the loaded list takes. Then, with a list of
// 100,000, the time each letter typed after "\" takes to narrow the pop-up.
//
// Usage: completion_bench [entries, default 10000] [repetitions, default 31]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "completion/commandlist.h"
#include "completion/ui/commandpopup.h"
#include "completion/ui/completioncontroller.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double frameMs = 16.0;

// Answers the "Comando" input box with the next name it is given.
class AddDialogs : public BenchDialogs
{
public:
    QString InputBox(const QString &, const QString &, const QString &) override { return next; }
    QString next;
};

// Command-like names of 3 to 14 letters, some with "{}" arguments, in no order.
QStringList commandNames(int count)
{
    std::mt19937 random(11);
    QStringList names;
    QSet<QString> seen;
    while (names.size() < count) {
        QString name;
        const int length = 3 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            name += QChar(char16_t((random() % 5 == 0 ? u'A' : u'a') + random() % 26));
        if (random() % 3 == 0)
            name += QStringLiteral("{}");
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names += name;
        }
    }
    return names;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void print(const char *what, const bench::Summary &f)
{
    std::printf("  %-46s %8.2f ms median  %8.2f ms worst\n", what, f.median, f.worst);
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("completion_bench", argc, argv);
    const int entries = bench::countArgument(argc, argv, 1, 10000);
    const int repetitions = bench::countArgument(argc, argv, 2, 31);

    AddDialogs dialogs;
    TestWindow form(bench::windowSetup(dialogs, QSize(1920, 1080)));
    form.resize(1920, 1080);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "la ventana no se mostró\n");
    form.editor()->setFocus();
    QCoreApplication::processEvents();
    auto &lists = *form.findChild<completion::CompletionController *>();
    auto &popup = *form.findChild<completion::CommandPopup *>(QStringLiteral("commandPopup"));

    // The user's list: unsorted, as a hand-edited file may be.
    const QString path = form.dataFolder() + QStringLiteral("/cmd.txt");
    QStringList names = commandNames(entries);
    const QString reason = completion::saveCommandFile(path, names);
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "no se pudo escribir %s: %s\n", qPrintable(path), qPrintable(reason));
        return 1;
    }
    std::printf("Listas de comandos con %d entradas (%lld bytes), %d repeticiones\n", entries,
                QFile(path).size(), repetitions);

    print("leer el archivo (decodificar, separar, ordenar)",
          bench::measure(repetitions, [&](int) { completion::loadCommandFile(path); }));

    const long before = residentKiB();
    print("cargar la lista en el desplegable (Alt+P)",
          bench::measure(repetitions, [&](int) { lists.usePersonalList(); }));
    QCoreApplication::processEvents();
    const long after = residentKiB();
    std::printf("  memoria residente: %ld KiB antes de la lista, %ld KiB con ella cargada\n",
                before, after);

    const QStringList loaded = lists.commands();
    // Saving alone and adding, in turns, so that the disk's moods fall on both alike. The
    // added names land in the middle of the list, where insertion moves the most.
    std::vector<double> saveMs, addMs;
    for (int i = 0; i < repetitions; ++i) {
        saveMs.push_back(
            bench::elapsedMs([&] { completion::saveCommandFile(path, popup.commands()); }));
        dialogs.next = QStringLiteral("mm%1nuevo{}").arg(i);
        addMs.push_back(bench::elapsedMs([&] { lists.addCommand(); }));
    }
    const bench::Summary save = bench::summarise(saveMs);
    const bench::Summary add = bench::summarise(addMs);
    print("guardar el archivo una vez", save);
    print("agregar un comando (insertar en orden y guardar)", add);
    std::printf("  agregar / guardar: %.2f, %+.2f ms (meta: no más que guardar una vez)\n",
                add.median / save.median, add.median - save.median);
    if (popup.commands().size() != loaded.size() + repetitions)
        std::fprintf(stderr, "la lista no creció como se esperaba\n");

    // Opening: a real "\" key into the editor, the pop-up shown and painted; then Escape,
    // which is not timed.
    auto opening = [&] {
        std::vector<double> ms;
        for (int i = 0; i < repetitions; ++i) {
            ms.push_back(bench::elapsedMs([&] {
                QTest::keyClick(form.editor(), Qt::Key_Backslash, Qt::NoModifier);
                QCoreApplication::processEvents();
            }));
            if (!popup.isVisible())
                std::fprintf(stderr, "el desplegable no se abrió\n");
            QTest::keyClick(form.editor(), Qt::Key_Escape);
            form.editor()->clear();
            QCoreApplication::processEvents();
        }
        return bench::summarise(ms);
    };
    const bench::Summary first = opening();
    print("abrir el desplegable, nada elegido", first);
    popup.setCurrentIndex(popup.model()->index(popup.model()->rowCount() * 2 / 3, 0));
    const bench::Summary chosen = opening();
    print("abrir el desplegable, elegida la entrada 2/3", chosen);
    std::printf("  meta: abrir en menos de un cuadro (%.0f ms): %s\n", frameMs,
                std::max(first.median, chosen.median) < frameMs ? "sí" : "no");

    // Typing a name after "\" with a 100,000-entry list: each letter goes into the text and
    // narrows the pop-up. Timed per key, from the key press to the list shown and painted.
    const int large = 100000;
    QStringList many = commandNames(large);
    if (const QString why = completion::saveCommandFile(path, many); !why.isEmpty()) {
        std::fprintf(stderr, "no se pudo escribir %s: %s\n", qPrintable(path), qPrintable(why));
        return 1;
    }
    lists.usePersonalList();
    std::mt19937 pick(5);
    std::vector<double> letterMs;
    for (int i = 0; i < repetitions; ++i) {
        const QString name = many.at(int(pick() % many.size()));
        QTest::keyClick(form.editor(), Qt::Key_Backslash, Qt::NoModifier);
        QCoreApplication::processEvents();
        for (qsizetype j = 0; j < std::min<qsizetype>(name.size(), 6); ++j) {
            const char letter = name.at(j).toLatin1();
            if (letter == '{')
                break;
            letterMs.push_back(bench::elapsedMs([&] {
                QTest::keyClick(form.editor(), letter);
                QCoreApplication::processEvents();
            }));
        }
        if (!popup.isVisible() || popup.model()->rowCount() < 1)
            std::fprintf(stderr, "el desplegable no quedó abierto con «%s»\n", qPrintable(name));
        QTest::keyClick(form.editor(), Qt::Key_Escape);
        form.editor()->clear();
        QCoreApplication::processEvents();
    }
    const bench::Summary letters = bench::summarise(letterMs);
    std::printf("Lista de %d entradas, %zu letras tecleadas tras \\\n", large, letterMs.size());
    print("filtrar el desplegable por cada letra", letters);
    std::printf("  meta: menos de 2 ms por tecla: %s\n", letters.median < 2.0 ? "sí" : "no");
    return 0;
}
