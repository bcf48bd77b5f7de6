#include "multifile/ui/filebrowser.h"

#include "app/dialogs.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "multifile/include.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

const QString noPreview =
    QStringLiteral("No hay ningún archivo en la vista previa: elija primero uno de la lista.");

QPushButton *makePush(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->resize(75, 25);
    return b;
}

} // namespace

FileBrowserPanel::FileBrowserPanel(Dialogs &dialogs, InsertText insert, FileName lastDocument,
                                   QWidget *parent)
    : QFrame(parent), m_dialogs(dialogs), m_insert(std::move(insert)),
      m_lastDocument(std::move(lastDocument))
{
    setObjectName(QStringLiteral("fileBrowser"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Archivos de la carpeta"));

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("fileList"));
    m_files->setAccessibleName(QStringLiteral("Archivos .tex"));
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("filePreview"));
    m_preview->setAccessibleName(QStringLiteral("Vista previa"));
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->document()->setDocumentMargin(10);
    QFont sans = m_preview->font();
    sans.setStyleHint(QFont::SansSerif);
    m_preview->setFont(sans);
    QPalette blue = m_preview->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    m_preview->setPalette(blue);
    m_insertButton =
        makePush(this, QStringLiteral("insertInputButton"), QStringLiteral("Insertar"));
    m_closeButton =
        makePush(this, QStringLiteral("fileBrowserCloseButton"), QStringLiteral("Salir"));
    m_closeButton->setAccessibleName(QStringLiteral("Cerrar el panel"));
    m_saveButton = makePush(this, QStringLiteral("savePreviewButton"), QStringLiteral("Salvar"));

    // The current file changes by a click or by the arrow keys alike.
    connect(m_files, &QListWidget::currentItemChanged, this, [this] { previewChosenFile(); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { insertChosenFile(); });
    connect(m_insertButton, &QPushButton::clicked, this, [this] { insertInputLine(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { savePreview(); });
    m_preview->installEventFilter(new ui::EventWatcher(
        QEvent::KeyRelease,
        [this](QEvent *) {
            markPreviewChanged();
            return false;
        },
        m_preview));
    // A change made without a key (the window's Cut and Paste, a drop, a middle-click
    // paste) is a change too; only reading a file into the preview is none.
    connect(m_preview, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            markPreviewChanged();
    });
    // Leaving: the focus goes from the panel to another control of the window. A dialog
    // of its own is another window, and hiding the panel is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (isVisible() && old && now && isAncestorOf(old) && !isAncestorOf(now) && now != this &&
            now->window() == window())
            leave();
    });
    hide();
}

void FileBrowserPanel::startUp(const QRect &geometry)
{
    setGeometry(geometry);
    m_files->setGeometry(0, 0, width(), 80);
    m_preview->setGeometry(0, 80, width() - 2 * m_insertButton->width() - 4, height() - 80);
    raise();
    hide();
    m_insertButton->move(width() - 2 * m_insertButton->width(), m_insertButton->height() - 5);
    m_closeButton->move(m_insertButton->x(), 2 * m_insertButton->height());
    // Below the list and the preview, as far as the panel reaches.
    m_saveButton->move(m_insertButton->x(),
                       qMin(m_files->height() + m_preview->height() + 4 * m_saveButton->height(),
                            height() - m_saveButton->height() - 5));
}

QPlainTextEdit *FileBrowserPanel::shownPreview() const
{
    return isVisible() ? m_preview : nullptr;
}

void FileBrowserPanel::readFolder()
{
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.tex")}, QDir::Files, QDir::Name);
    // Filling the list chooses no file: only the user does.
    const QSignalBlocker quiet(m_files);
    m_files->clear();
    m_files->addItems(files);
    // Set through the view, so that taking the focus does not make the first file current.
    m_files->setCurrentIndex(QModelIndex());
}

void FileBrowserPanel::toggle()
{
    if (!isHidden()) {
        hide();
        return;
    }
    // The folder of the last document, up to its last "/"; a document without a folder
    // (one not named yet) leads to the home folder.
    QString folder = multifile::folderOf(m_lastDocument ? m_lastDocument() : QString());
    if (folder.isEmpty())
        folder = QDir::homePath() + u'/';
    if (!QDir(folder).exists()) {
        m_dialogs.ShowMessage(QStringLiteral("No se encontró la carpeta «%1».").arg(folder));
        return;
    }
    m_folder = folder;
    readFolder();
    show();
    raise();
    m_files->setFocus();
}

void FileBrowserPanel::askToSaveChanges()
{
    if (!m_changed)
        return;
    if (m_dialogs.MessageDlg(QStringLiteral("¿Desea salvar los cambios hechos en ") + m_previewed +
                             u'?'))
        savePreview();
    else
        m_changed = false; // the edits stay in the preview, no longer counted
}

QString FileBrowserPanel::selectedPath() const
{
    const QListWidgetItem *item = m_files->currentItem();
    return item ? m_folder + item->text() : QString();
}

void FileBrowserPanel::previewChosenFile()
{
    askToSaveChanges();
    const QString path = selectedPath();
    const QString upper = path.toUpper();
    bool text = false;
    for (const char *extension : {".TEX", ".TXT", ".MAT", ".AYU"})
        text = text || upper.contains(QLatin1String(extension));
    if (!text)
        return;
    const platform::ReadResult r = platform::readTextFile(path);
    if (!r.ok) {
        m_dialogs.ShowMessage(QStringLiteral("No se pudo abrir «%1»: %2").arg(path, r.error));
        return;
    }
    m_loading = true;
    m_preview->setPlainText(r.text);
    m_loading = false;
    m_previewed = path;
    m_format = r.format;
}

void FileBrowserPanel::insertChosenFile()
{
    insertInputLine();
}

bool FileBrowserPanel::savePreview()
{
    if (m_previewed.isEmpty()) {
        m_dialogs.ShowMessage(noPreview);
        return false;
    }
    const QByteArray bytes = platform::encodeText(Editor::text(m_preview->document()), m_format);
    // A file that holds these bytes already is left as it is: written again it would look
    // changed on the disk to a document open on it.
    QFile onDisk(m_previewed);
    if (onDisk.open(QIODevice::ReadOnly) && onDisk.size() == bytes.size() &&
        onDisk.readAll() == bytes) {
        m_changed = false;
        return true;
    }
    onDisk.close();
    const QString error = platform::writeBytesAtomically(m_previewed, bytes);
    if (!error.isEmpty()) {
        m_dialogs.ShowMessage(QStringLiteral("No se pudo salvar «%1»: %2").arg(m_previewed, error));
        return false;
    }
    m_changed = false;
    return true;
}

bool FileBrowserPanel::insertInputLine()
{
    if (!savePreview())
        return false;
    // The file chosen in the list; when the list was read again since, the one previewed.
    QString path = selectedPath();
    if (path.isEmpty())
        path = m_previewed;
    // Its case is kept: the file system tells "Cap2.tex" from "cap2.tex".
    m_insert(QStringLiteral("\\input{") + multifile::inputName(path) + u'}');
    hide();
    return true;
}

void FileBrowserPanel::leave()
{
    askToSaveChanges();
    hide();
}

void FileBrowserPanel::markPreviewChanged()
{
    m_changed = true;
}
