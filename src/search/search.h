#pragma once
// Finding and replacing in a text: a literal text (case-sensitive or not) or a regular
// expression, the forward replacement of "Todas", the exchange of two texts, and the split
// of a text for the selection-only mode with the bytes of its remainder file.

#include "convert/convert.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace search {

struct Options
{
    bool caseSensitive = true;
    bool regularExpression = false;
};

struct Occurrence
{
    qsizetype start = 0, length = 0;
    QRegularExpressionMatch match; // of an expression only
};

// What is looked for. A literal text matches anywhere, not only as a whole word; an empty
// one matches nothing.
class Pattern
{
public:
    Pattern() = default;
    Pattern(const QString &text, Options options);
    bool isValid() const;
    // Where an invalid expression fails, counted from 1.
    qsizetype errorOffset() const { return m_regex.patternErrorOffset() + 1; }
    const QString &text() const { return m_text; }
    // The first occurrence that starts at or after from, up to the end of the text.
    std::optional<Occurrence> findIn(const QString &text, qsizetype from) const;
    // The text that replaces an occurrence: replacement as it is, or with "\1" to "\9" (and
    // "\0") standing for an expression's groups, "\\" for one backslash.
    QString replacementFor(const QString &replacement, const Occurrence &o) const;

private:
    QString m_text;
    Options m_options;
    QRegularExpression m_regex;
};

// "Todas" without the exchange: from `from` onwards, the first occurrence of `first`, then
// every next occurrence of `rest`, each search starting right after the replacement just
// made, are replaced. The changes are in offsets of text.
struct Replaced
{
    convert::Changes changes;
    qsizetype caret = -1; // in the text after: inside the first "{}" of the last
                          // replacement, else after it; -1 when nothing was replaced
};
Replaced replaceForward(const QString &text, qsizetype from, const Pattern &first,
                        const Pattern &rest, const QString &replacement);

// A character of Unicode's private use area that text does not hold.
QString placeholderFor(const QString &text);

// The exchange: every a becomes b and every b becomes a, in three passes from the start (a to
// a placeholder the text does not hold, b to a, the placeholder to b). Literal texts.
struct Exchanged
{
    QString text;
    qsizetype caret = 0; // after the last b written by the third pass, as "Todas" leaves it
};
Exchanged exchange(const QString &text, const QString &a, const QString &b, Qt::CaseSensitivity cs);

// The selection-only mode: a text split into the selected stretch and the rest.
struct Split
{
    QString stretch, remainder;
};
Split split(const QString &text, qsizetype start, qsizetype length);
// The remainder file's bytes: Windows-1252 with CR LF line ends, or UTF-8 with a mark and CR LF
// line ends when the text holds a character that Windows-1252 lacks (or a CR of its own).
// remainderText reads them back exactly.
QByteArray remainderBytes(const QString &remainder);
QString remainderText(const QByteArray &bytes);

} // namespace search
