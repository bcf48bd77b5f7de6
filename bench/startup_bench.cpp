// Starts the program's start-up probe and the floor probe in turn and compares them: the
// wall time from spawning a probe until it prints "ready", and its peak resident memory.
// Every run gets a new, empty home and data folder, so the program's first-run work counts.
//
// Usage: startup_bench [runs of each probe, default 15]

#include "proberunner.h"
#include "statistics.h"

#include <cstdio>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *program = "startup_bench";
constexpr double timeGoal = 1.3;
constexpr double memoryGoal = 1.2;

void printRow(const std::vector<std::string> &cells)
{
    std::string line = bench::pad(cells[0], 22, true);
    for (size_t i = 1; i < cells.size(); ++i)
        line += bench::pad(cells[i], 16, false);
    std::printf("%s\n", line.c_str());
}

void printProbe(const char *name, const bench::ProbeSummary &s)
{
    using bench::fixed;
    printRow({name, fixed(s.medianMs), fixed(s.minMs), fixed(s.medianMB)});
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

    const auto [z, f] = bench::compareProbes(program, zembra, floor, runs);

    std::printf(
        "Arranque: %d ejecuciones de cada programa, alternadas, QT_QPA_PLATFORM=offscreen,\n"
        "carpeta personal y de datos nuevas en cada ejecución; núcleos en línea: %ld\n\n",
        runs, sysconf(_SC_NPROCESSORS_ONLN));
    printRow({"programa", "mediana ms", "mínimo ms", "RSS mediana MB"});
    printProbe("zembra_startup_probe", z);
    printProbe("floor_startup_probe", f);
    std::printf("\n");
    const double timeRatio = z.medianMs / f.medianMs;
    const double memoryRatio = z.medianMB / f.medianMB;
    std::printf("Zembra/floor, tiempo (medianas):  %.2f   meta <= %.1f: %s\n", timeRatio, timeGoal,
                bench::verdict(timeRatio, timeGoal));
    std::printf("Zembra/floor, memoria (medianas): %.2f   meta <= %.1f: %s\n", memoryRatio,
                memoryGoal, bench::verdict(memoryRatio, memoryGoal));
    return 0;
}
