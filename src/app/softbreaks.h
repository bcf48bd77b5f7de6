#pragma once
// Display pieces of a very long line. The editor lays a paragraph out again whole at every
// key typed in it, which takes a second for a line of some megabytes; such a line is held
// as pieces of a few thousand characters, each piece but the last ended by a mark and a
// paragraph break that belong to no file. The mark is U+2064 INVISIBLE PLUS, which is drawn
// as nothing and all but unknown in LaTeX source (the text editor keeps U+FDD0 and U+FDD1
// for itself): a text holding one is never cut, so a mark always means a piece's end.
// Qt Core only.

#include <QString>
#include <QStringView>

namespace app {

inline constexpr QChar pieceMark{0x2064};
// Lines longer than this are cut into pieces of about pieceChars.
inline constexpr qsizetype pieceLineChars = 100'000;
inline constexpr qsizetype pieceChars = 4'000;

// Whether the text ('\n' line ends) has a line to cut and may be cut.
bool needsPieces(QStringView text);
// The text with each long line cut into pieces, each cut after a space where one lies near
// the piece's end, never inside a surrogate pair.
QString withPieces(QStringView text);
// The text as the file holds it: every mark dropped, with the line break after it.
QString withoutPieces(QStringView text);

} // namespace app
