#pragma once
// The LaTeX tokeniser that the source view's colouring and its spell checking share: one
// line of text and the state the line before ended in go in, the marked spans of the line
// and the state it ends in come out. Qt Core only.

#include <QList>
#include <QString>
#include <QStringView>

namespace sourceview {

// What a span of a line is. Text outside every span is prose.
enum class Kind : quint8 {
    Command, // \frac, \begin, also \\, \{ and \%
    Name,    // the argument of \begin, \end and of commands that name things (\label, \ref)
    Bracket, // { } [ ]
    Math,    // mathematics that is no command or bracket, its delimiters included
    Comment, // from an unescaped % to the end of the line
    Marker,  // a comment the program writes itself: "% Inicio", "% Incio", "% Fin", "% 1"
};

struct Span
{
    int start = 0;
    int length = 0;
    Kind kind = Kind::Command;
    bool math = false; // inside mathematics (a command or bracket of a formula)
    bool operator==(const Span &) const = default;
};

// The state between lines: 0 outside mathematics, otherwise which mathematics is open.
// A line break keeps mathematics open; an empty line (a paragraph break, which TeX refuses
// inside mathematics) closes it, so one unclosed "$" colours no more than its paragraph.
enum State : int {
    Prose = 0,
    InlineDollar = 1,     // $ ... $
    DisplayDollar = 2,    // $$ ... $$
    InlineParen = 3,      // \( ... \)
    DisplayBracket = 4,   // \[ ... \]
    FirstEnvironment = 5, // 5 + index into mathEnvironments(): \begin{align*} ... \end{align*}
};

// The environments whose body is mathematics, starred forms included.
const QList<QStringView> &mathEnvironments();

struct Line
{
    QList<Span> spans; // in order, never overlapping
    int state = Prose; // the state at the end of the line
};

// The spans of one line (without its line break) that starts in state.
Line tokenize(QStringView line, int state);
// The state at the end of the line alone, as tokenize gives it, without building spans.
int endState(QStringView line, int state);

// A word of prose to check: its start and length in the line.
struct Word
{
    int start = 0;
    int length = 0;
    bool operator==(const Word &) const = default;
};
// The words of the line's prose, from its spans: runs of letters (accented letters, "ñ"
// and "ü" included) outside every span. A word glued to a command (espa\~nol, \'{e}xito)
// is left out: its letters are not the word the reader sees.
QList<Word> proseWords(QStringView line, const QList<Span> &spans);

// The line up to its comment: the first "%" that no backslash escapes ("\%" is a percent
// sign, "\\%" a line break and a comment).
QStringView withoutComment(QStringView line);
// The text ('\n' line ends) with every comment removed; its lines and their breaks kept.
QString withoutComments(const QString &text);

} // namespace sourceview
