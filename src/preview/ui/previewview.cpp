/*
 * Shows a PDF as one column of pages in a scroll area. paintEvent draws what the cache holds and
 * asks the Renderer for the missing pieces; each finished piece comes back by signal, enters the
 * cache and causes another paint. relayout() derives the scale, the page tops and the scroll
 * ranges from the page sizes. Positions exist in three forms: points on a page, pixels in the
 * whole column, and viewport pixels with the scroll taken off; pageRect, toView and pageAt convert
 * between them. Generation numbers keep results of earlier loads from mixing with the document on
 * screen.
 */
#include "preview/ui/previewview.h"

#include "app/ui/scrollbarstyle.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// The layout counts on this gap: pageAtY gives the gap above a page to that page, and goToPage
// stops in the middle of it.
constexpr double Gap = 10; // between pages and around them, in pixels
constexpr double MinZoom = 0.1, MaxZoom = 8.0;
// A factor rather than a sum, so a step in and a step out cancel (1.25 × 0.8 = 1) as long as
// neither meets a zoom limit.
constexpr double ZoomStep = 1.25;
// A page larger than this, in pixels, is rendered in tiles, and only those on screen.
constexpr qint64 WholePageLimit = 2600LL * 2600LL;
// Tiles lie on a fixed grid from the page's top-left corner, in device pixels, so scrolling at one
// zoom finds the same tiles in the cache again.
constexpr int Tile = 768;
// The cache: about ten pages at a screen's width, whatever the zoom.
constexpr qsizetype CacheBytes = 48LL * 1024 * 1024;

} // namespace

PreviewView::PreviewView(QWidget *parent)
    : QAbstractScrollArea(parent), m_renderer(new Renderer(this)), m_cache(CacheBytes)
{
    setObjectName(QStringLiteral("previewView"));
    setAccessibleName(QStringLiteral("Páginas del PDF"));
    setFocusPolicy(Qt::StrongFocus);
    // The vertical bar always shows, so that fitting the width never makes it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::paintOnWindowThread(verticalScrollBar());
    // Moves must arrive with no button pressed too, for the hand cursor over links.
    viewport()->setMouseTracking(true);
    m_markTimer.setSingleShot(true);
    m_markTimer.setInterval(1500);
    // paintEvent draws the mark only while this timer runs, so the repaint at its end is what
    // removes it.
    connect(&m_markTimer, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    connect(m_renderer, &Renderer::loaded, this, &PreviewView::adopt);
    connect(m_renderer, &Renderer::failed, this,
            [this](quint64 generation, const QString &path, const QString &why) {
                // Compared with m_asked, the last load requested, and not with m_generation, the
                // document on screen: a failed load never becomes the latter.
                if (generation == m_asked)
                    emit failed(path, why);
            });
    connect(m_renderer, &Renderer::rendered, this,
            [this](const PieceKey &key, const QImage &image) {
                // Pieces belong to the document on screen, so one rendered for a PDF since
                // replaced is dropped here.
                if (image.isNull() || key.generation != m_generation)
                    return;
                // The cost is the image's size in bytes, the unit in which CacheBytes limits the
                // cache.
                m_cache.insert(key, image, image.sizeInBytes());
                viewport()->update();
            });
    connect(m_renderer, &Renderer::textReady, this,
            [this](quint64 generation, int page, const PageText &text) {
                if (generation == m_generation)
                    m_text.insert(page, text);
            });
}

// The renderer is a child of the view, and without this delete the QObject base would destroy it
// only after m_cache and m_text are gone.
PreviewView::~PreviewView()
{
    // The render thread ends (after the piece it is rendering) before anything it fills goes.
    delete m_renderer;
}

// Only asks for the document; the old pages stay on screen until adopt(). The new number in
// m_asked makes the answers to earlier loads be ignored.
void PreviewView::load(const QString &path)
{
    m_asked = m_renderer->load(path);
}

void PreviewView::clear()
{
    m_sizes.clear();
    m_path.clear();
    m_text.clear();
    m_cache.clear();
    m_generation = 0;
    m_selPage = -1;
    m_renderer->want({});
    relayout();
    viewport()->update();
}

// Takes over a document that has opened. The cache is not emptied here, unlike in clear(): exact
// lookups carry the new generation, so older pieces can come up only as the provisional picture
// that paintEvent draws first.
void PreviewView::adopt(quint64 generation, const QString &path, const QList<QSizeF> &sizes)
{
    if (generation != m_asked)
        return; // a newer PDF is on its way
    // The place shown: the page at the top and how far down it, kept across the reload.
    const double y = verticalScrollBar()->value();
    const int page = hasDocument() ? pageAtY(y) : 0;
    // Kept in points, because relayout() may change the scale. With the view at 510, the page's
    // top at 410 and a scale of 2 this is 50 points; at a new scale of 1.5 the view lands 75
    // pixels below the new top.
    const double down = hasDocument() ? (y - m_tops.value(page)) / m_scale : 0;
    const int x = horizontalScrollBar()->value();
    m_generation = generation;
    m_path = path;
    m_sizes = sizes;
    m_text.clear();
    // A selection is a pair of indexes into the old page's words, which mean nothing in the new
    // text.
    m_selPage = -1;
    relayout();
    // A PDF that has become shorter shows its last page instead. With no pages the index is -1 and
    // value() gives 0.
    const int kept = std::min(page, int(m_sizes.size()) - 1);
    scrollToDocY(m_tops.value(kept) + down * m_scale);
    horizontalScrollBar()->setValue(x);
    viewport()->update();
    emit loaded(path);
}

// Recomputes what depends on the page sizes, the zoom and the viewport. It does not hold the
// reading position: callers that want it kept read the page and the offset before the call and
// scroll back after it.
void PreviewView::relayout()
{
    double widest = 0;
    for (const QSizeF &s : m_sizes)
        widest = std::max(widest, s.width());
    if (m_fitWidth && widest > 0) {
        // The widest page sets the scale for all pages. A viewport of 1210 pixels leaves 1190
        // between the gaps, and a page 595 points wide then gets a scale of 2. The floor of 50
        // keeps the room positive in a very narrow view.
        const double room = std::max(50.0, viewport()->width() - 2 * Gap);
        m_scale = std::clamp(room / widest, MinZoom, MaxZoom);
    }
    m_tops.clear();
    double y = Gap;
    for (const QSizeF &s : m_sizes) {
        m_tops.append(y);
        // Heights are rounded page by page, as in pageRect, so tops stay on whole pixels and the
        // two agree. Two pages of 842 pixels have their tops at 10 and 862.
        y += std::round(s.height() * m_scale) + Gap;
    }
    m_height = y;
    m_width = std::round(widest * m_scale) + 2 * Gap;
    const QSize vp = viewport()->size();
    // The range is what does not fit, and 0 when everything does.
    verticalScrollBar()->setRange(0, std::max(0, int(m_height) - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setRange(0, std::max(0, int(m_width) - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(40);
}

// The page's rectangle in column pixels, before scrolling. It is centred in the wider of the
// column and the viewport: a page of 600 pixels in a viewport of 1000 starts at 200, while the
// widest page of a wider column starts at Gap.
QRectF PreviewView::pageRect(int page) const
{
    const QSizeF s = m_sizes.value(page) * m_scale;
    const double left =
        std::max(Gap, (std::max(m_width, double(viewport()->width())) - s.width()) / 2);
    return QRectF(left, m_tops.value(page), std::round(s.width()), std::round(s.height()));
}

int PreviewView::pageAtY(double y) const
{
    // The last page whose top, less the gap above it, is at or above y.
    auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y + Gap);
    // upper_bound finds the first top beyond y + Gap, and the page before it is the answer. With
    // tops at 10 and 862, y = 851 gives page 0 and y = 852 gives page 1. An empty list also gives
    // 0, so callers test hasDocument() first.
    return std::max(0, int(it - m_tops.begin()) - 1);
}

int PreviewView::currentPage() const
{
    return hasDocument() ? pageAtY(verticalScrollBar()->value() + 1) : -1;
}

std::pair<int, int> PreviewView::visiblePages() const
{
    if (!hasDocument())
        return {-1, -1};
    const double top = verticalScrollBar()->value();
    return {pageAtY(top), pageAtY(top + viewport()->height())};
}

void PreviewView::scrollToDocY(double y)
{
    // The scroll bar holds the value within its range, so callers may pass positions above the
    // start or beyond the end.
    verticalScrollBar()->setValue(int(std::round(y)));
}

void PreviewView::goToPage(int page, double top)
{
    if (!hasDocument())
        return;
    // The clamp lets the page keys ask for one page before the first or after the last.
    page = std::clamp(page, 0, pageCount() - 1);
    scrollToDocY(m_tops.value(page) - Gap / 2 + top * m_scale);
}

void PreviewView::setZoom(double scale)
{
    scale = std::clamp(scale, MinZoom, MaxZoom);
    const double y = verticalScrollBar()->value();
    const int page = hasDocument() ? pageAtY(y) : 0;
    // Page and offset must be read before m_scale changes, while the tops and the scale still
    // belong to the same layout.
    const double down = hasDocument() ? (y - m_tops.value(page)) / m_scale : 0;
    // Left on, the fit would make relayout() replace the scale just chosen.
    m_fitWidth = false;
    m_scale = scale;
    relayout();
    if (hasDocument())
        scrollToDocY(m_tops.value(page) + down * m_scale);
    viewport()->update();
    emit zoomChanged(m_scale);
}

void PreviewView::zoomBy(double factor)
{
    setZoom(m_scale * factor);
}

void PreviewView::fitWidth()
{
    m_fitWidth = true;
    relayout();
    viewport()->update();
    emit zoomChanged(m_scale);
}

QPointF PreviewView::toView(int page, QPointF point) const
{
    const QRectF r = pageRect(page);
    return QPointF(r.left() + point.x() * m_scale - horizontalScrollBar()->value(),
                   r.top() + point.y() * m_scale - verticalScrollBar()->value());
}

// The inverse of toView. It gives -1 in the gaps and beside a page, and then leaves point
// untouched.
int PreviewView::pageAt(QPoint viewPos, QPointF *point) const
{
    if (!hasDocument())
        return -1;
    const QPointF doc(viewPos.x() + horizontalScrollBar()->value(),
                      viewPos.y() + verticalScrollBar()->value());
    const int page = pageAtY(doc.y());
    const QRectF r = pageRect(page);
    if (!r.contains(doc))
        return -1;
    if (point)
        *point = (doc - r.topLeft()) / m_scale;
    return page;
}

void PreviewView::mark(int page, const QRectF &box)
{
    if (!hasDocument())
        return;
    m_markPage = std::clamp(page, 0, pageCount() - 1);
    m_markBox = box;
    // The box in the middle of the view, and its left edge in sight.
    const QRectF r = pageRect(m_markPage);
    const double middle = r.top() + box.center().y() * m_scale;
    scrollToDocY(middle - viewport()->height() / 2.0);
    const double left = r.left() + box.left() * m_scale;
    // Sideways the view moves only when the box's left edge is out of sight, so a jump within a
    // visible column does not shift the page.
    if (left < horizontalScrollBar()->value() ||
        left > horizontalScrollBar()->value() + viewport()->width())
        horizontalScrollBar()->setValue(int(left - Gap));
    // Starting it again while it runs gives the new mark its full 1500 ms.
    m_markTimer.start();
    viewport()->update();
}

// Each page in sight is first covered with something at once, then with the exact pieces the cache
// holds; the missing ones are put on the list for the renderer. The selection and the mark are
// painted last, so no page image hides them.
void PreviewView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    if (!hasDocument())
        return;
    const double dpr = devicePixelRatioF();
    // A whole number, so keys compare exactly where doubles might differ by a rounding. A scale of
    // 1.25 on a screen with ratio 2 gives 2500.
    const int zoomKey = int(std::round(m_scale * dpr * 1000));
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF seen(scroll, QSizeF(viewport()->size()));
    const int first = pageAtY(seen.top());
    const int last = pageAtY(seen.bottom());
    QList<PieceKey> wanted, later;
    for (int page = first; page <= last; ++page) {
        const QRectF r = pageRect(page);
        const QRectF target = r.translated(-scroll);
        // Sizes of pieces are in device pixels, while the painter and the scroll bars work in
        // logical ones.
        const QSize pixels = (r.size() * dpr).toSize();
        // What shows at once: the page at any zoom kept, scaled, or white.
        PieceKey old;
        if (const QImage *any = m_cache.anyOfPage(page, &old))
            p.drawImage(target, *any);
        else
            p.fillRect(target, Qt::white);
        // A page of 595 × 842 points at scale 2 and ratio 1 has about 2 million pixels and is
        // rendered whole; at scale 5 it has about 12.5 million, over the limit of 6.76 million,
        // and is cut into tiles. The product is taken in 64 bits so that it cannot overflow an
        // int.
        if (qint64(pixels.width()) * pixels.height() <= WholePageLimit) {
            // An empty rectangle in the key stands for the whole page.
            const PieceKey key{m_generation, page, zoomKey, {}};
            if (const QImage *image = m_cache.find(key)) {
                // When the provisional picture was already the exact one, it is not drawn twice.
                if (old != key)
                    p.drawImage(target, *image);
            } else {
                wanted.append(key);
            }
            continue;
        }
        // A high zoom: the tiles of the part in sight alone.
        const QRectF part = seen.intersected(r).translated(-r.topLeft());
        // Indexes of the first and last tile touched: a part from 1000 to 2000 device pixels
        // covers tiles 1 and 2, as 1000 / 768 = 1 and 2000 / 768 = 2.
        const int x0 = int(part.left() * dpr) / Tile, x1 = int(part.right() * dpr) / Tile;
        const int y0 = int(part.top() * dpr) / Tile, y1 = int(part.bottom() * dpr) / Tile;
        for (int ty = y0; ty <= y1; ++ty) {
            for (int tx = x0; tx <= x1; ++tx) {
                // Tiles at the right and bottom edges are cut to the page. One that begins exactly
                // where the page ends comes out empty and is skipped.
                const QRect tile =
                    QRect(tx * Tile, ty * Tile, Tile, Tile).intersected(QRect(QPoint(), pixels));
                if (tile.isEmpty())
                    continue;
                const PieceKey key{m_generation, page, zoomKey, tile};
                if (const QImage *image = m_cache.find(key))
                    p.drawImage(QRectF(target.topLeft() + QPointF(tile.topLeft()) / dpr,
                                       QSizeF(tile.size()) / dpr),
                                *image);
                else
                    wanted.append(key);
            }
        }
    }
    // The neighbours, rendered once the pages in sight are, so that scrolling finds them.
    for (int page : {first - 1, last + 1}) {
        if (page < 0 || page >= pageCount())
            continue;
        const QSize pixels = (pageRect(page).size() * dpr).toSize();
        const PieceKey key{m_generation, page, zoomKey, {}};
        if (qint64(pixels.width()) * pixels.height() <= WholePageLimit && !m_cache.contains(key))
            later.append(key);
    }
    // Sent on each paint, so the list follows the scroll position and the zoom.
    m_renderer->want(wanted + later);

    // The selection and the mark over the pages.
    if (m_selPage >= first && m_selPage <= last && m_selFrom >= 0) {
        const QList<PdfWord> &words = m_text.value(m_selPage).words;
        // A drag backwards leaves m_selTo below m_selFrom, so the ends are put in order here and
        // again in selectedText().
        const int from = std::min(m_selFrom, m_selTo), to = std::max(m_selFrom, m_selTo);
        for (int i = from; i <= to && i < words.size(); ++i) {
            const QRectF b = words[i].box;
            p.fillRect(QRectF(toView(m_selPage, b.topLeft()), b.size() * m_scale),
                       QColor(0x30, 0x60, 0xd0, 90));
        }
    }
    if (m_markTimer.isActive() && m_markPage >= first && m_markPage <= last) {
        const QRectF b = m_markBox.adjusted(-2, -2, 2, 2);
        const QRectF r(toView(m_markPage, b.topLeft()), b.size() * m_scale);
        p.fillRect(r, QColor(0xff, 0xd0, 0x00, 110));
        p.setPen(QPen(QColor(0xe0, 0x80, 0x00), 2));
        p.drawRect(r);
    }
}

// True when every piece paintEvent needs for the pages in sight is in the cache. The zoom key, the
// size limit and the tile grid must stay the same as there, or this would wait for pieces nobody
// asks for. The neighbouring pages do not count.
bool PreviewView::settled() const
{
    if (!hasDocument())
        return true;
    const double dpr = devicePixelRatioF();
    const int zoomKey = int(std::round(m_scale * dpr * 1000));
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF seen(scroll, QSizeF(viewport()->size()));
    const auto [first, last] = visiblePages();
    for (int page = first; page <= last; ++page) {
        const QRectF r = pageRect(page);
        const QSize pixels = (r.size() * dpr).toSize();
        if (qint64(pixels.width()) * pixels.height() <= WholePageLimit) {
            if (!m_cache.contains(PieceKey{m_generation, page, zoomKey, {}}))
                return false;
            continue;
        }
        const QRectF part = seen.intersected(r).translated(-r.topLeft());
        for (int ty = int(part.top() * dpr) / Tile; ty <= int(part.bottom() * dpr) / Tile; ++ty) {
            for (int tx = int(part.left() * dpr) / Tile; tx <= int(part.right() * dpr) / Tile;
                 ++tx) {
                const QRect tile =
                    QRect(tx * Tile, ty * Tile, Tile, Tile).intersected(QRect(QPoint(), pixels));
                if (!tile.isEmpty() &&
                    !m_cache.contains(PieceKey{m_generation, page, zoomKey, tile}))
                    return false;
            }
        }
    }
    return true;
}

void PreviewView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    relayoutKeepingPlace();
}

bool PreviewView::viewportEvent(QEvent *e)
{
    // The viewport changes size after the area, by its scroll bars.
    if (e->type() == QEvent::Resize)
        relayoutKeepingPlace();
    return QAbstractScrollArea::viewportEvent(e);
}

void PreviewView::relayoutKeepingPlace()
{
    const double y = verticalScrollBar()->value();
    const int page = hasDocument() ? pageAtY(y) : 0;
    // In points, as in adopt(): while the width is being fitted, a resize changes the scale, and
    // an offset in pixels would drift.
    const double down = hasDocument() ? (y - m_tops.value(page)) / m_scale : 0;
    relayout();
    if (hasDocument())
        scrollToDocY(m_tops.value(page) + down * m_scale);
}

bool PreviewView::event(QEvent *e)
{
    // The window's own Ctrl++, Ctrl+- and Ctrl+C (the editor's zoom and copy) are left to the
    // preview while it has the keyboard.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (k->matches(QKeySequence::Copy) ||
            (ctrl &&
             (t == u"+" || t == u"=" || t == u"-" || t == u"0" || k->key() == Qt::Key_Plus ||
              k->key() == Qt::Key_Minus || k->key() == Qt::Key_Equal || k->key() == Qt::Key_0))) {
            // Accepting a ShortcutOverride makes Qt deliver the key to this widget as an ordinary
            // press, handled in keyPressEvent, instead of firing the window's shortcut. The keys
            // tested here and there must therefore match.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void PreviewView::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const QString t = e->text();
    if (e->matches(QKeySequence::Copy)) {
        const QString text = selectedText();
        // With nothing selected the clipboard keeps what it had.
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    // Both the text and the key code are tested, since Ctrl can change the text a key gives. "="
    // counts as plus because on many keyboards they share a key.
    if (ctrl && (t == u"+" || t == u"=" || e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal)) {
        zoomBy(ZoomStep);
        return;
    }
    if (ctrl && (t == u"-" || e->key() == Qt::Key_Minus)) {
        zoomBy(1 / ZoomStep);
        return;
    }
    if (ctrl && (t == u"0" || e->key() == Qt::Key_0)) {
        fitWidth();
        return;
    }
    switch (e->key()) {
    case Qt::Key_PageDown:
        goToPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp: {
        // To the top of the page in sight, or of the one before when already there.
        const int page = currentPage();
        // goToPage() stops half a gap above the page, so a top at 862 leaves the bar at 857. The
        // extra pixel absorbs rounding: up to 858 counts as being at the top, and the key goes on
        // to the page before.
        const bool atTop = verticalScrollBar()->value() <= m_tops.value(page) - Gap / 2 + 1;
        goToPage(atTop ? page - 1 : page);
        return;
    }
    case Qt::Key_Home:
        goToPage(0);
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void PreviewView::wheelEvent(QWheelEvent *e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        // Only the sign of the turn counts, one zoom step for each event. A purely sideways turn
        // gives 0 and changes nothing, yet the event is still consumed.
        const int dy = e->angleDelta().y();
        if (dy)
            zoomBy(dy > 0 ? ZoomStep : 1 / ZoomStep);
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

// The word nearest to the point, so a drag may start or end in a margin or between lines. The
// result is -1 when the page has no words or its text has not arrived.
int PreviewView::wordAt(int page, QPointF point) const
{
    const QList<PdfWord> &words = m_text.value(page).words;
    int best = -1;
    double bestDistance = 1e9;
    for (int i = 0; i < words.size(); ++i) {
        const QRectF &b = words[i].box;
        const double dx = std::max({b.left() - point.x(), 0.0, point.x() - b.right()});
        const double dy = std::max({b.top() - point.y(), 0.0, point.y() - b.bottom()});
        // Distances are 0 inside the box. A word 30 points to the side on the same line scores 30
        // and wins over one 10 points below, which scores 40.
        const double d = dx + 4 * dy; // the line matters more than the column
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void PreviewView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    QPointF point;
    const int page = pageAt(e->position().toPoint(), &point);
    if (e->button() != Qt::LeftButton || page < 0) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    // Tested before the links, so Ctrl+click on a link goes to the source instead of following it.
    if (e->modifiers() & Qt::ControlModifier) {
        emit syncRequested(page, point);
        return;
    }
    for (const PdfLink &link : m_text.value(page).links) {
        if (link.area.contains(point) && link.targetPage >= 0) {
            goToPage(link.targetPage, link.targetTop);
            return;
        }
    }
    m_selPage = page;
    // Both ends start at the same word, so a plain click selects one word; dragging then moves
    // m_selTo alone.
    m_selFrom = m_selTo = wordAt(page, point);
    m_selecting = true;
    viewport()->update();
}

void PreviewView::mouseMoveEvent(QMouseEvent *e)
{
    QPointF point;
    const int page = pageAt(e->position().toPoint(), &point);
    // A selection stays within one page: while the pointer is on another page or in a gap, the
    // last word reached remains its end.
    if (m_selecting && page == m_selPage) {
        m_selTo = wordAt(page, point);
        viewport()->update();
    }
    // A hand over links.
    bool overLink = false;
    if (page >= 0)
        for (const PdfLink &link : m_text.value(page).links)
            overLink = overLink || (link.targetPage >= 0 && link.area.contains(point));
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PreviewView::mouseReleaseEvent(QMouseEvent *e)
{
    // Handled as a last move, so the word under the pointer at the release is included before
    // selecting stops.
    mouseMoveEvent(e);
    m_selecting = false;
}

// Joins the words from the lower index to the higher, in the order of the page's word list, so a
// backward drag gives the same text as a forward one.
QString PreviewView::selectedText() const
{
    if (m_selPage < 0 || m_selFrom < 0)
        return {};
    const QList<PdfWord> &words = m_text.value(m_selPage).words;
    const int from = std::min(m_selFrom, m_selTo), to = std::max(m_selFrom, m_selTo);
    QString text;
    for (int i = from; i <= to && i < words.size(); ++i) {
        text += words[i].text;
        if (i == to)
            break;
        // A word lower than this one's middle starts a new line.
        if (words[i + 1].box.top() > words[i].box.center().y())
            text += u'\n';
        else if (words[i].spaceAfter)
            text += u' ';
    }
    return text;
}

} // namespace preview
