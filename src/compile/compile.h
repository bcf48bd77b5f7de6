#pragma once
// Compiling a document with latexmk: which file is the root of the document, the arguments
// and the environment latexmk runs with, what a finished run left, and the status-bar texts
// that tell it. Qt Core only; the process itself is run by the compile controller.

#include "app/options.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace compile {

// The root document to compile when current is the document in the editor: a
// "% !TEX root = …" line of current wins; else current itself when it holds \documentclass;
// else a file that \input's or \include's it, looked for among the open documents and then
// among the .tex files of current's folder (and so on upwards, while the file found holds no
// \documentclass of its own); else current. read gives a file's text (empty when it cannot
// be read); the paths are absolute.
QString rootDocument(const QString &current, const QStringList &openDocuments,
                     const std::function<QString(const QString &)> &read);
// The file a "% !TEX root = …" line of text names, absolute against folder; empty when the
// text has no such line.
QString magicRoot(const QString &text, const QString &folder);
// Whether the text, comments left out, holds \documentclass.
bool hasDocumentClass(const QString &text);
// The files the text \input's or \include's, comments left out, absolute against folder
// (".tex" added to a name without one).
QStringList includedFiles(const QString &text, const QString &folder);

// The program each engine is, and the Debian packages that hold it.
QString engineProgram(app::TexEngine engine);
QString engineCaption(app::TexEngine engine); // "pdfLaTeX", "XeLaTeX", "LuaLaTeX"
// The message when programs are missing: the Debian packages to install.
QString missingProgramsMessage(const QStringList &programs, app::TexEngine engine);

// latexmk's arguments for the root file (its name alone: latexmk runs in its folder).
// forceRun passes -g, so that latexmk runs TeX even when it judges nothing changed; outDir,
// when not empty, is where latexmk writes the PDF and its other files.
QStringList latexmkArguments(app::TexEngine engine, const QString &rootFileName, bool forceRun,
                             const QString &outDir = {});
// The value of TEXINPUTS for a compile: the inherited value (the environment's, or empty),
// TeX's own search path by an empty entry, then the folders. TeX takes the first file of a
// name it finds, so the document's folder and the user's tree come before Zembra's folders.
QString texInputsValue(const QStringList &folders, const QString &inherited = {});
// The environment latexmk runs in: base, with max_print_line=10000 (TeX wraps the log at 79
// characters otherwise) and TEXINPUTS searching the folders after TeX's own path.
QProcessEnvironment compileEnvironment(const QProcessEnvironment &base,
                                       const QStringList &texInputs);

// What one run of latexmk left.
struct RunResult
{
    QString rootFile; // absolute path of the root document
    QString pdfPath;  // where the PDF is (it may be missing after a failed run)
    QString logPath;  // TeX's .log
    int exitCode = 0;
    bool crashed = false;  // latexmk ended on a signal it did not send itself
    bool timedOut = false; // ended by the time limit
    bool stopped = false;  // ended by "Detener" or by a new "Compilar"
    qint64 elapsedMs = 0;
    int pages = 0; // from the log's "Output written on X.pdf (N pages" line; 0 when none
    // The run made its PDF: it ended by itself, normally, with exit code 0.
    bool succeeded() const { return !crashed && !timedOut && !stopped && exitCode == 0; }
};

// The page count of "Output written on X.pdf (N pages, …)" in the log; 0 when none.
int pagesFromLog(const QString &log);

// The status-bar texts: while it runs, "Compilando hoja.tex… 3 s".
QString runningText(const QString &rootFile, qint64 elapsedMs);
// Once it ended: "hoja.pdf: 3 páginas, 0,8 s" (with "; 1 aviso" after it when TeX warned),
// "2 errores, 1 aviso", or why it ended without a result; errors and warnings as counted in
// the log.
QString finishedText(const RunResult &run, int errors, int warnings, int timeLimitSeconds);
// "1 error", "2 errores", "1 aviso", "0 avisos".
QString countText(int n, const QString &singular, const QString &plural);

} // namespace compile
