#pragma once
// The text conversions of the "Editar" menu and the text loops they share, as pure functions
// over a text whose lines end with '\n'; and the difference between a text and its
// conversion as the few stretches that changed, so the editor touches only those.

#include <QList>
#include <QString>
#include <QStringView>

namespace convert {

// Repeats: find the leftmost occurrence of pattern in the current text (case-sensitive) and
// put replacement in its place; every search starts again at the beginning of the text, so
// an occurrence that a replacement or a deletion brings together is replaced as well. Runs in
// time linear in the text. An empty pattern changes nothing.
QString replaceAll(const QString &text, QStringView pattern, QStringView replacement);
// The same loop with nothing put in the place of each occurrence.
QString deleteAll(const QString &text, QStringView pattern);

// Spanish letters to TeX: "á" "é" "í" "ó" "ú" "ñ" "¿" "¡" become "\'a" "\'e" "\'{\i}" "\'o"
// "\'u" "\~n" "?`" "!`"; capitals and "ü" stay.
QString spanishToTex(const QString &text);
// TeX source to plain text: the TeX letter sequences back to letters, percent signs dropped
// (escaped ones kept), "\\" dropped, each "\begin" and "\end" up to its first "}", "\-",
// "\1" as "í", every command name and lone backslash, "$"; "{", "}", "&", "~" as blanks.
QString texToPlain(const QString &text);
// Every "." that stands between two digits becomes ",".
QString decimalComma(const QString &text);
// The upper-case form of s, or its lower-case form when s is already upper case; only the
// ASCII letters change.
QString toggleCase(const QString &s);
// s with each line break turned into one blank.
QString asOneLine(const QString &s);

// One stretch of a text replaced: `removed` characters from `start` (an offset into the
// text before) give way to `inserted`.
struct Change
{
    qsizetype start = 0;
    qsizetype removed = 0;
    QString inserted;
    bool operator==(const Change &) const = default;
};
// Sorted by start, never overlapping, every offset into the text before any of them.
using Changes = QList<Change>;

// The stretches that turn before into after: line by line when both hold the same number of
// lines (each changed line trimmed of what it shares at its two ends), else the one stretch
// between their common beginning and common end.
Changes difference(const QString &before, const QString &after);
// The text with the changes made.
QString applied(const QString &text, const Changes &changes);

} // namespace convert
