/*
 * Runs start-up probes as child processes and turns their timings and peak memory into summaries.
 * alternateProbes calls runProbe for each launch in turn, and each run gets its own temporary
 * home, a pipe for the probe's output and a file for its errors. Any failure goes through fail,
 * which ends the benchmark, so the summaries hold only runs that got ready and exited with status
 * 0.
 */
#include "proberunner.h"

#include "statistics.h"

#include "app/platform/systemreason.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace bench {

namespace {

// The program's own Spanish words for a system error.
std::string reason(int errnum)
{
    return platform::systemReason(errnum).toStdString();
}

// The limit is on silence, not on the whole run: each poll waits this long anew, before "ready"
// and after it.
constexpr int hangSeconds = 120; // a probe that never gets ready is stopped, not waited for

// The probe's environment: this one's, with the offscreen platform and a private home.
std::vector<std::string> probeEnvironment(const fs::path &home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        // Inherited values are dropped rather than followed by new ones, since with duplicate
        // names which one a lookup finds is not certain.
        const std::string var = *e;
        if (var.starts_with("QT_QPA_PLATFORM=") || var.starts_with("HOME=") ||
            var.starts_with("XDG_DATA_HOME="))
            continue;
        env.push_back(var);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    return env;
}

std::string readAll(const fs::path &file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

ProbeSummary summariseRuns(const std::vector<ProbeRun> &runs)
{
    std::vector<double> ms, mb, exitMs;
    for (const ProbeRun &r : runs) {
        ms.push_back(r.ms);
        mb.push_back(r.rssMB);
        exitMs.push_back(r.exitMs);
    }
    // Only the time needs a minimum as well, so memory and exit time go straight to their medians.
    const Summary time = summarise(ms);
    return {time.median, time.min, median(mb), median(exitMs)};
}

} // namespace

void fail(const std::string &program, const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), what.c_str());
    std::exit(1);
}

fs::path makeTemporaryFolder(const std::string &program, const std::string &prefix)
{
    // mkdtemp replaces the six X's in place, so the pattern itself becomes the path returned.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        fail(program, "no se pudo crear una carpeta temporal: " + reason(errno));
    return pattern;
}

ProbeRun runProbe(const std::string &program, const fs::path &probe,
                  const std::vector<std::string> &arguments)
{
    return runProbe(program, ProbeLaunch{probe, arguments, {}});
}

ProbeRun runProbe(const std::string &program, const ProbeLaunch &launch)
{
    const fs::path &probe = launch.probe;
    const std::vector<std::string> &arguments = launch.arguments;
    const fs::path home = makeTemporaryFolder(program, "zembra-bench");
    fs::create_directory(home / "data");
    if (!launch.dataSeed.empty()) {
        std::error_code failed;
        // The seed's contents land in this run's own data folder, so what the probe writes there
        // never reaches the seed and the next run starts from the same files.
        fs::copy(launch.dataSeed, home / "data", fs::copy_options::recursive, failed);
        if (failed)
            fail(program, "no se pudo preparar la carpeta de datos: " + failed.message());
    }
    const fs::path errors = home / "stderr.txt";

    std::vector<std::string> env = probeEnvironment(home);
    // These pointers lead into the strings of env, which must stay unchanged until the spawn; the
    // null at the end marks the end of the list. argv is built the same way.
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = probe.string();
    std::vector<std::string> args = arguments;
    std::vector<char *> argv{exe.data()};
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the probe, except the copy that adddup2 puts on
    // its standard output.
    if (pipe2(out, O_CLOEXEC) != 0)
        fail(program, "pipe: " + reason(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The clock starts just before the spawn, so creating the process and loading its libraries
    // count, while preparing the folders does not.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, read would never report the end of the output once
    // the probe had gone.
    close(out[1]);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0)
        fail(program, "no se pudo iniciar " + exe + ": " + reason(spawned));

    // Read until the line "ready" arrives; what follows is drained until the probe ends.
    std::string seen;
    bool ready = false;
    std::chrono::steady_clock::time_point readyAt;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int r = poll(&p, 1, hangSeconds * 1000);
        if (r == 0) {
            // The killed probe is still reaped below; its signal status fails the run even if
            // "ready" had already come.
            kill(pid, SIGKILL);
            break;
        }
        if (r < 0 && errno == EINTR)
            continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (!ready) {
            // A read may stop in the middle of the word, "rea" then "dy\n", so the text is
            // gathered before searching it.
            seen.append(buf, size_t(n));
            if (seen.find("ready\n") != std::string::npos) {
                readyAt = std::chrono::steady_clock::now();
                ready = true;
            }
        }
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    // wait4 reaps the probe and gives the resource usage of this child alone, where getrusage
    // would mix in earlier runs.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto endedAt = std::chrono::steady_clock::now();
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ready || !cleanExit) {
        std::fprintf(stderr, "%s", readAll(errors).c_str());
        fail(program, exe + (ready ? " terminó con error" : " no llegó a imprimir \"ready\"") +
                          " (estado " + std::to_string(status) + ")");
    }
    fs::remove_all(home);

    ProbeRun run;
    run.ms = std::chrono::duration<double, std::milli>(readyAt - start).count();
    run.exitMs = std::chrono::duration<double, std::milli>(endedAt - readyAt).count();
    run.rssMB = double(usage.ru_maxrss) / 1024.0; // Linux gives kilobytes
    return run;
}

std::vector<ProbeSummary> alternateProbes(const std::string &program,
                                          const std::vector<ProbeLaunch> &launches, int runs)
{
    // One unmeasured run of each launch first, so that the files it reads are likely in the disk
    // cache before the measured ones.
    for (const ProbeLaunch &launch : launches)
        runProbe(program, launch);
    std::vector<std::vector<ProbeRun>> measured(launches.size());
    // Taking the launches in turn spreads a slow spell of the machine over all of them: with
    // launches A and B and 2 runs the order is A B A B.
    for (int i = 0; i < runs; ++i) {
        for (size_t l = 0; l < launches.size(); ++l)
            measured[l].push_back(runProbe(program, launches[l]));
    }
    std::vector<ProbeSummary> summaries;
    for (const std::vector<ProbeRun> &runsOfOne : measured)
        summaries.push_back(summariseRuns(runsOfOne));
    return summaries;
}

ProbeComparison compareProbes(const std::string &program, const fs::path &probe,
                              const fs::path &floor, int runs,
                              const std::vector<std::string> &arguments)
{
    const std::vector<ProbeSummary> s =
        alternateProbes(program, {{probe, arguments, {}}, {floor, arguments, {}}}, runs);
    return {s[0], s[1]};
}

fs::path executableFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

void requireProbe(const std::string &program, const fs::path &probe)
{
    if (access(probe.c_str(), X_OK) != 0)
        fail(program, "falta " + probe.string() + " (se construye junto a startup_bench)");
}

int runCount(const std::string &program, int argc, char *argv[], int byDefault)
{
    if (argc < 2)
        return byDefault;
    // atoi gives 0 for text that is not a number, so that is refused together with 0 and negative
    // counts.
    const int runs = std::atoi(argv[1]);
    if (runs < 1)
        fail(program, "el número de ejecuciones debe ser al menos 1");
    return runs;
}

} // namespace bench
