#include "app/platform/backupfile.h"

#include "app/platform/systemreason.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace platform {

QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open())
        return fileReason(file, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = fileReason(file, errno);
        file.remove();
        return reason;
    }
    // A temporary file is private to its owner; a copy of a document is as readable as it.
    if (permissions)
        file.setPermissions(*permissions);
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const QString reason = systemReason(errno);
        file.remove();
        return reason;
    }
    return {};
}

} // namespace platform
