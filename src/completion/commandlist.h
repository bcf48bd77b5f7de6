#pragma once
// The command lists: one command per line, without the backslash.

#include <QString>
#include <QStringList>

namespace completion {

struct LoadResult
{
    bool ok = false;
    QStringList commands; // sorted alphabetically without regard to case
    QString error;        // the reason, when !ok
};

// Splits a list's text into entries: any line end; an empty line is an empty entry; the
// text ends at a NUL character; a final line end opens no further entry.
QStringList parseCommands(const QString &text);
// Sorts alphabetically without regard to case, ties in code order.
void sortCommands(QStringList &commands);
LoadResult loadCommandFile(const QString &path);

// Copies the lists the program comes with into dataFolder where a file is missing; never
// over a file of the user's. Returns the reasons of the copies that failed.
QStringList installDefaultLists(const QString &dataFolder);

} // namespace completion
