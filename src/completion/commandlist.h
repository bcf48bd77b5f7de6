#pragma once
// The command lists: one command per line, without the backslash. A list is kept sorted
// alphabetically without regard to case (ties in code order), the order the completion
// pop-up shows; only the personal list is ever written.

#include <QString>
#include <QStringList>

namespace completion {

// The three lists in the data folder.
enum class ListKind { Personal, LaTeX, TeX };
QString listFileName(ListKind kind);    // "cmd.txt", "clatex.txt", "ctex.txt"
QString listDescription(ListKind kind); // "personales", "LaTeX", "TeX", as the messages say it

struct LoadResult
{
    bool ok = false;
    bool missing = false; // the file does not exist (ok is false too)
    QStringList commands; // sorted alphabetically without regard to case
    QString error;        // the reason, when !ok
};

// Splits a list's text into entries: any line end; an empty line is an empty entry; the
// text ends at a NUL character; a final line end opens no further entry.
QStringList parseCommands(const QString &text);
// Sorts alphabetically without regard to case, ties in code order.
void sortCommands(QStringList &commands);
LoadResult loadCommandFile(const QString &path);

// The file's text: every entry followed by a line end, the last one included.
QString commandFileText(const QStringList &commands);
// Writes the list in the program's data-file format (Windows-1252, CR LF; UTF-8 when an
// entry holds a character Windows-1252 lacks), atomically. Empty on success, else the reason.
QString saveCommandFile(const QString &path, const QStringList &commands);

// Where an entry goes in a sorted list: after every entry that sorts before it or equal.
qsizetype insertionRow(const QStringList &sorted, const QString &entry);
// The row of an entry equal to text without regard to case, or -1. The list must be sorted.
qsizetype findIgnoringCase(const QStringList &sorted, const QString &text);
// A command as the user types it, without its one leading backslash ("\\newline" keeps one).
QString withoutLeadingBackslash(const QString &command);

// The lines of the list editor's memo: each line one entry, empty lines included, but not
// the empty remainder after a final line break (nor the single line of an empty memo).
QStringList memoLines(const QString &memoText);

// Typing aids: the closer that typing an opening bracket adds ("}" for "{", "]" for "[",
// ")" for "("), or an empty string for any other text.
QString closingBracket(const QString &typed);
// The TeX sequence a function key inserts (F1..F8 and F11, Qt key codes), or an empty string.
QString functionKeyText(int qtKey);

// Copies the lists the program comes with into dataFolder where a file is missing; never
// over a file of the user's. Returns the reasons of the copies that failed.
QStringList installDefaultLists(const QString &dataFolder);

} // namespace completion
