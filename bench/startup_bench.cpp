// Starts the program's start-up probe and the floor probe in turn and compares them: the
// wall time from spawning a probe until it prints "ready", and its peak resident memory.
// Every run gets a new, empty home and data folder, so the program's first-run work counts.
// The program is also started with a personal command list "cmd.txt" of 100,000 entries in
// its data folder, once in the list's own order (as the program saves it) and once in no
// order (as a hand-edited file may be), to show what a long list adds, and with a "vista.ini"
// that holds every setting (each option away from its default, the zoom, the window's place),
// to show what reading the settings adds. Once ready, each probe closes its window as the
// user does: the time from then until the process has ended is its exit.
//
// Usage: startup_bench [runs of each probe, default 15]

#include "proberunner.h"
#include "statistics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *program = "startup_bench";
constexpr double timeGoal = 1.25;
constexpr double memoryGoal = 1.2;
constexpr int longListEntries = 100000;
constexpr double longListGoalMs = 20;
// A start with every setting kept: no slower than the first start, within the runs' spread.
constexpr double settingsGoalMs = 5;

void printRow(const std::vector<std::string> &cells)
{
    std::string line = bench::pad(cells[0], 38, true);
    for (size_t i = 1; i < cells.size(); ++i)
        line += bench::pad(cells[i], 16, false);
    std::printf("%s\n", line.c_str());
}

void printProbe(const char *name, const bench::ProbeSummary &s)
{
    using bench::fixed;
    printRow({name, fixed(s.medianMs), fixed(s.minMs), fixed(s.medianMB), fixed(s.medianExitMs)});
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Command-like names of 3 to 14 letters, some capitals, a third with a "{}" argument, no two
// alike without regard to case; in the order they were made up.
std::vector<std::string> commandNames(int count)
{
    std::mt19937 random(17);
    std::vector<std::string> names;
    std::set<std::string> seen;
    while (int(names.size()) < count) {
        std::string name;
        const int length = 3 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            name += char((random() % 5 == 0 ? 'A' : 'a') + random() % 26);
        if (random() % 3 == 0)
            name += "{}";
        if (seen.insert(lower(name)).second)
            names.push_back(name);
    }
    return names;
}

// A data folder holding only "Zembra/cmd.txt" with these entries, CR LF after each.
fs::path personalListFolder(const fs::path &parent, const std::string &name,
                            const std::vector<std::string> &entries)
{
    const fs::path folder = parent / name;
    fs::create_directories(folder / "Zembra");
    std::ofstream out(folder / "Zembra" / "cmd.txt", std::ios::binary);
    for (const std::string &e : entries)
        out << e << "\r\n";
    return folder;
}

// A data folder holding only "Zembra/vista.ini" with every setting the program keeps, each
// option away from its first-start value, a zoom and a window that is not maximised.
fs::path settingsFolder(const fs::path &parent)
{
    const fs::path folder = parent / "ajustes";
    fs::create_directories(folder / "Zembra");
    std::ofstream out(folder / "Zembra" / "vista.ini", std::ios::binary);
    out << "[Opciones]\nCerrarLlaves=false\nColocarIndices=true\nWordWrap=false\n"
           "BackslashActivo=false\nVieneItem=true\nconvertirAcentosAlPegar=false\n"
           "RevisarOrtografia=false\nLetraDeAnchoFijo=true\n"
           "[Ver]\nBarra1=false\nBarra2=false\nBarra3=true\nNumerosDeLinea=false\n"
           "ResaltarSintaxis=false\nZoom=150\n"
           "[Ventana]\nx=40\ny=30\nancho=700\nalto=500\nmaximizada=false\n";
    return folder;
}

// The data folder a first start leaves behind (the command lists, the ten button files,
// vista.ini with the window's place): the probe run once, untimed, with it as its data folder.
fs::path laterStartFolder(const fs::path &parent, const fs::path &probe)
{
    const fs::path folder = parent / "posterior";
    fs::create_directories(folder / "home");
    const std::string command = "env HOME='" + (folder / "home").string() + "' XDG_DATA_HOME='" +
                                folder.string() + "' QT_QPA_PLATFORM=offscreen '" + probe.string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(folder / "Zembra" / "b5.txt"))
        bench::fail(program, "la primera ejecución no dejó su carpeta de datos");
    fs::remove_all(folder / "home");
    return folder;
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = bench::runCount(program, argc, argv, 15);
    const fs::path here = bench::executableFolder();
    const fs::path zembra = here / "zembra_startup_probe";
    const fs::path floor = here / "floor_startup_probe";
    bench::requireProbe(program, zembra);
    bench::requireProbe(program, floor);

    // The list's order: without regard to case, ties in code order, as the program sorts.
    std::vector<std::string> unsorted = commandNames(longListEntries);
    std::vector<std::string> sorted = unsorted;
    std::sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        const std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    const fs::path seeds = bench::makeTemporaryFolder(program, "zembra-lists");
    const fs::path sortedSeed = personalListFolder(seeds, "ordenada", sorted);
    const fs::path unsortedSeed = personalListFolder(seeds, "desordenada", unsorted);
    const fs::path settingsSeed = settingsFolder(seeds);
    const fs::path laterSeed = laterStartFolder(seeds, zembra);

    const std::vector<bench::ProbeSummary> s = bench::alternateProbes(program,
                                                                      {{zembra, {}, {}},
                                                                       {floor, {}, {}},
                                                                       {zembra, {}, sortedSeed},
                                                                       {zembra, {}, unsortedSeed},
                                                                       {zembra, {}, settingsSeed},
                                                                       {zembra, {}, laterSeed}},
                                                                      runs);
    fs::remove_all(seeds);
    const bench::ProbeSummary &z = s[0], &f = s[1], &zSorted = s[2], &zUnsorted = s[3],
                              &zSettings = s[4], &zLater = s[5];

    std::printf(
        "Arranque: %d ejecuciones de cada programa, alternadas, QT_QPA_PLATFORM=offscreen,\n"
        "carpeta personal y de datos nuevas en cada ejecución; núcleos en línea: %ld\n\n",
        runs, sysconf(_SC_NPROCESSORS_ONLN));
    printRow({"programa", "mediana ms", "mínimo ms", "RSS mediana MB", "salida med. ms"});
    printProbe("zembra_startup_probe", z);
    printProbe("floor_startup_probe", f);
    printProbe("zembra, cmd.txt de 100.000 en orden", zSorted);
    printProbe("zembra, cmd.txt de 100.000 sin orden", zUnsorted);
    printProbe("zembra, vista.ini con cada ajuste", zSettings);
    printProbe("zembra, arranque posterior", zLater);
    std::printf("\n");
    const double timeRatio = z.medianMs / f.medianMs;
    const double memoryRatio = z.medianMB / f.medianMB;
    std::printf("Zembra/floor, tiempo (medianas):  %.2f   meta <= %.2f: %s\n", timeRatio, timeGoal,
                bench::verdict(timeRatio, timeGoal));
    std::printf("Zembra/floor, memoria (medianas): %.2f   meta <= %.1f: %s\n", memoryRatio,
                memoryGoal, bench::verdict(memoryRatio, memoryGoal));
    // Closing the window as the user does, every exit step included, until the process ends.
    // The exit of a first start writes the ten button files and the window's place, as every
    // exit does where they changed; the exits after it find them written.
    const double laterExitRatio = zLater.medianExitMs / f.medianExitMs;
    std::printf("Zembra/floor, salida (medianas):  %.2f   meta <= %.2f: %s\n", laterExitRatio,
                timeGoal, bench::verdict(laterExitRatio, timeGoal));
    std::printf("  (la de un primer arranque, que escribe los diez botones y vista.ini: %.2f)\n",
                z.medianExitMs / f.medianExitMs);
    std::printf("Zembra/floor, tiempo de un arranque posterior (medianas): %.2f\n",
                zLater.medianMs / f.medianMs);
    std::printf(
        "\nLo que añaden 100.000 entradas en cmd.txt a las listas instaladas (medianas):\n");
    for (const auto &[name, with] : {std::pair{"en orden, como la guarda el programa", zSorted},
                                     std::pair{"sin orden, editada a mano", zUnsorted}}) {
        const double ms = with.medianMs - z.medianMs;
        std::printf("  %-38s %+7.1f ms %+7.1f MB   meta <= +%.0f ms: %s\n", name, ms,
                    with.medianMB - z.medianMB, longListGoalMs, bench::verdict(ms, longListGoalMs));
    }
    // Reading the settings is a few lines of a small file; what they turn off (the spelling,
    // the colouring, the line numbers, the bars) should leave the start no slower.
    const double settingsMs = zSettings.medianMs - z.medianMs;
    std::printf("\nLo que añade un vista.ini con cada ajuste (medianas): %+.1f ms %+.1f MB   "
                "meta <= +%.0f ms: %s\n",
                settingsMs, zSettings.medianMB - z.medianMB, settingsGoalMs,
                bench::verdict(settingsMs, settingsGoalMs));
    return 0;
}
