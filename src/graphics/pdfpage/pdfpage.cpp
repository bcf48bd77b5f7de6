// The first page of a PDF picture, drawn by Poppler. Built as a module of its own and loaded
// at the first PDF picture shown, so that Poppler and the libraries it needs are not loaded
// while the editor starts.

#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>
#include <poppler-qt6.h>

namespace {

// Poppler's own messages about a damaged file are not the user's concern: the panel says
// the file cannot be read.
void ignorePopplerMessage(const QString &, const QVariant &) {}

} // namespace

// The first page of the PDF in path: its size on a screen of 96 dots per inch in pixels,
// and the page drawn as large as fills box in proportion in image. False when the file is
// no PDF, damaged, locked or has no page.
extern "C" Q_DECL_EXPORT bool zembraDrawFirstPdfPage(const QString &path, QSize box, QSize &pixels,
                                                     QImage &image)
{
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(&ignorePopplerMessage, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return false;
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return false;
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty())
        return false;
    pixels = QSize(std::max(1, int(std::lround(points.width() * 96.0 / 72.0))),
                   std::max(1, int(std::lround(points.height() * 96.0 / 72.0))));
    const QSize drawn =
        pixels.scaled(box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Half a pixel more, so that rounding never leaves the last column or row out.
    const double xDpi = 72.0 * (drawn.width() + 0.5) / points.width();
    const double yDpi = 72.0 * (drawn.height() + 0.5) / points.height();
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    image = page->renderToImage(xDpi, yDpi, 0, 0, drawn.width(), drawn.height());
    return !image.isNull();
}
