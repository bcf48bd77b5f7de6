#pragma once
// A lock between processes on a file: an advisory lock held by an open descriptor of it.
// The system lets the lock go when its owner ends, however it ends, so no lock is left stale
// and nothing has to be written into the file or forced to the disk to take one. The file
// stays in place after the lock goes: removing it could let two owners hold locks on two
// different files of the same name.

#include <QString>

namespace platform {

class FileLock
{
public:
    enum class Result {
        Locked,
        HeldElsewhere, // another open descriptor holds it: another process, or another lock here
        Failed,        // the file cannot be opened or locked at all
    };

    explicit FileLock(QString path) : m_path(std::move(path)) {}
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, trying again for up to waitMs while another holds it.
    Result tryLock(int waitMs = 0);
    void unlock();
    bool isLocked() const { return m_descriptor >= 0; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_descriptor = -1;
};

} // namespace platform
