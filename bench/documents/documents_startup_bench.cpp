// Start-up with a large .tex file named on the command line: the program's probe and the
// floor probe (a bare QPlainTextEdit window loading the same file) started in turn, timed
// from spawning until the window shows the text and the loop is idle, with peak memory.
// Every run gets a new, empty home and data folder.
//
// Usage: documents_startup_bench [runs of each probe and size, default 9]

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr double timeGoal = 1.3;
constexpr double memoryGoal = 1.3;
constexpr int hangSeconds = 120; // a probe that never gets ready is stopped, not waited for

struct Run
{
    double ms = 0;    // spawn until "ready" was read
    double rssMB = 0; // peak resident set, 1 MB = 1024 KiB
};

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "documents_startup_bench: %s\n", what.c_str());
    std::exit(1);
}

// The probe's environment: this one's, with the offscreen platform and a private home.
std::vector<std::string> probeEnvironment(const fs::path &home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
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

Run runOnce(const fs::path &probe, const fs::path &document)
{
    std::string pattern = (fs::temp_directory_path() / "zembra-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("no se pudo crear una carpeta temporal: " + std::string(std::strerror(errno)));
    const fs::path home = pattern;
    fs::create_directory(home / "data");
    const fs::path errors = home / "stderr.txt";

    std::vector<std::string> env = probeEnvironment(home);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = probe.string();
    std::string file = document.string();
    char *argv[] = {exe.data(), file.data(), nullptr};

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
        fail("no se pudo iniciar " + exe + ": " + std::strerror(spawned));

    // Read until the line "ready" arrives; what follows is drained until the probe ends.
    std::string seen;
    bool ready = false;
    std::chrono::steady_clock::time_point readyAt;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int r = poll(&p, 1, hangSeconds * 1000);
        if (r == 0) {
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
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ready || !cleanExit) {
        std::fprintf(stderr, "%s", readAll(errors).c_str());
        fail(exe + (ready ? " terminó con error" : " no llegó a imprimir \"ready\"") + " (estado " +
             std::to_string(status) + ")");
    }
    fs::remove_all(home);

    Run run;
    run.ms = std::chrono::duration<double, std::milli>(readyAt - start).count();
    run.rssMB = double(usage.ru_maxrss) / 1024.0; // Linux gives kilobytes
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary
{
    double medianMs, minMs, medianMB;
};

Summary summarise(const std::vector<Run> &runs)
{
    std::vector<double> ms, mb;
    for (const Run &r : runs) {
        ms.push_back(r.ms);
        mb.push_back(r.rssMB);
    }
    return {median(ms), *std::min_element(ms.begin(), ms.end()), median(mb)};
}

// Pads to a width in characters, not bytes, so accented headings line up.
std::string pad(const std::string &text, size_t width, bool left)
{
    size_t chars = 0;
    for (const unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    const std::string fill(width > chars ? width - chars : 0, ' ');
    return left ? text + fill : fill + text;
}

void printRow(const std::vector<std::string> &cells)
{
    std::string line = pad(cells[0], 22, true);
    for (size_t i = 1; i < cells.size(); ++i)
        line += pad(cells[i], 16, false);
    std::printf("%s\n", line.c_str());
}

std::string fixed(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Class notes in LaTeX, ASCII and UTF-8 accents, lines of 60 to 100 characters.
void writeDocument(const fs::path &path, size_t bytes)
{
    static const char *const words[] = {
        "sea", "la",        "función",       "continua",        "en",
        "el",  "intervalo", "$f(x)=x^2+1$",  "entonces",        "existe",
        "un",  "punto",     "$\\epsilon>0$", "límite",          "teorema",
        "de",  "valor",     "medio",         "\\textbf{serie}", "converge"};
    std::mt19937 random(3);
    std::string doc = "\\documentclass{article}\n\\begin{document}\n";
    while (doc.size() < bytes) {
        std::string line;
        const size_t width = 60 + random() % 41;
        while (line.size() < width) {
            if (!line.empty())
                line += ' ';
            line += words[random() % std::size(words)];
        }
        doc += line + '\n';
        if (random() % 9 == 0)
            doc += "\n\\section{Sección}\n";
    }
    doc += "\\end{document}\n";
    std::ofstream(path, std::ios::binary) << doc;
}

const char *verdict(double ratio, double goal)
{
    return ratio <= goal ? "cumple" : "no cumple";
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 9;
    if (argc > 1) {
        runs = std::atoi(argv[1]);
        if (runs < 1)
            fail("el número de ejecuciones debe ser al menos 1");
    }
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path zembra = here / "documents_startup_probe";
    const fs::path floor = here.parent_path() / "floor_startup_probe";
    for (const fs::path &p : {zembra, floor}) {
        if (access(p.c_str(), X_OK) != 0)
            fail("falta " + p.string());
    }
    std::string pattern = (fs::temp_directory_path() / "zembra-docs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("no se pudo crear una carpeta temporal");
    const fs::path files = pattern;

    std::printf("Arranque con un archivo .tex en la línea de órdenes: %d ejecuciones de cada "
                "programa por tamaño, alternadas, QT_QPA_PLATFORM=offscreen; núcleos: %ld\n\n",
                runs, sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-8s %-26s %14s %14s %18s\n", "tamaño", "programa", "mediana (ms)", "mínimo (ms)",
                "RSS mediana (MB)");
    for (const int mb : {1, 5}) {
        const fs::path document = files / ("notas" + std::to_string(mb) + ".tex");
        writeDocument(document, size_t(mb) * 1024 * 1024);
        runOnce(zembra, document); // the disk cache, for both alike
        runOnce(floor, document);
        std::vector<Run> zembraRuns, floorRuns;
        for (int i = 0; i < runs; ++i) {
            zembraRuns.push_back(runOnce(zembra, document));
            floorRuns.push_back(runOnce(floor, document));
        }
        const Summary z = summarise(zembraRuns);
        const Summary f = summarise(floorRuns);
        const std::string size = std::to_string(mb) + " MB";
        std::printf("%-8s %-26s %14.1f %14.1f %18.1f\n", size.c_str(), "documents_startup_probe",
                    z.medianMs, z.minMs, z.medianMB);
        std::printf("%-8s %-26s %14.1f %14.1f %18.1f\n", size.c_str(), "floor_startup_probe",
                    f.medianMs, f.minMs, f.medianMB);
        const double timeRatio = z.medianMs / f.medianMs;
        const double memoryRatio = z.medianMB / f.medianMB;
        std::printf("%-8s Zembra/floor: tiempo %.2f (meta <= %.1f: %s), memoria %.2f (meta <= "
                    "%.1f: %s)\n\n",
                    size.c_str(), timeRatio, timeGoal, verdict(timeRatio, timeGoal), memoryRatio,
                    memoryGoal, verdict(memoryRatio, memoryGoal));
    }
    fs::remove_all(files);
    return 0;
}
