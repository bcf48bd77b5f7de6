#pragma once
// Keeping the original of a command list file that reading did not take whole. Reading
// stops at the first NUL, so the entries behind one are not in the list; rewriting the file
// from the list would drop them for good. Before that first rewrite the file's bytes are
// kept beside it, under a name no existing file has.

#include <QByteArray>
#include <QSet>
#include <QString>

namespace completion {

// Whether a file of these bytes holds entries that reading left out: something other than
// NUL bytes stands after its first NUL (NUL padding alone loses nothing).
bool holdsEntriesPastNul(const QByteArray &bytes);

// The n-th name (n from 1) for the kept original of path: path + ".original", then
// path + ".original.2", ".original.3" ...
QString originalCopyName(const QString &path, int n);

struct KeptCopy
{
    QString copy;  // the name the bytes were written under, when error is empty
    QString error; // why they could not be kept
};

// Writes bytes under the first of path's original-copy names that no file has, atomically
// (aside, then given that name) and never over an existing file.
KeptCopy keepOriginalCopy(const QString &path, const QByteArray &bytes);

// Guards the rewrites of list files for one run of the program: before a file whose bytes
// hold entries past a NUL is rewritten the first time, its original is kept. Each file is
// kept (and so told about) at most once a run.
class OriginalGuard
{
public:
    struct Outcome
    {
        enum Kind {
            Nothing, // nothing at risk, or already kept this run: rewrite as usual
            Kept,    // the original is now in copy
            Failed,  // it could not be kept (error says why): path must not be rewritten
        };
        Kind kind = Nothing;
        QString copy;
        QString error;
    };
    // To be asked just before path is rewritten. A file that is missing or cannot be read
    // holds nothing this guard can keep, so it gives Nothing.
    Outcome beforeRewrite(const QString &path);

private:
    QSet<QString> m_kept;
};

} // namespace completion
