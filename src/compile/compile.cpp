/*
 * Finds the document a compile starts from, prepares latexmk's arguments and environment, and
 * words the outcome of a run in Spanish. rootDocument reads texts through the caller's function
 * and climbs from an included file to the one that includes it, testing each text with magicRoot,
 * hasDocumentClass and includedFiles. Paths are made absolute and cleaned first, because they are
 * compared as plain strings. The functions share no state but their compiled patterns, so no call
 * has to come before another.
 */
#include "compile/compile.h"

#include "sourceview/latex.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace compile {

namespace {

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A file named in the text as TeX finds it: absolute against folder, ".tex" added when the
// name has no extension of its own or only the name with ".tex" exists.
QString resolve(QString name, const QString &folder)
{
    name = name.trimmed();
    // The length test keeps a lone quote, which both starts and ends the name, from being cut as a
    // pair.
    if (name.startsWith(u'"') && name.endsWith(u'"') && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    // An empty path tells the callers that no file was named: includedFiles skips it and
    // rootDocument goes on to its next rule.
    if (name.isEmpty())
        return {};
    QString path = QDir::isAbsolutePath(name) ? name : folder + u'/' + name;
    path = QDir::cleanPath(path);
    if (!path.endsWith(QLatin1String(".tex"))) {
        const QString withTex = path + QStringLiteral(".tex");
        // A name stays as written when it has a suffix, exists and has no ".tex" twin. So "cap1"
        // becomes "cap1.tex", an existing "fig.tikz" stays, and a missing "cap.v2" becomes
        // "cap.v2.tex".
        if (QFileInfo(path).suffix().isEmpty() || QFileInfo::exists(withTex) ||
            !QFileInfo::exists(path))
            path = withTex;
    }
    return path;
}

QString display(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString seconds(qint64 ms)
{
    // QString::number writes a point whatever the locale, so the replacement gives the Spanish
    // comma: 840 ms becomes "0,8".
    return QString::number(double(ms) / 1000.0, 'f', 1).replace(u'.', u',');
}

} // namespace

QString magicRoot(const QString &text, const QString &folder)
{
    // Multiline mode lets ^ and $ match at each line, and the lazy capture leaves trailing blanks
    // out of the name. The first such line wins: "% !TeX root = ../tesis.tex" in /d/caps gives
    // /d/tesis.tex.
    static const QRegularExpression magic(
        QStringLiteral(R"(^\s*%+\s*!\s*TeX\s+root\s*=\s*(.+?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = magic.match(text);
    return m.hasMatch() ? resolve(m.captured(1), folder) : QString();
}

bool hasDocumentClass(const QString &text)
{
    if (!text.contains(QLatin1String("\\documentclass")))
        return false;
    static const QRegularExpression command(QStringLiteral(R"(\\documentclass(?![A-Za-z@]))"));
    return sourceview::withoutComments(text).contains(command);
}

QStringList includedFiles(const QString &text, const QString &folder)
{
    QStringList files;
    if (!text.contains(QLatin1String("\\in")))
        return files;
    // Group 1 is the braced name, group 2 the bare one of "\input cap1". The lookahead keeps
    // \includegraphics and \inputencoding from matching.
    static const QRegularExpression command(
        QStringLiteral(R"(\\(?:input|include)(?![A-Za-z@])\s*(?:\{([^{}]*)\}|([^\s{}\\%]+)))"));
    const QString code = sourceview::withoutComments(text);
    for (const QRegularExpressionMatch &m : command.globalMatch(code)) {
        const QString name = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
        const QString path = resolve(name, folder);
        if (!path.isEmpty() && !files.contains(path))
            files += path;
    }
    return files;
}

QString rootDocument(const QString &current, const QStringList &openDocuments,
                     const std::function<QString(const QString &)> &read)
{
    const QString start = QDir::cleanPath(QFileInfo(current).absoluteFilePath());
    const QString text = read(start);
    // A magic line outranks \documentclass and ends the search; the file it names is returned
    // without being read.
    if (const QString m = magicRoot(text, folderOf(start)); !m.isEmpty())
        return m;
    if (hasDocumentClass(text))
        return start;

    // The documents that may include another: the open ones first, then the .tex files of
    // the included file's folder, each read at most once.
    QHash<QString, QString> texts;
    // Keeps each text for later rounds of the climb. The reference points into the hash, where an
    // insert may move the entries, so it has to be used before the next call.
    auto textOf = [&](const QString &path) -> const QString & {
        auto it = texts.find(path);
        if (it == texts.end())
            it = texts.insert(path, read(path));
        return *it;
    };
    // Gives the first candidate whose includes hold target, or an empty string. An open document
    // therefore wins over another file of the folder.
    auto includer = [&](const QString &target, const QSet<QString> &visited) -> QString {
        QStringList candidates;
        for (const QString &open : openDocuments)
            candidates += QDir::cleanPath(QFileInfo(open).absoluteFilePath());
        const QDir folder(folderOf(target));
        // A folder of thousands of files is not read whole for one compile.
        const QStringList names =
            folder.entryList({QStringLiteral("*.tex")}, QDir::Files | QDir::Readable, QDir::Name);
        // The names come sorted, so past 500 files the later ones in the alphabet are not looked
        // at.
        for (qsizetype i = 0; i < names.size() && i < 500; ++i)
            candidates += folder.absoluteFilePath(names[i]);
        for (const QString &c : std::as_const(candidates)) {
            // Two files that include each other would otherwise send the climb round in a circle.
            if (visited.contains(c))
                continue;
            // Names resolve against the folder of the file that includes them, and the result must
            // equal target character for character.
            if (includedFiles(textOf(c), folderOf(c)).contains(target))
                return c;
        }
        return {};
    };

    QString root = start;
    QSet<QString> visited{start};
    // Each round climbs one level: from uno.tex to the parte.tex that includes it, then to
    // tesis.tex, where \documentclass stops the climb. After 16 levels the last file reached is
    // the answer.
    for (int depth = 0; depth < 16; ++depth) {
        const QString up = includer(root, visited);
        if (up.isEmpty())
            break;
        visited.insert(up);
        // root moves up before the tests below, so a break leaves the file just found as the
        // answer.
        root = up;
        if (const QString m = magicRoot(textOf(up), folderOf(up)); !m.isEmpty())
            return m;
        if (hasDocumentClass(textOf(up)))
            break;
    }
    return root;
}

QString engineProgram(app::TexEngine engine)
{
    switch (engine) {
    case app::TexEngine::XeLatex:
        return QStringLiteral("xelatex");
    case app::TexEngine::LuaLatex:
        return QStringLiteral("lualatex");
    case app::TexEngine::PdfLatex:
        break;
    }
    return QStringLiteral("pdflatex");
}

QString engineCaption(app::TexEngine engine)
{
    switch (engine) {
    case app::TexEngine::XeLatex:
        return QStringLiteral("XeLaTeX");
    case app::TexEngine::LuaLatex:
        return QStringLiteral("LuaLaTeX");
    case app::TexEngine::PdfLatex:
        break;
    }
    return QStringLiteral("pdfLaTeX");
}

QString missingProgramsMessage(const QStringList &programs, app::TexEngine engine)
{
    QString packages = QStringLiteral("latexmk texlive-latex-base texlive-latex-recommended "
                                      "texlive-latex-extra texlive-lang-spanish lmodern");
    if (engine == app::TexEngine::XeLatex)
        packages += QStringLiteral(" texlive-xetex");
    else if (engine == app::TexEngine::LuaLatex)
        packages += QStringLiteral(" texlive-luatex");
    QStringList quoted;
    for (const QString &p : programs)
        quoted += u'«' + p + u'»';
    const QString which =
        quoted.size() == 1
            ? QStringLiteral("hace falta el programa %1, que no está instalado").arg(quoted[0])
            : QStringLiteral("hacen falta los programas %1, que no están instalados")
                  .arg(quoted.join(QStringLiteral(" y ")));
    return QStringLiteral("Para compilar %1. Instale los paquetes de Debian:\n\n"
                          "sudo apt-get install %2")
        .arg(which, packages);
}

QStringList latexmkArguments(app::TexEngine engine, const QString &rootFileName, bool forceRun,
                             const QString &outDir)
{
    QStringList args;
    switch (engine) {
    case app::TexEngine::PdfLatex:
        args += QStringLiteral("-pdf");
        break;
    case app::TexEngine::XeLatex:
        args += QStringLiteral("-xelatex");
        break;
    case app::TexEngine::LuaLatex:
        args += QStringLiteral("-lualatex");
        break;
    }
    // nonstopmode keeps TeX from waiting for an answer at an error, and -file-line-error gives the
    // "file:12: message" form from which the log parser reads file and line.
    args += {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-file-line-error"),
             QStringLiteral("-synctex=1")};
    if (forceRun)
        args += QStringLiteral("-g");
    if (!outDir.isEmpty())
        args += QStringLiteral("-outdir=") + outDir;
    // A name that starts like an option is still the file.
    args += rootFileName.startsWith(u'-') ? QStringLiteral("./") + rootFileName : rootFileName;
    return args;
}

QProcessEnvironment compileEnvironment(const QProcessEnvironment &base,
                                       const QStringList &texInputs)
{
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("max_print_line"), QStringLiteral("10000"));
    if (!texInputs.isEmpty())
        env.insert(QStringLiteral("TEXINPUTS"),
                   texInputsValue(texInputs, base.value(QStringLiteral("TEXINPUTS"))));
    return env;
}

// With nothing inherited, the folders /a and /b give ":/a:/b", whose leading empty entry is TeX's
// own path.
QString texInputsValue(const QStringList &folders, const QString &inherited)
{
    // An empty entry stands for TeX's own path; the inherited value keeps its own.
    return inherited + u':' + folders.join(u':');
}

int pagesFromLog(const QString &log)
{
    static const QRegularExpression written(
        QStringLiteral(R"(Output written on .*? \((\d+) pages?[,)])"));
    // The last match counts: "(3 pages, 45000 bytes)" gives 3, and a log without such a line
    // leaves 0.
    int pages = 0;
    for (const QRegularExpressionMatch &m : written.globalMatch(log))
        pages = m.captured(1).toInt();
    return pages;
}

QString countText(int n, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : plural);
}

QString runningText(const QString &rootFile, qint64 elapsedMs)
{
    return QStringLiteral("Compilando %1… %2 s").arg(display(rootFile)).arg(elapsedMs / 1000);
}

QString finishedText(const RunResult &run, int errors, int warnings, int timeLimitSeconds)
{
    const QString root = display(run.rootFile);
    // The flags are tested in the order limit, stop, crash, so a run that carries several is told
    // by the first.
    if (run.timedOut)
        return QStringLiteral("Compilación de %1 detenida: pasó el límite de %2 s (¿el documento "
                              "no termina nunca?).")
            .arg(root)
            .arg(timeLimitSeconds);
    if (run.stopped)
        return QStringLiteral("Compilación de %1 detenida.").arg(root);
    if (run.crashed)
        return QStringLiteral("La compilación de %1 terminó de forma anormal: latexmk o TeX se "
                              "cerró sin acabar. Vea el registro.")
            .arg(root);
    const QString errorsText =
        countText(errors, QStringLiteral("error"), QStringLiteral("errores"));
    const QString warningsText =
        countText(warnings, QStringLiteral("aviso"), QStringLiteral("avisos"));
    // Counted errors go before the exit code, since they say more than a number; they are told
    // even when latexmk ended with 0.
    if (errors > 0)
        return errorsText + QStringLiteral(", ") + warningsText;
    if (run.exitCode != 0)
        return QStringLiteral("La compilación de %1 falló (código %2): vea el registro.")
            .arg(root)
            .arg(run.exitCode);
    // Three pages in 840 ms with one warning read "hoja.pdf: 3 páginas, 0,8 s; 1 aviso". Without
    // pages the root document is named instead of the PDF.
    QString text =
        run.pages > 0
            ? QStringLiteral("%1: %2, %3 s")
                  .arg(display(run.pdfPath),
                       countText(run.pages, QStringLiteral("página"), QStringLiteral("páginas")),
                       seconds(run.elapsedMs))
            : QStringLiteral("%1 no dio ninguna página, %2 s").arg(root, seconds(run.elapsedMs));
    if (warnings > 0)
        text += QStringLiteral("; ") + warningsText;
    return text;
}

} // namespace compile
