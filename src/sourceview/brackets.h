#pragma once
// The partner of a bracket in LaTeX source: { with }, [ with ], ( with ). Qt Core only.

#include <QStringView>

namespace sourceview {

// How far the search for a partner reaches either way, in characters: beyond it a bracket
// is neither matched nor called unmatched, so a large document costs nothing extra.
inline constexpr qsizetype bracketSearchBound = 20000;

struct BracketMatch
{
    enum Result { NoBracket, Matched, Unmatched, TooFar } result = NoBracket;
    qsizetype bracket = -1; // the bracket at the caret
    qsizetype partner = -1; // its partner, when Matched
};

// The bracket next to the caret (the one after it, else the one before it) and its
// partner. Brackets written as commands (\{, \}) and those in comments are not counted.
// text is a stretch of the document that starts at a line's start; caret an offset into it.
BracketMatch matchBracket(QStringView text, qsizetype caret, qsizetype bound = bracketSearchBound);

} // namespace sourceview
