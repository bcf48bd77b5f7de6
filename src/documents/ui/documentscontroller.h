#pragma once
// The documents of one window: the file commands, the open-documents list with its backup
// copies, the session record and what a session that did not end left behind. Each open
// document has an editor of its own, made and shown through the workspace; the model is a
// documents::Session, and the caption, the bar and the save button follow its signals.

#include "app/dialogs.h"
#include "app/platform/textfile.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class DocumentsBar;
class Editor;
class QPrinter;
class QTextDocument;
class Workspace;
namespace app {
enum class TextSetting;
}
namespace documents {
struct BackupOutcome;
struct BackupSnapshot;
class BackupFolderClaim;
class BackupWriter;
class JournalWriter;
class Session;
class SessionRecord;
} // namespace documents

class DocumentsController : public QObject
{
    Q_OBJECT
public:
    // startCaption is the window's caption before any document: "Zembra (" and the credit.
    DocumentsController(Workspace &workspace, DocumentsBar *bar, QString startCaption,
                        QObject *parent);
    ~DocumentsController() override;

    // The backup folder and the session, once the workspace has its data folder.
    void startUp();
    // Offers back what a session that did not end left in the backup folder.
    void offerRecovery();

    // ---- what there is ----
    // The open documents: names, modified states, the current one (read only).
    const documents::Session &session() const;
    QString currentFileName() const;
    bool isModified() const; // the current document holds changes not saved
    QString caption() const; // the window's caption
    // The file the open dialog shows chosen; what the other features take as the file last
    // chosen.
    QString lastChosenFile() const { return m_lastChosen; }
    // The folder a file dialog starts in: the current document's, else the one last used in
    // that dialog, else the home folder.
    QString dialogFolder(const QString &lastUsed) const;
    QPrinter &printer(); // kept between Print setup and Print

    // ---- the file commands; those that give a bool tell whether the step was done ----
    void newDocument();  // "&Nuevo"
    void openDocument(); // "&Abrir"
    bool save();         // "&Salvar"
    bool saveAs();       // "Salve &como"
    bool closeCurrent(); // "Cerrar", "<Cerrar este archivo"
    void print();        // "&Imprima"
    void printSetup();   // "Configurar impresora"
    void openLastUsed(); // "Ultimo archivo usado"
    // Opens each file in turn as a confirmed Open would; those that fail are told about. A
    // file that does not exist yet becomes a new empty document of that name, which the first
    // Save writes there; one in a folder that does not exist is refused (told).
    void openDocuments(const QStringList &paths);
    // Closes every document, asking about the modified ones; false when the user keeps one
    // open (or cancels).
    bool closeAll();

    // ---- the open-documents list ----
    // The user's pick in the list: the document left is entered and backed up, then the one
    // at index is shown.
    void pickDocument(int index);
    // The next and the previous entry of the list, from the last back to the first and the
    // other way round, picked as the user picks one in the list ("Documento siguiente",
    // "Documento anterior").
    void nextDocument();
    void previousDocument();
    // Has the backup copy of the open document of that name written, unless it holds the
    // text: a snapshot of the text is taken now and written on the backup copies' thread.
    void writeBackup(const QString &name);
    // Waits until every backup copy asked for is on the disk (or has failed), and what
    // became of each is told.
    void waitForBackups();
    // The text of the editor shown changed: the size advice, the placeholder name, the
    // caption and the modified state. Reads the document's counts only, never its text.
    void handleTextChange();

signals:
    // The current document changed, or the caption that names it.
    void currentChanged();
    // The entries changed: their names, their backup paths or their flag letters.
    void listChanged();
    // The current document's modified state changed.
    void modifiedChanged(bool modified);

private:
    struct Shown;   // what the signals last told
    void publish(); // emits the signals for what changed since they last told
    void updateBar();
    Workspace &m_workspace;
    DocumentsBar *m_bar;
    QString m_startCaption;
    std::unique_ptr<documents::BackupFolderClaim> m_claim;
    std::unique_ptr<documents::Session> m_session;
    std::unique_ptr<documents::SessionRecord> m_record;
    std::unique_ptr<Shown> m_shown;

    // One editor, with its text document, per open document, by the session's id.
    QHash<quint64, Editor *> m_editors;
    bool m_firstTaken = false;   // the workspace's first editor belongs to a document
    QSet<quint64> m_backupDirty; // changed since its backup copy was last written
    bool m_showing = false;      // the program itself fills the editor shown
    quint64 m_shownId = 0;       // the id of the document shown
    std::unique_ptr<QPrinter> m_printer;
    // The text as Save just wrote it, taken by the backup copy that follows.
    std::optional<QByteArray> m_justSaved;
    QString m_lastChosen; // the file the open dialog shows chosen
    QString m_openStart;  // a file the next open dialog shows chosen
    // The data files that could not be written, each with the reason last told: a note in
    // the status bar tells a failure once, and again only when its reason changes.
    QHash<QString, QString> m_unwritten;
    // A pause in typing writes the current document's backup copy, so a crash loses at most
    // the last seconds of work.
    QTimer m_idle;
    // Between two backup copies every change of a document's text goes to its edit journal
    // beside the copy, written on a thread of its own, so a crash loses at most the last
    // moments of typing. A journal starts over once each copy is on the disk.
    std::unique_ptr<documents::JournalWriter> m_journals;
    QHash<quint64, QString> m_journalOf; // the journal each document's changes went to
    QString m_journalError;              // the journal failure told last
    void journalChange(Editor *e, int position, int removed, int added);
    // The backup copies, written on a thread of their own.
    std::unique_ptr<documents::BackupWriter> m_backups;
    QHash<quint64, int> m_backupsPending; // copies asked for and not told about yet
    // The text just read from the file being opened: the copy takes it as it is, and a copy
    // that holds it already is not written again.
    std::optional<QString> m_justRead;
    // Asks for the copy of document id at path; movedFrom is the place where it could not be
    // written, with the reason.
    void askBackup(quint64 id, const QString &path, documents::BackupSnapshot snapshot,
                   bool keepEqualCopy, const QString &movedFrom = {},
                   const QString &firstError = {});
    void backupDone(quint64 id, const documents::BackupOutcome &outcome, const QString &movedFrom,
                    const QString &firstError);

    void watch(Editor *e);
    Editor *editorOf(quint64 id); // the editor of that document, made when first needed
    QTextDocument *textOf(quint64 id);
    void showText(quint64 id); // its editor becomes the one shown, its caret and view kept
    void dropText(quint64 id);
    void enterCurrent(); // enters the current document in the list and writes its backup
    void showDocument(int index);
    void stepDocument(int step); // the entry step places on from the current one, wrapping
    // A new empty document named name, a file not written yet.
    void startNamed(const QString &name);
    // Keeps the folder a file dialog last used for the next start.
    void keepFolder(app::TextSetting setting, const QString &folder);
    void openChosen(const QString &path);
    Dialogs::Answer askToSave();
    void closeCurrentDocument();
    void showNoDocument(); // a new unnamed document, nothing modified
    void writeLastUsed(const QString &name);
    void writeRecord();
    // A data file (a backup copy, the record, ultimo.txt) that could not be written: told in
    // the status bar, never in a message box, which would take the keys being typed.
    void tellUnwritten(const QString &path, const QString &reason, const QString &text);
    void written(const QString &path) { m_unwritten.remove(path); }
    // Writes the editor's text to name in format and gives back the bytes written; nothing
    // when the write failed (told) or the user declined a change of encoding.
    std::optional<QByteArray> writeDocument(const QString &name, platform::TextFormat &format);
};
