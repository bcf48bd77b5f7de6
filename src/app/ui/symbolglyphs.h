#pragma once
// The outlines of the characters the symbol column draws (pi, infinity, the integral sign...).
// Reading them from the font costs a start-up the loading of each glyph; the program ships
// them instead, read from the same font by a small program when the program is built
// (symbolglyphs_generator.cpp), and reads the font only for a character it was built without.

#include <QHash>
#include <QPainterPath>
#include <QStringList>

namespace icons {

// Every character the symbol column draws from the font.
QStringList symbolGlyphTexts();
// The upright outline of text in the symbol face, as the font gives it now.
QPainterPath fontGlyphOutline(const QString &text);
// The outlines shipped with the program, by text; empty when it was built without them.
const QHash<QString, QPainterPath> &shippedGlyphOutlines();
// Whether the symbol column's pictures made from now on take the shipped outlines (as the
// program does) or read the font (for a test that compares the two).
void useShippedGlyphOutlines(bool shipped);

} // namespace icons
