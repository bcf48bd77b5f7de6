#include "app/ui/symbolglyphs.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

namespace icons {

QStringList symbolGlyphTexts()
{
    return {QStringLiteral("\u03C0"), QStringLiteral("\u221E"), QStringLiteral("\u00D7"),
            QStringLiteral("\u22C5"), QStringLiteral("x"),      QStringLiteral("\u00F7"),
            QStringLiteral("\u2260"), QStringLiteral("\u2264"), QStringLiteral("\u2265"),
            QStringLiteral("\u2208"), QStringLiteral("\u00AC"), QStringLiteral("\u2227"),
            QStringLiteral("\u2228"), QStringLiteral("\u222A"), QStringLiteral("\u2229"),
            QStringLiteral("\u03B1"), QStringLiteral("\u03B2"), QStringLiteral("\u222B"),
            QStringLiteral("d"),      QStringLiteral("\u03A3")};
}

QPainterPath fontGlyphOutline(const QString &text)
{
    // The face the interface already uses holds every symbol of the column.
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QGuiApplication::font().family()});
    // The face's own outline of a single character, without laying the text out (its shaping
    // is a good part of what an outline costs); addText() for what the face lacks, which also
    // finds a face that has it.
    const QRawFont face = QRawFont::fromFont(f);
    const QList<quint32> glyphs =
        face.isValid() ? face.glyphIndexesForString(text) : QList<quint32>();
    QPainterPath path;
    if (glyphs.size() == 1 && glyphs.first() != 0)
        path = face.pathForGlyph(glyphs.first());
    else
        path.addText(0, 0, f, text);
    return path;
}

} // namespace icons
