#pragma once
// Writing a copy whole: written to a new file beside its place, then given its name, so a
// crash never leaves half a copy. Whether it is forced to the disk first is the caller's
// choice: a small file written on the window's thread is not, a backup copy written on a
// thread of its own and a copy kept for good are. The file written aside is named
// ".<name>.zembra-XXXXXX", so that one a crash left behind is known for the program's own.
// Qt Core only.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct AsideOptions
{
    std::optional<QFileDevice::Permissions> permissions; // those of the file it copies
    bool durable = false;                                // forced to the disk before naming
    // Without permissions: false makes the file private to its owner, true gives it the mode
    // any new file of the user's gets (the umask's).
    bool asNewFile = false;
    // Called once half of the bytes are written aside: lets a test stop a program while a
    // copy is being written.
    std::function<void()> midway = {};
};

// A new file beside path holding bytes: its name, or the reason it could not be written
// (then nothing is left behind).
struct Aside
{
    QString file;
    QString error;
};
Aside writeBeside(const QString &path, const QByteArray &bytes, const AsideOptions &options);

// Whether name (a file name, no folder) is one writeBeside gives for the file named target.
bool isAsideName(const QString &name, const QString &target);
// Removes the files writeBeside left beside path in an earlier run: those of its pattern,
// owned by this user and not touched for a minute (a write still under way elsewhere is
// left alone). Gives how many were removed.
int removeStaleAsides(const QString &path);

// Gives the file from the name to unless a file already has that name; then false, errno
// EEXIST. A plain rename would replace that file.
bool renameWithoutReplacing(const QString &from, const QString &to);

// Writes bytes beside path and renames the copy over it, forced to the disk first when durable.
// Returns an empty string on success, else the reason.
QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                       const std::function<void()> &midway = {}, bool durable = false);

// Why nothing can be kept in folder: it cannot be written, or its disk is full; empty when
// a small file can be written there. The folder must exist.
QString folderWriteProblem(const QString &folder);

} // namespace platform
