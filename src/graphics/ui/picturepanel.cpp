#include "graphics/ui/picturepanel.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "graphics/graphics.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>
#include <sys/stat.h>

namespace {

const QString missingMessage = QStringLiteral("No encontré el archivo");

// The panel's width on a picture line, and its least height: "+" below the top row.
constexpr int panelWidth = 200;
constexpr int leastHeight = 50;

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
    m_view->setScaledContents(true); // the picture stretches to its place in the panel
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setWordWrap(true); // a note in place of a picture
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
    placeView();
}

void PicturePanel::placeView()
{
    const QRect area = contentsRect();
    if (!m_note.isEmpty() || !m_picture || m_picture->image.isNull()) {
        m_view->setGeometry(area);
        return;
    }
    // The picture's own proportion, not the drawn image's, which is rounded to whole pixels.
    QSize shown = m_picture->pixels.scaled(area.size(), Qt::KeepAspectRatio);
    shown = shown.expandedTo(QSize(1, 1)).boundedTo(area.size());
    QRect place(QPoint(), shown);
    place.moveCenter(area.center());
    m_view->setGeometry(place);
}

QRect PicturePanel::bounds() const
{
    QRect r = parentWidget() ? parentWidget()->rect() : QRect();
    r.setWidth(std::min(r.width(), m_screen.width()));
    r.setHeight(std::min(r.height(), m_screen.height()));
    return r;
}

QRect PicturePanel::inBounds(QRect r) const
{
    const QRect b = bounds();
    if (b.isEmpty())
        return r;
    r.setWidth(std::clamp(r.width(), 1, b.width()));
    r.setHeight(std::clamp(r.height(), 1, b.height()));
    r.moveLeft(std::clamp(r.left(), b.left(), b.left() + b.width() - r.width()));
    r.moveTop(std::clamp(r.top(), b.top(), b.top() + b.height() - r.height()));
    return r;
}

void PicturePanel::placeButtons()
{
    const int w = width(), h = height();
    m_closeButton->move(0, 0);
    m_editButton->move(w - m_editButton->width() - 5, 0);
    m_copyNameButton->move(w / 2 - m_copyNameButton->width() / 2, 0);
    m_enlargeButton->move(w - m_enlargeButton->width(), h - m_enlargeButton->height());
}

PicturePanel::FoundFile PicturePanel::plainFile(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return {};
    return {path, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

PicturePanel::FoundFile PicturePanel::existingFile(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A drive letter's root stands for the home folder.
    const bool drive = name.size() >= 3 && name[1] == u':';
    const graphics::LocalName local =
        graphics::localPictureName(name, drive ? QDir::homePath() : QString());
    if (FoundFile file = plainFile(local.path); !file.path.isEmpty())
        return file;
    // Documents written where names ignore case may name "Foto.BMP" for "foto.bmp"; the
    // home folder's own name is left as it is.
    const QString lower =
        local.path.left(local.casedFrom) + asciiLower(local.path.mid(local.casedFrom));
    return lower != local.path ? plainFile(lower) : FoundFile{};
}

PicturePanel::FoundFile PicturePanel::graphicxFile(const QString &name,
                                                   const QString &documentFolder)
{
    QString base = QDir::fromNativeSeparators(name);
    if (QDir::isRelativePath(base)) {
        // A relative name without a document's folder names nothing known.
        if (documentFolder.isEmpty())
            return {};
        base = QDir(documentFolder).filePath(base);
    }
    for (const QString &candidate : graphics::graphicxCandidates(base)) {
        if (FoundFile file = existingFile(candidate); !file.path.isEmpty())
            return file;
    }
    return {};
}

QString PicturePanel::noteText() const
{
    return m_note;
}

void PicturePanel::showPictureOrNote(const FoundFile &found)
{
    const bool loaded = ensureLoaded(found);
    const QString &file = found.path;
    QString note;
    if (!loaded)
        note = QStringLiteral("No se pudo leer la gráfica «%1».").arg(file);
    else if (m_picture->image.isNull())
        note = QStringLiteral("No se pudo leer la gráfica «%1»: tiene %2 × %3 puntos, más de "
                              "100 millones.")
                   .arg(file)
                   .arg(m_picture->pixels.width())
                   .arg(m_picture->pixels.height());
    if (note == m_note && !m_viewStale)
        return;
    m_viewStale = false;
    m_note = note;
    if (note.isEmpty()) {
        m_view->setPixmap(QPixmap::fromImage(m_picture->image));
    } else {
        m_view->setPixmap(QPixmap());
        m_view->setText(note);
    }
    m_view->setAccessibleName(note.isEmpty() ? QStringLiteral("Gráfica") : note);
}

bool PicturePanel::ensureLoaded(const FoundFile &found)
{
    const QString &file = found.path;
    const qint64 size = found.size;
    const qint64 time = found.modified;
    if (file == m_loadedFile && size == m_loadedSize && time == m_loadedTime)
        return true;
    // A file that could not be read is not read again on every key either, until it changes.
    if (file == m_failedFile && size == m_failedSize && time == m_failedTime)
        return false;
    // Decoded to fit the screen, the largest the panel is ever shown.
    std::optional<graphics::Picture> picture =
        graphics::readPicture(file, graphics::kindOf(file), m_screen);
    if (!picture) {
        // Nothing of another file stays behind to be taken for this one's.
        m_picture.reset();
        m_loadedFile.clear();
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
    m_viewStale = true; // the next showPictureOrNote puts the new picture in
    return true;
}

void PicturePanel::showOnTop()
{
    // On every key: raising or lowering a widget repaints it even where it already stands,
    // so each is done only when the order changes.
    const QRect placed = inBounds(geometry());
    if (placed != geometry())
        setGeometry(placed);
    placeButtons();
    placeView();
    if (children().constFirst() != m_view)
        m_view->lower(); // the buttons stay clickable above the picture
    if (!isVisible())
        show();
    if (parentWidget()->children().constLast() != this)
        raise();
}

void PicturePanel::followCaretLine(const QString &caretLine, const QString &documentFolder)
{
    const QString included = graphics::includedPictureName(caretLine);
    const QString name = included.isEmpty() ? graphics::pictureNameOnLine(caretLine) : included;
    if (name.isEmpty()) {
        hide();
        m_missingTold.clear();
        return;
    }
    m_viewed = name;
    const FoundFile found =
        included.isEmpty() ? existingFile(name) : graphicxFile(included, documentFolder);
    const QString &file = found.path;
    if (file.isEmpty() && !included.isEmpty()) {
        // Said in the status bar, which never takes the keys typed into the name.
        hide();
        if (m_missingTold != name) {
            m_missingTold = name;
            if (m_noteSink)
                m_noteSink(QStringLiteral("No encontré la gráfica «%1».").arg(name));
        }
        return;
    }
    if (file.isEmpty()) {
        // Told once: the caret stays on the line while the user types on.
        if (m_missingTold != name) {
            m_missingTold = name;
            m_dialogs.ShowMessage(missingMessage);
        }
        return;
    }
    m_missingTold.clear();
    m_viewed = file;
    showPictureOrNote(found);

    // The picture's proportion within the bounds: a picture far taller than wide gets the
    // bounds' height, not millions of pixels.
    const QRect b = bounds();
    const int w = std::min(panelWidth, std::max(1, b.width()));
    int h = 120; // a note
    if (m_note.isEmpty()) {
        const QSize pixels = m_picture->pixels;
        const double tall = pixels.height() / (pixels.width() / double(w));
        h = int(std::nearbyint(std::clamp(tall, double(leastHeight), double(b.height()))));
    }
    setGeometry(
        inBounds(QRect(m_screen.width() - w - 20, (m_screen.height() * 2) / 3 - h / 2, w, h)));
    showOnTop();
}

void PicturePanel::showSelected(const QString &selection, const QString &documentFolder)
{
    const QString name = graphics::pictureNameInSelection(selection);
    FoundFile file = existingFile(name);
    if (file.path.isEmpty())
        file = graphicxFile(name, documentFolder);
    if (file.path.isEmpty())
        m_dialogs.ShowMessage(missingMessage);
    else
        showPictureOrNote(file);
    showOnTop();
}

std::optional<graphics::Picture> PicturePanel::load(const QString &path)
{
    const FoundFile file = plainFile(path);
    if (file.path.isEmpty() || !ensureLoaded(file))
        return std::nullopt;
    showPictureOrNote(file);
    return m_picture;
}

void PicturePanel::preview()
{
    if (!m_picture)
        return;
    // At its own size when that fits; else as large as fits, in proportion.
    const QRect b = bounds();
    QSize shown = m_picture->pixels;
    if (m_note.isEmpty() && !b.isEmpty() &&
        (shown.width() > b.width() || shown.height() > b.height()))
        shown = shown.scaled(b.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    else if (!m_note.isEmpty())
        shown = QSize(panelWidth, 120);
    setGeometry(inBounds(
        QRect(QPoint(m_screen.width() - shown.width() - 20, shown.height() / 3 + 30), shown)));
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
    // The bottom-right corner stays where it is, so the panel stops at the bounds' top or
    // left edge.
    const QRect b = bounds();
    if (x() - 1 < b.left() || y() - 1 < b.top())
        return;
    setGeometry(x() - 1, y() - 1, width() + 1, height() + 1);
    placeButtons();
}
