#pragma once
// The picture panel: it shows the picture the caret's line names, the picture a
// selection names and the preview of a metafile being inserted; its buttons close it, open
// the picture in a paint program, copy the picture's name and enlarge the panel.

#include "graphics/ui/picturefile.h"

#include <QFrame>
#include <functional>
#include <optional>

class Dialogs;
class QLabel;
class QPushButton;

class PicturePanel : public QFrame
{
    Q_OBJECT
public:
    // Starts program on file without waiting for it; an empty program opens the file with
    // the desktop's default program for it. False when nothing could be started.
    using StartProgram = std::function<bool(const QString &program, const QString &file)>;
    // The real one: the program as its own process, the file as its one argument, no shell.
    static bool startDetached(const QString &program, const QString &file);
    // The paint program "Editar" uses: the first of kolourpaint, pinta and gimp found on the
    // PATH, else empty (the desktop's default program).
    static QString paintProgram();

    // dataFolder gives the folder "msp.bat" is written to; screen is the screen's size.
    PicturePanel(Dialogs &dialogs, QSize screen, std::function<QString()> dataFolder,
                 StartProgram start, QWidget *parent = nullptr);

    // The picture the caret's line names: shown in a panel 200 pixels wide near the right
    // edge, as tall as the picture's proportion asks within the bounds, or the panel hidden
    // on a line that names none. Reads a file only when the name or the file changed since
    // it was last read; "No encontré el archivo" once per missing name while the lines
    // examined keep naming it; a file that exists but cannot be shown (unreadable, or more
    // than graphics::largestPicture pixels) is said in the panel instead of its picture.
    // An \includegraphics line names its file relative to documentFolder (the current
    // document's, empty when it has none), with or without its extension
    // (graphics::graphicxCandidates); one whose file is not there hides the panel and is said
    // once in the status bar, since the name may still be being typed.
    void followCaretLine(const QString &caretLine, const QString &documentFolder = {});
    // The picture a selection names, shown in the panel as it is placed; the viewed name
    // stays as it was. A name that is no file is tried as an \includegraphics name.
    void showSelected(const QString &selection, const QString &documentFolder = {});
    // Where status notes go (nowhere until set).
    void setNoteSink(std::function<void(const QString &)> sink) { m_noteSink = std::move(sink); }
    void closePanel();     // "Salir"
    void editPicture();    // "Editar": writes "msp.bat", opens the viewed picture to paint
    void copyViewedName(); // "Clipboard": the viewed name and a line break to the clipboard
    // "+": one pixel larger up and left, up to 65 % of the screen height and never past
    // the bounds' top or left.
    void enlarge();

    // Reads a picture into the panel (not shown yet) as the insertion command does; nothing
    // when it cannot be read.
    std::optional<graphics::Picture> load(const QString &path);
    // Shows the picture last loaded at its own size: left 20 pixels from the screen's right
    // edge, top a third of its height plus 30; a picture larger than the bounds or the
    // screen is shown smaller, in proportion, and moved inside the bounds.
    void preview();
    // The start-up place: the panel at r, hidden, its picture filling it below the buttons.
    void placeAt(const QRect &r);

    // The name last taken from a line; "Editar" and "Clipboard" use it.
    QString viewedName() const { return m_viewed; }
    // What the panel says in place of a picture it cannot show; empty while it shows one.
    QString noteText() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // A plain file (or a link to one) as the system describes it, asked once a key for the
    // caret's line: its path, empty when there is none, its size and modification time.
    struct FoundFile
    {
        QString path;
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds since the epoch
    };
    static FoundFile plainFile(const QString &path);
    // The file a name stands for: as written, else in lower case; no path when neither
    // exists.
    static FoundFile existingFile(const QString &name);
    // The file an \includegraphics name stands for: the first of its candidates there,
    // a relative name taken in documentFolder; no path when none is.
    static FoundFile graphicxFile(const QString &name, const QString &documentFolder);
    // The picture in file, read again only when it is another file or changed on disk.
    bool ensureLoaded(const FoundFile &file);
    void showOnTop();
    // The picture in its proportion, centred in the panel; a note fills it.
    void placeView();
    // The rectangle the panel may take: its parent's, the window's client area between the
    // toolbars and the status bar, never larger than the screen.
    QRect bounds() const;
    // r moved (and, if need be, shrunk) to lie inside bounds().
    QRect inBounds(QRect r) const;
    // Places the buttons for the panel's size: "+" in the bottom-right corner.
    void placeButtons();
    // The picture, or the note saying why there is none, in the panel.
    void showPictureOrNote(const FoundFile &file);

    Dialogs &m_dialogs;
    QSize m_screen;
    std::function<QString()> m_dataFolder;
    StartProgram m_start;
    QString m_viewed;      // the name last taken from a line
    QString m_missingTold; // the name last told missing, until a line names another
    std::function<void(const QString &)> m_noteSink;
    // The picture shown and the file it was read from, with the file's size and time;
    // the last file that could not be read, likewise.
    std::optional<graphics::Picture> m_picture;
    QString m_loadedFile, m_failedFile;
    qint64 m_loadedSize = -1, m_failedSize = -1;
    qint64 m_loadedTime = 0, m_failedTime = 0;
    QString m_note;          // said in place of the picture; empty while the picture is shown
    bool m_viewStale = true; // a picture was read since the view last took one
    QLabel *m_view = nullptr;
    QPushButton *m_closeButton = nullptr, *m_editButton = nullptr, *m_copyNameButton = nullptr,
                *m_enlargeButton = nullptr;
};
