#pragma once
// The messages of a compile: the log read and parsed off the window's thread, the
// "Mensajes" panel under the editor (built the first time it shows), and the marks of the
// error lines in the margin of each document's editor until the next compile. Choosing an
// entry opens its file if it is not open and puts the caret on its line.

#include "compile/logparser.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DocumentsController;
class Editor;
class SourceViews;
class Workspace;
class QWidget;

namespace compile {

class MessagesPanel;

class MessagesController : public QObject
{
    Q_OBJECT
public:
    // place puts the panel, once built, under the editor in the window's layout.
    MessagesController(Workspace &workspace, DocumentsController &documents, SourceViews &views,
                       std::function<void(QWidget *panel)> place, QObject *parent = nullptr);
    ~MessagesController() override;

    // Reads and parses logFile, the log of a compile of rootFile (both full paths), off the
    // window's thread; then lists its messages in the panel, shows it and marks the error
    // lines. A later call or clear() before the parse ends drops its result.
    // notes (warnings of the compile's own, such as a picture no PDF can show) are listed
    // after the log's errors.
    void showLog(const QString &rootFile, const QString &logFile,
                 const QList<LogMessage> &notes = {});
    // Empties the panel and removes every error mark (a new compile starts).
    void clear();

    // The report last shown (empty before the first and after clear()).
    const LogReport &report() const { return m_report; }
    const QString &rootFile() const { return m_root; }
    // The panel; null until it is first shown.
    MessagesPanel *panel() const;
    // Box notes are listed only while this is on; off at first.
    bool showsBoxNotes() const { return m_showBoxNotes; }
    void setShowBoxNotes(bool on);

    // Shows the panel with the keyboard in its list, on the chosen entry (the first error
    // at first), for Enter to go there; Escape in the list gives the keyboard back to the
    // editor. Nothing before the first compile's messages.
    void focusMessages();

    // Opens path if it is not open (or makes it current) and puts the caret at the start of
    // that line (1-based; 0 leaves the caret where it is), the keyboard in the editor.
    void goTo(const QString &path, int line);

signals:
    // The report of showLog is listed.
    void logShown();

private:
    struct Parsed;
    void shown(const QString &root, const QString &log, const LogReport &report,
               const QString &problem);
    MessagesPanel *ensurePanel();
    void fillPanel();
    void markCurrent(); // gives the current editor its document's marks, once per compile
    QString nameOfCurrent() const;

    Workspace &m_workspace;
    DocumentsController &m_documents;
    SourceViews &m_views;
    std::function<void(QWidget *)> m_place;
    QPointer<MessagesPanel> m_panel;
    LogReport m_report;
    QString m_root;
    bool m_showBoxNotes = false;
    quint64 m_generation = 0; // bumped by each showLog and clear: older parses are dropped
    QHash<QString, QList<int>> m_marks;      // the error lines of each file, by full path
    QHash<const Editor *, QString> m_marked; // the editors given marks, with the file's name
};

} // namespace compile
