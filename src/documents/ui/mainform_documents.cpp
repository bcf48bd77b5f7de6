// File commands, the caption and the modified state, and the open-documents list with its
// backup copies. The documents' state lives in documents::Session; each open document has
// a text document of its own, which the editor shows; the caption, documentList, documentFlags,
// documentsBar and saveButton only show the session.

#include "app/options.h"
#include "app/platform/backupfile.h"
#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "documents/documents.h"
#include "documents/session.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

const QString texFilter = QStringLiteral("Archivos tEx (*.tex)");
const QString recordName = QStringLiteral("sesion.txt");

QString folderOf(const QString &name)
{
    return name.contains(u'/') ? QFileInfo(name).absolutePath() : QString();
}

} // namespace

struct MainWindow::DocumentsState
{
    std::unique_ptr<documents::Session> session;
    // One editor, with its text document, per open document, by the session's id.
    QHash<quint64, Editor *> editors;
    bool firstTaken = false;   // the window's first editor belongs to a document
    QSet<quint64> backupDirty; // changed since its backup copy was last written
    quint64 shown = 0;         // the id of the document shown
    bool showing = false;      // the program itself fills the editor shown
    QString startCaption;      // "Zembra (" and the credit text
    std::unique_ptr<QPrinter> printer;
    // The text as Save just wrote it, taken by the backup copy that follows.
    std::optional<QByteArray> justSaved;
    QString openFolder, saveFolder;  // the folders last used in the two dialogs
    QString openStart;               // a file the next open dialog shows chosen
    QSet<QString> told;              // backup failures told already, once each
    std::unique_ptr<QLockFile> lock; // keeps the backup folder this window's own
    QByteArray record;               // the session record as last written
    // A pause in typing writes the current document's backup copy, so a crash loses at most
    // the last seconds of work.
    QTimer idle;
};

void MainWindow::setupDocumentsActions()
{
    m_docs = std::make_shared<DocumentsState>();
    m_docs->startCaption = windowTitle();

    // Only a pick by the user counts; the program sets the selection with signals blocked.
    connect(documentList, &QComboBox::activated, this, [this](int index) {
        larchClick();
        larchChange(index);
        editor->setFocus(); // the next keys are for the document, not for the list
    });
    m_docs->idle.setSingleShot(true);
    m_docs->idle.setInterval(2000);
    connect(&m_docs->idle, &QTimer::timeout, this, [this] {
        const documents::Session &s = *m_docs->session;
        if (s.current() >= 0)
            SalveClick(s.currentName());
    });
}

const documents::Session &MainWindow::session() const
{
    return *m_docs->session;
}

QString MainWindow::currentFileName() const
{
    return m_docs->session ? m_docs->session->currentName() : QString();
}

bool MainWindow::isDocumentModified() const
{
    return m_docs->session && m_docs->session->isModified();
}

QPrinter &MainWindow::printer()
{
    if (!m_docs->printer)
        m_docs->printer = std::make_unique<QPrinter>();
    return *m_docs->printer;
}

// ---------------------------------------------------------------------------------------
// Showing the model

void MainWindow::showSession()
{
    const documents::Session &s = *m_docs->session;
    {
        const QSignalBlocker block(documentList);
        if (documentList->count() != s.size()) {
            documentList->clear();
            for (const documents::Document &e : s.entries())
                documentList->addItem(e.name);
        } else {
            for (int i = 0; i < documentList->count(); ++i) {
                if (documentList->itemText(i) != s.at(i).name)
                    documentList->setItemText(i, s.at(i).name);
            }
        }
        if (documentList->currentIndex() != s.current())
            documentList->setCurrentIndex(int(s.current()));
    }
    const QString flags = s.flags();
    if (documentFlags->text() != flags)
        documentFlags->setText(flags);
    if (windowTitle() != s.caption())
        setWindowTitle(s.caption());
    saveButton->setEnabled(s.isModified());
    writeSessionRecord();
}

Editor *MainWindow::editorOf(quint64 id)
{
    Editor *&e = m_docs->editors[id];
    if (!e) {
        // The first document has the editor made with the window.
        const bool first = m_docs->editors.size() == 1 && !m_docs->firstTaken;
        e = first ? editor : newEditor();
        m_docs->firstTaken = true;
    }
    return e;
}

QTextDocument *MainWindow::textOf(quint64 id)
{
    return editorOf(id)->document();
}

void MainWindow::dropText(quint64 id)
{
    DocumentsState &d = *m_docs;
    Editor *e = d.editors.take(id);
    d.backupDirty.remove(id);
    if (e && e != editor)
        m_workspace->removeEditor(e);
}

void MainWindow::showText(quint64 id)
{
    DocumentsState &d = *m_docs;
    Editor *e = editorOf(id);
    d.shown = id;
    m_workspace->showEditor(e); // the caret text follows
}

// ---------------------------------------------------------------------------------------
// Start-up: the backup folder, the session and what an earlier session left

namespace {

// The backup folder this window may call its own: "respaldo", or a numbered one while
// another copy of the program (or another window) holds it.
QSet<QString> &foldersHeldHere() // by the windows of this process
{
    static QSet<QString> held;
    return held;
}

QString claimBackupFolder(const QString &dataFolder, std::unique_ptr<QLockFile> &lock)
{
    QSet<QString> &heldHere = foldersHeldHere();
    for (int n = 1; n < 100; ++n) {
        const QString folder =
            dataFolder + QStringLiteral("/respaldo") + (n == 1 ? QString() : QString::number(n));
        if (heldHere.contains(folder))
            continue;
        auto candidate = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
        candidate->setStaleLockTime(0); // only a dead owner makes a lock stale
        if (candidate->tryLock(0)) {
            heldHere.insert(folder);
            lock = std::move(candidate);
            return folder;
        }
        if (candidate->error() != QLockFile::LockFailedError)
            return dataFolder + QStringLiteral("/respaldo"); // no lock can be had here
    }
    return dataFolder + QStringLiteral("/respaldo");
}

} // namespace

void MainWindow::startDocuments()
{
    DocumentsState &d = *m_docs;
    const QString folder = claimBackupFolder(DataFolder, d.lock);
    d.session = std::make_unique<documents::Session>(DataFolder, folder, d.startCaption);
    // The windows of this process never share a backup copy, also of one file open in both.
    static const auto claims = std::make_shared<QSet<QString>>();
    d.session->shareClaims(claims);
    showText(d.session->currentDocument().id);
    showSession();
}

void MainWindow::writeSessionRecord()
{
    // While documents are open, the backup folder records which copies are theirs, so a
    // start after a crash can offer them back. No documents, no record.
    DocumentsState &d = *m_docs;
    const documents::Session &s = *d.session;
    const QString path = s.backupFolder() + u'/' + recordName;
    QString text;
    for (const documents::Document &e : s.entries())
        text += e.name + u'\n' + e.backup + u'\n';
    const QByteArray bytes = text.toUtf8();
    if (bytes == d.record)
        return;
    d.record = bytes;
    if (bytes.isEmpty()) {
        QFile::remove(path);
        return;
    }
    if (QDir().mkpath(s.backupFolder()))
        platform::writeCopyAside(path, bytes);
}

void MainWindow::recoverSession()
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const QString path = s.backupFolder() + u'/' + recordName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    struct Found
    {
        QString name, backup;
    };
    QList<Found> found;
    QStringList listed;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString name = lines[i], backup = lines[i + 1];
        if (name.isEmpty() || backup.isEmpty())
            continue;
        listed += backup;
        const QFileInfo copy(backup);
        if (!copy.isFile())
            continue;
        bool take = false;
        if (documents::isPlaceholder(name)) {
            take = copy.size() > 0;
        } else {
            const QFileInfo doc(name);
            if (!doc.exists()) {
                take = true;
            } else if (copy.lastModified() >= doc.lastModified()) {
                QFile a(backup), b(name);
                take = !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
                       a.readAll() != b.readAll();
            }
        }
        if (take)
            found.append({name, backup});
    }
    if (found.isEmpty()) {
        QFile::remove(path);
        return;
    }
    if (!dialogs().MessageDlg(
            QStringLiteral("Se encontraron copias de respaldo de una sesión anterior que no "
                           "terminó bien. ¿Desea recuperarlas?"))) {
        // The copies stay where they are, and no document of this run writes over them.
        s.reserve(listed);
        QFile::remove(path);
        return;
    }
    for (const Found &f : found) {
        const platform::ReadResult copy = platform::readTextFile(f.backup);
        if (!copy.ok) {
            dialogs().ShowMessage(QStringLiteral("No se pudo leer la copia de respaldo «%1»: %2")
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
            bool ok = false;
            const int number = f.name.section(u' ', -1).toInt(&ok);
            if (ok)
                s.skipUnnamedNumbersUpTo(number);
        }
        const quint64 id = s.recovered(f.name, f.backup, format, disk);
        editorOf(id)->setPlainText(copy.text);
    }
    if (s.isEmpty())
        return;
    s.switchTo(0);
    showText(s.at(0).id);
    documentsBar->show();
    showSession();
}

// ---------------------------------------------------------------------------------------
// The change handler

void MainWindow::editorChange()
{
    DocumentsState &d = *m_docs;
    if (d.showing || !d.session)
        return;
    documents::Session &s = *d.session;
    d.backupDirty.insert(d.shown);
    d.idle.start();
    const QTextDocument *doc = editor->document();
    const qsizetype length = documents::lengthWithCrLf(doc->characterCount(), doc->blockCount(),
                                                       doc->lastBlock().length() == 1);
    const bool wasModified = s.isModified();
    const documents::Session::Change c = s.changed(length, doc->isEmpty());
    if (c.sizeAdvice)
        showNote(QStringLiteral("El texto pasa de 64 KB: conviene partirlo en archivos con "
                                "\\input."));
    if (!c.counted)
        return;
    if (c.named) {
        OpenDialogFileName = s.currentName();
        ActArchClick();
        return;
    }
    // Typing in a document already marked costs no more than this comparison.
    if (!wasModified || windowTitle() != s.caption())
        showSession();
}

// ---------------------------------------------------------------------------------------
// The list and the backup copies

void MainWindow::ActArchClick()
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const qsizetype i = s.enter();
    showSession();
    if (i >= 0)
        SalveClick(s.at(i).name);
    if (s.size() > 1)
        documentsBar->show();
}

void MainWindow::SalveClick(const QString &name)
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const qsizetype i = s.indexOf(name);
    if (i < 0)
        return; // an unnamed document has no backup copy
    const documents::Document e = s.at(i);
    // A copy already holding the text is left as it is: switching stays instant.
    if (!d.justSaved && !d.backupDirty.contains(e.id) && QFileInfo::exists(e.backup))
        return;
    const QByteArray bytes =
        d.justSaved ? *d.justSaved : platform::encodeText(Editor::text(textOf(e.id)), e.format);
    std::optional<QFileDevice::Permissions> permissions;
    if (!documents::isPlaceholder(e.name) && QFileInfo::exists(e.name))
        permissions = QFile(e.name).permissions();
    auto inBackupFolder = [&](const QString &path) {
        return QFileInfo(path).absolutePath() == QFileInfo(s.backupFolder()).absoluteFilePath();
    };
    auto write = [&](const QString &path) {
        if (inBackupFolder(path) && !QDir().mkpath(s.backupFolder()))
            return QStringLiteral("no se pudo crear la carpeta «%1»").arg(s.backupFolder());
        return platform::writeCopyAside(path, bytes, permissions);
    };
    QString error = write(e.backup);
    if (!error.isEmpty() && !inBackupFolder(e.backup)) {
        // Beside the document there is no room for it (a read-only folder, a file in the
        // way): the copy goes to the backup folder, under a name no other document uses.
        const QString moved = s.moveBackup(i);
        const QString first = error;
        error = write(moved);
        if (error.isEmpty()) {
            showNote(QStringLiteral("La copia de respaldo de «%1» no se pudo escribir junto a "
                                    "él (%2); se guarda en «%3».")
                         .arg(e.name, first, moved));
        }
        writeSessionRecord();
    }
    if (!error.isEmpty()) {
        const QString path = s.at(i).backup;
        if (!d.told.contains(path)) {
            d.told.insert(path);
            dialogs().ShowMessage(
                QStringLiteral("No se pudo escribir la copia de respaldo «%1»: %2. El documento "
                               "sigue abierto; sálvelo para no perder sus cambios.")
                    .arg(path, error));
        }
        return;
    }
    d.told.remove(s.at(i).backup);
    d.backupDirty.remove(e.id);
}

void MainWindow::larchClick()
{
    leaveSelectionOnly(); // the stretch goes back before the document is left
    // The document being left is entered and its backup copy takes its latest text.
    ActArchClick();
}

void MainWindow::larchChange(int index)
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    if (index < 0 || index >= s.size())
        return;
    s.switchTo(index);
    showText(s.at(index).id);
    showSession();
    const documents::Document &e = s.at(index);
    if (!documents::isPlaceholder(e.name) &&
        documents::changedOnDisk(e.disk, documents::stampOf(e.name)))
        showNote(QStringLiteral("«%1» cambió en el disco desde que se abrió.").arg(e.name));
}

Dialogs::Answer MainWindow::askToSave()
{
    const QString name = currentFileName();
    const Dialogs::Answer a = dialogs().MessageDlgYesNoCancel(
        QStringLiteral("¿Desea salvar los cambios en ") + name + QStringLiteral("?"));
    if (a != Dialogs::Answer::Yes)
        return a;
    // A save the user asked for and that did not happen keeps the document open.
    const bool saved =
        (name.isEmpty() || documents::isPlaceholder(name)) ? Salvecomo1Click() : Salvar1Click();
    return saved ? Dialogs::Answer::Yes : Dialogs::Answer::Cancel;
}

bool MainWindow::CerrarClick()
{
    if (!leaveSelectionOnly())
        return false;
    if (isDocumentModified() && askToSave() == Dialogs::Answer::Cancel)
        return false;
    closeCurrentDocument();
    return true;
}

void MainWindow::closeCurrentDocument()
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const quint64 closed = s.currentDocument().id;
    const qsizetype next = s.closeCurrent();
    if (next < 0) {
        OpenDialogFileName.clear();
        // The bar's option switches, and the bar with it; the bar is hidden either way.
        options().set(app::Option::Toolbar3, !options().value(app::Option::Toolbar3));
        documentsBar->hide();
        showNoDocument();
    } else {
        showText(s.at(next).id);
        showSession();
    }
    dropText(closed);
}

void MainWindow::showNoDocument()
{
    documents::Session &s = *m_docs->session;
    showText(s.startUnnamed());
    showSession();
}

bool MainWindow::closeAllDocuments()
{
    if (!leaveSelectionOnly())
        return false;
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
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
            showSession();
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

// ---------------------------------------------------------------------------------------
// File commands

void MainWindow::Nuevo1Click()
{
    leaveSelectionOnly();
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    // Only changes not yet saved need a save: a fresh, empty document asks for no file name.
    if (s.isModified() && !Salvar1Click())
        return; // the save did not happen: New stops, nothing changed
    documentsBar->show();
    ActArchClick();
    const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
    showText(s.startUnnamed());
    if (left)
        dropText(left);
    s.loadMark = false;
    showSession();
    editor->setFocus();
    if (dialogs().MessageDlg(QStringLiteral("¿Desea que le incluya los comandos iniciales?"))) {
        const QString lines = QStringLiteral("\\input{macro}\n%\\begin{document}\n\\end{document}");
        applyEdit(app::Edit{lines, lines.size()});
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

QString MainWindow::dialogFolder(const QString &lastUsed) const
{
    const QString own = folderOf(currentFileName());
    if (!own.isEmpty() && !documents::isPlaceholder(currentFileName()))
        return own;
    if (!lastUsed.isEmpty())
        return lastUsed;
    return QDir::homePath();
}

void MainWindow::Abrir1Click()
{
    leaveSelectionOnly();
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    s.loadMark = true;
    // The document being left goes into the list with its latest text first.
    if (!currentFileName().isEmpty())
        ActArchClick();
    // The dialog shows the file last put into it where that file lies in the folder it
    // starts in; else it starts in the current document's folder.
    const QString folder = dialogFolder(d.openFolder);
    QString start = std::exchange(d.openStart, QString());
    if (start.isEmpty())
        start = (!OpenDialogFileName.isEmpty() && folderOf(OpenDialogFileName) == folder)
                    ? OpenDialogFileName
                    : folder;
    const std::optional<QString> chosen =
        dialogs().openFile(QStringLiteral("Abrir"), start, texFilter);
    if (chosen) {
        openChosen(*chosen);
        s.loadMark = false;
        return;
    }
    // Cancelled: nothing is loaded, so the next change is an edit again; the selection
    // follows the current document, whose flag stays as it was.
    s.loadMark = false;
    s.showOpenCaption();
    showSession();
}

void MainWindow::openDocuments(const QStringList &paths)
{
    leaveSelectionOnly();
    for (const QString &path : paths) {
        if (!currentFileName().isEmpty())
            ActArchClick();
        openChosen(path);
    }
}

void MainWindow::openChosen(const QString &path)
{
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const QString name = documents::withTexExtension(QFileInfo(path).absoluteFilePath());
    const qsizetype known = s.indexOf(name);
    if (known >= 0) {
        dialogs().ShowMessage(QStringLiteral("Solo se permite una copia de ") + name +
                              QStringLiteral(". Disculpe."));
        if (s.at(known).modified) {
            // Its edits are kept: the open document is shown as it is.
            OpenDialogFileName = name;
            larchChange(int(known));
            editor->setFocus();
            return;
        }
    }
    bool notText = false;
    const std::optional<platform::ReadResult> read = readDocument(dialogs(), name, notText);
    if (!read)
        return;
    OpenDialogFileName = name;
    d.openFolder = folderOf(name);
    const documents::DiskStamp disk = documents::stampOf(name);
    quint64 id = 0;
    if (known >= 0) {
        // Read again from the disk, into the document it already has.
        id = s.at(known).id;
        s.reloaded(known, read->format, notText, disk);
        d.showing = true;
        editorOf(id)->setPlainText(read->text); // the caret at its start, as in any text read
        d.showing = false;
        showText(id);
    } else {
        const quint64 left = s.current() < 0 ? s.currentDocument().id : 0;
        id = s.opened(name, read->format, notText, disk);
        editorOf(id)->setPlainText(read->text);
        showText(id);
        if (left)
            dropText(left);
    }
    d.backupDirty.insert(id);
    ActArchClick();
    s.showOpenCaption();
    showSession();
    editor->setFocus();
}

std::optional<QByteArray> MainWindow::writeDocument(const QString &name,
                                                    platform::TextFormat &format)
{
    const QString text = Editor::text(editor->document());
    // Writing such a document as UTF-8 changes the bytes of every accented letter in it, so
    // that only happens when the user agrees.
    if (format.encoding == platform::Encoding::Windows1252 && !platform::fitsWindows1252(text)) {
        if (!dialogs().MessageDlg(
                QStringLiteral("«%1» está escrito en Windows-1252 y ahora tiene caracteres que "
                               "esa codificación no puede guardar. ¿Desea salvarlo en UTF-8?")
                    .arg(name)))
            return std::nullopt;
        format.encoding = platform::Encoding::Utf8;
    }
    QByteArray bytes = platform::encodeText(text, format);
    const QString error = platform::writeBytesAtomically(name, bytes);
    if (!error.isEmpty()) {
        dialogs().ShowMessage(QStringLiteral("No se pudo salvar «%1»: %2").arg(name, error));
        return std::nullopt;
    }
    return bytes;
}

void MainWindow::writeLastUsed(const QString &name)
{
    const QString last = DataFolder + QStringLiteral("/ultimo.txt");
    const QString error = platform::writeTextFile(last, name + u'\n', platform::dataFileFormat);
    if (!error.isEmpty())
        dialogs().ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2").arg(last, error));
}

bool MainWindow::Salvar1Click()
{
    // Never the stretch alone: the whole document is saved, or nothing.
    if (!leaveSelectionOnly())
        return false;
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const QString name = currentFileName();
    if (name.isEmpty() || documents::isPlaceholder(name))
        return Salvecomo1Click();
    const documents::Document doc = s.currentDocument();
    if (doc.notText &&
        !dialogs().MessageDlg(QStringLiteral("«%1» no parecía un archivo de texto al abrirlo: "
                                             "al escribirlo como texto, sus finales de línea "
                                             "quedarán todos iguales y pueden cambiar otros "
                                             "bytes. ¿Desea escribirlo de todos modos?")
                                  .arg(name),
                              false))
        return false;
    if (documents::changedOnDisk(doc.disk, documents::stampOf(name)) &&
        !dialogs().MessageDlg(QStringLiteral("«%1» cambió en el disco desde que se abrió. "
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
    d.justSaved = *bytes;
    ActArchClick();
    d.justSaved.reset();
    showSession();
    return true;
}

bool MainWindow::Salvecomo1Click()
{
    if (!leaveSelectionOnly())
        return false;
    DocumentsState &d = *m_docs;
    documents::Session &s = *d.session;
    const QString current = currentFileName();
    const bool named = !current.isEmpty() && !documents::isPlaceholder(current);
    const std::optional<QString> chosen = dialogs().saveFile(
        QStringLiteral("Salvar como"), named ? current : dialogFolder(d.saveFolder), texFilter);
    if (!chosen)
        return false;
    const QString chosenPath = QFileInfo(*chosen).absoluteFilePath();
    const QString name = documents::withTexExtension(chosenPath);
    // The dialog asked about the name as typed; ".tex" was added after it, so the file
    // that is really written is asked about here.
    if (name != chosenPath && name != current && QFileInfo::exists(name) &&
        !dialogs().MessageDlg(QStringLiteral("«%1» ya existe. ¿Desea reemplazarlo?").arg(name),
                              false))
        return false;
    // Another open document of that name would give up its own text: with changes not
    // saved, that is the user's call.
    const qsizetype other = s.indexOf(name);
    if (other >= 0 && other != s.current() && s.at(other).modified &&
        !dialogs().MessageDlg(QStringLiteral("«%1» está abierto y tiene cambios sin salvar, que "
                                             "se perderán. ¿Desea reemplazarlo?")
                                  .arg(name),
                              false))
        return false;
    platform::TextFormat format = s.currentDocument().format;
    const std::optional<QByteArray> bytes = writeDocument(name, format);
    if (!bytes)
        return false;
    d.saveFolder = folderOf(name);
    const quint64 dropped = s.renamed(name, format, documents::stampOf(name));
    if (dropped)
        dropText(dropped);
    // Save As saves the document, so the next "Ultimo archivo usado" finds it.
    writeLastUsed(name);
    d.justSaved = *bytes;
    SalveClick(name);
    d.justSaved.reset();
    showSession();
    return true;
}

void MainWindow::Imprima1Click()
{
    QPrinter &p = printer();
    if (!dialogs().printDialog(p))
        return;
    p.setDocName(currentFileName());
    editor->print(&p);
}

void MainWindow::Configurarimpresora1Click()
{
    dialogs().printSetupDialog(printer());
}

void MainWindow::Ultimoarchivousado1Click()
{
    const QString path = DataFolder + QStringLiteral("/ultimo.txt");
    const platform::ReadResult r = platform::readTextFile(path);
    const QString first = r.ok ? r.text.section(u'\n', 0, 0) : QString();
    if (first.isEmpty()) {
        dialogs().ShowMessage(
            r.ok ? QStringLiteral("«%1» está vacío: todavía no se ha salvado ningún archivo.")
                       .arg(path)
                 : QStringLiteral("No se pudo leer «%1»: %2").arg(path, r.error));
        return;
    }
    OpenDialogFileName = first;
    m_docs->openStart = first; // the dialog shows that file chosen, in its own folder
    Abrir1Click();
}

void MainWindow::endDocuments()
{
    DocumentsState &d = *m_docs;
    if (!d.session)
        return;
    // An orderly end with no document open leaves no record behind.
    if (d.session->isEmpty())
        QFile::remove(d.session->backupFolder() + u'/' + recordName);
    if (d.lock) {
        foldersHeldHere().remove(d.session->backupFolder());
        d.lock.reset();
    }
}
