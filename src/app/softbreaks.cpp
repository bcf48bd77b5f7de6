/*
 * Cuts over-long lines for display and joins them again; needsPieces must be asked first, because
 * withPieces does not look for marks already in the text and withoutPieces would drop those too.
 */
#include "app/softbreaks.h"

namespace app {

namespace {

// Where a piece starting at from ends: after the last space of its final tenth, else at
// pieceChars, moved back off a low surrogate.
qsizetype pieceEnd(QStringView line, qsizetype from)
{
    const qsizetype end = from + pieceChars;
    // With from 0, i runs from 3999 down to 3601, so a cut at a space falls at 3602 to 4000 and
    // the space stays with the piece it ends.
    for (qsizetype i = end - 1; i > end - pieceChars / 10; --i)
        if (line[i] == u' ')
            return i + 1;
    return line[end].isLowSurrogate() ? end - 1 : end;
}

} // namespace

bool needsPieces(QStringView text)
{
    qsizetype start = 0;
    bool longLine = false;
    while (start <= text.size() && !longLine) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        longLine = end - start > pieceLineChars;
        start = end + 1;
    }
    return longLine && !text.contains(pieceMark);
}

QString withPieces(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / pieceChars * 2 + 16);
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(start, end - start);
        qsizetype from = 0;
        if (line.size() > pieceLineChars) {
            // Cutting stops at 6000 or fewer characters left, so the last piece keeps more than
            // 2000 and pieceEnd can read line[from + 4000].
            while (line.size() - from > pieceChars + pieceChars / 2) {
                const qsizetype to = pieceEnd(line, from);
                out += line.mid(from, to - from);
                out += pieceMark;
                out += u'\n';
                from = to;
            }
        }
        out += line.mid(from);
        if (end < text.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

QString withoutPieces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(pieceMark); at >= 0; at = text.indexOf(pieceMark, from)) {
        out += text.mid(from, at - from);
        // The line break goes only where it directly follows the mark; other line ends stay.
        from = at + 1;
        if (from < text.size() && text[from] == u'\n')
            ++from;
    }
    out += text.mid(from);
    return out;
}

} // namespace app
