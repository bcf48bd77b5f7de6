#include "graphics/ui/picturepanel.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "graphics/graphics.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace {

const QString missingMessage = QStringLiteral("No encontré el archivo");

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int width,
                        const QString &spoken = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    b->setFocusPolicy(Qt::NoFocus); // the caret stays in the editor
    b->resize(width, 22);
    return b;
}

} // namespace

bool PicturePanel::startDetached(const QString &program, const QString &file)
{
    if (program.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    return QProcess::startDetached(program, {file});
}

QString PicturePanel::paintProgram()
{
    for (const char *name : {"kolourpaint", "pinta", "gimp"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

PicturePanel::PicturePanel(Dialogs &dialogs, QSize screen, std::function<QString()> dataFolder,
                           StartProgram start, QWidget *parent)
    : QFrame(parent), m_dialogs(dialogs), m_screen(screen), m_dataFolder(std::move(dataFolder)),
      m_start(start ? std::move(start) : StartProgram(&PicturePanel::startDetached))
{
    setObjectName(QStringLiteral("picturePanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setContentsMargins(10, 10, 10, 10); // the border's width
    setAccessibleName(QStringLiteral("Gráfica de la línea"));
    hide();

    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("pictureView"));
    m_view->setScaledContents(true); // the picture stretches to the panel
    m_view->setAccessibleName(QStringLiteral("Gráfica"));
    m_closeButton = makeButton(this, "closePictureButton", QStringLiteral("Salir"), 44,
                               QStringLiteral("Cerrar el panel"));
    m_editButton = makeButton(this, "editPictureButton", QStringLiteral("Editar"), 50);
    m_copyNameButton = makeButton(this, "copyPictureNameButton", QStringLiteral("Clipboard"), 64);
    ui::setHint(m_copyNameButton, QStringLiteral("Copiar nombre en el clipboard"));
    m_enlargeButton = makeButton(this, "enlargePictureButton", QStringLiteral("+"), 22,
                                 QStringLiteral("Agrandar"));
    m_editButton->move(0, 30);
    m_copyNameButton->move(0, 60);
    m_enlargeButton->move(0, 90);

    connect(m_closeButton, &QPushButton::clicked, this, &PicturePanel::closePanel);
    connect(m_editButton, &QPushButton::clicked, this, &PicturePanel::editPicture);
    connect(m_copyNameButton, &QPushButton::clicked, this, &PicturePanel::copyViewedName);
    connect(m_enlargeButton, &QPushButton::clicked, this, &PicturePanel::enlarge);
    // A press on "+" and every move of the mouse over it enlarge the panel as well.
    m_enlargeButton->setMouseTracking(true);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove}) {
        m_enlargeButton->installEventFilter(new ui::EventWatcher(
            type,
            [this](QEvent *) {
                enlarge();
                return false;
            },
            m_enlargeButton));
    }
}

void PicturePanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    m_view->setGeometry(contentsRect());
}

QString PicturePanel::existingFile(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isFile())
        return name;
    // Documents written where names ignore case may name "Foto.BMP" for "foto.bmp".
    const QString lower = asciiLower(name);
    if (lower != name && QFileInfo(lower).isFile())
        return lower;
    return {};
}

bool PicturePanel::ensureLoaded(const QString &file)
{
    const QFileInfo info(file);
    const qint64 size = info.size();
    const QDateTime time = info.lastModified();
    if (file == m_loadedFile && size == m_loadedSize && time == m_loadedTime)
        return true;
    // A file that could not be read is not read again on every key either, until it changes.
    if (file == m_failedFile && size == m_failedSize && time == m_failedTime)
        return false;
    std::optional<graphics::Picture> picture = graphics::readPicture(file, graphics::kindOf(file));
    if (!picture) {
        m_failedFile = file;
        m_failedSize = size;
        m_failedTime = time;
        return false;
    }
    m_picture = std::move(picture);
    m_loadedFile = file;
    m_loadedSize = size;
    m_loadedTime = time;
    m_failedFile.clear();
    m_view->setPixmap(QPixmap::fromImage(m_picture->image));
    return true;
}

void PicturePanel::showOnTop()
{
    // On every key: raising or lowering a widget repaints it even where it already stands,
    // so each is done only when the order changes.
    m_view->setGeometry(contentsRect());
    if (children().constFirst() != m_view)
        m_view->lower(); // the buttons stay clickable above the picture
    if (!isVisible())
        show();
    if (parentWidget()->children().constLast() != this)
        raise();
}

void PicturePanel::followCaretLine(const QString &caretLine)
{
    const QString name = graphics::pictureNameOnLine(caretLine);
    if (name.isEmpty()) {
        hide();
        m_missingTold.clear();
        return;
    }
    m_viewed = name;
    const QString file = existingFile(name);
    if (file.isEmpty() || !ensureLoaded(file)) {
        // Told once: the caret stays on the line while the user types on.
        if (m_missingTold != name) {
            m_missingTold = name;
            m_dialogs.ShowMessage(missingMessage);
        }
        return;
    }
    m_missingTold.clear();
    m_viewed = file;

    const QSize pixels = m_picture->pixels;
    const int w = 200;
    const int h = int(std::nearbyint(pixels.height() / (pixels.width() / double(w))));
    setGeometry(m_screen.width() - w - 20, (m_screen.height() * 2) / 3 - h / 2, w, h);
    m_editButton->move(w - m_editButton->width() - 5, 0);
    m_enlargeButton->move(w - m_enlargeButton->width(), h - m_enlargeButton->height());
    m_copyNameButton->move(w / 2 - m_copyNameButton->width() / 2, 0);
    showOnTop();
}

void PicturePanel::showSelected(const QString &selection)
{
    const QString file = existingFile(graphics::pictureNameInSelection(selection));
    if (file.isEmpty() || !ensureLoaded(file))
        m_dialogs.ShowMessage(missingMessage);
    showOnTop();
}

std::optional<graphics::Picture> PicturePanel::load(const QString &path)
{
    if (!QFileInfo(path).isFile() || !ensureLoaded(path))
        return std::nullopt;
    return m_picture;
}

void PicturePanel::preview()
{
    if (!m_picture)
        return;
    const QSize pixels = m_picture->pixels;
    setGeometry(m_screen.width() - pixels.width() - 20, pixels.height() / 3 + 30, pixels.width(),
                pixels.height());
    showOnTop();
}

void PicturePanel::placeAt(const QRect &r)
{
    m_closeButton->move(0, 0);
    setGeometry(r);
    m_view->setGeometry(rect());
    m_view->lower();
    raise();
    hide();
}

void PicturePanel::closePanel()
{
    hide();
}

void PicturePanel::editPicture()
{
    const QString folder = m_dataFolder();
    const QString batch = folder + QStringLiteral("/msp.bat");
    const QString error = platform::writeTextFile(batch, graphics::paintBatch(folder, m_viewed),
                                                  platform::dataFileFormat);
    if (!error.isEmpty()) {
        m_dialogs.ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2.").arg(batch, error));
        return;
    }
    // The batch file is kept for whoever runs it on a system that runs such files; here the
    // paint program is started on the picture directly.
    if (m_viewed.isEmpty())
        return;
    if (!m_start(paintProgram(), m_viewed))
        m_dialogs.ShowMessage(
            QStringLiteral("No se pudo abrir «%1» en un programa de dibujo.").arg(m_viewed));
}

void PicturePanel::copyViewedName()
{
    QGuiApplication::clipboard()->setText(m_viewed + u'\n');
}

void PicturePanel::enlarge()
{
    if (height() >= int(std::nearbyint(m_screen.height() * 0.65)))
        return;
    // The bottom-right corner stays where it is.
    setGeometry(x() - 1, y() - 1, width() + 1, height() + 1);
    m_enlargeButton->move(width() - m_enlargeButton->width(), height() - m_enlargeButton->height());
}
