#pragma once
// Writes the edit journals on a thread of their own, so typing never waits for the disk.
// The requests are done in the order they are made: starting a journal (its file made anew
// with its first bytes), appending to it, removing it. Each write reaches the file at once
// (a killed program loses nothing written); each file is synced to the disk at most once a
// second, and once more when it is closed. Qt Core only.

#include "documents/journal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QFile;

namespace documents {

class JournalWriter
{
public:
    JournalWriter();
    ~JournalWriter(); // does what was asked, then ends the thread
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    void start(const QString &path, const QByteArray &bytes);
    void append(const QString &path, const QByteArray &bytes);
    // A change's record, made on the thread: a large insertion costs the caller no encoding.
    void append(const QString &path, const JournalChange &change);
    void remove(const QString &path);
    // Waits until every request made so far is done.
    void flush();
    // The reason the last write failed since this was last asked; empty when none did.
    QString takeError();

private:
    enum class Kind { Start, Append, Remove };
    struct Request
    {
        Kind kind;
        QString path;
        QByteArray bytes;
        QList<JournalChange> changes; // their records follow the bytes
    };
    struct Open;
    void run();
    void perform(const Request &r);
    void syncDue(bool all);

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    bool m_flushing = false; // someone waits in flush(): no gathering
    QString m_error;
    // Used by the thread alone.
    QHash<QString, std::shared_ptr<Open>> m_open;
    std::thread m_thread;
};

} // namespace documents
