#include "documents/journalwriter.h"

#include <QFile>
#include <chrono>
#include <unistd.h>

namespace documents {

using Clock = std::chrono::steady_clock;
constexpr auto syncInterval = std::chrono::seconds(1);
// A request waits this long for those that follow it, so a burst of keys costs one wake-up
// and one write of this thread, well within the 300 ms a change may take to reach the file.
constexpr auto gatherTime = std::chrono::milliseconds(40);

struct JournalWriter::Open
{
    QFile file;
    bool dirty = false; // written since its last sync
    Clock::time_point synced;
};

JournalWriter::JournalWriter() : m_worker([this] { run(); }) {}

JournalWriter::~JournalWriter() = default;

void JournalWriter::start(const QString &path, const QByteArray &bytes)
{
    {
        std::lock_guard lock(m_worker.mutex);
        m_queue.push_back({Kind::Start, path, bytes, {}});
    }
    m_worker.wake.notify_one();
}

void JournalWriter::append(const QString &path, const QByteArray &bytes)
{
    bool wake = false;
    {
        std::lock_guard lock(m_worker.mutex);
        // Typing adds to the last request: the thread is woken once for a burst.
        if (!m_queue.empty() && m_queue.back().kind != Kind::Remove &&
            m_queue.back().kind != Kind::Rebase && m_queue.back().path == path &&
            m_queue.back().changes.isEmpty()) {
            m_queue.back().bytes += bytes;
            return;
        }
        wake = m_queue.empty();
        m_queue.push_back({Kind::Append, path, bytes, {}});
    }
    if (wake)
        m_worker.wake.notify_one();
}

void JournalWriter::append(const QString &path, const JournalChange &change)
{
    bool wake = false;
    {
        std::lock_guard lock(m_worker.mutex);
        if (!m_queue.empty() && m_queue.back().kind != Kind::Remove &&
            m_queue.back().kind != Kind::Rebase && m_queue.back().path == path) {
            m_queue.back().changes.append(change);
            return;
        }
        wake = m_queue.empty();
        m_queue.push_back({Kind::Append, path, {}, {change}});
    }
    if (wake)
        m_worker.wake.notify_one();
}

void JournalWriter::remove(const QString &path)
{
    {
        std::lock_guard lock(m_worker.mutex);
        m_queue.push_back({Kind::Remove, path, {}, {}});
    }
    m_worker.wake.notify_one();
}

void JournalWriter::rebase(const QString &path, std::shared_future<BackupOutcome> copy,
                           const QString &obsolete)
{
    {
        std::lock_guard lock(m_worker.mutex);
        m_queue.push_back({Kind::Rebase, path, {}, {}, std::move(copy), obsolete});
    }
    m_worker.wake.notify_one();
}

void JournalWriter::flush()
{
    std::unique_lock lock(m_worker.mutex);
    m_flushing = true;
    m_worker.wake.notify_one();
    m_worker.idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    m_flushing = false;
}

QString JournalWriter::takeError()
{
    std::lock_guard lock(m_worker.mutex);
    return std::exchange(m_error, QString());
}

void JournalWriter::run()
{
    std::unique_lock lock(m_worker.mutex);
    for (;;) {
        if (m_queue.empty()) {
            m_worker.idle.notify_all();
            if (m_worker.stop)
                break;
            // Asleep until the next request, or until a file written is due for its sync.
            bool pending = false;
            for (const auto &o : std::as_const(m_open))
                pending = pending || o->dirty;
            if (pending)
                m_worker.wake.wait_for(lock, syncInterval / 4);
            else
                m_worker.wake.wait(lock);
            if (!m_queue.empty()) // woken by a request: the rest of its burst gathers
                m_worker.wake.wait_for(lock, gatherTime,
                                       [this] { return m_worker.stop || m_flushing; });
            lock.unlock();
            syncDue(false);
            lock.lock();
            continue;
        }
        Request r = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        perform(r);
        syncDue(false);
        lock.lock();
        m_busy = false;
    }
    lock.unlock();
    syncDue(true);
}

void JournalWriter::perform(const Request &r)
{
    QString error;
    switch (r.kind) {
    case Kind::Start: {
        if (const auto was = m_open.take(r.path))
            was->file.close();
        auto o = std::make_shared<Open>();
        o->file.setFileName(r.path);
        if (!o->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            error = o->file.errorString();
            break;
        }
        m_open.insert(r.path, o);
        [[fallthrough]];
    }
    case Kind::Append: {
        auto o = m_open.value(r.path);
        if (!o && m_bases.contains(r.path)) {
            // The first change since its copy was written: the journal starts from that copy.
            o = std::make_shared<Open>();
            o->file.setFileName(r.path);
            if (!o->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
                o->file.write(encodeJournalStart(m_bases.value(r.path))) < 0) {
                error = o->file.errorString();
                break;
            }
            m_bases.remove(r.path);
            m_open.insert(r.path, o);
        }
        if (!o)
            break; // its start failed, told then, or no copy was ever written to start from
        QByteArray bytes = r.bytes;
        for (const JournalChange &c : r.changes)
            bytes += encodeJournalChange(c);
        if (o->file.write(bytes) != bytes.size()) {
            error = o->file.errorString();
            break;
        }
        if (!o->dirty)
            o->dirty = true;
        break;
    }
    case Kind::Remove:
        if (const auto was = m_open.take(r.path))
            was->file.close();
        m_bases.remove(r.path);
        QFile::remove(r.path);
        break;
    case Kind::Rebase: {
        const BackupOutcome copy = r.copy.get(); // once the copy is written, or has failed
        if (!copy.stored())
            break; // the copy on the disk is the older one, which this journal replays over
        for (const QString &path : {r.path, r.obsolete}) {
            if (path.isEmpty())
                continue;
            if (const auto was = m_open.take(path))
                was->file.close();
            m_bases.remove(path);
            QFile::remove(path);
        }
        m_bases.insert(r.path, copy.start);
        break;
    }
    }
    if (!error.isEmpty()) {
        std::lock_guard lock(m_worker.mutex);
        m_error = QStringLiteral("«%1»: %2").arg(r.path, error);
    }
}

void JournalWriter::syncDue(bool all)
{
    const Clock::time_point now = Clock::now();
    for (const auto &o : std::as_const(m_open)) {
        if (o->dirty && (all || now - o->synced >= syncInterval)) {
            ::fdatasync(o->file.handle());
            o->dirty = false;
            o->synced = now;
        }
    }
}

} // namespace documents
