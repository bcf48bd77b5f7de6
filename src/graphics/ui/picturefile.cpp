#include "graphics/ui/picturefile.h"

#include "preview/ui/pdfengine.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>

#include <cstdlib>

namespace graphics {

namespace {

// libwmf leaves the image it drew into to the caller and exports no function that frees it:
// it is freed as gd's own gdImageDestroy frees a truecolour image, whose blocks gd took
// with malloc (the pixels in one contiguous block, the row pointers into it).
void freeDrawnImage(void *drawn)
{
    auto *image = static_cast<gdImagePtr>(drawn);
    if (!image)
        return;
    std::free(image->_tpixels);
    std::free(image->tpixels);
    std::free(image->polyInts);
    std::free(image->style);
    if (image->clip) {
        std::free(image->clip->list);
        std::free(image->clip);
    }
    std::free(image);
}

bool tooLarge(QSize size)
{
    return qint64(size.width()) * qint64(size.height()) > largestPicture;
}

std::optional<Picture> readMetafile(const QString &path, QSize fitInto)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;

    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    // Errors come back as codes; libwmf prints nothing of its own on stderr.
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return std::nullopt;
    }
    const std::unique_ptr<wmfAPI, decltype(&wmf_api_destroy)> owner(api, &wmf_api_destroy);

    wmfD_Rect box{};
    unsigned int width = 0, height = 0;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) !=
            wmf_E_None ||
        wmf_scan(api, 0, &box) != wmf_E_None ||
        wmf_display_size(api, &width, &height, 96.0, 96.0) != wmf_E_None || width == 0 ||
        height == 0 || width > 1000000 || height > 1000000)
        return std::nullopt;

    Picture picture;
    picture.pixels = QSize(int(width), int(height));
    if (tooLarge(picture.pixels))
        return picture;
    const QSize drawnSize = fittedSize(picture.pixels, fitInto);
    const int drawnWidth = drawnSize.width();
    const int drawnHeight = drawnSize.height();

    // The gd device draws the scanned box into an image of that size, truecolour pixels
    // with a 7-bit transparency (0 opaque, 127 clear) above the red, green and blue bytes.
    wmf_gd_t *device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->width = unsigned(drawnWidth);
    device->height = unsigned(drawnHeight);
    device->bbox = box;
    const int played = wmf_play(api, 0, &box);
    const std::unique_ptr<void, decltype(&freeDrawnImage)> drawn(device->gd_image, &freeDrawnImage);
    if (played != wmf_E_None || !drawn)
        return std::nullopt;
    const int *pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        return std::nullopt;
    QImage image(drawnWidth, drawnHeight, QImage::Format_ARGB32);
    for (int y = 0; y < drawnHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < drawnWidth; ++x) {
            const unsigned int p = unsigned(pixels[y * drawnWidth + x]);
            const int clear = int((p >> 24) & 0x7f);
            line[x] = qRgba(int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff),
                            255 - (clear * 255 + 63) / 127);
        }
    }
    picture.image = std::move(image);
    return picture;
}

// The size a drawing of size is drawn at to fill box in proportion, larger or smaller.
QSize drawnSizeFor(QSize size, QSize box)
{
    return size.scaled(box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage whitePage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

std::optional<Picture> readSvg(const QString &path, QSize box)
{
    QSvgRenderer renderer;
    if (!renderer.load(path) || !renderer.isValid())
        return std::nullopt;
    const QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return std::nullopt;
    Picture picture;
    picture.pixels = size;
    picture.image = whitePage(drawnSizeFor(size, box));
    QPainter painter(&picture.image);
    renderer.render(&painter, QRectF(picture.image.rect()));
    return picture;
}

// Drawn by the PDF module the preview uses, loaded at the first PDF of either.
std::optional<Picture> readPdf(const QString &path, QSize box)
{
    const preview::PdfEngine *engine = preview::pdfEngine();
    if (!engine)
        return std::nullopt;
    std::optional<preview::PdfFirstPage> page = engine->firstPage(path, box);
    if (!page || page->pixels.isEmpty())
        return std::nullopt;
    return Picture{page->pixels, std::move(page->image)};
}

} // namespace

QSize fittedSize(QSize size, QSize box)
{
    if (size.isEmpty())
        return {1, 1};
    const double scale = std::min({1.0, double(std::max(1, box.width())) / size.width(),
                                   double(std::max(1, box.height())) / size.height()});
    return {std::max(1, int(std::lround(size.width() * scale))),
            std::max(1, int(std::lround(size.height() * scale)))};
}

std::optional<Picture> readPicture(const QString &path, Kind kind, QSize box)
{
    if (kind == Kind::Metafile)
        return readMetafile(path, box);
    if (kind == Kind::Svg)
        return readSvg(path, box);
    if (kind == Kind::Pdf)
        return readPdf(path, box);
    QImageReader reader(path);
    // The header's size, before any pixel is decoded: a reader that cannot tell it is not
    // trusted with the decoding either.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    Picture picture;
    picture.pixels = size;
    if (tooLarge(size))
        return picture;
    const QSize shown = fittedSize(size, box);
    if (shown != size)
        reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    picture.image = std::move(image);
    return picture;
}

} // namespace graphics
