#pragma once
// Reading a picture file: a Windows bitmap (or any picture Qt reads) through Qt, a Windows
// metafile through libwmf, which gives its size at the screen's 96 dots per inch and draws
// it for the preview.

#include "graphics/graphics.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace graphics {

struct Picture
{
    QSize pixels; // the picture's own size in pixels
    QImage image; // what is shown; a large metafile is drawn smaller, in proportion
};

// The picture in path, read as a metafile for Kind::Metafile, else through Qt; nothing when
// it cannot be read or has no width or height.
std::optional<Picture> readPicture(const QString &path, Kind kind);

} // namespace graphics
