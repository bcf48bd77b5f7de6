/*
 * Turns the document on screen into a PDF by running latexmk as a child process, without blocking
 * the window while it works. compile() saves, checks and picks a folder, then start() prepares the
 * pictures and launches; from there QProcess signals and three timers drive the run until
 * finished() closes it. A non-null m_process means a run is going on. m_run describes that run and
 * finished() copies it to m_last, which the log, PDF and count commands read. Whoever ends a run
 * early sets m_ending before signalling the process group, since finished() relies on it to tell a
 * stop from a crash.
 */
#include "compile/ui/compilecontroller.h"

#include "app/dialogs.h"
#include "app/platform/backupfile.h"
#include "app/ui/workspace.h"
#include "compile/preparation.h"
#include "documents/documents.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <csignal>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty text, so showLog() and finished() treat a missing
// log like an empty one.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Only the last extension is replaced: "/d/tesis.v2.tex" with ".pdf" gives "/d/tesis.v2.pdf".
QString withSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    return info.absolutePath() + u'/' + info.completeBaseName() + suffix;
}

} // namespace

// The timers are only set up here; start() sets m_tick and m_limit going, endProcessGroup() starts
// m_hardStop, and finished() stops all three.
CompileController::CompileController(Workspace &workspace, DocumentsController &documents,
                                     StartProgram startProgram, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_documents(documents),
      m_startProgram(std::move(startProgram))
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this,
            [this] { m_workspace.note(compile::runningText(m_run.rootFile, m_clock.elapsed())); });
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        // Set before the signal goes out, so that finished() reports a time-out and not a crash.
        m_ending = Ending::TimedOut;
        endProcessGroup(SIGTERM);
    });
    // Gives the group 1.5 seconds after SIGTERM to leave by itself before SIGKILL.
    m_hardStop.setSingleShot(true);
    m_hardStop.setInterval(1500);
    connect(&m_hardStop, &QTimer::timeout, this, [this] { endProcessGroup(SIGKILL); });
    connect(&m_workspace.options(), &app::Options::compileChanged, this,
            &CompileController::showEntries);
}

// Disconnecting first keeps finished() from running on an object half destroyed; the wait, 3
// seconds at most, lets the killed process be collected before its QProcess goes.
CompileController::~CompileController()
{
    if (m_process) {
        m_process->disconnect(this);
        endProcessGroup(SIGKILL);
        m_process->waitForFinished(3000);
    }
}

void CompileController::attachEntries(const QHash<QString, QAction *> &entries)
{
    m_entries = entries;
    showEntries();
}

// Brings the menu in line with the options and m_process, so it is called after every change of
// either. A name absent from m_entries yields null and is skipped, which makes a call before
// attachEntries() harmless.
void CompileController::showEntries()
{
    const app::TexEngine engine = m_workspace.options().texEngine();
    const std::pair<const char *, app::TexEngine> marks[] = {
        {"pdfLaTeX1", app::TexEngine::PdfLatex},
        {"XeLaTeX1", app::TexEngine::XeLatex},
        {"LuaLaTeX1", app::TexEngine::LuaLatex},
    };
    for (const auto &[name, e] : marks) {
        if (QAction *a = m_entries.value(QString::fromLatin1(name)))
            a->setChecked(e == engine);
    }
    if (QAction *a = m_entries.value(QStringLiteral("Detener1")))
        a->setEnabled(isRunning());
}

qint64 CompileController::runningProcessId() const
{
    return m_process ? m_pid : 0;
}

// A failed write is only told to the user.
void CompileController::chooseEngine(app::TexEngine engine)
{
    if (!m_workspace.options().setTexEngine(engine))
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: la opción vale solo hasta salir.")
                .arg(m_workspace.options().path()));
    showEntries(); // the entry clicked again keeps its mark
}

void CompileController::askTimeLimit()
{
    app::Options &o = m_workspace.options();
    const QString current = QString::number(o.compileSeconds());
    const QString answer = m_workspace.dialogs()
                               .InputBox(QStringLiteral("Compilar"),
                                         QStringLiteral("Segundos que puede durar una "
                                                        "compilación antes de detenerla:"),
                                         current)
                               .trimmed();
    // An unchanged answer ends here, with no message and nothing written.
    if (answer == current)
        return;
    bool ok = false;
    const int seconds = answer.toInt(&ok);
    // Empty text or something like "60s" fails toInt, and a number outside the range fails the
    // comparisons; both leave the old limit in force.
    if (!ok || seconds < app::Options::minCompileSeconds ||
        seconds > app::Options::maxCompileSeconds) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("«%1» no es un número de segundos entre %2 y %3: el límite sigue "
                           "en %4 s.")
                .arg(answer)
                .arg(app::Options::minCompileSeconds)
                .arg(app::Options::maxCompileSeconds)
                .arg(current));
        return;
    }
    if (!o.setCompileSeconds(seconds))
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: la opción vale solo hasta salir.")
                .arg(o.path()));
}

// Returns false at the first save that fails or is cancelled, and compile() then gives up. The
// current document goes first because it may still need a name; other unnamed documents are passed
// over, as they have no file to compile.
bool CompileController::saveDocuments()
{
    DocumentsController &d = m_documents;
    const QString first = d.currentFileName();
    if (first.isEmpty() || documents::isPlaceholder(first) || d.isModified()) {
        if (!d.save())
            return false;
    }
    // The other documents with changes, each shown while Salvar writes it, then the one the
    // user was on again.
    const QString current = d.currentFileName();
    // The name is read again just above because saving an unnamed document may have given it one.
    // pickDocument() changes the current document, so moved records whether the user must be taken
    // back.
    bool moved = false;
    bool saved = true;
    for (qsizetype i = 0; i < d.session().size() && saved; ++i) {
        const documents::Document &e = d.session().at(i);
        if (!e.modified || e.name == current || documents::isPlaceholder(e.name))
            continue;
        d.pickDocument(int(i));
        moved = true;
        saved = d.save();
    }
    if (moved) {
        // Looked up by name, not by a remembered index; the document is picked again even when a
        // save failed midway.
        const qsizetype back = d.session().indexOf(current);
        if (back >= 0)
            d.pickDocument(int(back));
    }
    return saved;
}

// The result has three meanings: an empty string compiles beside the source, a path compiles
// there, and nullopt cancels. The two empty cases must not be confused, so callers test the
// optional and not the string.
std::optional<QString> CompileController::outputFolderFor(const QString &folder)
{
    const QString problem = platform::folderWriteProblem(folder);
    if (problem.isEmpty())
        return QString();
    const QString data = m_workspace.dataFolder();
    // The first 12 hex digits of the path's hash keep folders of the same name apart: "/a/tesis"
    // and "/b/tesis" both begin "tesis-" but go on with different digits. The same folder gets the
    // same output place each time, so latexmk finds its earlier auxiliary files.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString out =
        data + QStringLiteral("/compilados/") + QFileInfo(folder).fileName() + u'-' + hash;
    // The question is asked until the user agrees once; the folder is then remembered for the life
    // of this controller. The write check above still runs each time, so a folder that becomes
    // writable is used directly again.
    if (!m_redirected.contains(folder)) {
        if (data.isEmpty() ||
            !m_workspace.dialogs().MessageDlg(
                QStringLiteral("No se puede compilar en «%1»: latexmk escribe allí el PDF y sus "
                               "archivos auxiliares, y esa carpeta no los admite (%2).\n\n"
                               "¿Desea compilar en una carpeta de la carpeta de datos, «%3»?")
                    .arg(folder, problem, out)))
            return std::nullopt;
        m_redirected.insert(folder);
    }
    if (!QDir().mkpath(out)) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo crear la carpeta «%1»: no se compila.").arg(out));
        return std::nullopt;
    }
    return out;
}

QString CompileController::fingerprint(const QString &root, const QStringList &texInputs) const
{
    // The saved text of the root and of every open document, the index of the pictures
    // converted for it (a changed picture gets a new name of the same length), and the
    // engine: what latexmk might judge unchanged by its whole seconds and sizes.
    QCryptographicHash h(QCryptographicHash::Sha1);
    // A folder without an index, such as the macro folder, adds nothing to the hash.
    for (const QString &folder : texInputs) {
        QFile index(folder + u'/' + QLatin1String(compile::pictureIndexName));
        if (index.open(QIODevice::ReadOnly))
            h.addData(index.readAll());
    }
    // The root comes first and is not repeated when it is also open. Opening or closing another
    // document changes this list, and so the fingerprint, even if no text changed.
    QStringList files{root};
    for (const documents::Document &e : m_documents.session().entries()) {
        if (!documents::isPlaceholder(e.name) && !files.contains(e.name))
            files += e.name;
    }
    for (const QString &file : std::as_const(files)) {
        // The path goes in along with the contents, so a file that cannot be read still counts by
        // its name.
        h.addData(file.toUtf8());
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    h.addData(compile::engineProgram(m_workspace.options().texEngine()).toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// Every check that can refuse the compile comes before the running process is ended, so a refusal
// leaves the earlier run going. Saving comes first because the root search, the picture
// preparation and the fingerprint all read the files from disk.
void CompileController::compile()
{
    if (!saveDocuments())
        return;
    const app::TexEngine engine = m_workspace.options().texEngine();
    const QString latexmk = QStandardPaths::findExecutable(QStringLiteral("latexmk"));
    // Both programs are looked for before speaking, so one message names all that is missing.
    QStringList missing;
    if (latexmk.isEmpty())
        missing += QStringLiteral("latexmk");
    if (QStandardPaths::findExecutable(compile::engineProgram(engine)).isEmpty())
        missing += compile::engineProgram(engine);
    if (!missing.isEmpty()) {
        m_workspace.dialogs().ShowMessage(compile::missingProgramsMessage(missing, engine));
        return;
    }
    const QString root = currentRoot();
    if (!QFileInfo::exists(root)) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se encontró «%1», el documento principal que indica la línea "
                           "«% !TEX root»: no se compila.")
                .arg(root));
        return;
    }
    const std::optional<QString> outDir = outputFolderFor(QFileInfo(root).absolutePath());
    if (!outDir)
        return;
    // A run going on is ended before the new one starts on the text just saved.
    if (m_process) {
        // The wait delivers the finished signal from inside waitForFinished(), so finished() has
        // reported the old run as stopped and cleared m_process before start() fills the members
        // again.
        m_ending = Ending::Stopped;
        endProcessGroup(SIGKILL);
        m_process->waitForFinished(5000);
    }
    start(root, *outDir);
}

// Unnamed documents are left out of the candidates. readText reads from disk, so a "% !TEX root"
// line typed but not saved is not seen.
QString CompileController::currentRoot() const
{
    QStringList open;
    for (const documents::Document &e : m_documents.session().entries()) {
        if (!documents::isPlaceholder(e.name))
            open += e.name;
    }
    return compile::rootDocument(m_documents.currentFileName(), open, readText);
}

// Goes by the root, so for a chapter it looks for the main document's PDF, in the root's own
// folder.
QString CompileController::existingPdf() const
{
    if (documents::isPlaceholder(m_documents.currentFileName()))
        return {};
    const QFileInfo root(currentRoot());
    const QString pdf = root.absolutePath() + u'/' + root.completeBaseName() + u".pdf"_qs;
    return QFileInfo::exists(pdf) ? pdf : QString();
}

void CompileController::start(const QString &root, const QString &outDir)
{
    // Must come before fingerprint(), which hashes the picture index that this step brings up to
    // date.
    const QStringList texInputs = prepare(root);
    const QString print = fingerprint(root, texInputs);
    const auto before = m_fingerprints.constFind(root);
    // Forces latexmk only when this root was compiled before from other contents. The first run
    // has no print to compare and is left to latexmk's own judgement; after print A, another A
    // does not force and a B does.
    const bool force = before != m_fingerprints.cend() && *before != print;
    m_fingerprints.insert(root, print);

    const QFileInfo info(root);
    const QString outFolder = outDir.isEmpty() ? info.absolutePath() : outDir;
    m_run = {};
    m_run.rootFile = root;
    m_run.pdfPath = outFolder + u'/' + info.completeBaseName() + QStringLiteral(".pdf");
    m_run.logPath = outFolder + u'/' + info.completeBaseName() + QStringLiteral(".log");
    m_ending = Ending::None;
    m_output.clear();

    m_process = new QProcess(this);
    // latexmk and the TeX it starts form a process group of their own, which "Detener" and
    // the time limit end whole.
    m_process->setChildProcessModifier([] { ::setsid(); });
    m_process->setProgram(QStandardPaths::findExecutable(QStringLiteral("latexmk")));
    // The root is passed by bare file name, which works because the working directory below is its
    // folder; relative \input paths start from there too.
    m_process->setArguments(compile::latexmkArguments(m_workspace.options().texEngine(),
                                                      info.fileName(), force, outDir));
    m_process->setWorkingDirectory(info.absolutePath());
    m_process->setProcessEnvironment(
        compile::compileEnvironment(QProcessEnvironment::systemEnvironment(), texInputs));
    // With no input to read, TeX meets end of file at an error prompt instead of waiting for an
    // answer nobody can type.
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Error output joins standard output, so the one handler below collects both.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    QProcess *p = m_process;
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p] {
        const QByteArray more = p->readAllStandardOutput();
        // The size is tested before appending, so the buffer can pass 1 MiB by one chunk. Later
        // output is still read and dropped, which keeps it from piling up inside QProcess.
        if (m_output.size() < 1024 * 1024)
            m_output += more;
    });
    connect(p, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        finished(code, status == QProcess::CrashExit);
    });
    // QProcess emits no finished signal when a program fails to start, so that case is passed on
    // here. Other errors are ignored: a crash also brings the finished signal.
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_process == p)
            finished(-1, true);
    });
    m_clock.start();
    m_process->start();
    // A program that cannot start at all (latexmk gone since it was looked for) is told by
    // errorOccurred within start(), and finished() has ended the run already.
    if (m_process != p)
        return;
    // The setsid() in the child makes this id the process group's id as well, which is what
    // endProcessGroup() signals.
    m_pid = m_process->processId();
    m_limit.start(m_workspace.options().compileSeconds() * 1000);
    m_tick.start();
    m_workspace.note(compile::runningText(root, 0));
    showEntries();
    emit runStarted(root);
}

// Only sends the signal; the run counts as ended once finished() is called. Any signal but SIGKILL
// also arms m_hardStop.
void CompileController::endProcessGroup(int signal)
{
    if (!m_process)
        return;
    // A negative id addresses the whole group. The test matters: with m_pid at 0 the call would
    // signal Zembra's own group.
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), signal);
    if (signal != SIGKILL)
        m_hardStop.start();
}

void CompileController::stop()
{
    if (!m_process)
        return;
    m_ending = Ending::Stopped;
    endProcessGroup(SIGTERM);
}

// The single exit of a run, reached from the finished signal or a failed start. Clearing m_process
// early makes a second call return at once and lets isRunning() answer false to whoever handles
// the signals emitted below.
void CompileController::finished(int exitCode, bool crashed)
{
    if (!m_process)
        return;
    m_tick.stop();
    m_limit.stop();
    m_hardStop.stop();
    QProcess *p = m_process;
    m_process = nullptr;
    p->disconnect(this);
    // Deleted later, not now, because this usually runs inside a signal of that same object.
    p->deleteLater();
    // What the group may have left when latexmk went first: its TeX, still running.
    if (m_pid > 0 && (crashed || m_ending != Ending::None))
        ::kill(-pid_t(m_pid), SIGKILL);
    m_pid = 0;

    compile::RunResult &r = m_run;
    r.elapsedMs = m_clock.elapsed();
    r.exitCode = exitCode;
    r.stopped = m_ending == Ending::Stopped;
    r.timedOut = m_ending == Ending::TimedOut;
    // A killed process also reports a crash exit, so crashed is kept for runs that nobody here
    // ended.
    r.crashed = crashed && m_ending == Ending::None;
    // Removing the print means the next compile of this root has nothing to compare and is not
    // forced.
    if (r.stopped || r.timedOut || r.crashed) // a run we ended, or that fell, saved nothing
        m_fingerprints.remove(r.rootFile);
    const QString log = readText(r.logPath);
    r.pages = r.succeeded() ? compile::pagesFromLog(log) : 0;
    // Copied before any signal goes out, since handlers may ask lastResult() or call showCounts(),
    // which reads m_last.
    m_last = r;
    // The counts come from the log's messages, read off the window's thread.
    if (!r.stopped && !r.timedOut && !r.crashed && QFileInfo::exists(r.logPath)) {
        // A provisional status: logWritten hands the log over for counting, and showCounts()
        // replaces this text with the result. Runs that were ended, crashed or left no log skip
        // this and get their final status below with zero counts.
        m_workspace.note(
            QStringLiteral("Leyendo el registro de %1…").arg(QFileInfo(r.rootFile).fileName()));
        showEntries();
        emit runFinished(m_last);
        emit logWritten(r.rootFile, r.logPath, m_notes);
        return;
    }
    m_workspace.note(compile::finishedText(r, 0, 0, m_workspace.options().compileSeconds()));
    showEntries();
    emit runFinished(m_last);
}

void CompileController::showCounts(int errors, int warnings)
{
    if (m_process)
        return; // a new run has begun: its own status stands
    m_workspace.note(
        compile::finishedText(m_last, errors, warnings, m_workspace.options().compileSeconds()));
}

// Turns each preparation note into a warning with its file and line, so logWritten can deliver it
// beside the log's own messages. The notes replace those of the previous run. Zembra's folders are
// listed before the ones given to setTexInputs().
QStringList CompileController::prepare(const QString &root)
{
    const compile::Preparation p = compile::prepareSources(root, m_workspace.dataFolder());
    m_notes.clear();
    for (const compile::Note &n : p.notes) {
        compile::LogMessage m;
        m.kind = compile::MessageKind::Warning;
        m.file = n.file;
        m.line = n.line;
        m.text = n.text;
        m_notes += m;
    }
    return p.texInputs + m_texInputs;
}

// Reads the log from disk at each call and falls back on latexmk's output kept in m_output; only
// when both are empty is there nothing to show.
void CompileController::showLog()
{
    const QString logPath = m_last.logPath;
    const QString log = logPath.isEmpty() ? QString() : readText(logPath);
    if (log.isEmpty() && m_output.isEmpty()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("Todavía no hay registro: compile primero (Ctrl+Mayús+Intro)."));
        return;
    }
    // The window is made once and filled again on later calls. Its parent is the main window, so
    // it goes when that does, and the QPointer then turns null.
    if (!m_logWindow) {
        m_logWindow = new QPlainTextEdit(m_workspace.panelArea()->window());
        m_logWindow->setWindowFlag(Qt::Window);
        m_logWindow->setObjectName(QStringLiteral("compileLog"));
        m_logWindow->setAccessibleName(QStringLiteral("Registro de la compilación"));
        m_logWindow->setReadOnly(true);
        m_logWindow->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_logWindow->resize(800, 500);
    }
    // A run that left no log (latexmk stopped before TeX) shows latexmk's own messages.
    const bool own = log.isEmpty();
    m_logWindow->setWindowTitle(own ? QStringLiteral("Mensajes de latexmk")
                                    : QStringLiteral("Registro: ") + QFileInfo(logPath).fileName());
    // latexmk's messages are decoded in the system's encoding, while readText() took the log as
    // UTF-8.
    m_logWindow->setPlainText(own ? QString::fromLocal8Bit(m_output) : log);
    m_logWindow->show();
    m_logWindow->raise();
}

void CompileController::openPdf()
{
    // The last run's PDF wins, even if another document is now on screen. Before any run, the PDF
    // beside the current document is tried, so one from an earlier session can be opened.
    QString pdf = m_last.pdfPath;
    if (pdf.isEmpty()) {
        const QString current = m_documents.currentFileName();
        if (!current.isEmpty() && !documents::isPlaceholder(current))
            pdf = withSuffix(current, QStringLiteral(".pdf"));
    }
    if (pdf.isEmpty() || !QFileInfo::exists(pdf)) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("Todavía no hay PDF: compile primero (Ctrl+Mayús+Intro)."));
        return;
    }
    const bool opened = m_startProgram ? m_startProgram(QString(), pdf)
                                       : QDesktopServices::openUrl(QUrl::fromLocalFile(pdf));
    if (!opened)
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo abrir «%1»: el escritorio no tiene un visor de PDF.")
                .arg(pdf));
}
