/*
 * Saves a list file's bytes beside it before a rewrite would drop what follows a NUL.
 * beforeRewrite reads the file, holdsEntriesPastNul judges its bytes, and keepOriginalCopy writes
 * them out. The guard's set of paths grows only after a copy succeeds, so a failed one is tried
 * again at the next rewrite.
 */
#include "completion/listoriginal.h"

#include "app/platform/backupfile.h"
#include "app/platform/systemreason.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace completion {

bool holdsEntriesPastNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return false;
    // "a\0\0" gives false, "a\0b" true.
    return std::any_of(bytes.cbegin() + nul + 1, bytes.cend(), [](char c) { return c != '\0'; });
}

QString originalCopyName(const QString &path, int n)
{
    const QString first = path + QStringLiteral(".original");
    return n <= 1 ? first : first + u'.' + QString::number(n);
}

KeptCopy keepOriginalCopy(const QString &path, const QByteArray &bytes)
{
    // On the disk before the file it saves is replaced, so that a crash between the two
    // still leaves one of them whole.
    std::optional<QFileDevice::Permissions> own;
    if (const QFileDevice::Permissions p = QFile::permissions(path); p != 0)
        own = p;
    const platform::Aside aside = platform::writeBeside(path, bytes, {own, true});
    if (!aside.error.isEmpty())
        return {{}, aside.error};
    // Renaming is itself the test for a free name, so no file can slip in between check and use.
    // With ".original" taken, EEXIST leads on to ".original.2"; any other error ends the loop.
    for (int n = 1;; ++n) {
        const QString name = originalCopyName(path, n);
        if (platform::renameWithoutReplacing(aside.file, name))
            return {name, {}};
        if (errno != EEXIST) {
            // Read before the removal below, which may change errno.
            const QString reason = platform::systemReason(errno);
            QFile::remove(aside.file);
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
    // A read that broke off is not judged: a copy of part of the file would pass for the original.
    if (file.error() != QFileDevice::NoError || !holdsEntriesPastNul(bytes))
        return {};
    const KeptCopy kept = keepOriginalCopy(path, bytes);
    if (!kept.error.isEmpty())
        return {Outcome::Failed, {}, kept.error};
    m_kept.insert(path);
    return {Outcome::Kept, kept.copy, {}};
}

} // namespace completion
