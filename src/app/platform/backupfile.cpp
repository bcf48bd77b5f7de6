#include "app/platform/backupfile.h"

#include "app/platform/systemreason.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

const QString asideMark = QStringLiteral(".zembra-");
constexpr int asideLetters = 6;

// ".<name>.zembra-"; a name so long that the file aside would pass the system's limit of 255
// bytes is cut short, so that any file that can be written can be written aside too.
QString asidePrefix(const QString &fileName)
{
    constexpr qsizetype limit = 255;
    QString name = fileName;
    while (!name.isEmpty() &&
           QFile::encodeName(name).size() + 1 + asideMark.size() + asideLetters > limit)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return u'.' + name + asideMark;
}

// Creates a file of a name not taken yet, prefix and six letters; its descriptor, or -1 with
// errno set.
int createNew(const QString &prefix, mode_t mode, QString &name)
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = prefix;
        for (int i = 0; i < asideLetters; ++i)
            candidate += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Writes all of bytes; false with errno set when the disk takes only part of them.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

Aside writeBeside(const QString &path, const QByteArray &bytes, const AsideOptions &options)
{
    // In the same folder, so that giving it its name is a rename, never a copy.
    const QFileInfo info(path);
    QString name;
    errno = 0;
    const int fd = createNew(info.path() + u'/' + asidePrefix(info.fileName()),
                             options.asNewFile && !options.permissions ? 0666 : 0600, name);
    if (fd < 0)
        return {{}, systemReason(errno)};
    errno = 0;
    bool written = false;
    if (options.midway) {
        const qsizetype half = bytes.size() / 2;
        written = writeAll(fd, QByteArray::fromRawData(bytes.constData(), half));
        if (written) {
            options.midway();
            written = writeAll(
                fd, QByteArray::fromRawData(bytes.constData() + half, bytes.size() - half));
        }
    } else {
        written = writeAll(fd, bytes);
    }
    written = written && (!options.durable || ::fsync(fd) == 0);
    int reason = written ? 0 : errno;
    // A disk that is full may say so only when the file is closed.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) {
        QFile::remove(name);
        return {{}, systemReason(reason ? reason : EIO)};
    }
    // A new file is private to its owner; a copy is as readable as what it copies.
    if (options.permissions)
        QFile::setPermissions(name, *options.permissions);
    return {name, {}};
}

bool isAsideName(const QString &name, const QString &target)
{
    const QString prefix = asidePrefix(target);
    return name.size() == prefix.size() + asideLetters && name.startsWith(prefix);
}

int removeStaleAsides(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.fileName();
    QDir dir(info.path());
    const QString prefix = asidePrefix(target);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    int removed = 0;
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isAsideName(name, target))
            continue;
        const QFileInfo aside(dir.filePath(name));
        if (aside.isSymLink() || aside.ownerId() != ::geteuid() || aside.lastModified() > before)
            continue;
        if (QFile::remove(aside.filePath()))
            ++removed;
    }
    return removed;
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
                       std::optional<QFileDevice::Permissions> permissions,
                       const std::function<void()> &midway, bool durable)
{
    const Aside aside = writeBeside(path, bytes, {permissions, durable, false, midway});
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

QString folderWriteProblem(const QString &folder)
{
    // A small file written and removed again: a read-only folder or disk, a folder of
    // another owner, a full disk all refuse it.
    const Aside probe = writeBeside(folder + QStringLiteral("/prueba"), QByteArray(512, 'x'),
                                    {std::nullopt, false});
    if (!probe.error.isEmpty())
        return probe.error;
    QFile::remove(probe.file);
    // A disk full but for its last blocks takes that file and no backup copy after it.
    struct statvfs fs
    {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
        quint64(fs.f_bavail) * fs.f_frsize < 1024 * 1024)
        return systemReason(ENOSPC);
    return {};
}

} // namespace platform
