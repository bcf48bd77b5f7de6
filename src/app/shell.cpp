/*
 * Computes the shell's rectangles, texts and caret offset from the arguments alone, with no state
 * kept between calls.
 */
#include "app/shell.h"

#include <cmath>

namespace app {

QPoint centredOn(int W, int H, QSize size)
{
    // Each half is truncated on its own, so a 281 wide panel on a 1366 wide screen starts at 683 -
    // 140 = 543, not at 1085 / 2 = 542.
    return {W / 2 - size.width() / 2, H / 2 - size.height() / 2};
}

StartupLayout startupLayout(int W, int H)
{
    auto centred = [W, H](int w, int h) { return QRect(centredOn(W, H, {w, h}), QSize(w, h)); };
    StartupLayout l;
    l.commandPopup = centred(W / 5, H / 2);
    l.fileBrowser = centred(3 * W / 5, 3 * H / 5);
    // std::nearbyint rounds a half to the even neighbour in the default rounding mode.
    l.picturePanel = centred(int(std::nearbyint(6.0 * W / 10)), int(std::nearbyint(7.0 * H / 10)));
    l.searchPanel = centred(281, 185);
    l.calendar = centred(201, 161);
    l.tablePanel = centred(2 * W / 3, H / 2);
    l.commandListPanel = centred(W / 2, H / 2);
    return l;
}

QString serialCaption(const QString &dateText, const QString &timeText)
{
    QString date = dateText;
    date.remove(u'/');
    QString time = timeText;
    time.remove(u':');
    const qsizetype m = time.indexOf(u'M');
    // "10:25 PM" is "1025 PM" by now, with m = 6: "PM" goes and the space before it stays. An "M"
    // at index 0 goes alone.
    if (m >= 0)
        time.remove(qMax<qsizetype>(0, m - 1), m >= 1 ? 2 : 1);
    return date + time;
}

QString caretText(int line, int column)
{
    return QStringLiteral("Línea: %1  Columna: %2").arg(line).arg(column);
}

qsizetype insertionCaret(const QString &t)
{
    const qsizetype p = t.indexOf(QStringLiteral("{}"));
    return p < 0 ? t.size() : p + 1;
}

} // namespace app
