#include "sourceview/brackets.h"

#include <QList>

namespace sourceview {

namespace {

int bracketSide(QChar c) // +1 opening, -1 closing, 0 none
{
    switch (c.unicode()) {
    case u'{':
    case u'[':
    case u'(':
        return 1;
    case u'}':
    case u']':
    case u')':
        return -1;
    default:
        return 0;
    }
}

QChar partnerChar(QChar c)
{
    switch (c.unicode()) {
    case u'{':
        return u'}';
    case u'}':
        return u'{';
    case u'[':
        return u']';
    case u']':
        return u'[';
    case u'(':
        return u')';
    default:
        return u'(';
    }
}

// Whether each position of text[from, to) counts as a bracket position: not escaped by a
// backslash, not inside a comment. from starts a line; the stretch is read line by line.
QList<bool> countedPositions(QStringView text, qsizetype from, qsizetype to)
{
    QList<bool> counted(to - from, true);
    bool escaped = false;
    bool comment = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            comment = false;
            escaped = false;
            continue;
        }
        if (comment) {
            counted[i - from] = false;
            continue;
        }
        if (escaped) {
            counted[i - from] = false;
            escaped = false;
            continue;
        }
        if (c == u'\\') {
            escaped = true;
        } else if (c == u'%') {
            comment = true;
            counted[i - from] = false;
        }
    }
    return counted;
}

} // namespace

BracketMatch matchBracket(QStringView text, qsizetype caret, qsizetype bound)
{
    BracketMatch m;
    if (caret < 0 || caret > text.size())
        return m;
    // The search reaches bound characters either way; the stretch read starts at the start
    // of the line it reaches, so escapes and comments are read from a line's start.
    qsizetype from = qMax<qsizetype>(0, caret - bound);
    if (from > 0) {
        const qsizetype lineStart = text.lastIndexOf(u'\n', from - 1);
        from = lineStart < 0 ? 0 : lineStart + 1;
    }
    const qsizetype to = qMin(text.size(), caret + bound + 1);
    const QList<bool> counted = countedPositions(text, from, to);
    auto isBracket = [&](qsizetype i) {
        return i >= from && i < to && counted[i - from] && bracketSide(text.at(i)) != 0;
    };
    if (isBracket(caret))
        m.bracket = caret;
    else if (isBracket(caret - 1))
        m.bracket = caret - 1;
    else
        return m;

    const QChar open = text.at(m.bracket);
    const QChar close = partnerChar(open);
    const int step = bracketSide(open);
    const qsizetype limit =
        step > 0 ? qMin(to, m.bracket + bound + 1) : qMax(from - 1, m.bracket - bound - 1);
    int depth = 0;
    for (qsizetype i = m.bracket + step; i != limit; i += step) {
        if (!counted[i - from])
            continue;
        const QChar c = text.at(i);
        if (c == open) {
            ++depth;
        } else if (c == close) {
            if (depth == 0) {
                m.result = BracketMatch::Matched;
                m.partner = i;
                return m;
            }
            --depth;
        }
    }
    // Ran off the text: no partner. Stopped at the bound: there may be one further on.
    const bool endOfText = step > 0 ? limit >= text.size() : limit < 0;
    m.result = endOfText ? BracketMatch::Unmatched : BracketMatch::TooFar;
    return m;
}

} // namespace sourceview
