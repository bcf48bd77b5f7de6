#pragma once
// The code of a tabular or array environment from a grid of cells, and the column
// alignment cycle of the table panel.

#include <QList>
#include <QString>
#include <QStringList>

namespace tables {

enum class Delimiters { None, Parens, Brackets, Braces }; // the items of the panel's list

struct TableOptions
{
    bool ruled = false;        // vertical rules come from the specifications; "\hline" rows
    bool centred = true;       // wrapped in a centring construct
    bool math = false;         // array in place of tabular
    bool displayStyle = false; // every cell in display style (arrays only)
    Delimiters delimiters = Delimiters::None; // arrays only
};

struct Grid
{
    QStringList preamble;    // one column specification per data column, as typed
    QList<QStringList> rows; // rows[r][c]: the data cells, every row as long as preamble
};

// Cells are padded with blanks to a common width: the longest cell, at most 12 characters.
// Longer cells stay whole.
inline constexpr int maxCellWidth = 12;
int cellWidth(const QList<QStringList> &rows);
void padCells(QList<QStringList> &rows);

// The lines of the environment for the grid as it is (no padding here), centring and
// delimiters included. An empty cell gives an empty item; an empty specification nothing.
QStringList tableLines(const Grid &grid, const TableOptions &options);
// The lines as one text to insert: every line ended by '\n', the last one too.
QString tableText(const QStringList &lines);

// One step of the alignment cycle c -> l -> r -> c. current is separator + letter; the
// result takes the separator "|" when ruled, else " ". caption names the new letter.
struct Alignment
{
    QString columns; // the column format every column takes
    QString caption;
};
Alignment nextAlignment(const QString &current, bool ruled);

} // namespace tables
