#pragma once
// Starts a start-up probe as a child process and measures it: the wall time from spawning
// until it prints "ready", the time from then until it has closed its window and ended, and
// its peak resident memory. Every run gets the offscreen
// platform and a new, empty home and data folder, so the program's first-run work counts.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProbeRun
{
    double ms = 0;     // spawn until "ready" was read
    double exitMs = 0; // "ready" read until the probe had ended and was reaped
    double rssMB = 0;  // peak resident set, 1 MB = 1024 KiB
};

struct ProbeSummary
{
    double medianMs = 0, minMs = 0, medianMB = 0, medianExitMs = 0;
};

// Prints "<program>: <what>" on stderr and ends the benchmark with status 1.
[[noreturn]] void fail(const std::string &program, const std::string &what);

// One start-up to measure: the probe, its arguments, and a folder whose contents are copied
// into the run's new data folder (XDG_DATA_HOME) before it starts, untimed; none if empty.
struct ProbeLaunch
{
    std::filesystem::path probe;
    std::vector<std::string> arguments;
    std::filesystem::path dataSeed;
};

// One measured run of the probe with the given arguments; a probe that fails, or never gets
// ready, ends the benchmark with its stderr shown.
ProbeRun runProbe(const std::string &program, const ProbeLaunch &launch);
ProbeRun runProbe(const std::string &program, const std::filesystem::path &probe,
                  const std::vector<std::string> &arguments = {});

// Several launches in turn: one unmeasured run of each to fill the disk cache for all alike,
// then `runs` rounds of one run of each; the summaries in the order of the launches.
std::vector<ProbeSummary> alternateProbes(const std::string &program,
                                          const std::vector<ProbeLaunch> &launches, int runs);

// The program's probe and the floor probe with the same arguments: one unmeasured run of
// each to fill the disk cache for both alike, then `runs` runs of each, alternating.
struct ProbeComparison
{
    ProbeSummary program, floor;
};
ProbeComparison compareProbes(const std::string &program, const std::filesystem::path &probe,
                              const std::filesystem::path &floor, int runs,
                              const std::vector<std::string> &arguments = {});

// The folder holding the running executable, where the probes are built beside it.
std::filesystem::path executableFolder();

// Ends the benchmark unless the probe exists and can be run.
void requireProbe(const std::string &program, const std::filesystem::path &probe);

// A new folder under the system's temporary folder, named from the prefix.
std::filesystem::path makeTemporaryFolder(const std::string &program, const std::string &prefix);

// The run count named as the first argument, or the default.
int runCount(const std::string &program, int argc, char *argv[], int byDefault);

} // namespace bench
