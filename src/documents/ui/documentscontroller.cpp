#include "documents/ui/documentscontroller.h"

#include "app/options.h"
#include "app/platform/textfile.h"
#include "app/softbreaks.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "documents/backups.h"
#include "documents/backupwriter.h"
#include "documents/documents.h"
#include "documents/journal.h"
#include "documents/journalwriter.h"
#include "documents/session.h"
#include "documents/ui/documentsbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString texFilter = QStringLiteral("Archivos tEx (*.tex)");

QString folderOf(const QString &name)
{
    return name.contains(u'/') ? QFileInfo(name).absolutePath() : QString();
}

QString sizeAdvice()
{
    return QStringLiteral("El texto pasa de 64 KB: conviene partirlo en archivos con \\input.");
}

// The text's length as the file would hold it with CR LF line ends, from the document's
// counts alone.
qsizetype lengthOf(const QTextDocument &doc)
{
    return documents::lengthWithCrLf(doc.characterCount(), doc.blockCount(),
                                     doc.lastBlock().length() == 1);
}

} // namespace

// What the signals last told, so each tells a change once.
struct DocumentsController::Shown
{
    QStringList names, backups;
    QString flags, caption;
    qsizetype current = -2; // nothing told yet
    bool modified = false;
    bool told = false;
};

DocumentsController::DocumentsController(Workspace &workspace, DocumentsBar *bar,
                                         QString startCaption, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_bar(bar), m_startCaption(std::move(startCaption)),
      m_shown(std::make_unique<Shown>()), m_journals(std::make_unique<documents::JournalWriter>()),
      m_backups(std::make_unique<documents::BackupWriter>())
{
    Q_ASSERT(m_bar);
    connect(m_bar, &DocumentsBar::documentPicked, this, &DocumentsController::pickDocument);
    for (Editor *e : m_workspace.editors())
        watch(e);
    connect(&m_workspace, &Workspace::editorCreated, this, &DocumentsController::watch);
    m_idle.setSingleShot(true);
    m_idle.setInterval(2000);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        const documents::Session &s = *m_session;
        if (s.current() >= 0)
            writeBackup(s.currentName());
    });
    // The bar, the record of the session: they follow the model.
    connect(this, &DocumentsController::listChanged, this, [this] {
        updateBar();
        writeRecord();
    });
    connect(this, &DocumentsController::currentChanged, this,
            [this] { m_bar->setCurrent(int(m_session->current())); });
}

DocumentsController::~DocumentsController()
{
    // The copies asked for are written first: the journals wait for them.
    m_backups.reset();
    if (m_session && m_record)
        m_record->finish(m_session->entries());
    // An orderly end: the journals are ours, not copies the user keeps.
    for (const QString &path : std::as_const(m_journalOf))
        m_journals->remove(path);
    m_journals.reset(); // every request done
    m_claim.reset();    // the backup folder is free for the next window
}

void DocumentsController::watch(Editor *e)
{
    // Only the editor shown reports its changes (a hidden one changes only by the program).
    connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
        if (e == &m_workspace.editor())
            handleTextChange();
    });
    connect(e->document(), &QTextDocument::contentsChange, this,
            [this, e](int position, int removed, int added) {
                journalChange(e, position, removed, added);
            });
}

void DocumentsController::journalChange(Editor *e, int position, int removed, int added)
{
    // Positions in the file's text, which the editor's display pieces do not count.
    const Editor::TextChange change = e->textChange(position, removed, added);
    if (m_showing || !m_session || e != &m_workspace.editor())
        return;
    QTextDocument *doc = e->document();
    // Colouring redraws a stretch as a change of the same length, which leaves the revision
    // of the block it starts in behind the document's; a real replacement brings it level.
    if (removed == added && doc->findBlock(position).revision() != doc->revision())
        return;
    const qsizetype i = m_session->indexOfId(m_shownId);
    if (i < 0)
        return; // unnamed: no copy yet, and the first key writes one with its text
    const documents::Document &d = m_session->at(i);
    // The journal lies beside the copy; it starts from the copy last written there.
    const QString path = documents::journalPath(d.backup);
    m_journalOf.insert(d.id, path);
    // The change may count the end of the text, which is no character of it.
    const int end = std::min(position + added, doc->characterCount() - 1);
    QString inserted;
    if (end > position) {
        QTextCursor c(doc);
        c.setPosition(position);
        c.setPosition(end, QTextCursor::KeepAnchor);
        inserted = Editor::selectedText(c);
    }
    m_journals->append(path, documents::JournalChange{change.position, change.removed, inserted});
    const QString error = m_journals->takeError();
    if (!error.isEmpty() && error != m_journalError) {
        m_journalError = error;
        m_workspace.note(QStringLiteral("No se pudo escribir el diario de cambios %1.").arg(error));
    }
}

const documents::Session &DocumentsController::session() const
{
    return *m_session;
}

QString DocumentsController::currentFileName() const
{
    return m_session ? m_session->currentName() : QString();
}

bool DocumentsController::isModified() const
{
    return m_session && m_session->isModified();
}

QString DocumentsController::caption() const
{
    return m_session ? m_session->caption() : m_startCaption;
}

QPrinter &DocumentsController::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

// ---------------------------------------------------------------------------------------
// Telling what changed

void DocumentsController::publish()
{
    const documents::Session &s = *m_session;
    Shown &was = *m_shown;
    QStringList names, backups;
    names.reserve(s.size());
    backups.reserve(s.size());
    for (const documents::Document &e : s.entries()) {
        names += e.name;
        backups += e.backup;
    }
    const QString flags = s.flags();
    const bool first = !was.told;
    was.told = true;
    const bool list = first || names != was.names || backups != was.backups || flags != was.flags;
    const bool current = first || s.current() != was.current || s.caption() != was.caption;
    const bool modified = first || s.isModified() != was.modified;
    was.names = names;
    was.backups = backups;
    was.flags = flags;
    was.current = s.current();
    was.caption = s.caption();
    was.modified = s.isModified();
    if (list)
        emit listChanged();
    if (current)
        emit currentChanged();
    if (modified)
        emit modifiedChanged(s.isModified());
}

void DocumentsController::updateBar()
{
    const Shown &now = *m_shown;
    m_bar->setDocuments(now.names, int(now.current));
    m_bar->setFlags(now.flags);
}

void DocumentsController::writeRecord()
{
    // While documents are open, the backup folder records which copies are theirs, so a
    // start after a crash can offer them back. No documents, no record. A record that could
    // not be written is tried again with each backup copy.
    if (m_record->update(m_session->entries())) {
        written(m_record->path());
        return;
    }
    tellUnwritten(m_record->path(), m_record->error(),
                  QStringLiteral("No se pudo escribir «%1»: %2. Tras un cierre inesperado no se "
                                 "ofrecería recuperar los documentos; se vuelve a intentar con "
                                 "cada copia de respaldo.")
                      .arg(m_record->path(), m_record->error()));
}

void DocumentsController::tellUnwritten(const QString &path, const QString &reason,
                                        const QString &text)
{
    const auto told = m_unwritten.constFind(path);
    if (told != m_unwritten.cend() && *told == reason)
        return;
    m_unwritten.insert(path, reason);
    m_workspace.note(text);
}

// ---------------------------------------------------------------------------------------
// The editors of the documents

Editor *DocumentsController::editorOf(quint64 id)
{
    Editor *&e = m_editors[id];
    if (!e) {
        // The first document has the editor made with the window.
        const bool first = m_editors.size() == 1 && !m_firstTaken;
        e = first ? &m_workspace.editor() : m_workspace.createEditor();
        m_firstTaken = true;
    }
    return e;
}

QTextDocument *DocumentsController::textOf(quint64 id)
{
    return editorOf(id)->document();
}

void DocumentsController::dropText(quint64 id)
{
    Editor *e = m_editors.take(id);
    m_backupDirty.remove(id);
    // Closed in order: its journal goes.
    if (const QString journal = m_journalOf.take(id); !journal.isEmpty())
        m_journals->remove(journal);
    if (e && e != &m_workspace.editor())
        m_workspace.removeEditor(e);
    else if (e)
        e->setReadOnly(false); // a document opened for reading leaves the editor kept editable
}

void DocumentsController::showText(quint64 id)
{
    m_shownId = id;
    Editor *e = editorOf(id);
    m_workspace.showEditor(e); // the caret text follows
    // The advice about a large text belongs to the document it was given for: a document
    // within the limit shows none.
    if (m_workspace.noteText() == sizeAdvice() && lengthOf(*e->document()) <= documents::sizeLimit)
        m_workspace.note(QString());
}

// ---------------------------------------------------------------------------------------
// Start-up: the backup folder, the session and what an earlier session left

void DocumentsController::startUp()
{
    const QString data = m_workspace.dataFolder();
    m_claim = std::make_unique<documents::BackupFolderClaim>(data);
    m_session = std::make_unique<documents::Session>(data, m_claim->path(), m_startCaption);
    m_record = std::make_unique<documents::SessionRecord>(m_claim->path());
    // The windows of this process never share a backup copy, also of one file open in both.
    static const auto claims = std::make_shared<QSet<QString>>();
    m_session->shareClaims(claims);
    showText(m_session->currentDocument().id);
    publish();
}

void DocumentsController::offerRecovery()
{
    documents::Session &s = *m_session;
    const QString path = documents::recordPath(s.backupFolder());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const documents::Recovery r = documents::findRecoverable(file.readAll());
    file.close();
    if (r.found.isEmpty()) {
        for (const QString &backup : r.listed)
            QFile::remove(documents::journalPath(backup));
        QFile::remove(path);
        return;
    }
    Dialogs &dialogs = m_workspace.dialogs();
    if (!dialogs.MessageDlg(
            QStringLiteral("Se encontraron copias de respaldo de una sesión anterior que no "
                           "terminó bien. ¿Desea recuperarlas?"))) {
        // The copies stay where they are, and no document of this run writes over them. A
        // copy's journal is folded into it first: the copy kept holds the latest text.
        for (const documents::RecordEntry &f : r.found) {
            if (!documents::journalHoldsChanges(f))
                continue;
            const platform::ReadResult text = documents::recoverText(f);
            std::optional<QFileDevice::Permissions> permissions;
            if (!documents::isPlaceholder(f.name) && QFileInfo::exists(f.name))
                permissions = QFile(f.name).permissions();
            if (text.ok &&
                documents::writeBackupCopy(f.backup, platform::encodeText(text.text, text.format),
                                           s.backupFolder(), std::nullopt)
                    .isEmpty())
                QFile::remove(documents::journalPath(f.backup));
        }
        s.reserve(r.listed);
        QFile::remove(path);
        return;
    }
    for (const documents::RecordEntry &f : r.found) {
        const platform::ReadResult copy = documents::recoverText(f);
        if (!copy.ok) {
            dialogs.ShowMessage(QStringLiteral("No se pudo leer la copia de respaldo «%1»: %2")
                                    .arg(f.backup, copy.error));
            continue;
        }
        platform::TextFormat format = copy.format;
        documents::DiskStamp disk;
        if (!documents::isPlaceholder(f.name)) {
            disk = documents::stampOf(f.name);
            const platform::ReadResult own = platform::readTextFile(f.name);
            if (own.ok)
                format = own.format;
        } else {
            s.skipUnnamedNumbersUpTo(documents::placeholderNumber(f.name));
        }
        const quint64 id = s.recovered(f.name, f.backup, format, disk);
        m_showing = true;
        editorOf(id)->setFileText(copy.text);
        m_showing = false;
        // The copy takes the recovered text at once; its old journal goes once it has.
        m_journalOf.insert(id, documents::journalPath(s.at(s.indexOfId(id)).backup));
        m_backupDirty.insert(id);
        writeBackup(f.name);
    }
    // The recovered texts are on the disk before anything else goes on.
    waitForBackups();
    if (s.isEmpty())
        return;
    s.switchTo(0);
    showText(s.at(0).id);
    m_bar->show();
    publish();
}

// ---------------------------------------------------------------------------------------
// The change handler

void DocumentsController::handleTextChange()
{
    if (m_showing || !m_session)
        return;
    documents::Session &s = *m_session;
    m_backupDirty.insert(m_shownId);
    m_idle.start();
    const QTextDocument &doc = *m_workspace.editor().document();
    const bool wasModified = s.isModified();
    const documents::Session::Change c = s.changed(lengthOf(doc), doc.isEmpty());
    if (c.sizeAdvice)
        m_workspace.note(sizeAdvice());
    if (!c.counted)
        return;
    if (c.named) {
        m_lastChosen = s.currentName();
        enterCurrent();
        return;
    }
    // Typing in a document already marked costs no more than this comparison.
    if (!wasModified || m_shown->caption != s.caption())
        publish();
}

// ---------------------------------------------------------------------------------------
// The list and the backup copies

void DocumentsController::enterCurrent()
{
    documents::Session &s = *m_session;
    const qsizetype i = s.enter();
    publish();
    if (i >= 0)
        writeBackup(s.at(i).name);
    if (s.size() > 1)
        m_bar->show();
}

void DocumentsController::writeBackup(const QString &name)
{
    documents::Session &s = *m_session;
    const qsizetype i = s.indexOf(name);
    if (i < 0)
        return; // an unnamed document has no backup copy
    const documents::Document e = s.at(i);
    // A copy already holding the text, or about to, is left as it is: switching stays instant.
    if (!m_justSaved && !m_justRead && !m_backupDirty.contains(e.id) &&
        (m_backupsPending.contains(e.id) || QFileInfo::exists(e.backup)))
        return;
    // The snapshot shares its characters with the text it was taken from; the thread makes
    // the bytes.
    documents::BackupSnapshot snapshot;
    if (m_justSaved) {
        snapshot.bytes = *m_justSaved;
        snapshot.base = documents::JournalBase::File;
    } else {
        snapshot.text = m_justRead ? *m_justRead : textOf(e.id)->toRawText();
        snapshot.format = e.format;
    }
    m_backupDirty.remove(e.id);
    askBackup(e.id, e.backup, std::move(snapshot), m_justRead.has_value());
    // The record goes with each backup copy: one that failed is written as soon as the
    // copies can be.
    writeRecord();
}

void DocumentsController::askBackup(quint64 id, const QString &path,
                                    documents::BackupSnapshot snapshot, bool keepEqualCopy,
                                    const QString &movedFrom, const QString &firstError)
{
    const documents::Session &s = *m_session;
    const documents::Document &e = s.at(s.indexOfId(id));
    std::optional<QFileDevice::Permissions> permissions;
    if (!documents::isPlaceholder(e.name) && QFileInfo::exists(e.name))
        permissions = QFile(e.name).permissions();
    ++m_backupsPending[id];
    // Told on the writer's thread, handled on this one.
    auto done = [this, id, movedFrom, firstError](const documents::BackupOutcome &o) {
        QMetaObject::invokeMethod(
            this,
            [this, id, o, movedFrom, firstError] { backupDone(id, o, movedFrom, firstError); },
            Qt::QueuedConnection);
    };
    const std::shared_future<documents::BackupOutcome> copy = m_backups->write(
        {path, s.backupFolder(), permissions, std::move(snapshot), keepEqualCopy}, std::move(done));
    // The journal starts over only once the copy it would replay over is on the disk.
    m_journals->rebase(documents::journalPath(path), copy,
                       movedFrom.isEmpty() ? QString() : documents::journalPath(movedFrom));
}

void DocumentsController::backupDone(quint64 id, const documents::BackupOutcome &o,
                                     const QString &movedFrom, const QString &firstError)
{
    if (--m_backupsPending[id] <= 0)
        m_backupsPending.remove(id);
    if (o.status == documents::BackupOutcome::Status::Superseded || !m_session)
        return;
    documents::Session &s = *m_session;
    const qsizetype i = s.indexOfId(id);
    if (o.stored()) {
        written(o.path);
        if (!movedFrom.isEmpty() && i >= 0)
            m_workspace.note(QStringLiteral("La copia de respaldo de «%1» no se pudo escribir "
                                            "junto a él (%2); se guarda en «%3».")
                                 .arg(s.at(i).name, firstError, o.path));
        return;
    }
    // Closed since, or its copy lies elsewhere now: a newer copy is told about there.
    if (i < 0 || s.at(i).backup != o.path)
        return;
    if (movedFrom.isEmpty() && !documents::liesIn(o.path, s.backupFolder())) {
        // Beside the document there is no room for it (a read-only folder, a file in the
        // way): the copy goes to the backup folder, under a name no other document uses, with
        // the text as it is now.
        const QString moved = s.moveBackup(i);
        documents::BackupSnapshot snapshot;
        snapshot.text = textOf(id)->toRawText();
        snapshot.format = s.at(i).format;
        askBackup(id, moved, std::move(snapshot), false, o.path, o.error);
        publish();
        writeRecord();
        return;
    }
    // The older copy stays; the next switch or pause tries again.
    m_backupDirty.insert(id);
    tellUnwritten(o.path, o.error,
                  QStringLiteral("No se pudo escribir la copia de respaldo «%1»: %2. El "
                                 "documento sigue abierto; sálvelo para no perder sus "
                                 "cambios.")
                      .arg(o.path, o.error));
}

void DocumentsController::waitForBackups()
{
    // What a copy's outcome asks for (a copy moved to the backup folder) is waited for too.
    while (!m_backupsPending.isEmpty()) {
        m_backups->flush();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void DocumentsController::pickDocument(int index)
{
    m_workspace.leaveSelectionOnly(); // the stretch goes back before the document is left
    documents::Session &s = *m_session;
    // A new document never typed into is in no entry: once left, nothing can show it again.
    const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
    // The document being left is entered and its backup copy takes its latest text.
    enterCurrent();
    showDocument(index);
    if (left && s.current() >= 0)
        dropText(left);
    m_workspace.editor().setFocus(); // the next keys are for the document, not for the list
}

void DocumentsController::nextDocument()
{
    stepDocument(1);
}

void DocumentsController::previousDocument()
{
    stepDocument(-1);
}

void DocumentsController::stepDocument(int step)
{
    const documents::Session &s = *m_session;
    const qsizetype count = s.size();
    if (count == 0)
        return;
    qsizetype to = 0;
    if (s.current() < 0) {
        // A new empty document is in no entry: the list's first or last entry comes next.
        to = step > 0 ? 0 : count - 1;
    } else {
        if (count < 2)
            return; // nothing else to go to
        to = (s.current() + step + count) % count;
    }
    pickDocument(int(to));
}

void DocumentsController::showDocument(int index)
{
    documents::Session &s = *m_session;
    if (index < 0 || index >= s.size())
        return;
    s.switchTo(index);
    showText(s.at(index).id);
    publish();
    const documents::Document &e = s.at(index);
    if (!documents::isPlaceholder(e.name) &&
        documents::changedOnDisk(e.disk, documents::stampOf(e.name)))
        m_workspace.note(QStringLiteral("«%1» cambió en el disco desde que se abrió.").arg(e.name));
}

Dialogs::Answer DocumentsController::askToSave()
{
    const QString name = currentFileName();
    const Dialogs::Answer a = m_workspace.dialogs().MessageDlgYesNoCancel(
        QStringLiteral("¿Desea salvar los cambios en ") + name + QStringLiteral("?"));
    if (a != Dialogs::Answer::Yes)
        return a;
    // A save the user asked for and that did not happen keeps the document open.
    const bool saved = (name.isEmpty() || documents::isPlaceholder(name)) ? saveAs() : save();
    return saved ? Dialogs::Answer::Yes : Dialogs::Answer::Cancel;
}

bool DocumentsController::closeCurrent()
{
    if (!m_workspace.leaveSelectionOnly())
        return false;
    if (isModified() && askToSave() == Dialogs::Answer::Cancel)
        return false;
    closeCurrentDocument();
    return true;
}

void DocumentsController::closeCurrentDocument()
{
    documents::Session &s = *m_session;
    const quint64 closed = s.currentDocument().id;
    const qsizetype next = s.closeCurrent();
    if (next < 0) {
        m_lastChosen.clear();
        // The entry "Barra # 3" switches its mark, as if it had been chosen (the view switches
        // the bar with it); the bar is hidden either way.
        app::Options &options = m_workspace.options();
        options.set(app::Option::Toolbar3, !options.value(app::Option::Toolbar3));
        m_bar->hide();
        showNoDocument();
    } else {
        showText(s.at(next).id);
        publish();
    }
    dropText(closed);
}

void DocumentsController::showNoDocument()
{
    documents::Session &s = *m_session;
    showText(s.startUnnamed());
    publish();
}

bool DocumentsController::closeAll()
{
    if (!m_workspace.leaveSelectionOnly())
        return false;
    documents::Session &s = *m_session;
    // Every question first, in the order the documents close (the current one, then the
    // list from its top), each shown while it is asked about: a "Cancelar" then leaves every
    // document as it was, the one shown included.
    const quint64 start = s.currentDocument().id;
    QList<quint64> order;
    if (s.current() < 0)
        order.append(start);
    else
        order.append(s.at(s.current()).id);
    for (const documents::Document &e : s.entries()) {
        if (!order.contains(e.id))
            order.append(e.id);
    }
    auto show = [&](quint64 id) {
        const qsizetype i = s.indexOfId(id);
        if (i >= 0 && i != s.current()) {
            s.switchTo(i);
            showText(id);
            publish();
        }
    };
    for (quint64 id : order) {
        const qsizetype i = s.indexOfId(id);
        if (i < 0 || !s.at(i).modified)
            continue;
        show(id);
        if (askToSave() == Dialogs::Answer::Cancel) {
            if (s.indexOfId(start) >= 0)
                show(start);
            return false;
        }
    }
    while (!s.isEmpty() || s.current() >= 0)
        closeCurrentDocument();
    return true;
}

void DocumentsController::newDocument()
{
    m_workspace.leaveSelectionOnly();
    documents::Session &s = *m_session;
    // Only changes not yet saved need a save: a fresh, empty document asks for no file name.
    if (s.isModified() && !save())
        return; // the save did not happen: New stops, nothing changed
    m_bar->show();
    enterCurrent();
    const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
    showText(s.startUnnamed());
    if (left)
        dropText(left);
    s.loadMark = false;
    publish();
    m_workspace.editor().setFocus();
    if (m_workspace.dialogs().MessageDlg(
            QStringLiteral("¿Desea que le incluya los comandos iniciales?"))) {
        const QString lines = QStringLiteral("\\input{macro}\n%\\begin{document}\n\\end{document}");
        m_workspace.applyEdit(app::Edit{lines, lines.size()});
    }
}

namespace {

// Reads a document chosen to be opened, asking first about one that is not text. Empty
// when it cannot be read or the user would rather not open it.
std::optional<platform::ReadResult> readDocument(Dialogs &dialogs, const QString &name,
                                                 bool &notText)
{
    notText = false;
    const QFileInfo info(name);
    if (info.isFile() && info.size() > documents::largeFileBytes) {
        notText = true;
        if (!dialogs.MessageDlg(
                QStringLiteral("«%1» mide más de 50 MB y quizá no sea un archivo de texto. "
                               "¿Desea abrirlo de todos modos?")
                    .arg(name),
                false))
            return std::nullopt;
    }
    platform::ReadResult r = platform::readTextFile(name);
    if (!r.ok) {
        dialogs.ShowMessage(QStringLiteral("No se pudo abrir «%1»: %2").arg(name, r.error));
        return std::nullopt;
    }
    if (!notText && r.text.contains(QChar(0))) {
        notText = true;
        if (!dialogs.MessageDlg(
                QStringLiteral("«%1» contiene bytes nulos y quizá no sea un archivo de texto. "
                               "¿Desea abrirlo de todos modos?")
                    .arg(name),
                false))
            return std::nullopt;
    }
    return r;
}

} // namespace

QString DocumentsController::dialogFolder(const QString &lastUsed) const
{
    const QString own = folderOf(currentFileName());
    if (!own.isEmpty() && !documents::isPlaceholder(currentFileName()))
        return own;
    // A folder kept from an earlier run may have been removed or renamed since.
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    return QDir::homePath();
}

void DocumentsController::keepFolder(app::TextSetting setting, const QString &folder)
{
    // Kept in vista.ini for the next start. When the file cannot be written the folder holds
    // for this run only, told in the status bar: a start folder is not worth a message box.
    if (!m_workspace.options().setText(setting, folder))
        m_workspace.note(QStringLiteral("No se pudo escribir «%1»: la carpeta de los diálogos "
                                        "vale solo hasta salir.")
                             .arg(m_workspace.options().path()));
}

void DocumentsController::openDocument()
{
    m_workspace.leaveSelectionOnly();
    documents::Session &s = *m_session;
    s.loadMark = true;
    // The document being left goes into the list with its latest text first.
    if (!currentFileName().isEmpty())
        enterCurrent();
    // The dialog shows the file last put into it where that file lies in the folder it
    // starts in; else it starts in the current document's folder.
    const QString folder = dialogFolder(m_workspace.options().text(app::TextSetting::OpenFolder));
    QString start = std::exchange(m_openStart, QString());
    if (start.isEmpty())
        start =
            (!m_lastChosen.isEmpty() && folderOf(m_lastChosen) == folder) ? m_lastChosen : folder;
    const std::optional<QString> chosen =
        m_workspace.dialogs().openFile(QStringLiteral("Abrir"), start, texFilter);
    if (chosen) {
        openChosen(*chosen);
        s.loadMark = false;
        return;
    }
    // Cancelled: nothing is loaded, so the next change is an edit again; the selection
    // follows the current document, whose flag stays as it was.
    s.loadMark = false;
    s.showOpenCaption();
    publish();
}

void DocumentsController::openDocuments(const QStringList &paths)
{
    m_workspace.leaveSelectionOnly();
    for (const QString &path : paths) {
        if (!currentFileName().isEmpty())
            enterCurrent();
        const QString name = documents::withTexExtension(QFileInfo(path).absoluteFilePath());
        if (QFileInfo::exists(name))
            openChosen(path);
        else
            startNamed(name);
    }
}

void DocumentsController::startNamed(const QString &name)
{
    documents::Session &s = *m_session;
    const QFileInfo info(name);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No existe la carpeta «%1»; no se puede crear «%2».")
                .arg(QDir::toNativeSeparators(folder), info.fileName()));
        return;
    }
    const qsizetype known = s.indexOf(name);
    if (known >= 0) {
        // Named again before its first save: the document already open is that file.
        showDocument(int(known));
        m_workspace.editor().setFocus();
        return;
    }
    // A new empty document under that name, in the list as a file opened: the first Save
    // writes it there, with no dialog, and nothing asks about an empty text never touched.
    const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
    const quint64 id = s.opened(name, platform::TextFormat{}, false, documents::stampOf(name));
    showText(id); // an editor of its own, made empty
    if (left)
        dropText(left);
    m_backupDirty.insert(id);
    enterCurrent();
    s.showOpenCaption();
    publish();
    m_workspace.editor().setFocus();
}

void DocumentsController::openChosen(const QString &path)
{
    documents::Session &s = *m_session;
    const QString name = documents::withTexExtension(QFileInfo(path).absoluteFilePath());
    const qsizetype known = s.indexOf(name);
    if (known >= 0) {
        m_workspace.dialogs().ShowMessage(QStringLiteral("Solo se permite una copia de ") + name +
                                          QStringLiteral(". Disculpe."));
        if (s.at(known).modified) {
            // Its edits are kept: the open document is shown as it is.
            m_lastChosen = name;
            showDocument(int(known));
            // An Open names the document in the caption as any Open does.
            s.showOpenCaption();
            publish();
            m_workspace.editor().setFocus();
            return;
        }
    }
    // A backup copy opened as a document is read once it is written.
    m_backups->waitFor(name);
    bool notText = false;
    const std::optional<platform::ReadResult> read =
        readDocument(m_workspace.dialogs(), name, notText);
    if (!read)
        return;
    // A long line is shown in display pieces (Editor::setFileText), unless the text holds
    // the pieces' own mark: such a line of many megabytes would be laid out again whole at
    // every key typed in it, so past a bound it is only offered for reading.
    const qsizetype longest = documents::longestLine(read->text);
    const bool readOnly =
        longest > documents::tooLongLineChars && read->text.contains(app::pieceMark);
    if (readOnly && !m_workspace.dialogs().MessageDlg(
                        QStringLiteral("«%1» tiene una línea de %2 MB: editarla sería muy lento. "
                                       "¿Desea abrirlo solo para leer?")
                            .arg(name, QString::number(qRound(double(longest) / (1024 * 1024))))))
        return;
    m_lastChosen = name;
    keepFolder(app::TextSetting::OpenFolder, folderOf(name));
    const documents::DiskStamp disk = documents::stampOf(name);
    quint64 id = 0;
    if (known >= 0) {
        // Read again from the disk, into the document it already has.
        id = s.at(known).id;
        s.reloaded(known, read->format, notText, disk);
        m_showing = true;
        editorOf(id)->setReadOnly(readOnly);
        editorOf(id)->setFileText(read->text); // the caret at its start, as in any text read
        m_showing = false;
        showText(id);
    } else {
        const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
        id = s.opened(name, read->format, notText, disk);
        editorOf(id)->setReadOnly(readOnly);
        editorOf(id)->setFileText(read->text);
        showText(id);
        if (left)
            dropText(left);
    }
    m_backupDirty.insert(id);
    m_justRead = read->text;
    enterCurrent();
    m_justRead.reset();
    s.showOpenCaption();
    publish();
    m_workspace.editor().setFocus();
    if (readOnly)
        m_workspace.note(QStringLiteral("«%1» está abierto solo para leer: tiene una línea de "
                                        "más de 8 MB.")
                             .arg(name));
    else if (longest > documents::longLineChars)
        m_workspace.note(QStringLiteral("«%1» tiene una línea de más de 1 MB: se muestra "
                                        "partida en renglones; el archivo no cambia.")
                             .arg(name));
}

std::optional<QByteArray> DocumentsController::writeDocument(const QString &name,
                                                             platform::TextFormat &format)
{
    const QString text = Editor::text(m_workspace.editor().document());
    // Writing such a document as UTF-8 changes the bytes of every accented letter in it, so
    // that only happens when the user agrees.
    if (format.encoding == platform::Encoding::Windows1252 && !platform::fitsWindows1252(text)) {
        if (!m_workspace.dialogs().MessageDlg(
                QStringLiteral("«%1» está escrito en Windows-1252 y ahora tiene caracteres que "
                               "esa codificación no puede guardar. ¿Desea salvarlo en UTF-8?")
                    .arg(name)))
            return std::nullopt;
        format.encoding = platform::Encoding::Utf8;
    }
    QByteArray bytes = platform::encodeText(text, format);
    // A file removed since it was read comes back with the mode it had then.
    const documents::DiskStamp &disk = m_session->currentDocument().disk;
    std::optional<QFileDevice::Permissions> mode;
    if (name == currentFileName() && disk.exists)
        mode = disk.permissions;
    // A copy still to be written where the document goes would write over it.
    m_backups->waitFor(name);
    const QString error = platform::writeBytesAtomically(name, bytes, mode);
    if (!error.isEmpty()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo salvar «%1»: %2").arg(name, error));
        return std::nullopt;
    }
    return bytes;
}

void DocumentsController::writeLastUsed(const QString &name)
{
    const QString last = m_workspace.dataFolder() + QStringLiteral("/ultimo.txt");
    // Saving the same document again names the same file: what is on the disk stays, and the
    // save does not wait for a second file to be forced to the disk.
    QFile kept(last);
    if (kept.open(QIODevice::ReadOnly) &&
        kept.readAll() == platform::encodeText(name + u'\n', platform::dataFileFormat)) {
        written(last);
        return;
    }
    kept.close();
    const QString error = platform::writeTextFile(last, name + u'\n', platform::dataFileFormat);
    if (error.isEmpty())
        written(last);
    else
        tellUnwritten(last, error,
                      QStringLiteral("No se pudo escribir «%1»: %2. El documento sí se salvó.")
                          .arg(last, error));
}

bool DocumentsController::save()
{
    // Never the stretch alone: the whole document is saved, or nothing.
    if (!m_workspace.leaveSelectionOnly())
        return false;
    documents::Session &s = *m_session;
    const QString name = currentFileName();
    if (name.isEmpty() || documents::isPlaceholder(name))
        return saveAs();
    const documents::Document doc = s.currentDocument();
    if (doc.notText && !m_workspace.dialogs().MessageDlg(
                           QStringLiteral("«%1» no parecía un archivo de texto al abrirlo: "
                                          "al escribirlo como texto, sus finales de línea "
                                          "quedarán todos iguales y pueden cambiar otros "
                                          "bytes. ¿Desea escribirlo de todos modos?")
                               .arg(name),
                           false))
        return false;
    if (documents::changedOnDisk(doc.disk, documents::stampOf(name)) &&
        !m_workspace.dialogs().MessageDlg(
            QStringLiteral("«%1» cambió en el disco desde que se abrió. "
                           "¿Desea reemplazarlo?")
                .arg(name),
            false))
        return false;
    platform::TextFormat format = doc.format;
    const std::optional<QByteArray> bytes = writeDocument(name, format);
    if (!bytes)
        return false;
    s.saved(format, documents::stampOf(name));
    writeLastUsed(name);
    m_justSaved = *bytes;
    enterCurrent();
    m_justSaved.reset();
    publish();
    return true;
}

bool DocumentsController::saveAs()
{
    if (!m_workspace.leaveSelectionOnly())
        return false;
    documents::Session &s = *m_session;
    const QString current = currentFileName();
    const bool named = !current.isEmpty() && !documents::isPlaceholder(current);
    const std::optional<QString> chosen = m_workspace.dialogs().saveFile(
        QStringLiteral("Salvar como"),
        named ? current : dialogFolder(m_workspace.options().text(app::TextSetting::SaveAsFolder)),
        texFilter);
    if (!chosen)
        return false;
    const QString chosenPath = QFileInfo(*chosen).absoluteFilePath();
    const QString name = documents::withTexExtension(chosenPath);
    // The dialog asked about the name as typed; ".tex" was added after it, so the file
    // that is really written is asked about here.
    if (name != chosenPath && name != current && QFileInfo::exists(name) &&
        !m_workspace.dialogs().MessageDlg(
            QStringLiteral("«%1» ya existe. ¿Desea reemplazarlo?").arg(name), false))
        return false;
    // Another open document of that name would give up its own text: with changes not
    // saved, that is the user's call.
    const qsizetype other = s.indexOf(name);
    if (other >= 0 && other != s.current() && s.at(other).modified &&
        !m_workspace.dialogs().MessageDlg(
            QStringLiteral("«%1» está abierto y tiene cambios sin salvar, que "
                           "se perderán. ¿Desea reemplazarlo?")
                .arg(name),
            false))
        return false;
    platform::TextFormat format = s.currentDocument().format;
    const std::optional<QByteArray> bytes = writeDocument(name, format);
    if (!bytes)
        return false;
    keepFolder(app::TextSetting::SaveAsFolder, folderOf(name));
    const quint64 dropped = s.renamed(name, format, documents::stampOf(name));
    if (dropped)
        dropText(dropped);
    // Save As saves the document, so the next "Ultimo archivo usado" finds it.
    writeLastUsed(name);
    m_justSaved = *bytes;
    writeBackup(name);
    m_justSaved.reset();
    publish();
    return true;
}

void DocumentsController::print()
{
    QPrinter &p = printer();
    if (!m_workspace.dialogs().printDialog(p))
        return;
    p.setDocName(currentFileName());
    m_workspace.editor().print(&p);
}

void DocumentsController::printSetup()
{
    m_workspace.dialogs().printSetupDialog(printer());
}

void DocumentsController::openLastUsed()
{
    const QString path = m_workspace.dataFolder() + QStringLiteral("/ultimo.txt");
    const platform::ReadResult r = platform::readTextFile(path);
    const QString first = r.ok ? r.text.section(u'\n', 0, 0) : QString();
    if (first.isEmpty()) {
        m_workspace.dialogs().ShowMessage(
            r.ok ? QStringLiteral("«%1» está vacío: todavía no se ha salvado ningún archivo.")
                       .arg(path)
                 : QStringLiteral("No se pudo leer «%1»: %2").arg(path, r.error));
        return;
    }
    m_lastChosen = first;
    m_openStart = first; // the dialog shows that file chosen, in its own folder
    openDocument();
}
