#include "documents/backupwriter.h"

#include "documents/backups.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace documents {

namespace {

std::atomic<int> pauseMs{0};

bool holds(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

} // namespace

BackupWriter::BackupWriter() : m_worker([this] { run(); }) {}

BackupWriter::~BackupWriter() = default;

void BackupWriter::setPauseForTests(int milliseconds)
{
    pauseMs = milliseconds;
}

std::shared_future<BackupOutcome>
BackupWriter::write(BackupRequest request, std::function<void(const BackupOutcome &)> done)
{
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    std::shared_future<BackupOutcome> future = job->promise.get_future().share();
    std::unique_ptr<Job> superseded;
    {
        std::lock_guard lock(m_worker.mutex);
        // A copy of the same path still waiting is older than this one: this takes its place.
        for (auto &waiting : m_queue) {
            if (waiting->request.path == job->request.path) {
                superseded = std::exchange(waiting, std::move(job));
                break;
            }
        }
        if (job)
            m_queue.push_back(std::move(job));
    }
    m_worker.wake.notify_one();
    if (superseded) {
        BackupOutcome o;
        o.status = BackupOutcome::Status::Superseded;
        o.path = superseded->request.path;
        superseded->promise.set_value(o);
        if (superseded->done)
            superseded->done(o);
    }
    return future;
}

void BackupWriter::flush()
{
    std::unique_lock lock(m_worker.mutex);
    m_worker.idle.wait(lock, [this] { return m_queue.empty() && m_busyPath.isEmpty(); });
}

void BackupWriter::waitFor(const QString &path)
{
    std::unique_lock lock(m_worker.mutex);
    m_worker.idle.wait(lock, [&] {
        if (m_busyPath == path)
            return false;
        for (const auto &j : m_queue) {
            if (j->request.path == path)
                return false;
        }
        return true;
    });
}

void BackupWriter::run()
{
    std::unique_lock lock(m_worker.mutex);
    for (;;) {
        if (m_queue.empty()) {
            m_worker.idle.notify_all();
            if (m_worker.stop)
                break;
            m_worker.wake.wait(lock);
            continue;
        }
        std::unique_ptr<Job> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busyPath = job->request.path;
        lock.unlock();
        const BackupOutcome o = perform(job->request);
        // Told before the promise is kept: whoever waits on the future finds the outcome
        // handed on already.
        if (job->done)
            job->done(o);
        job->promise.set_value(o);
        lock.lock();
        m_busyPath.clear();
        m_worker.idle.notify_all();
    }
}

BackupOutcome BackupWriter::perform(BackupRequest &r)
{
    BackupOutcome o;
    o.path = r.path;
    BackupSnapshot &s = r.snapshot;
    if (!s.bytes)
        platform::separatorsToLineEnds(s.text); // the snapshot alone holds its characters
    const QByteArray bytes = s.bytes ? *s.bytes : platform::encodeText(s.text, s.format);
    s.text.clear(); // the characters go before the bytes are written
    o.start = journalStartOf(s.base, bytes);
    if (r.keepEqualCopy && holds(r.path, bytes)) {
        o.status = BackupOutcome::Status::Unchanged;
        return o;
    }
    std::function<void()> midway;
    if (const int ms = pauseMs.load(); ms > 0)
        midway = [ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // Forced to the disk here, off the window's thread: left to the system, the copy's bytes
    // would be written by the next Save's own flush of the document, and the Save would wait
    // for them.
    o.error = writeBackupCopy(r.path, bytes, r.backupFolder, r.permissions, midway, true);
    o.status = o.error.isEmpty() ? BackupOutcome::Status::Written : BackupOutcome::Status::Failed;
    return o;
}

} // namespace documents
