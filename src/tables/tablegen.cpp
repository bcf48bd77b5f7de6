/*
 * Turns a grid of cell texts into the lines of a LaTeX tabular or array, and steps the column
 * alignment. The caller pads the cells first if it wants them aligned, then passes the result of
 * tableLines to tableText. tableLines works from the inside out: rows, environment, delimiters,
 * centring.
 */
#include "tables/tablegen.h"

namespace tables {

namespace {

// Ends each row: two empty raised boxes give it a least height and depth, then comes the row
// break. The rule has to come after that break.
const QString strut = QStringLiteral("\\raisebox{3ex}{}\\raisebox{-2ex}{}\\\\ ");
const QString hline = QStringLiteral(" \\hline");

} // namespace

int cellWidth(const QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            width = qMax(width, cell.size());
    }
    // Cells of 1, 3 and 15 characters give 12: padding adds 11 and 9 blanks to the first two and
    // leaves the third whole.
    return int(qMin<qsizetype>(width, maxCellWidth));
}

void padCells(QList<QStringList> &rows)
{
    const int width = cellWidth(rows);
    for (QStringList &row : rows) {
        for (QString &cell : row) {
            if (cell.size() < width)
                cell += QString(width - cell.size(), u' ');
        }
    }
}

QStringList tableLines(const Grid &grid, const TableOptions &options)
{
    const bool display = options.math && options.displayStyle;
    QStringList lines;
    lines.reserve(grid.rows.size() + 5);
    // The first line holds the bare specifications until the environment is known: " c" and " c"
    // wait here as " c c".
    lines += grid.preamble.join(QString());
    for (const QStringList &row : grid.rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += QStringLiteral(" & ");
            if (display)
                line += QStringLiteral("\\displaystyle ");
            line += row[c];
        }
        line += strut;
        if (options.ruled)
            line += hline;
        lines += line;
    }

    const QString env = options.math ? QStringLiteral("array") : QStringLiteral("tabular");
    // Both arguments go in at one pass, so a "%1" typed in a specification is left as it is.
    lines[0] = QStringLiteral("\\begin{%1}{%2}").arg(env, lines[0]);
    if (options.ruled)
        lines[0] += hline;
    lines += QStringLiteral("\\end{%1}").arg(env);

    if (options.math && options.delimiters != Delimiters::None) {
        // Indexed by the value of Delimiters, so both tables must keep the order of the enum.
        static const char *const left[] = {"", "\\left(", "\\left[", "\\left\\{"};
        static const char *const right[] = {"", "\\right)", "\\right]", "\\right\\}"};
        const int d = int(options.delimiters);
        // Must come before the centring, while the first and last lines are still the
        // environment's begin and end.
        lines.first().prepend(QLatin1String(left[d]));
        lines.last() += QLatin1String(right[d]);
        // The rule under the header is doubled when the array has delimiters.
        if (options.ruled)
            lines.first() += hline;
    }

    if (options.centred) {
        lines.prepend(options.math ? QStringLiteral("$$ % Incio")
                                   : QStringLiteral("\\begin{center}"));
        lines += options.math ? QStringLiteral("$$ % Fin") : QStringLiteral("\\end{center}");
    }
    return lines;
}

QString tableText(const QStringList &lines)
{
    QString text;
    // Adds up the lengths first, one more a line for its '\n', so the text is allocated once.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

Alignment nextAlignment(const QString &current, bool ruled)
{
    const QChar separator = ruled ? u'|' : u' ';
    // The letter is the second character. A shorter text counts as "r" and so gives "c"; " c" with
    // rules gives "|l".
    const QChar letter = current.size() > 1 ? current[1] : QChar(u'r');
    if (letter == u'c')
        return {QString(separator) + u'l', QStringLiteral("Izq.")};
    if (letter == u'l')
        return {QString(separator) + u'r', QStringLiteral("Der.")};
    return {QString(separator) + u'c', QStringLiteral("Centre")};
}

} // namespace tables
