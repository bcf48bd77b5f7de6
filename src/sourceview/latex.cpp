/*
 * Cuts a line of LaTeX into marked spans and works out which mathematics is still open at its end.
 * tokenize and endState both run a Scanner from the state the line before ended in, so lines must
 * be read in order, each result going into the next call; the second passes no span list and gets
 * the state alone. proseWords then reads the gaps between the spans tokenize gave for that same
 * line. The comment strippers at the end stand apart: they look at backslashes and percent signs
 * and need no state.
 */
#include "sourceview/latex.h"

namespace sourceview {

// A name's position here is part of the state between lines: align* stands at index 3, so its body
// has state 5 + 3 = 8. States kept from earlier lines lose their meaning if the order changes
// while they are in use.
const QList<QStringView> &mathEnvironments()
{
    static const QList<QStringView> names{u"equation",    u"equation*", u"align",    u"align*",
                                          u"gather",      u"gather*",   u"multline", u"multline*",
                                          u"displaymath", u"eqnarray",  u"eqnarray*"};
    return names;
}

namespace {

// Commands whose braced argument names something (a file, a label, a class) rather than
// being text to read.
bool namesThings(QStringView command)
{
    // begin and end belong here so that the environment's name is marked as a Name and not read as
    // prose. The argument of a command not listed, such as \textbf, stays text whose words are
    // checked.
    static const QStringView names[] = {u"begin",          u"end",
                                        u"label",          u"ref",
                                        u"eqref",          u"pageref",
                                        u"cite",           u"usepackage",
                                        u"documentclass",  u"input",
                                        u"include",        u"includegraphics",
                                        u"bibliography",   u"bibliographystyle",
                                        u"newtheorem",     u"url",
                                        u"newenvironment", u"renewenvironment",
                                        u"pagestyle",      u"thispagestyle",
                                        u"hspace",         u"vspace",
                                        u"setlength",      u"color",
                                        u"textcolor"};
    for (QStringView n : names) {
        if (n == command)
            return true;
    }
    return false;
}

// The @ counts as a letter, so a name such as \foo@bar is one command. Digits and accented letters
// end a name.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'@';
}

// An empty line counts as blank too, as no character fails the test. In Scanner::run a blank line
// closes whatever mathematics was open.
bool isBlank(QStringView line)
{
    for (QChar c : line) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// A comment the program writes itself: "Inicio", "Incio", "Fin", "Viene item" or a number.
bool isMarker(QStringView comment)
{
    QStringView rest = comment.mid(1).trimmed();
    for (QStringView word : {QStringView(u"Inicio"), QStringView(u"Incio"), QStringView(u"Fin"),
                             QStringView(u"Viene item")}) {
        // The character after the word must not be a letter: "% Fin 3" is a marker, "% Final" is
        // an ordinary comment.
        if (rest.startsWith(word) &&
            (rest.size() == word.size() || !rest.at(word.size()).isLetter()))
            return true;
    }
    // Without this a bare "%" would pass the digit loop below, which has nothing to reject, and
    // count as a marker.
    if (rest.isEmpty())
        return false;
    for (QChar c : rest) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// Reads one line from left to right, once. m_state changes as delimiters are met, so a span's math
// flag depends on whether it is added before or after the change.
class Scanner
{
public:
    Scanner(QStringView line, int state, QList<Span> *spans)
        : m_line(line), m_state(state), m_spans(spans)
    {
    }

    int run()
    {
        if (isBlank(m_line))
            return Prose;
        const qsizetype n = m_line.size();
        const char16_t *const text = m_line.utf16();
        qsizetype i = 0;
        while (i < n) {
            // Only the state asked for (a long document read, its states carried down): no
            // character but these three changes it, and the others make no spans.
            if (!m_spans) {
                while (i < n && text[i] != u'\\' && text[i] != u'$' && text[i] != u'%')
                    ++i;
                if (i == n)
                    break;
            }
            const QChar c = m_line.at(i);
            switch (c.unicode()) {
            case u'%':
                // The rest of the line is the comment, and the state goes on unchanged: "$a % b"
                // ends with the inline formula still open.
                add(int(i), int(n - i), isMarker(m_line.mid(i)) ? Kind::Marker : Kind::Comment);
                return m_state;
            case u'\\':
                // command and dollar return the index after what they consumed, so the increment
                // below the switch must be skipped.
                i = command(i);
                continue;
            case u'$':
                i = dollar(i);
                continue;
            case u'{':
            case u'}':
            case u'[':
            case u']':
                add(int(i), 1, Kind::Bracket);
                break;
            default:
                if (m_state != Prose)
                    add(int(i), 1, Kind::Math);
                break;
            }
            ++i;
        }
        return m_state;
    }

private:
    void add(int start, int length, Kind kind)
    {
        // An empty argument, as in \label{}, gets no Name span.
        if (!m_spans || length <= 0)
            return;
        // A comment is outside the formula whatever state it stands in.
        const bool math = m_state != Prose && kind != Kind::Comment && kind != Kind::Marker;
        // Mathematics arrives mostly one character at a time and is joined here: "$x+1$" becomes a
        // single span of length 5. A command or bracket in between starts a new one.
        if (kind == Kind::Math && !m_spans->isEmpty()) {
            Span &last = m_spans->last();
            if (last.kind == Kind::Math && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        m_spans->append({start, length, kind, math || kind == Kind::Math});
    }

    qsizetype dollar(qsizetype i)
    {
        const bool twice = i + 1 < m_line.size() && m_line.at(i + 1) == u'$';
        switch (m_state) {
        case Prose:
            m_state = twice ? DisplayDollar : InlineDollar;
            add(int(i), twice ? 2 : 1, Kind::Math);
            return i + (twice ? 2 : 1);
        // One dollar closes the formula even when another follows, so "$a$$b$" is two inline
        // formulas in a row.
        case InlineDollar:
            add(int(i), 1, Kind::Math);
            m_state = Prose;
            return i + 1;
        // A single dollar inside $$ ... $$ is marked as mathematics but closes nothing; it takes
        // two together.
        case DisplayDollar:
            add(int(i), twice ? 2 : 1, Kind::Math);
            if (twice)
                m_state = Prose;
            return i + (twice ? 2 : 1);
        default: // a dollar inside \( \), \[ \] or an environment is no delimiter of its own
            add(int(i), 1, Kind::Math);
            return i + 1;
        }
    }

    // A backslash at i: a command of letters, a control symbol or a lone backslash.
    qsizetype command(qsizetype i)
    {
        const qsizetype n = m_line.size();
        qsizetype j = i + 1;
        while (j < n && isAsciiLetter(m_line.at(j)))
            ++j;
        if (j > i + 1) {
            const QStringView name = m_line.mid(i + 1, j - i - 1);
            const bool begin = name == u"begin";
            const bool end = name == u"end";
            if (end) {
                // \end{align*} closes the environment it names: the whole of it is mathematics.
                const qsizetype after = argumentEnd(j);
                // The name must match the environment that is open. Any other \end, or one whose
                // braces do not close on this line, falls through to the general case and leaves
                // the state alone.
                if (m_state >= FirstEnvironment && after > j &&
                    environmentAt(j) == m_state - FirstEnvironment) {
                    add(int(i), int(j - i), Kind::Command);
                    j = argument(j);
                    // Set after the spans are added, so that the command and its braces still
                    // carry the math flag.
                    m_state = Prose;
                    return j;
                }
            }
            add(int(i), int(j - i), Kind::Command);
            if (namesThings(name)) {
                const int env = begin ? environmentAt(j) : -1;
                j = argument(j);
                // The state changes after the argument is marked, so \begin{align} itself lies
                // outside the mathematics. Starting from prose alone keeps an environment opened
                // inside a formula from replacing the outer state.
                if (begin && env >= 0 && m_state == Prose)
                    m_state = FirstEnvironment + env;
            }
            return j;
        }
        // A backslash that ends the line has no second character, and a span of two would run past
        // the end.
        if (j >= n) {
            add(int(i), 1, Kind::Command);
            return j;
        }
        const QChar s = m_line.at(j);
        if (m_state == Prose && (s == u'(' || s == u'[')) {
            m_state = s == u'(' ? InlineParen : DisplayBracket;
            add(int(i), 2, Kind::Math);
            return j + 1;
        }
        if ((m_state == InlineParen && s == u')') || (m_state == DisplayBracket && s == u']')) {
            add(int(i), 2, Kind::Math);
            m_state = Prose;
            return j + 1;
        }
        // Both characters are consumed together, so the dollar of \$ or the percent sign of \%
        // never reaches run as a delimiter or a comment.
        add(int(i), 2, Kind::Command);
        return j + 1;
    }

    // Where the braced argument that starts at i (after optional spaces) ends, or i.
    qsizetype argumentEnd(qsizetype i) const
    {
        qsizetype k = i;
        while (k < m_line.size() && m_line.at(k) == u' ')
            ++k;
        if (k >= m_line.size() || m_line.at(k) != u'{')
            return i;
        // The first closing brace ends the argument; nested braces are not counted. An argument
        // not closed on this line is treated as none, which callers see as i returned unchanged.
        const qsizetype close = m_line.indexOf(u'}', k);
        return close < 0 ? i : close + 1;
    }

    // The index of the mathematics environment named by the argument at i, or -1.
    int environmentAt(qsizetype i) const
    {
        const qsizetype end = argumentEnd(i);
        if (end == i)
            return -1;
        const qsizetype open = m_line.indexOf(u'{', i);
        // For "\begin{align}" with i = 6, open is 6 and end is 13, so 13 - 6 - 2 = 5 characters
        // from 7 on give "align", index 2.
        const QStringView name = m_line.mid(open + 1, end - open - 2);
        return int(mathEnvironments().indexOf(name));
    }

    // Marks an optional [options] and a braced argument after a command that names things.
    qsizetype argument(qsizetype i)
    {
        const qsizetype n = m_line.size();
        qsizetype k = i;
        while (k < n && m_line.at(k) == u' ')
            ++k;
        if (k < n && m_line.at(k) == u'[') {
            const qsizetype close = m_line.indexOf(u']', k);
            // Nothing is marked yet, so run goes on from i and reads the unclosed bracket as
            // ordinary text.
            if (close < 0)
                return i;
            add(int(k), 1, Kind::Bracket);
            add(int(k + 1), int(close - k - 1), Kind::Name);
            add(int(close), 1, Kind::Bracket);
            k = close + 1;
        }
        if (k >= n || m_line.at(k) != u'{')
            return k;
        const qsizetype close = m_line.indexOf(u'}', k);
        if (close < 0)
            return k;
        add(int(k), 1, Kind::Bracket);
        add(int(k + 1), int(close - k - 1), Kind::Name);
        add(int(close), 1, Kind::Bracket);
        return close + 1;
    }

    QStringView m_line;
    int m_state;
    // Null when only the state is wanted; otherwise the caller's list, not owned.
    QList<Span> *m_spans;
};

// The accents written with a symbol. Checking the length first makes sure there is a character
// after the backslash to read.
bool isAccentSymbol(QStringView line, const Span &s)
{
    if (s.kind != Kind::Command || s.length != 2)
        return false;
    const char16_t c = line.at(s.start + 1).unicode();
    return c == u'\'' || c == u'`' || c == u'^' || c == u'"' || c == u'~' || c == u'=' || c == u'.';
}

} // namespace

Line tokenize(QStringView line, int state)
{
    Line result;
    // A negative state, as before the first block, counts as prose; Scanner needs a state of 0 or
    // more to compare with FirstEnvironment.
    result.state = Scanner(line, state < 0 ? Prose : state, &result.spans).run();
    return result;
}

int endState(QStringView line, int state)
{
    return Scanner(line, state < 0 ? Prose : state, nullptr).run();
}

// Walks the line and its spans side by side, so the spans must be in order and belong to this
// line.
QList<Word> proseWords(QStringView line, const QList<Span> &spans)
{
    QList<Word> words;
    qsizetype next = 0; // index of the first span not yet passed
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (next < spans.size() && i >= spans[next].start) {
            // qMax keeps i from moving backwards when the span ends before it.
            i = qMax(i, qsizetype(spans[next].start + spans[next].length));
            ++next;
            continue;
        }
        const qsizetype gapEnd = next < spans.size() ? spans[next].start : n;
        if (!line.at(i).isLetter()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < gapEnd && line.at(j).isLetter())
            ++j;
        bool glued = false;
        if (i > 0) {
            const QChar before = line.at(i - 1);
            if (before == u'}')
                glued = true;
            // Right after an accent (\~nol) or its braces (\'{e}).
            for (qsizetype s = next - 1; s >= 0 && s >= next - 2; --s) {
                // Looking back two spans is enough: in \'{e} the brace is the last one passed and
                // the accent the one before, ending at 2 where the letter stands at 3.
                const Span &sp = spans[s];
                if (isAccentSymbol(line, sp) && (sp.start + sp.length == i ||
                                                 (before == u'{' && sp.start + sp.length == i - 1)))
                    glued = true;
            }
        }
        // The word runs straight into a command or brace, as "espa" does in espa\~nol; the loop
        // above catches the "nol" after the accent.
        if (j < n && (line.at(j) == u'\\' || line.at(j) == u'{'))
            glued = true;
        // Single letters, such as the words "y" and "a", are not listed.
        if (!glued && j - i >= 2)
            words.append({int(i), int(j - i)});
        i = j;
    }
    return words;
}

QStringView withoutComment(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\') {
            // Skipping in pairs is what tells "\%" from "\\%": in the second the two backslashes
            // go together and the percent sign is found at index 2.
            ++i; // the escaped character, whatever it is
            continue;
        }
        if (line[i] == u'%')
            return line.left(i);
    }
    return line;
}

QString withoutComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool first = true;
    // Empty pieces are kept by split, so line numbers stay the same: "a\n% x\nb" becomes "a\n\nb",
    // the comment's line left empty.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (!first)
            out += u'\n';
        first = false;
        out += withoutComment(line);
    }
    return out;
}

} // namespace sourceview
