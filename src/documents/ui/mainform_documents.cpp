// File commands, the caption and the modified state, and the open-documents list with its
// backup copies. The list and its flags live in documents::OpenList; the combo box larch and
// the hidden edit arsal only show it.

#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "documents/documents.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString texFilter = QStringLiteral("Archivos tEx (*.tex)");

// The editor's text as the file holds it: toPlainText() would turn no-break spaces into
// plain ones, so the raw text is taken and only the block separators become '\n'.
QString documentText(const QPlainTextEdit *editor)
{
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// Writes a backup copy aside and renames it over the old one, so a copy is always whole.
// Unlike a document it is not forced to the disk first: it is a scratch copy, rewritten at
// every switch, and waiting for the disk would make each switch as slow as the disk.
QString writeBackup(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return reason;
    }
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.remove();
        return reason;
    }
    return {};
}

} // namespace

struct TMainForm::DocumentsState
{
    documents::OpenList list;
    qsizetype current = -1;      // the entry of the current document; -1 when it has none
    platform::TextFormat format; // of the current document
    bool notText = false;        // the current document was not text when opened
    QString startCaption;        // "Zembra (" and the credit text
    std::unique_ptr<QPrinter> printer;
    // The editor's text as Save just wrote it, taken by the backup copy that follows.
    std::optional<QByteArray> justSaved;
};

void TMainForm::setupDocumentsActions()
{
    m_docs = std::make_shared<DocumentsState>();
    m_docs->startCaption = windowTitle();

    auto on = [this](const char *name, auto handler) {
        QAction *a = action(QString::fromLatin1(name));
        Q_ASSERT_X(a, "setupDocumentsActions", name);
        connect(a, &QAction::triggered, this, handler);
    };
    on("Nuevo1", [this] { Nuevo1Click(); });
    on("Abrir1", [this] { Abrir1Click(); });
    on("Salvar1", [this] { Salvar1Click(); });
    on("Salvecomo1", [this] { Salvecomo1Click(); });
    on("Cerrar1", [this] { CerrarClick(); });
    on("Imprima1", [this] { Imprima1Click(); });
    on("Configurarimpresora1", [this] { Configurarimpresora1Click(); });
    on("Ultimoarchivousado1", [this] { Ultimoarchivousado1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Nuevo1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Abrir1Click(); });
    connect(ua, &QToolButton::clicked, this, [this] { Ultimoarchivousado1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Salvar1Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { Salvecomo1Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Imprima1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { Configurarimpresora1Click(); });
    connect(Cerrar, &QPushButton::clicked, this, [this] { CerrarClick(); });
    // Only a pick by the user counts; the program sets the selection with signals blocked.
    connect(larch, &QComboBox::activated, this, [this](int index) {
        if (larchClick())
            larchChange(index);
    });
    connect(editor, &QPlainTextEdit::textChanged, this, &TMainForm::editorChange);
}

QString TMainForm::currentFileName() const
{
    return ui::hint(SpeedButton3);
}

QPrinter &TMainForm::printer()
{
    if (!m_docs->printer)
        m_docs->printer = std::make_unique<QPrinter>();
    return *m_docs->printer;
}

// ---------------------------------------------------------------------------------------
// Showing the model

namespace {

void setCurrentName(QToolButton *saveButton, const QString &name)
{
    ui::setHint(saveButton, name);
    // The name is state, not a tooltip.
    saveButton->setToolTip({});
    saveButton->setAccessibleDescription({});
}

} // namespace

// larch and arsal follow the list; setting them runs no pick.
static void showList(TMainForm &w, const documents::OpenList &list, qsizetype current)
{
    const QSignalBlocker block(w.larch);
    if (w.larch->count() != list.size()) {
        w.larch->clear();
        for (const documents::Entry &e : list.entries())
            w.larch->addItem(e.name);
    } else {
        for (int i = 0; i < w.larch->count(); ++i) {
            if (w.larch->itemText(i) != list.at(i).name)
                w.larch->setItemText(i, list.at(i).name);
        }
    }
    if (w.larch->currentIndex() != current)
        w.larch->setCurrentIndex(int(current));
    if (w.arsal->text() != list.flags())
        w.arsal->setText(list.flags());
}

// ---------------------------------------------------------------------------------------
// The change handler

void TMainForm::editorChange()
{
    const QTextDocument *doc = editor->document();
    const qsizetype length = documents::lengthWithCrLf(doc->characterCount(), doc->blockCount(),
                                                       doc->lastBlock().length() == 1);
    if (length > documents::sizeLimit)
        dialogs().ShowMessage(
            QStringLiteral("El tamaño del texto es demasiado grande. Debe partirlo"));
    if (doc->isEmpty())
        return;
    if (arsalTag == 1) {
        arsalTag = 0; // a load by the program, not an edit
        return;
    }
    DocumentsState &d = *m_docs;
    QString name = currentFileName();
    if (name.isEmpty()) {
        name = documents::placeholderName(NextUnnamedNumber++);
        OpenDialogFileName = name;
        setCurrentName(SpeedButton3, name);
        ActArchClick();
    }
    const QString caption = QStringLiteral("Zembra: ") + name;
    if (windowTitle() != caption)
        setWindowTitle(caption);
    SpeedButton3->setEnabled(true);
    if (d.current < 0 || d.current >= d.list.size() || d.list.at(d.current).name != name)
        d.current = d.list.indexOf(name);
    if (d.current >= 0 && !d.list.isModified(d.current)) {
        d.list.setModified(d.current, true);
        showList(*this, d.list, d.current);
    } else if (larch->currentIndex() != d.current) {
        showList(*this, d.list, d.current);
    }
}

// ---------------------------------------------------------------------------------------
// The list and the backup copies

bool TMainForm::ActArchClick()
{
    DocumentsState &d = *m_docs;
    const QString name = currentFileName();
    if (name.isEmpty()) {
        d.current = -1;
    } else {
        d.list.setDataFolder(DataFolder); // fixed by start-up, after the actions were set up
        d.current = d.list.add(name, d.format, d.notText);
    }
    showList(*this, d.list, d.current);
    const bool written = SalveClick(name);
    if (d.list.size() > 1)
        Panel7->show();
    return written;
}

bool TMainForm::SalveClick(const QString &name)
{
    DocumentsState &d = *m_docs;
    const qsizetype i = d.list.indexOf(name);
    if (i < 0)
        return true; // an unnamed document has no backup copy
    const documents::Entry &e = d.list.at(i);
    const QString folder = DataFolder + QStringLiteral("/respaldo");
    if (!QDir().mkpath(folder)) {
        dialogs().ShowMessage(QStringLiteral("No se pudo crear la carpeta «%1».").arg(folder));
        return false;
    }
    const QByteArray bytes =
        d.justSaved ? *d.justSaved : platform::encodeText(documentText(editor), e.format);
    const QString error = writeBackup(e.backup, bytes);
    if (!error.isEmpty()) {
        dialogs().ShowMessage(QStringLiteral("No se pudo escribir la copia de respaldo «%1»: %2")
                                  .arg(e.backup, error));
        return false;
    }
    return true;
}

bool TMainForm::larchClick()
{
    // The document being left is entered and its backup copy takes its latest text; if that
    // copy cannot be written, the switch does not happen.
    if (ActArchClick())
        return true;
    showList(*this, m_docs->list, m_docs->current);
    return false;
}

bool TMainForm::larchChange(int index)
{
    DocumentsState &d = *m_docs;
    if (index < 0 || index >= d.list.size())
        return false;
    const documents::Entry entry = d.list.at(index);
    // Read first: a copy that cannot be read leaves the window on the document it had.
    const platform::ReadResult read = platform::readTextFile(entry.backup);
    if (!read.ok) {
        dialogs().ShowMessage(
            QStringLiteral("No se pudo leer la copia de respaldo de «%1» («%2»): %3")
                .arg(entry.name, entry.backup, read.error));
        showList(*this, d.list, d.current);
        return false;
    }
    setWindowTitle(entry.name);
    setCurrentName(SpeedButton3, entry.name);
    arsalTag = 1;
    editor->setPlainText(read.text);
    arsalTag = 0; // also when the copy was empty and the change left the mark set
    d.current = index;
    d.format = entry.format;
    d.notText = entry.notText;
    SpeedButton3->setEnabled(d.list.isModified(index));
    showList(*this, d.list, d.current);
    return true;
}

bool TMainForm::CerrarClick()
{
    DocumentsState &d = *m_docs;
    const QString name = currentFileName();
    if (SpeedButton3->isEnabled() &&
        dialogs().MessageDlg(QStringLiteral("¿Desea salvar los cambios en ") + name +
                             QStringLiteral("?"))) {
        // A save the user asked for and that did not happen keeps the document open.
        const bool saved =
            (name.isEmpty() || documents::isPlaceholder(name)) ? Salvecomo1Click() : Salvar1Click();
        if (!saved)
            return false;
    }
    if (d.current >= 0) {
        d.list.removeFlag(d.current);
        d.list.remove(d.current);
    } else if (d.list.isEmpty()) {
        d.list.removeFlag(0);
    }
    // With entries but none for the current document (after New), only that document closes.
    d.current = -1;
    if (d.list.isEmpty()) {
        showList(*this, d.list, -1);
        OpenDialogFileName.clear();
        Panel7->hide();
        QAction *bar3 = action(QStringLiteral("Barra31"));
        bar3->setChecked(!bar3->isChecked());
        showNoDocument();
        return true;
    }
    showList(*this, d.list, -1);
    // When the first copy cannot be read, the closed document's text must not stay under a
    // name: the editor starts empty and the others wait in the list.
    if (!larchChange(0))
        showNoDocument();
    return true;
}

void TMainForm::showNoDocument()
{
    DocumentsState &d = *m_docs;
    setCurrentName(SpeedButton3, {});
    SpeedButton3->setEnabled(false);
    editor->clear();
    d.format = {};
    d.notText = false;
    setWindowTitle(d.startCaption + u')');
}

bool TMainForm::closeAllDocuments()
{
    while (!m_docs->list.isEmpty()) {
        const qsizetype before = m_docs->list.size();
        if (!CerrarClick())
            return false;
        // A close that removed nothing closed an unlisted document and loaded the first
        // entry, and the next one closes that; without progress the first entry's copy is
        // unreadable, and only the user can let that document go.
        if (m_docs->list.size() == before && m_docs->current < 0) {
            const QString name = m_docs->list.at(0).name;
            if (!dialogs().MessageDlg(QStringLiteral("¿Desea cerrar «%1» sin su copia de "
                                                     "respaldo? Sus cambios se perderán.")
                                          .arg(name)))
                return false;
            m_docs->list.removeFlag(0);
            m_docs->list.remove(0);
            showList(*this, m_docs->list, -1);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// File commands

void TMainForm::Nuevo1Click()
{
    DocumentsState &d = *m_docs;
    Salvar1Click();
    Panel7->show();
    // The document left must be safe in the list before the editor is emptied.
    if (!ActArchClick())
        return;
    arsalTag = 0;
    editor->clear();
    SpeedButton3->setEnabled(false);
    setWindowTitle(d.startCaption + u')');
    setCurrentName(SpeedButton3, {});
    d.current = -1;
    d.format = {};
    d.notText = false;
    showList(*this, d.list, -1);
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
                    .arg(name)))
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
                    .arg(name)))
            return std::nullopt;
    }
    return r;
}

} // namespace

void TMainForm::Abrir1Click()
{
    // The document being left goes into the list with its latest text first.
    if (!currentFileName().isEmpty() && !ActArchClick())
        return;
    const std::optional<QString> chosen =
        dialogs().openFile(QStringLiteral("Abrir"), OpenDialogFileName, texFilter);
    if (chosen) {
        openChosen(*chosen);
        return;
    }
    // Cancelled: the selection follows the current document, whose flag stays as it was.
    DocumentsState &d = *m_docs;
    d.current = d.list.indexOf(currentFileName());
    showList(*this, d.list, d.current);
    setWindowTitle(QStringLiteral("Zembra ") + currentFileName());
}

void TMainForm::openDocuments(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!currentFileName().isEmpty() && !ActArchClick())
            return;
        openChosen(path);
    }
}

void TMainForm::openChosen(const QString &path)
{
    DocumentsState &d = *m_docs;
    const QString name = documents::withTexExtension(QFileInfo(path).absoluteFilePath());
    bool notText = false;
    const std::optional<platform::ReadResult> read = readDocument(dialogs(), name, notText);
    if (!read)
        return;
    OpenDialogFileName = name;
    if (d.list.indexOf(name) >= 0)
        dialogs().ShowMessage(QStringLiteral("Solo se permite una copia de ") + name +
                              QStringLiteral(". Disculpe."));
    setCurrentName(SpeedButton3, name);
    d.format = read->format;
    d.notText = notText;
    arsalTag = 1;
    editor->setPlainText(read->text);
    arsalTag = 0; // the load is never an edit, also when the file was empty
    SpeedButton3->setEnabled(false);
    const qsizetype known = d.list.indexOf(name);
    if (known >= 0)
        d.list.setFormat(known, d.format, d.notText);
    // Without its backup copy the document could not be switched back to: it shows as
    // modified, so leaving or closing it asks first.
    const bool backedUp = ActArchClick();
    SpeedButton3->setEnabled(!backedUp);
    d.list.setModified(d.current, !backedUp);
    showList(*this, d.list, d.current);
    setWindowTitle(QStringLiteral("Zembra ") + name);
}

std::optional<QByteArray> TMainForm::writeDocument(const QString &name)
{
    DocumentsState &d = *m_docs;
    const QString text = documentText(editor);
    // Writing such a document as UTF-8 changes the bytes of every accented letter in it, so
    // that only happens when the user agrees.
    if (d.format.encoding == platform::Encoding::Windows1252 && !platform::fitsWindows1252(text)) {
        if (!dialogs().MessageDlg(
                QStringLiteral("«%1» está escrito en Windows-1252 y ahora tiene caracteres que "
                               "esa codificación no puede guardar. ¿Desea salvarlo en UTF-8?")
                    .arg(name)))
            return std::nullopt;
        d.format.encoding = platform::Encoding::Utf8;
    }
    QByteArray bytes = platform::encodeText(text, d.format);
    const QString error = platform::writeBytesAtomically(name, bytes);
    if (!error.isEmpty()) {
        dialogs().ShowMessage(QStringLiteral("No se pudo salvar «%1»: %2").arg(name, error));
        return std::nullopt;
    }
    return bytes;
}

bool TMainForm::Salvar1Click()
{
    DocumentsState &d = *m_docs;
    const QString name = currentFileName();
    if (name.isEmpty() || documents::isPlaceholder(name))
        return Salvecomo1Click();
    if (d.notText &&
        !dialogs().MessageDlg(QStringLiteral("«%1» no parecía un archivo de texto al abrirlo. "
                                             "¿Desea escribirlo de todos modos?")
                                  .arg(name)))
        return false;
    const std::optional<QByteArray> bytes = writeDocument(name);
    if (!bytes)
        return false;
    d.notText = false; // the user has written it as text
    const qsizetype i = d.list.indexOf(name);
    if (i >= 0)
        d.list.setFormat(i, d.format, false);
    const QString last = DataFolder + QStringLiteral("/ultimo.txt");
    const QString lastError = platform::writeTextFile(last, name + u'\n', platform::dataFileFormat);
    if (!lastError.isEmpty())
        dialogs().ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2").arg(last, lastError));
    d.justSaved = *bytes;
    ActArchClick();
    d.justSaved.reset();
    SpeedButton3->setEnabled(false);
    return true;
}

bool TMainForm::Salvecomo1Click()
{
    DocumentsState &d = *m_docs;
    const std::optional<QString> chosen = dialogs().saveFile(
        QStringLiteral("Salvar como"),
        documents::isPlaceholder(currentFileName()) ? QString() : currentFileName(), texFilter);
    if (!chosen)
        return false;
    const QString chosenPath = QFileInfo(*chosen).absoluteFilePath();
    const QString name = documents::withTexExtension(chosenPath);
    // The dialog asked about the name as typed; ".tex" was added after it, so the file
    // that is really written is asked about here.
    if (name != chosenPath && name != currentFileName() && QFileInfo::exists(name) &&
        !dialogs().MessageDlg(QStringLiteral("«%1» ya existe. ¿Desea reemplazarlo?").arg(name)))
        return false;
    const std::optional<QByteArray> bytes = writeDocument(name);
    if (!bytes)
        return false;
    d.notText = false;
    const qsizetype i = d.current;
    if (i >= 0)
        d.list.remove(i);
    setWindowTitle(QStringLiteral("Zembra ") + name);
    setCurrentName(SpeedButton3, name);
    SpeedButton3->setEnabled(false);
    if (d.list.indexOf(name) < 0) {
        d.current = d.list.insert(i, name, d.format, false);
    } else {
        // Saved over another open document: that entry now stands for this text, and the
        // letter of the entry removed goes with it so the others keep theirs.
        d.list.removeFlag(i);
        d.current = d.list.indexOf(name);
        d.list.setFormat(d.current, d.format, false);
    }
    showList(*this, d.list, d.current);
    d.justSaved = *bytes;
    const bool backedUp = SalveClick(name);
    d.justSaved.reset();
    return backedUp;
}

void TMainForm::Imprima1Click()
{
    QPrinter &p = printer();
    if (!dialogs().printDialog(p))
        return;
    p.setDocName(currentFileName());
    editor->print(&p);
}

void TMainForm::Configurarimpresora1Click()
{
    dialogs().printSetupDialog(printer());
}

void TMainForm::Ultimoarchivousado1Click()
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
    Abrir1Click();
}
