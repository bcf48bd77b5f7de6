#include "app/platform/backupfile.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return reason;
    }
    // A temporary file is private to its owner; a copy of a document is as readable as it.
    if (permissions)
        file.setPermissions(*permissions);
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.remove();
        return reason;
    }
    return {};
}

} // namespace platform
