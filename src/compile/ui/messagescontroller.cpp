/*
 * Turns the log of a compile into a listed report and margin marks, keeping the slow part off the
 * window's thread. showLog starts a worker and, back on the window's thread, hands the result to
 * shown, which resets the old state, stores the report, fills the panel and marks the current
 * editor. Other editors get their marks later, when their document becomes current. A generation
 * number tells a late result from a wanted one. Entries chosen in the panel come back through
 * goTo, which switches or opens documents before it moves the caret.
 */
#include "compile/ui/messagescontroller.h"

#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "compile/ui/messagespanel.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "sourceview/ui/sourceview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace compile {

namespace {

struct ParseResult
{
    // Stays default-constructed when the log could not be read.
    LogReport report;
    QString problem; // why the log could not be read; empty when it was
};

// Runs on a worker thread: a log of several megabytes is read and parsed there.
ParseResult readAndParse(const QString &logFile)
{
    // Works from the path alone and returns its result by value, so it shares no state with the
    // controller and needs no lock.
    ParseResult r;
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly)) {
        r.problem = f.exists() ? QStringLiteral("No se pudo leer el registro «%1»: %2.")
                                     .arg(QDir::toNativeSeparators(logFile), f.errorString())
                               : QStringLiteral("No se encontró el registro «%1».")
                                     .arg(QDir::toNativeSeparators(logFile));
        return r;
    }
    // Bytes that are not valid UTF-8 become replacement characters here, so an odd log is still
    // parsed.
    r.report = parseLog(QString::fromUtf8(f.readAll()));
    return r;
}

// The error lines of each file of a report, by full path, sorted.
QHash<QString, QList<int>> errorLines(const LogReport &report, const QString &root)
{
    QHash<QString, QList<int>> lines;
    // A std::function because the lambda calls itself for the follow-ons nested in an error.
    const std::function<void(const LogMessage &)> add = [&](const LogMessage &m) {
        if (m.kind != MessageKind::Error || m.line <= 0)
            return;
        lines[m.file.isEmpty() ? root : resolveLogFile(root, m.file)].append(m.line);
        for (const LogMessage &f : m.followOns)
            add(f);
    };
    for (const LogMessage &m : report.messages)
        add(m);
    for (QList<int> &l : lines) {
        // unique drops only neighbouring repeats, hence the sort first: 12, 5, 12 becomes 5, 12,
        // 12 and then 5, 12.
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
    }
    return lines;
}

} // namespace

MessagesController::MessagesController(Workspace &workspace, DocumentsController &documents,
                                       SourceViews &views, std::function<void(QWidget *)> place,
                                       QObject *parent)
    : QObject(parent), m_workspace(workspace), m_documents(documents), m_views(views),
      m_place(std::move(place))
{
    setObjectName(QStringLiteral("messagesController"));
    connect(&m_documents, &DocumentsController::currentChanged, this,
            &MessagesController::markCurrent);
}

MessagesController::~MessagesController() = default;

MessagesPanel *MessagesController::panel() const
{
    return m_panel;
}

void MessagesController::showLog(const QString &rootFile, const QString &logFile,
                                 const QList<LogMessage> &notes)
{
    // The callback keeps this number by value: if a second call raises the member from 1 to 2, the
    // first parse still carries 1 and is dropped on arrival.
    const quint64 generation = ++m_generation;
    auto *watcher = new QFutureWatcher<ParseResult>(this);
    connect(watcher, &QFutureWatcher<ParseResult>::finished, this,
            [this, watcher, generation, rootFile, logFile, notes] {
                watcher->deleteLater();
                if (generation != m_generation)
                    return; // a newer compile, or clear(), came since
                ParseResult r = watcher->result();
                // The notes go in behind the leading run of errors, in their own order: with
                // errors at 0 and 1 and a warning at 2, two notes land at 2 and 3 and the warning
                // moves to 4.
                qsizetype at = 0;
                while (at < r.report.messages.size() &&
                       r.report.messages.at(at).kind == MessageKind::Error)
                    ++at;
                for (const LogMessage &n : notes)
                    r.report.messages.insert(at++, n);
                // The panel's title takes its figures from these counters, not from the list, so
                // the added notes must be counted here.
                r.report.warnings += int(notes.size());
                shown(rootFile, logFile, r.report, r.problem);
            });
    // Set after the connection, so that even a parse that ends at once is not missed.
    watcher->setFuture(QtConcurrent::run(readAndParse, logFile));
}

void MessagesController::shown(const QString &root, const QString &log, const LogReport &report,
                               const QString &problem)
{
    Q_UNUSED(log);
    // Must come before the new report is stored, since it wipes the same fields. It also empties
    // m_marked, without which markCurrent would take the editor as already served. The generation
    // it bumps no longer matters to this result, which has passed its check.
    clear();
    // A log that could not be read leaves everything cleared, and logShown is not emitted.
    if (!problem.isEmpty()) {
        m_workspace.note(problem);
        return;
    }
    m_report = report;
    // nameOfCurrent cleans its path the same way, so the two can be compared as text when marks
    // are looked up.
    m_root = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    m_marks = errorLines(m_report, m_root);
    fillPanel();
    markCurrent();
    emit logShown();
}

void MessagesController::clear()
{
    // A running parse is not stopped; the new number makes its result be ignored.
    ++m_generation;
    m_report = LogReport{};
    m_root.clear();
    m_marks.clear();
    m_marked.clear();
    for (Editor *e : m_workspace.editors())
        if (SourceView *v = m_views.viewOf(e))
            v->setErrorLines({});
    if (m_panel)
        m_panel->clearList();
}

void MessagesController::setShowBoxNotes(bool on)
{
    if (on == m_showBoxNotes)
        return;
    // With the panel hidden or not yet built the choice is only stored, and the next fillPanel
    // passes it on.
    m_showBoxNotes = on;
    if (m_panel && m_panel->isVisible())
        fillPanel();
}

MessagesPanel *MessagesController::ensurePanel()
{
    if (m_panel)
        return m_panel;
    // Built without a parent; the code below hands it to m_place or to the panel area. m_panel is
    // a QPointer, so it reads null once the widget is destroyed, and the next call builds another.
    m_panel = new MessagesPanel;
    connect(m_panel, &MessagesPanel::goTo, this, &MessagesController::goTo);
    connect(m_panel, &MessagesPanel::boxNotesToggled, this, &MessagesController::setShowBoxNotes);
    connect(m_panel, &MessagesPanel::leaveRequested, this,
            [this] { m_workspace.editor().setFocus(); });
    connect(m_panel, &MessagesPanel::closeRequested, this, [this] {
        m_panel->hide();
        m_workspace.editor().setFocus();
    });
    if (m_place)
        m_place(m_panel);
    else
        m_panel->setParent(m_workspace.panelArea());
    return m_panel;
}

void MessagesController::fillPanel()
{
    // A compile with nothing to say gives the editor its room back: the panel hides,
    // emptied. One with box notes alone keeps it, for its check box to show them.
    if (m_report.messages.isEmpty()) {
        if (m_panel) {
            m_panel->clearList();
            m_panel->hide();
        }
        return;
    }
    ensurePanel()->showReport(m_report, m_root, m_showBoxNotes);
}

void MessagesController::focusMessages()
{
    if (!m_panel)
        return;
    m_panel->show();
    QTreeWidget *list = m_panel->list();
    if (!list->currentItem() && list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    list->setFocus(Qt::ShortcutFocusReason);
}

QString MessagesController::nameOfCurrent() const
{
    return QDir::cleanPath(m_documents.currentFileName());
}

void MessagesController::markCurrent()
{
    Editor *e = &m_workspace.editor();
    SourceView *view = m_views.viewOf(e);
    if (!view)
        return;
    const QString name = m_documents.currentFileName().isEmpty() ? QString() : nameOfCurrent();
    // Each editor takes its marks once per compile, so they stay with their lines as the
    // text changes; a new name (Save As) takes the marks of that file.
    const auto known = m_marked.constFind(e);
    if (known != m_marked.cend() && *known == name)
        return;
    // Forgets an editor as it dies: a later one could get the same address and pass for one
    // already marked.
    if (known == m_marked.cend())
        connect(e, &QObject::destroyed, this, [this, e] { m_marked.remove(e); });
    m_marked.insert(e, name);
    QList<int> lines = m_marks.value(name);
    if (lines.isEmpty() && !name.isEmpty()) {
        // The same file by another spelling of its path (a link on the way).
        const QString canonical = QFileInfo(name).canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, and the loop is skipped then;
        // otherwise two missing files would pass for the same one.
        for (auto it = m_marks.cbegin(); it != m_marks.cend() && !canonical.isEmpty(); ++it)
            if (QFileInfo(it.key()).canonicalFilePath() == canonical)
                lines = it.value();
    }
    view->setErrorLines(lines);
}

void MessagesController::goTo(const QString &path, int line)
{
    if (path.isEmpty())
        return;
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (nameOfCurrent() != full) {
        const documents::Session &s = m_documents.session();
        qsizetype index = s.indexOf(full);
        // The document may be open under another path, for instance through a symbolic link, so
        // canonical paths are tried before it is opened anew.
        if (index < 0) {
            const QString canonical = QFileInfo(full).canonicalFilePath();
            for (qsizetype i = 0; i < s.size() && !canonical.isEmpty(); ++i)
                if (QFileInfo(s.at(i).name).canonicalFilePath() == canonical)
                    index = i;
        }
        if (index >= 0) {
            m_documents.pickDocument(int(index));
        } else if (!QFileInfo(full).isFile()) {
            m_workspace.note(QStringLiteral("No se encuentra el archivo «%1».")
                                 .arg(QDir::toNativeSeparators(full)));
            return;
        } else {
            m_documents.openDocuments({full});
            // Not opened (unreadable, declined): the documents told why.
            if (QFileInfo(m_documents.currentFileName()).canonicalFilePath() !=
                QFileInfo(full).canonicalFilePath())
                return;
        }
    }
    // Fetched only now, because the switch above may have changed which editor is current.
    Editor &e = m_workspace.editor();
    if (line > 0) {
        const QTextBlock b =
            e.document()->findBlockByNumber(qMin(line, e.document()->blockCount()) - 1);
        QTextCursor c(b);
        e.setTextCursor(c);
        // Scrolls to wherever the caret stands, so the cursor has to be set first.
        e.centerCursor();
    }
    e.setFocus();
}

} // namespace compile
