#pragma once
// Pure pieces of the application shell: the start-up layout, the serial of the start time,
// the caret text of the status bar and the caret of an insertion.

#include <QRect>
#include <QString>

namespace app {

// Geometry of the pop-up panels from the screen size W x H, in client-area pixels.
struct StartupLayout
{
    QRect commandPopup, fileBrowser, picturePanel, searchPanel, calendar, tablePanel,
        commandListPanel;
};
StartupLayout startupLayout(int W, int H);
// Left and top that centre a control of the given size on a W x H screen.
QPoint centredOn(int W, int H, QSize size);

// The caption of "Serie": the date text without "/", then the time text without ":" and,
// when that holds an upper-case "M", without the two characters that end at its first "M".
QString serialCaption(const QString &dateText, const QString &timeText);

// "Línea: " n "  Columna: " m, both counted from 1.
QString caretText(int line, int column);

// Where the caret goes inside text t once t has been inserted: just after the "{" of its
// first "{}", or after t when it has none. Relative to the start of t.
qsizetype insertionCaret(const QString &t);

} // namespace app
