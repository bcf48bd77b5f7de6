#include "multifile/ui/filebrowser.h"

#include "app/dialogs.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "multifile/include.h"

#include <QApplication>
#include <QDir>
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
    setObjectName(QStringLiteral("Panel9"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Archivos de la carpeta"));

    fl = new QListWidget(this);
    fl->setObjectName(QStringLiteral("fl"));
    fl->setAccessibleName(QStringLiteral("Archivos .tex"));
    re1 = new QPlainTextEdit(this);
    re1->setObjectName(QStringLiteral("re1"));
    re1->setAccessibleName(QStringLiteral("Vista previa"));
    re1->setLineWrapMode(QPlainTextEdit::NoWrap);
    re1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    re1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    re1->document()->setDocumentMargin(10);
    QFont sans = re1->font();
    sans.setStyleHint(QFont::SansSerif);
    re1->setFont(sans);
    QPalette blue = re1->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    re1->setPalette(blue);
    Button15 = makePush(this, QStringLiteral("Button15"), QStringLiteral("Insertar"));
    Button16 = makePush(this, QStringLiteral("Button16"), QStringLiteral("Salir"));
    Button16->setAccessibleName(QStringLiteral("Cerrar el panel"));
    Button17 = makePush(this, QStringLiteral("Button17"), QStringLiteral("Salvar"));

    // The current file changes by a click or by the arrow keys alike.
    connect(fl, &QListWidget::currentItemChanged, this, [this] { flClick(); });
    connect(fl, &QListWidget::itemDoubleClicked, this, [this] { flDblClick(); });
    connect(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
    connect(Button16, &QPushButton::clicked, this, &FileBrowserPanel::Button16Click);
    connect(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
    re1->installEventFilter(new ui::EventWatcher(
        QEvent::KeyRelease,
        [this](QEvent *) {
            re1KeyUp();
            return false;
        },
        re1));
    // Leaving: the focus goes from the panel to another control of the window. A dialog
    // of its own is another window, and hiding the panel is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (isVisible() && old && now && isAncestorOf(old) && !isAncestorOf(now) && now != this &&
            now->window() == window())
            Panel9Exit();
    });
    hide();
}

void FileBrowserPanel::readFolder()
{
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.tex")}, QDir::Files, QDir::Name);
    // Filling the list chooses no file: only the user does.
    const QSignalBlocker quiet(fl);
    fl->clear();
    fl->addItems(files);
    // Set through the view, so that taking the focus does not make the first file current.
    fl->setCurrentIndex(QModelIndex());
}

void FileBrowserPanel::input1Click()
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
    fl->setFocus();
}

void FileBrowserPanel::askToSaveChanges()
{
    if (!m_changed)
        return;
    if (m_dialogs.MessageDlg(QStringLiteral("¿Desea salvar los cambios hechos en ") + m_previewed +
                             u'?'))
        Button17Click();
    else
        m_changed = false; // the edits stay in the preview, no longer counted
}

QString FileBrowserPanel::selectedPath() const
{
    const QListWidgetItem *item = fl->currentItem();
    return item ? m_folder + item->text() : QString();
}

void FileBrowserPanel::flClick()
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
    re1->setPlainText(r.text);
    m_previewed = path;
    m_format = r.format;
}

void FileBrowserPanel::flDblClick()
{
    Button15Click();
}

bool FileBrowserPanel::Button17Click()
{
    if (m_previewed.isEmpty()) {
        m_dialogs.ShowMessage(noPreview);
        return false;
    }
    const QString error =
        platform::writeTextFile(m_previewed, Editor::text(re1->document()), m_format);
    if (!error.isEmpty()) {
        m_dialogs.ShowMessage(QStringLiteral("No se pudo salvar «%1»: %2").arg(m_previewed, error));
        return false;
    }
    m_changed = false;
    return true;
}

bool FileBrowserPanel::Button15Click()
{
    if (!Button17Click())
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

void FileBrowserPanel::Button16Click()
{
    hide();
}

void FileBrowserPanel::Panel9Exit()
{
    askToSaveChanges();
    hide();
}

void FileBrowserPanel::re1KeyUp()
{
    m_changed = true;
}
