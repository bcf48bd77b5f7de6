#pragma once
// Writing a scratch copy (a backup) whole: written aside and renamed over the old one, so a
// crash never leaves half a copy, but not forced to the disk first, since a copy is
// rewritten at every switch. Qt Core only.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace platform {

// Writes bytes to path through a file beside it; the copy gets the given permissions (those
// of the document it copies) when there are any. Returns an empty string on success, else
// the reason.
QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace platform
