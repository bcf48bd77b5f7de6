#include "completion/listoriginal.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace completion {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Gives the finished file at from the name to, unless a file already has that name; then it
// fails with errno EEXIST. A plain rename would replace that file.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Some file systems know no such rename; a hard link refuses a taken name just as well.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

bool holdsEntriesPastNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return false;
    return std::any_of(bytes.cbegin() + nul + 1, bytes.cend(), [](char c) { return c != '\0'; });
}

QString originalCopyName(const QString &path, int n)
{
    const QString first = path + QStringLiteral(".original");
    return n <= 1 ? first : first + u'.' + QString::number(n);
}

KeptCopy keepOriginalCopy(const QString &path, const QByteArray &bytes)
{
    // Aside in the same folder, so that giving it its name is a rename, never a copy.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return {{}, file.errorString()};
    // On the disk before the file it saves is replaced, so that a crash between the two
    // still leaves one of them whole.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : systemReason(errno);
        file.remove();
        return {{}, reason};
    }
    if (const QFileDevice::Permissions own = QFile::permissions(path); own != 0)
        file.setPermissions(own);
    file.close();

    const QByteArray from = QFile::encodeName(file.fileName());
    for (int n = 1;; ++n) {
        const QString name = originalCopyName(path, n);
        if (renameWithoutReplacing(from, QFile::encodeName(name)))
            return {name, {}};
        if (errno != EEXIST) {
            const QString reason = systemReason(errno);
            file.remove();
            return {{}, reason};
        }
    }
}

OriginalGuard::Outcome OriginalGuard::beforeRewrite(const QString &path)
{
    if (m_kept.contains(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || !holdsEntriesPastNul(bytes))
        return {};
    const KeptCopy kept = keepOriginalCopy(path, bytes);
    if (!kept.error.isEmpty())
        return {Outcome::Failed, {}, kept.error};
    m_kept.insert(path);
    return {Outcome::Kept, kept.copy, {}};
}

} // namespace completion
