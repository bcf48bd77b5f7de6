/*
 * Builds the replacement text for each markup command as a plain string and pairs it with a caret
 * offset counted from the start of that text. No state is kept between calls. The caret is put
 * after the result, worked out by app::insertionCaret, or computed where it belongs inside the new
 * text. Commands that work line by line split the selection with splitLines, edit the list and
 * rejoin it with joinLines, which puts a final line break back after whatever was added to the
 * last line.
 */
#include "markup/markup.h"

#include "app/shell.h"

namespace markup {

namespace {

Edit atEnd(const QString &text)
{
    return {text, text.size()};
}

Edit asInsertion(const QString &text)
{
    return {text, app::insertionCaret(text)};
}

// Counts only the plain space character, so a tab ends the run; a line of nothing but spaces gives
// its whole length.
qsizetype leadingSpaces(const QString &line)
{
    qsizetype k = 0;
    while (k < line.size() && line[k] == u' ')
        ++k;
    return k;
}

bool isNameChar(QChar c)
{
    // Only ASCII letters and digits make a command name here; "á" ends it.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

} // namespace

Edit displayMath(const QString &selection, const QString &startStamp, const QString &endStamp)
{
    const QString open = QStringLiteral("$$% Inicio ") + startStamp;
    const QString close = QStringLiteral("$$% Fin    ") + endStamp;
    if (selection.isEmpty()) {
        const QString text = open + QStringLiteral("\n \n") + close + u'\n';
        // One past the opening line is its line break, so the caret lands just before the single
        // space.
        return {text, open.size() + 1};
    }
    // "x" and "x\n" give the same lines up to the closing one: a break the selection already has
    // is not doubled, but added again after the closing line.
    const bool endsWithBreak = selection.endsWith(u'\n');
    QString text = open + u'\n' + selection;
    if (!endsWithBreak)
        text += u'\n';
    text += close;
    if (endsWithBreak)
        text += u'\n';
    return atEnd(text);
}

Edit wrapInArgument(const QString &selection, const QString &command)
{
    const QString text = command + u'{' + selection + u'}';
    return selection.isEmpty() ? Edit{text, command.size() + 1} : atEnd(text);
}

Edit braces(const QString &selection)
{
    return {u'{' + selection + u'}', selection.size() + 1};
}

Edit delimiters(const QString &selection, Delimiter kind)
{
    if (kind == Delimiter::Brace)
        return asInsertion(QStringLiteral("\\left\\{") + selection + QStringLiteral(" \\right\\}"));
    const QChar open = kind == Delimiter::Parenthesis ? u'(' : u'[';
    const QChar close = kind == Delimiter::Parenthesis ? u')' : u']';
    QString d = selection.isEmpty() ? QStringLiteral(" ") : selection;
    // A lone "(" both begins and ends the text; only a real pair is dropped.
    if (d.size() >= 2 && d.startsWith(open) && d.endsWith(close))
        d = d.mid(1, d.size() - 2);
    return asInsertion(QStringLiteral("\\left") + open + d + QStringLiteral("\\right") + close);
}

std::optional<Edit> quotes(const QString &selection)
{
    if (selection.isEmpty())
        return std::nullopt;
    QString s = selection;
    s.remove(u'"');
    return asInsertion(QStringLiteral("``") + s + QStringLiteral("''"));
}

Lines splitLines(const QString &selection)
{
    Lines l;
    QString s = selection;
    if (s.endsWith(u'\n')) {
        l.trailingBreak = true;
        s.chop(1);
    }
    // split() gives one empty string for empty text, so the list has at least one line and callers
    // may use first() and last() unchecked.
    l.lines = s.split(u'\n');
    return l;
}

QString joinLines(const Lines &l)
{
    QString text = l.lines.join(u'\n');
    if (l.trailingBreak)
        text += u'\n';
    return text;
}

std::optional<Edit> align(const QString &selection, Alignment kind, const QString &beginStamp,
                          const QString &endStamp)
{
    if (selection.isEmpty())
        return std::nullopt;
    Lines l = splitLines(selection);
    const QString marker = QStringLiteral("%_");
    // A block needs a begin and an end line: a single line holding "%_" is ordinary text
    // and must not be deleted.
    if (l.lines.size() >= 2 && l.lines.first().contains(marker) &&
        l.lines.last().contains(marker)) {
        // A block of just two lines leaves the list empty here; the loop below is then skipped and
        // the new environment lines still go in.
        l.lines.removeFirst();
        l.lines.removeLast();
    }
    const QString lineBreak = QStringLiteral("\\\\");
    for (QString &line : l.lines) {
        // Only a line whose first "\\" is its end loses it; "a \\ b \\" keeps both.
        const qsizetype first = line.indexOf(lineBreak);
        // The test for first >= 0 matters: with no "\\" in a one-character line, -1 == 1 - 2 would
        // hold and chop(2) would delete the character.
        if (first >= 0 && first == line.size() - 2)
            line.chop(2);
        // Counted after the old "\\" is gone. TeX ignores spaces at the start of a line, so "   x"
        // becomes "\hspace{3ex} x\\" to keep its indent.
        const qsizetype k = leadingSpaces(line);
        if (kind == Alignment::Left && line.size() > 1 && k > 0)
            line = QStringLiteral("\\hspace{%1ex} ").arg(k) + line.mid(k);
        line += lineBreak;
    }
    static const char *const names[] = {"flushleft", "center", "flushright"};
    // Alignment starts at 1, hence the - 1; the names must stay in the enum's order.
    const QString env = QString::fromLatin1(names[int(kind) - 1]);
    // The "%_" written on both environment lines is what a later call looks for to replace them
    // instead of nesting a second environment.
    l.lines.prepend(QStringLiteral("\\begin{%1}%_ %2").arg(env, beginStamp));
    l.lines.append(QStringLiteral("\\end{%1}%_ %2").arg(env, endStamp));
    return atEnd(joinLines(l));
}

std::optional<int> parseItemCount(const QString &answer)
{
    if (answer.isEmpty() || answer[0] < u'0' || answer[0] > u'9')
        return 0;
    // toInt() would forgive surrounding spaces; "3 " is as wrong as "3a" here.
    for (const QChar c : answer) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Only digits are left by now, so toInt() fails just for a number too large for int.
    // maxListItems is not applied here.
    bool ok = false;
    const int n = answer.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

Edit numberedList(int number, int items, bool withNotes)
{
    QString text = QStringLiteral("\\begin{enumerate}% %1\n").arg(number);
    // -1 means no item has been written yet; with items at 0 or below it stays so and the caret
    // goes after the list.
    qsizetype caret = -1;
    for (int k = 1; k <= items; ++k) {
        if (withNotes)
            text += QStringLiteral("% Viene item %1.%2\n").arg(number).arg(k);
        text += QStringLiteral("\\item ");
        if (caret < 0)
            caret = text.size();
        text += u'\n';
    }
    text += QStringLiteral("\\end{enumerate}% %1\n").arg(number);
    return {text, caret < 0 ? text.size() : caret};
}

QString monthName(int month)
{
    static const char *const names[] = {"Enero",     "Febrero", "Marzo",     "Abril",
                                        "Mayo",      "Junio",   "Julio",     "Agosto",
                                        "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    // The range test also covers an invalid QDate, whose month() is 0.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString spanishDate(const QDate &date)
{
    return QStringLiteral("%1 de %2 del %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthName(date.month()))
        .arg(date.year());
}

Edit quickInsert(const QString &selection, const QString &hint, int backUp)
{
    QString text = hint;
    const qsizetype braces = text.indexOf(QStringLiteral("{}"));
    if (braces >= 0)
        text.insert(braces + 1, selection);
    Edit e = asInsertion(text);
    // Applied to the caret of the finished text, selection included; a backUp larger than that
    // offset stops at 0.
    e.caret = qMax<qsizetype>(0, e.caret - backUp);
    return e;
}

Edit wrapDeclaration(const QString &selection, const QString &command)
{
    Lines l = splitLines(selection);
    const bool argument = command.contains(QStringLiteral("line"));
    // On a one-line selection first() and last() are the same string: "abc" with "\bf" becomes
    // "{\bf abc}".
    l.lines.first().prepend(argument ? command + u'{' : u'{' + command + u' ');
    l.lines.last().append(u'}');
    return atEnd(joinLines(l));
}

QString styleCommand(const QString &entry)
{
    QString command = entry.left(entry.indexOf(u'%')); // all of it when there is no "%"
    command.remove(u' ');
    return command;
}

Edit removeCommand(const QString &selection)
{
    Lines l = splitLines(selection);
    QString &last = l.lines.last();
    qsizetype end = last.size();
    while (end > 0 && last[end - 1] == u' ')
        --end;
    // end is 0 for an empty or all-space last line, which must be ruled out before last[end - 1]
    // is read.
    if (end == 0 || last[end - 1] != u'}')
        return atEnd(selection);
    last.remove(end - 1, 1);

    // May be the same string as last, so the closing brace is already gone from it when the name
    // is measured.
    QString &first = l.lines.first();
    auto nameEnd = [&first](qsizetype from) {
        while (from < first.size() && isNameChar(first[from]))
            ++from;
        return from;
    };
    if (first.startsWith(QStringLiteral("{\\"))) {
        // Index 2 skips "{\", and only the brace and the name go: "{\bf abc}" gives " abc", its
        // space kept.
        first.remove(0, nameEnd(2));
    } else if (first.startsWith(u'\\')) {
        // The character after the name is normally the "{" of the argument.
        first.remove(0, qMin(nameEnd(1) + 1, first.size()));
    }
    return atEnd(joinLines(l));
}

Edit comment(const QString &selection)
{
    Lines l = splitLines(selection);
    // Empty lines get a "%" too, but the end of a selection after its final break does not, since
    // splitLines makes no line of it.
    for (QString &line : l.lines) {
        if (!line.startsWith(u'%'))
            line.prepend(u'%');
    }
    return atEnd(joinLines(l));
}

Edit uncomment(const QString &selection)
{
    QString text = selection;
    text.remove(u'%');
    return atEnd(text);
}

} // namespace markup
