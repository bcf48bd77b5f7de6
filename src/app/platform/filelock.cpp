/*
 * Takes an exclusive flock by trying without blocking until it succeeds, fails or runs out of
 * time, and keeps the descriptor only on success, as the sign that the lock is held.
 */
#include "app/platform/filelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::Result FileLock::tryLock(int waitMs)
{
    // Opening the file again would make a second descriptor, which this object's own lock would
    // refuse.
    if (isLocked())
        return Result::Locked;
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_descriptor = fd;
            return Result::Locked;
        }
        // Saved at once, because close may change errno.
        const int error = errno;
        if (error == EINTR)
            continue;
        // With waitMs 0 a held lock is tried just once.
        if (error != EWOULDBLOCK || waited.elapsed() >= waitMs) {
            ::close(fd);
            return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
        }
        QThread::msleep(10);
    }
}

void FileLock::unlock()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor); // closing the only descriptor lets the lock go
    m_descriptor = -1;
}

} // namespace platform
