// Start-up with a large .tex file named on the command line: the program's probe and the
// floor probe (a bare QPlainTextEdit window loading the same file) started in turn, timed
// from spawning until the window shows the text and the loop is idle, with peak memory, and
// the exit: from then until the window, closed as the user closes it, has let the process end.
// Every run gets a new, empty home and data folder.
//
// Usage: documents_startup_bench [runs of each probe and size, default 9]

#include "classnotes.h"
#include "proberunner.h"
#include "statistics.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *program = "documents_startup_bench";
constexpr double timeGoal = 1.25;
constexpr double memoryGoal = 1.3;

void printProbe(const std::string &size, const char *name, const bench::ProbeSummary &s)
{
    std::printf("%-8s %-26s %14.1f %14.1f %18.1f %16.1f\n", size.c_str(), name, s.medianMs, s.minMs,
                s.medianMB, s.medianExitMs);
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = bench::runCount(program, argc, argv, 9);
    // Both probes are the start-up benchmark's, built one folder up.
    const fs::path here = bench::executableFolder().parent_path();
    const fs::path zembra = here / "zembra_startup_probe";
    const fs::path floor = here / "floor_startup_probe";
    bench::requireProbe(program, zembra);
    bench::requireProbe(program, floor);
    const fs::path files = bench::makeTemporaryFolder(program, "zembra-docs");

    std::printf("Arranque con un archivo .tex en la línea de órdenes: %d ejecuciones de cada "
                "programa por tamaño, alternadas, QT_QPA_PLATFORM=offscreen; núcleos: %ld\n\n",
                runs, sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-8s %-26s %14s %14s %18s %16s\n", "tamaño", "programa", "mediana (ms)",
                "mínimo (ms)", "RSS mediana (MB)", "salida med. (ms)");
    for (const int mb : {1, 5}) {
        const fs::path document = files / ("notas" + std::to_string(mb) + ".tex");
        std::ofstream(document, std::ios::binary)
            << bench::classNotes(size_t(mb) * 1024 * 1024, 3, true);
        const auto [z, f] = bench::compareProbes(program, zembra, floor, runs, {document.string()});
        const std::string size = std::to_string(mb) + " MB";
        printProbe(size, "zembra_startup_probe", z);
        printProbe(size, "floor_startup_probe", f);
        const double timeRatio = z.medianMs / f.medianMs;
        const double memoryRatio = z.medianMB / f.medianMB;
        const double exitRatio = z.medianExitMs / f.medianExitMs;
        std::printf("%-8s Zembra/floor: tiempo %.2f (meta <= %.2f: %s), memoria %.2f (meta <= "
                    "%.1f: %s), salida %.2f (meta <= %.2f: %s)\n\n",
                    size.c_str(), timeRatio, timeGoal, bench::verdict(timeRatio, timeGoal),
                    memoryRatio, memoryGoal, bench::verdict(memoryRatio, memoryGoal), exitRatio,
                    timeGoal, bench::verdict(exitRatio, timeGoal));
    }
    fs::remove_all(files);
    return 0;
}
