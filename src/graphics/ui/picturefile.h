#pragma once
// Reading a picture file: a Windows bitmap, a PNG or a JPEG (or any picture Qt reads)
// through Qt, a Windows metafile through libwmf, which gives its size at the screen's 96 dots
// per inch and draws it for the preview, an SVG through Qt SVG and the first page of a PDF
// through Poppler, both drawn to fill the box.

#include "graphics/graphics.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace graphics {

struct Picture
{
    QSize pixels; // the picture's own size in pixels
    // What is shown: the picture decoded or drawn to fit the box it was read for, in
    // proportion; null when the picture has more than largestPicture pixels.
    QImage image;
};

// A picture with more pixels than this is measured but not decoded.
constexpr qint64 largestPicture = 100'000'000;

// size made to fit box, in proportion, never larger than it was; at least one pixel a side.
QSize fittedSize(QSize size, QSize box);

// The picture in path, read as a metafile for Kind::Metafile, an SVG for Kind::Svg, a PDF's
// first page for Kind::Pdf, else through Qt; nothing when it cannot be read (damaged, locked,
// no page) or has no width or height. Its image is decoded (a bitmap) or drawn (a metafile)
// straight at the size that fits box, so that what is held stays within the box whatever
// size the file claims; an SVG or a PDF page is drawn as large as fills the box in
// proportion, its pixels being its size at 96 dots per inch.
std::optional<Picture> readPicture(const QString &path, Kind kind, QSize box);

} // namespace graphics
