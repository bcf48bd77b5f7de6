#pragma once
// The "Compilar" menu: saves what needs saving, finds the root document and runs latexmk on
// it in the background (never through a shell), so typing and every other command go on;
// the status bar tells the seconds and then the result. "Compilar" while a run goes on
// starts it again, "Detener" and the time limit end it. The engine and the limit are kept
// in app::Options.

#include "compile/compile.h"
#include "compile/logparser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>

class DocumentsController;
class QAction;
class QPlainTextEdit;
class QProcess;
class Workspace;

class CompileController : public QObject
{
    Q_OBJECT
public:
    // Starts a program on a file without waiting (an empty program: the desktop's viewer for
    // the file); empty: the desktop's viewer through QDesktopServices.
    using StartProgram = std::function<bool(const QString &program, const QString &file)>;
    CompileController(Workspace &workspace, DocumentsController &documents,
                      StartProgram startProgram, QObject *parent);
    // A run still going on is ended with its TeX.
    ~CompileController() override;

    // The menu's entries, by object name, whose check marks and enabled state follow the
    // options and the run.
    void attachEntries(const QHash<QString, QAction *> &entries);

    // ---- the commands ----
    // "Compilar": saves the documents with changes (an unnamed current one asks where; a
    // cancelled save stops everything), then compiles the root document. While a run goes
    // on, it is ended and started again on the saved text.
    void compile();
    void stop();         // "Detener"
    void showLog();      // "Ver el registro": the last run's .log in a window of its own
    void openPdf();      // "Abrir el PDF": hands the PDF to the desktop's viewer
    void askTimeLimit(); // "Límite de tiempo...": the seconds a run may take
    void chooseEngine(app::TexEngine engine); // "pdfLaTeX", "XeLaTeX", "LuaLaTeX"

    // Folders searched after TeX's own path (TEXINPUTS) in every run, besides Zembra's own
    // macro and picture folders, which each run prepares.
    void setTexInputs(const QStringList &folders) { m_texInputs = folders; }
    QStringList texInputs() const { return m_texInputs; }
    // The status bar's result once the log's messages are counted (see logWritten).
    void showCounts(int errors, int warnings);

    // The PDF that compiling the current document gives, when it is on disk already;
    // empty otherwise.
    QString existingPdf() const;

    bool isRunning() const { return m_process != nullptr; }
    // What the last run that ended left; a rootFile of none before the first.
    const compile::RunResult &lastResult() const { return m_last; }
    // latexmk's process id (the leader of its process group) while it runs; 0 otherwise.
    qint64 runningProcessId() const;

signals:
    void runStarted(const QString &rootFile);
    // After every run, also one ended by "Detener", a new "Compilar" or the time limit.
    void runFinished(const compile::RunResult &run);
    // A run that ended by itself left its log: its messages are to be read, with the notes
    // the run's preparation made (pictures no PDF can show...), and the counts given back
    // through showCounts.
    void logWritten(const QString &rootFile, const QString &logFile,
                    const QList<compile::LogMessage> &notes);

private:
    enum class Ending { None, Stopped, TimedOut };
    bool saveDocuments();
    // The root document of the current one, by the root rule.
    QString currentRoot() const;
    // Where latexmk writes for a root in folder: empty for the folder itself, a folder of
    // the data folder when the user chose so for a folder that takes no files; nullopt when
    // the user declined.
    std::optional<QString> outputFolderFor(const QString &folder);
    QString fingerprint(const QString &root, const QStringList &texInputs) const;
    void start(const QString &root, const QString &outDir);
    void endProcessGroup(int signal);
    void finished(int exitCode, bool crashed);
    void showEntries();
    // Zembra's macro files written and the document's pictures converted for the run: the
    // folders for TEXINPUTS, and the notes kept for the messages.
    QStringList prepare(const QString &root);

    Workspace &m_workspace;
    DocumentsController &m_documents;
    StartProgram m_startProgram;
    QStringList m_texInputs;
    QList<compile::LogMessage> m_notes; // the last preparation's
    QProcess *m_process = nullptr;
    qint64 m_pid = 0;          // m_process's id, kept past its end to reach its group
    compile::RunResult m_run;  // the run going on
    compile::RunResult m_last; // the last one that ended
    Ending m_ending = Ending::None;
    QElapsedTimer m_clock;
    QTimer m_tick;                          // the seconds in the status bar
    QTimer m_limit;                         // the time limit
    QTimer m_hardStop;                      // a process group that ignores the polite end is killed
    QByteArray m_output;                    // latexmk's own messages, for a run that left no log
    QHash<QString, QString> m_fingerprints; // the saved text each root was last compiled from
    QSet<QString> m_redirected; // folders the user agreed to compile into the data folder
    QHash<QString, QAction *> m_entries;
    QPointer<QPlainTextEdit> m_logWindow;
};
