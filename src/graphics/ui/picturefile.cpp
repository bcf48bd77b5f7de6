#include "graphics/ui/picturefile.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <memory>

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>

#include <cstdlib>

namespace graphics {

namespace {

// A metafile may claim any size; it is drawn at most this many pixels a side.
constexpr int largestDrawn = 2048;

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

std::optional<Picture> readMetafile(const QString &path)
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
    const double scale = std::min(1.0, double(largestDrawn) / std::max(width, height));
    const int drawnWidth = std::max(1, int(std::lround(width * scale)));
    const int drawnHeight = std::max(1, int(std::lround(height * scale)));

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

} // namespace

std::optional<Picture> readPicture(const QString &path, Kind kind)
{
    if (kind == Kind::Metafile)
        return readMetafile(path);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    Picture picture;
    picture.pixels = image.size();
    picture.image = std::move(image);
    return picture;
}

} // namespace graphics
