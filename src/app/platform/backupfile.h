#pragma once
// Writing a copy whole: written to a new file beside its place, then given its name, so a
// crash never leaves half a copy. A backup is not forced to the disk first, since it is
// rewritten at every switch; a copy kept for good can be. Qt Core only.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace platform {

struct AsideOptions
{
    std::optional<QFileDevice::Permissions> permissions; // those of the file it copies
    bool durable = false;                                // forced to the disk before naming
};

// A new file beside path holding bytes: its name, or the reason it could not be written
// (then nothing is left behind).
struct Aside
{
    QString file;
    QString error;
};
Aside writeBeside(const QString &path, const QByteArray &bytes, const AsideOptions &options);

// Gives the file from the name to unless a file already has that name; then false, errno
// EEXIST. A plain rename would replace that file.
bool renameWithoutReplacing(const QString &from, const QString &to);

// Writes bytes beside path and renames the copy over it. Returns an empty string on success,
// else the reason.
QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace platform
