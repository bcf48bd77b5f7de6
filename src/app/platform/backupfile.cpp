#include "app/platform/backupfile.h"

#include "app/platform/systemreason.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

Aside writeBeside(const QString &path, const QByteArray &bytes, const AsideOptions &options)
{
    // In the same folder, so that giving it its name is a rename, never a copy.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open())
        return {{}, fileReason(file, errno)};
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        (options.durable && ::fsync(file.handle()) != 0)) {
        const QString reason = fileReason(file, errno);
        file.remove();
        return {{}, reason};
    }
    // A temporary file is private to its owner; a copy is as readable as what it copies.
    if (options.permissions)
        file.setPermissions(*options.permissions);
    file.close();
    return {file.fileName(), {}};
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Some file systems know no such rename; a hard link refuses a taken name just as well.
    if (::link(f.constData(), t.constData()) != 0)
        return false;
    ::unlink(f.constData());
    return true;
}

QString writeCopyAside(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions)
{
    const Aside aside = writeBeside(path, bytes, {permissions, false});
    if (!aside.error.isEmpty())
        return aside.error;
    if (std::rename(QFile::encodeName(aside.file).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const QString reason = systemReason(errno);
        QFile::remove(aside.file);
        return reason;
    }
    return {};
}

} // namespace platform
