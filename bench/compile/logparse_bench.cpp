// Parsing a TeX log of 5 MB into its messages: the log a long document with many \input
// files writes, made of the body of a real worksheet log (file openings, font notes, errors
// with their context and help, warnings, box notes) repeated, each copy in a file of its own.
// Prints the time of compile::parseLog and of one plain pass over the same text that counts
// its lines, and the messages found.
//
// Then the time of listing every message found (box notes too) in the Mensajes panel.
//
// Usage: logparse_bench [runs, default 15] [megabytes, default 5]

#include "compile/logparser.h"
#include "compile/ui/messagespanel.h"
#include "statistics.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const qsizetype megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QFile f(QStringLiteral(LOG_FIXTURE));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", LOG_FIXTURE);
        return 1;
    }
    const QString whole = QString::fromUtf8(f.readAll());
    // The root's body: from its opening to the memory statistics at its end.
    const qsizetype from = whole.indexOf(QStringLiteral("(./main.tex"));
    const qsizetype to = whole.indexOf(QStringLiteral("Here is how much"));
    // The body ends with the ")" that closes the root: each copy closes its own file.
    const QString body = whole.mid(from + 11, to - from - 11);
    QString log = whole.left(from + 11);
    int copies = 0;
    while (log.size() < megabytes * 1024 * 1024)
        log += QStringLiteral("\n(./cap/parte%1.tex").arg(copies++) + body;
    log += QStringLiteral(")\n") + whole.mid(to);

    compile::LogReport report;
    const bench::Summary parse =
        bench::measure(runs, [&](int) { report = compile::parseLog(log); });
    qsizetype lines = 0;
    const bench::Summary scan = bench::measure(runs, [&](int) {
        lines = 0;
        for (const QChar c : std::as_const(log))
            lines += c == u'\n';
    });
    std::printf("TeX log of %.1f MB (%lld lines, %d copies of a worksheet log's body)\n",
                log.size() / (1024.0 * 1024.0), static_cast<long long>(lines), copies);
    std::printf("parseLog: median %.1f ms, min %.1f ms, worst %.1f ms over %d runs (goal: under "
                "100 ms)\n",
                parse.median, parse.min, parse.worst, runs);
    std::printf("plain line count over the same text: median %.1f ms\n", scan.median);
    // Listing them in the panel, on the window's thread, warnings and box notes included.
    compile::MessagesPanel panel;
    panel.resize(900, 200);
    panel.show();
    const bench::Summary fill = bench::measure(std::max(1, runs / 3), [&](int) {
        panel.showReport(report, QStringLiteral("/doc/main.tex"), true);
    });
    std::printf("listing every entry in the Mensajes panel: median %.1f ms\n", fill.median);
    std::printf("messages: %d errors, %d warnings, %d box notes, %lld entries\n", report.errors,
                report.warnings, report.boxNotes, static_cast<long long>(report.messages.size()));
    return 0;
}
