#pragma once
// The messages of a TeX run, read from its .log: errors, warnings and box notes, each with
// the file and line it belongs to, TeX's own words and a short Spanish explanation of the
// common ones. The log is the one a compile writes with -interaction=nonstopmode
// -file-line-error and max_print_line=10000 (no line of it wrapped). Qt Core only.

#include <QList>
#include <QString>

namespace compile {

enum class MessageKind { Error, Warning, BoxNote };

struct LogMessage
{
    MessageKind kind = MessageKind::Error;
    // The file as the log names it: relative to the root's folder ("./cap/tema1.tex",
    // "../comun/macros.tex") or absolute; empty when the log names none.
    QString file;
    int line = 0;        // 1-based; 0 when the log gives none
    QString text;        // TeX's own message
    QString explanation; // in Spanish; empty for the messages it has none for
    // The errors that this one set off (a missing "$" makes TeX insert one and complain
    // again further on): listed under it, not counted apart.
    QList<LogMessage> followOns;
};

struct LogReport
{
    // The errors first, then the warnings and box notes, each group in the log's order.
    QList<LogMessage> messages;
    int errors = 0;   // the errors listed at the top level (follow-ons not counted)
    int warnings = 0; // the warnings, box notes apart
    int boxNotes = 0; // overfull and underfull boxes
    int pages = -1;   // from "Output written on x.pdf (N pages"; 0 for "No pages of output."
};

LogReport parseLog(const QString &logText);

// The full path of a file the log names, for a log of the root document rootFile (the
// relative names are relative to its folder); clean, without "./" or "..".
QString resolveLogFile(const QString &rootFile, const QString &logName);

} // namespace compile
