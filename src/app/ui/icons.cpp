#include "app/ui/icons.h"
#include "app/ui/symbolglyphs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

#include <QFontMetricsF>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace icons {

namespace {

// Toolbar pictures are laid out on a 20x20 grid; outlines sit on half-pixel coordinates so
// that one-pixel strokes stay sharp at 1x and 2x.
constexpr int kToolSize = 20;

// The palette's text colour for the picture being drawn: outlines, text strokes and symbols
// take it so that they stand out on a light and on a dark palette alike. render() sets it
// for the one drawing it runs (pictures are drawn on the GUI thread, one at a time).
QColor currentInk(0x3a, 0x3f, 0x47);
QColor ink()
{
    return currentInk;
}

// The blue of arrows, rings and filled parts; lighter when the ink is light (a dark palette),
// so that an arrow drawn in it alone still stands out.
QColor accent()
{
    return currentInk.lightness() > 128 ? QColor(0x6a, 0x9a, 0xf0) : QColor(0x25, 0x63, 0xc9);
}
const QColor kAccentLight(0xb9, 0xd1, 0xf3);
const QColor kShade(0xdc, 0xe0, 0xe6);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kLines(0x8c, 0x94, 0xa0);
const QColor kPencil(0xf2, 0xb1, 0x34);
const QColor kDeepBlue(0x1a, 0x3a, 0x8c);
const QColor kDeepBlueEdge(0x10, 0x26, 0x5e);
const QColor kFold(0x7d, 0x9c, 0xdc);

using Draw = std::function<void(QPainter &)>;

// Renders `draw`, written for a canvas of `logical` size, into a pixmap `scale` times larger.
QPixmap render(QSize logical, qreal scale, const QColor &inkColour, const Draw &draw)
{
    const QColor before = currentInk;
    currentInk = inkColour;
    QPixmap pm(qRound(logical.width() * scale), qRound(logical.height() * scale));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    draw(p);
    p.end();
    currentInk = before;
    return pm;
}

// An icon drawn when it is first shown, at the size it is shown at (start-up draws only the
// pictures on screen, and only at the screen's own scale), then kept.
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(QSize logical, Draw draw, QList<qreal> scales, QPalette::ColorRole inkRole)
        : m_logical(logical), m_draw(std::move(draw)), m_scales(std::move(scales)),
          m_inkRole(inkRole)
    {
    }
    QIconEngine *clone() const override
    {
        return new DrawnIconEngine(m_logical, m_draw, m_scales, m_inkRole);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_logical.scaled(size, Qt::KeepAspectRatio);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (qreal s : m_scales)
            sizes.append(m_logical * s);
        return sizes;
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize target = actualSize(size, mode, state);
        if (target.isEmpty())
            return {};
        // Drawn again when the palette changes, in its colours (a switch to a dark theme).
        const QColor inkColour = QGuiApplication::palette().color(m_inkRole);
        const QString key = QStringLiteral("%1x%2/%3/%4")
                                .arg(target.width())
                                .arg(target.height())
                                .arg(int(mode))
                                .arg(inkColour.rgba());
        if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QPixmap pm =
            render(m_logical, qreal(target.width()) / m_logical.width(), inkColour, m_draw);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        m_cache.insert(key, pm);
        return pm;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

private:
    QSize m_logical;
    Draw m_draw;
    QList<qreal> m_scales;
    QPalette::ColorRole m_inkRole;
    QHash<QString, QPixmap> m_cache;
};

// A toolbar picture takes the ink of the text on the window, a symbol that of a button's.
QIcon makeIcon(QSize logical, const Draw &draw, std::initializer_list<qreal> scales = {1, 2},
               QPalette::ColorRole inkRole = QPalette::WindowText)
{
    return QIcon(new DrawnIconEngine(logical, draw, QList<qreal>(scales), inkRole));
}

QPen outlinePen(const QColor &c, qreal w = 1.0)
{
    return QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QPen outlinePen()
{
    return outlinePen(ink());
}

QPen roundPen(const QColor &c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPolygonF poly(std::initializer_list<QPointF> pts)
{
    return QPolygonF(QList<QPointF>(pts));
}

// Short horizontal strokes standing for lines of text on a page.
void textLines(QPainter &p, qreal x0, qreal x1, std::initializer_list<qreal> ys,
               const QColor &c = kLines)
{
    p.setPen(outlinePen(c));
    for (qreal y : ys)
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// A sheet of paper with a folded top-right corner; `fold` is the size of the fold.
void page(QPainter &p, QRectF r, qreal fold)
{
    const QPolygonF sheet = poly({r.topLeft(),
                                  {r.right() - fold, r.top()},
                                  {r.right(), r.top() + fold},
                                  r.bottomRight(),
                                  r.bottomLeft()});
    p.setPen(outlinePen());
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    p.setBrush(kShade);
    p.drawPolygon(poly({{r.right() - fold, r.top()},
                        {r.right() - fold, r.top() + fold},
                        {r.right(), r.top() + fold}}));
}

// Erases a margin around `shape` so that a badge drawn on top stands apart from the picture
// underneath.
void cutOut(QPainter &p, const QPainterPath &shape, qreal margin)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 2 * margin, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(shape);
    p.restore();
}

QPainterPath gearPath(QPointF c, qreal rOuter, qreal rInner, qreal rHole, int teeth)
{
    QPolygonF g;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const qreal baseHalf = step * 0.28;
        const qreal tipHalf = step * 0.18;
        auto at = [&](qreal r, qreal ang) {
            return QPointF(c.x() + r * std::cos(ang), c.y() + r * std::sin(ang));
        };
        g << at(rInner, a - baseHalf) << at(rOuter, a - tipHalf) << at(rOuter, a + tipHalf)
          << at(rInner, a + baseHalf);
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(g);
    path.closeSubpath();
    path.addEllipse(c, rHole, rHole);
    return path;
}

// A pencil lying from its point at `tip` up to the right, `length` long.
QPainterPath pencilPath(QPointF tip, qreal length, qreal width)
{
    const qreal h = width / 2;
    QPainterPath path;
    path.addPolygon(poly({{0, 0}, {3.2, -h}, {length, -h}, {length, h}, {3.2, h}, {0, 0}}));
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(-45);
    return t.map(path);
}

void drawPencil(QPainter &p, QPointF tip, qreal length, qreal width)
{
    const qreal h = width / 2;
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(ink(), 0.9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kPencil);
    p.drawPolygon(poly({{3.2, -h}, {length, -h}, {length, h}, {3.2, h}}));
    p.setBrush(kPaper);
    p.drawPolygon(poly({{0, 0}, {3.2, -h}, {3.2, h}}));
    p.setBrush(ink());
    p.drawPolygon(poly({{0, 0}, {1.2, -h * 0.38}, {1.2, h * 0.38}}));
    p.restore();
}

void drawFloppy(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(accent());
    p.drawPolygon(poly({{2.5, 2.5}, {15.5, 2.5}, {17.5, 4.5}, {17.5, 17.5}, {2.5, 17.5}}));
    // Metal shutter with its window.
    p.setBrush(kShade);
    p.drawRect(QRectF(5.5, 2.5, 8, 5));
    p.fillRect(QRectF(10, 3.5, 2, 3), ink());
    // Paper label.
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 11, 7));
    textLines(p, 6.5, 13.5, {12.5, 14.5});
}

void drawPrinter(QPainter &p)
{
    p.setPen(outlinePen());
    // Sheet waiting at the back.
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 1.5, 9, 6));
    // Body.
    p.setBrush(kShade);
    p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
    p.fillRect(QRectF(14, 9, 2, 1.5), accent());
    // Printed sheet coming out of the front.
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 11.5, 11, 7));
    textLines(p, 6.5, 13.5, {14.5, 16.5}, accent());
}

void drawFolder(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kAccentLight);
    p.drawPolygon(
        poly({{1.5, 3.5}, {7.5, 3.5}, {9.5, 5.5}, {16.5, 5.5}, {16.5, 16.5}, {1.5, 16.5}}));
    p.setBrush(accent());
    p.drawPolygon(poly({{4.5, 8.5}, {19.0, 8.5}, {16.5, 16.5}, {1.5, 16.5}}));
}

void drawUndo(QPainter &p)
{
    QPainterPath arc;
    arc.moveTo(7, 7.5);
    arc.lineTo(11, 7.5);
    arc.cubicTo(14.6, 7.5, 17, 9.8, 17, 12.5);
    arc.cubicTo(17, 15.2, 14.6, 17.2, 11, 17.2);
    arc.lineTo(8.5, 17.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(accent(), 2.4));
    p.drawPath(arc);
    p.setPen(QPen(accent(), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(accent());
    p.drawPolygon(poly({{1.8, 7.5}, {8.2, 2.2}, {8.2, 12.8}}));
}

void drawScissors(QPainter &p)
{
    // Blades crossing at the pivot.
    p.setPen(QPen(ink(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7.6, 12.8), QPointF(13.0, 1.6));
    p.drawLine(QPointF(12.4, 12.8), QPointF(7.0, 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(kShade);
    p.drawEllipse(QPointF(10, 7.8), 0.7, 0.7);
    // Finger rings.
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(accent(), 1.8));
    p.drawEllipse(QPointF(6.0, 15.6), 2.7, 2.7);
    p.drawEllipse(QPointF(14.0, 15.6), 2.7, 2.7);
}

void drawCopy(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kShade);
    p.drawRect(QRectF(2.5, 1.5, 10, 12));
    textLines(p, 4.5, 10.5, {4.5, 6.5});
    page(p, QRectF(7.5, 6.5, 10, 12), 3);
    textLines(p, 9.5, 15.5, {11.5, 13.5, 15.5}, accent());
}

void drawPaste(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(accent());
    p.drawRoundedRect(QRectF(2.5, 3.5, 12, 15), 1.5, 1.5);
    // Clip.
    p.setBrush(kShade);
    p.drawRoundedRect(QRectF(5.5, 1.5, 6, 4), 1, 1);
    // Sheet resting on the board.
    page(p, QRectF(8.5, 7.5, 9, 11), 3);
    textLines(p, 10.5, 15.5, {12.5, 14.5, 16.5}, kLines);
}

void drawExit(QPainter &p)
{
    // Door frame with the dark opening behind the door.
    p.setPen(outlinePen());
    p.setBrush(ink());
    p.drawRect(QRectF(2.5, 1.5, 10, 17));
    // Door swung open towards the viewer.
    p.setBrush(kAccentLight);
    p.drawPolygon(poly({{2.5, 1.5}, {8.5, 3.5}, {8.5, 19.5}, {2.5, 18.5}}));
    p.setPen(Qt::NoPen);
    p.setBrush(ink());
    p.drawEllipse(QPointF(7.0, 11.0), 0.8, 0.8);
    // Arrow heading out.
    p.setPen(roundPen(accent(), 2.2));
    p.drawLine(QPointF(10.5, 10.5), QPointF(15.0, 10.5));
    p.setPen(QPen(accent(), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(accent());
    p.drawPolygon(poly({{19.2, 10.5}, {14.2, 6.2}, {14.2, 14.8}}));
}

// Four lines of text of varying length, aligned left, centred or right.
void drawAlign(QPainter &p, Qt::Alignment a)
{
    const int widths[] = {16, 10, 14, 8};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        int x = 2;
        if (a == Qt::AlignHCenter)
            x = (kToolSize - w) / 2;
        else if (a == Qt::AlignRight)
            x = kToolSize - 2 - w;
        p.fillRect(QRectF(x, 3 + 4 * i, w, 2), ink());
    }
}

// The program's own picture: a deep blue page with a serif Z and a small sigma. The outline
// is laid out on a 256-unit grid, the same one the desktop menu's scalable icon uses.
void drawApp(QPainter &p)
{
    p.save();
    p.scale(kToolSize / 256.0, kToolSize / 256.0);
    const QPolygonF sheet = poly({{36, 12}, {176, 12}, {220, 56}, {220, 244}, {36, 244}});
    const QPolygonF fold = poly({{176, 12}, {176, 56}, {220, 56}});
    const QPolygonF zed = poly({{58, 46},
                                {157, 46},
                                {157, 59},
                                {91, 144},
                                {143, 144},
                                {152, 119},
                                {162, 119},
                                {159, 165},
                                {53, 165},
                                {53, 151},
                                {120, 63},
                                {70, 63},
                                {65, 88},
                                {55, 88}});
    const QPolygonF sigma = poly({{150, 178},
                                  {204, 178},
                                  {206, 196},
                                  {198, 196},
                                  {193, 188},
                                  {168, 188},
                                  {186, 208},
                                  {166, 228},
                                  {196, 228},
                                  {201, 218},
                                  {209, 218},
                                  {205, 238},
                                  {148, 238},
                                  {148, 232},
                                  {170, 208},
                                  {150, 184}});
    p.setPen(QPen(kDeepBlueEdge, 12, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kDeepBlue);
    p.drawPolygon(sheet);
    p.setBrush(kFold);
    p.drawPolygon(fold);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawPolygon(zed);
    p.drawPolygon(sigma);
    p.restore();
}

// --- Symbol column ---------------------------------------------------------------------

// Whether pictures made now take the outlines shipped with the program (as it does) or the
// font's own (a test compares the two).
bool shippedOutlines = true;

// The outline of `text` in the symbol face. Every symbol is drawn by scaling this outline:
// the one shipped with the program when it has it, so that start-up loads no glyph, else the
// face's own, read once.
QPainterPath glyphOutline(const QString &text, bool italic)
{
    static QHash<QString, QPainterPath> outlines;
    const QString key = text + (italic ? u'i' : u'r') + (shippedOutlines ? u's' : u'f');
    if (const auto it = outlines.constFind(key); it != outlines.constEnd())
        return *it;
    const QHash<QString, QPainterPath> &shipped = shippedGlyphOutlines();
    const auto found = shipped.constFind(text);
    QPainterPath path =
        shippedOutlines && found != shipped.constEnd() ? *found : fontGlyphOutline(text);
    // Slanting the upright outline saves loading a second face for a few letters.
    if (italic)
        path = QTransform().shear(-0.2, 0).map(path);
    outlines.insert(key, path);
    return path;
}

// Draws `text` in the ink as large as fits in `box`, centred on its inked outline (the font's
// line box would throw off marks that float above the baseline). The size is taken from
// `sizeBy` when given, so that a small mark such as a centred dot keeps the size it has
// among its neighbours instead of swelling to fill the box.
void drawFitted(QPainter &p, const QString &text, const QRectF &box,
                const QString &sizeBy = QString(), bool italic = false)
{
    const QPainterPath glyph = glyphOutline(text, italic);
    const QRectF inked = glyph.boundingRect();
    const QRectF ref = sizeBy.isEmpty() ? inked : glyphOutline(sizeBy, italic).boundingRect();
    if (ref.isEmpty())
        return;
    const qreal k = std::min(box.width() / ref.width(), box.height() / ref.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center());
    p.scale(k, k);
    p.translate(-inked.center());
    p.fillPath(glyph, ink());
    p.restore();
}

// An empty slot of a formula, where the user types an argument.
void slot(QPainter &p, QRectF r)
{
    p.setPen(outlinePen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void drawPower(QPainter &p)
{
    slot(p, QRectF(5.5, 7.5, 9, 9));
    slot(p, QRectF(16.5, 2.5, 5, 5));
}

void drawFraction(QPainter &p)
{
    slot(p, QRectF(9.5, 0.5, 6, 6));
    p.fillRect(QRectF(5, 9, 15, 1), ink());
    slot(p, QRectF(9.5, 12.5, 6, 6));
}

void drawRadical(QPainter &p, bool withIndex)
{
    const qreal dx = withIndex ? 2 : 0;
    QPainterPath r;
    r.moveTo(3.5 + dx, 11.5);
    r.lineTo(5.5 + dx, 10.5);
    r.lineTo(8.5 + dx, 17.5);
    r.lineTo(11.5 + dx, 2.5);
    r.lineTo(21.5 + dx, 2.5);
    p.setPen(QPen(ink(), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(r);
    slot(p, QRectF(13.5 + dx, 6.5, 6, 8));
    if (withIndex)
        slot(p, QRectF(2.5, 3.5, 4, 4));
}

void drawIntegral(QPainter &p, bool withLimits)
{
    if (withLimits) {
        drawFitted(p, QStringLiteral("\u222B"), QRectF(2, 1, 8, 18));
        slot(p, QRectF(9.5, 0.5, 4, 4));
        slot(p, QRectF(8.5, 15.5, 4, 4));
        slot(p, QRectF(14.5, 6.5, 7, 7));
    } else {
        drawFitted(p, QStringLiteral("\u222B"), QRectF(1, 1, 8, 18));
        slot(p, QRectF(9.5, 6.5, 7, 7));
        drawFitted(p, QStringLiteral("d"), QRectF(18, 6, 6, 8));
    }
}

void drawSum(QPainter &p)
{
    slot(p, QRectF(10.5, 0.5, 4, 4));
    drawFitted(p, QStringLiteral("\u03A3"), QRectF(6, 7, 13, 9));
    slot(p, QRectF(10.5, 17.5, 4, 4));
}

// Nominal size of each symbol button; layouts with boxes are drawn on this canvas and scaled
// to the size actually asked for.
QSize nominalSize(int n)
{
    if (n <= 9)
        return {25, 20};
    if (n == 10)
        return {25, 22};
    return {12, 12};
}

} // namespace

namespace {

// Every toolbar picture: its name in the freedesktop icon naming scheme, which the desktop's
// theme is asked for first, and the drawing that stands in where the theme lacks it.
struct ToolPicture
{
    Tool tool;
    const char *themeName; // nullptr: always drawn
    void (*draw)(QPainter &);
};

const ToolPicture toolPictures[] = {
    {Tool::New, "document-new", [](QPainter &p) { page(p, QRectF(4.5, 1.5, 12, 17), 4); }},
    {Tool::Open, "document-open", drawFolder},
    {Tool::Save, "document-save", drawFloppy},
    {Tool::SaveAs, "document-save-as",
     [](QPainter &p) {
         drawFloppy(p);
         const QPointF tip(10.0, 19.0);
         cutOut(p, pencilPath(tip, 12.5, 3.6), 1.0);
         drawPencil(p, tip, 12.5, 3.6);
     }},
    {Tool::Print, "document-print", drawPrinter},
    // The scheme's name for setting up the page and the printer before printing.
    {Tool::PrintSetup, "document-page-setup",
     [](QPainter &p) {
         drawPrinter(p);
         const QPainterPath gear = gearPath(QPointF(15, 15), 4.6, 3.2, 1.3, 8);
         cutOut(p, gear, 1.0);
         p.setPen(QPen(ink(), 0.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
         p.setBrush(accent());
         p.drawPath(gear);
     }},
    {Tool::Undo, "edit-undo", drawUndo},
    // Undo's arrow, mirrored: it points forward.
    {Tool::Redo, "edit-redo",
     [](QPainter &p) {
         p.translate(kToolSize, 0);
         p.scale(-1, 1);
         drawUndo(p);
     }},
    {Tool::Cut, "edit-cut", drawScissors},
    {Tool::Copy, "edit-copy", drawCopy},
    {Tool::Paste, "edit-paste", drawPaste},
    {Tool::Exit, "application-exit", drawExit},
    {Tool::AlignLeft, "format-justify-left", [](QPainter &p) { drawAlign(p, Qt::AlignLeft); }},
    {Tool::AlignCenter, "format-justify-center",
     [](QPainter &p) { drawAlign(p, Qt::AlignHCenter); }},
    {Tool::AlignRight, "format-justify-right", [](QPainter &p) { drawAlign(p, Qt::AlignRight); }},
    // The program's own picture, the same on every desktop.
    {Tool::App, nullptr, drawApp},
};

const ToolPicture *pictureOf(Tool id)
{
    for (const ToolPicture &t : toolPictures) {
        if (t.tool == id)
            return &t;
    }
    return nullptr;
}

} // namespace

void useShippedGlyphOutlines(bool shipped)
{
    shippedOutlines = shipped;
}

QString themeName(Tool id)
{
    const ToolPicture *t = pictureOf(id);
    return t && t->themeName ? QString::fromLatin1(t->themeName) : QString();
}

QIcon drawn(Tool id)
{
    const ToolPicture *t = pictureOf(id);
    if (!t)
        return {};
    if (id == Tool::App) // larger renderings too, for the window title bar and task switcher
        return makeIcon({kToolSize, kToolSize}, t->draw, {1, 1.6, 2, 3.2, 6.4, 12.8});
    return makeIcon({kToolSize, kToolSize}, t->draw);
}

QIcon tool(Tool id)
{
    const QString name = themeName(id);
    if (name.isEmpty())
        return drawn(id);
    // The theme's picture when it has one by that name (it follows the desktop's light or
    // dark look); the drawn one otherwise.
    return QIcon::fromTheme(name, drawn(id));
}

QIcon symbol(int n, QSize size)
{
    if (n < 4 || n > 26)
        return {};
    const QSize nominal = nominalSize(n);
    if (size.isEmpty())
        size = nominal;

    if (n >= 11) {
        struct Glyph
        {
            const char16_t *text;
            const char16_t *sizeBy; // nullptr: fill the square with the glyph itself
            bool italic;            // Greek letters slant, as they do in typeset formulas
        };
        static const Glyph glyphs[] = {
            {u"\u03C0", nullptr, true},  // 11 pi
            {u"\u221E", nullptr, false}, // 12 infinity
            {u"\u00D7", nullptr, false}, // 13 times
            {u"\u22C5", u"x", false},    // 14 centred dot, as big as beside a letter
            {u"\u00F7", nullptr, false}, // 15 division
            {u"\u2260", nullptr, false}, // 16 not equal
            {u"\u2264", nullptr, false}, // 17 less or equal
            {u"\u2265", nullptr, false}, // 18 greater or equal
            {u"\u2208", nullptr, false}, // 19 element of
            {u"\u00AC", nullptr, false}, // 20 logical not
            {u"\u2227", nullptr, false}, // 21 logical and
            {u"\u2228", nullptr, false}, // 22 logical or
            {u"\u222A", nullptr, false}, // 23 union
            {u"\u2229", nullptr, false}, // 24 intersection
            {u"\u03B1", nullptr, true},  // 25 alpha
            {u"\u03B2", nullptr, true},  // 26 beta
        };
        const Glyph &g = glyphs[n - 11];
        const QString text = QString::fromUtf16(g.text);
        const QString sizeBy = g.sizeBy ? QString::fromUtf16(g.sizeBy) : QString();
        const bool italic = g.italic;
        // A thin margin keeps the glyph off the button's edge.
        const qreal margin = std::max<qreal>(1.0, std::min(size.width(), size.height()) / 12.0);
        return makeIcon(
            size,
            [=](QPainter &p) {
                drawFitted(
                    p, text,
                    QRectF(QPointF(0, 0), QSizeF(size)).adjusted(margin, margin, -margin, -margin),
                    sizeBy, italic);
            },
            {1, 2}, QPalette::ButtonText);
    }

    Draw layout;
    switch (n) {
    case 4:
        layout = drawPower;
        break;
    case 5:
        layout = drawFraction;
        break;
    case 6:
        layout = [](QPainter &p) { drawRadical(p, false); };
        break;
    case 7:
        layout = [](QPainter &p) { drawRadical(p, true); };
        break;
    case 8:
        layout = [](QPainter &p) { drawIntegral(p, false); };
        break;
    case 9:
        layout = [](QPainter &p) { drawIntegral(p, true); };
        break;
    default:
        layout = drawSum;
        break;
    }
    return makeIcon(
        size,
        [=](QPainter &p) {
            // Fit the nominal canvas into the requested size, keeping proportions.
            const qreal k = std::min(qreal(size.width()) / nominal.width(),
                                     qreal(size.height()) / nominal.height());
            p.translate((size.width() - nominal.width() * k) / 2,
                        (size.height() - nominal.height() * k) / 2);
            p.scale(k, k);
            layout(p);
        },
        {1, 2}, QPalette::ButtonText);
}

} // namespace icons
