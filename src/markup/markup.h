#pragma once
// Markup commands as text transformations: each takes the selected text (empty when nothing
// is selected) and gives back the text that replaces it and the caret within that text.
// Line breaks are '\n'. Time stamps are passed in, so each caller reads its own clock.

#include "app/edit.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace markup {

using app::Edit;

// ---- inline markup ----

// "$$" display mathematics between two time-stamped comment lines. With a selection: the
// opening line, the selection on its own lines, the closing line; a final line break only
// if the selection ended with one; caret after all. Empty: three lines, the middle one a
// single space, caret at the start of the middle line.
Edit displayMath(const QString &selection, const QString &startStamp, const QString &endStamp);

// command + "{" + selection + "}" (the whole selection, line breaks kept). With a selection
// the caret goes after the result; empty, between the braces.
Edit wrapInArgument(const QString &selection, const QString &command);

// "{" + selection + "}", caret right after the selection.
Edit braces(const QString &selection);

enum class Delimiter { Parenthesis, Bracket, Brace };
// "\left(" ... "\right)" and "\left[" ... "\right]" around the selection (a space when
// empty), with one enclosing pair of the same kind dropped; "\left\{" + selection +
// " \right\}" keeps the selection as it is. Caret as for an insertion.
Edit delimiters(const QString &selection, Delimiter kind);

// "``" + selection without its double quotes + "''"; nullopt when nothing is selected.
std::optional<Edit> quotes(const QString &selection);

// ---- lines of a selection ----

// The selection as lines: a selection ending with a line break has no empty line after
// that break, and `trailingBreak` remembers it.
struct Lines
{
    QStringList lines;
    bool trailingBreak = false;
};
Lines splitLines(const QString &selection);
QString joinLines(const Lines &l);

// ---- alignment and lists ----

enum class Alignment { Left = 1, Center = 2, Right = 3 };
// The selected lines in a flushleft, center or flushright environment, each line ending in
// one "\\", leading spaces as "\hspace{k ex} " when flush left. A selection of two or more
// lines whose first and last lines carry "%_" is a block made earlier: its environment
// lines are replaced. nullopt when nothing is selected. Caret after the result.
std::optional<Edit> align(const QString &selection, Alignment kind, const QString &beginStamp,
                          const QString &endStamp);

// The item count typed in the list box: 0 for an empty answer or one that does not start
// with a digit; nullopt when it starts with a digit but is not a whole number.
std::optional<int> parseItemCount(const QString &answer);
inline constexpr int maxListItems = 1000;

// An enumerate list numbered `number` with `items` items, each "\item " line preceded by
// "% Viene item number.k" when `withNotes`. Caret at the end of the first "\item " line,
// or after the list when it has none.
Edit numberedList(int number, int items, bool withNotes);

// ---- dates and quick characters ----

// "Enero".."Diciembre" ("Setiembre" for 9); empty for any other number.
QString monthName(int month);
// «05 de Julio del 2000»: two-digit day, month name, four-digit year.
QString spanishDate(const QDate &date);

// The quick button whose hint is `hint`: the selection goes into the hint's first "{}"
// (a hint without one replaces the selection). `backUp` moves the caret left afterwards.
Edit quickInsert(const QString &selection, const QString &hint, int backUp);

// ---- style declarations and command removal ----

// "{" + declaration + " " before the first line, "}" after the last one (before a final
// line break). A command containing "line" (\underline) takes an argument instead:
// command + "{" ... "}". Caret after the result. The selection must not be empty.
Edit wrapDeclaration(const QString &selection, const QString &command);
// The command of a type-style entry: its text before the first "%", spaces removed.
QString styleCommand(const QString &entry);

// Removes the closing brace of the last line (spaces after it stay) and the command that
// opens the first line: "{\name" or "\name" and the character after the name. A selection
// whose last line does not end in "}" comes back unchanged. Caret after the result.
Edit removeCommand(const QString &selection);

// ---- comments ----

// "%" in front of every line that does not start with one.
Edit comment(const QString &selection);
// Every "%" removed.
Edit uncomment(const QString &selection);

} // namespace markup
