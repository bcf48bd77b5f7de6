#include "documents/backupwriter.h"

#include "documents/backups.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>

namespace documents {

namespace {

std::atomic<int> pauseMs{0};

// The editor's separators as the line ends every text in memory has, in place: the snapshot
// is the only holder of its characters once the window has moved on, so nothing is copied.
void plainLines(QString &text)
{
    const auto separator = [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    const QChar *begin = text.constData();
    const qsizetype first = std::find_if(begin, begin + text.size(), separator) - begin;
    if (first == text.size())
        return;
    QChar *d = text.data();
    for (qsizetype i = first, n = text.size(); i < n; ++i) {
        if (separator(d[i]))
            d[i] = u'\n';
    }
}

bool holds(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

} // namespace

BackupWriter::BackupWriter() : m_thread([this] { run(); }) {}

BackupWriter::~BackupWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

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
        std::lock_guard lock(m_mutex);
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
    m_wake.notify_one();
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
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_busyPath.isEmpty(); });
}

void BackupWriter::waitFor(const QString &path)
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] {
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
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            m_idle.notify_all();
            if (m_stop)
                break;
            m_wake.wait(lock);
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
        m_idle.notify_all();
    }
}

BackupOutcome BackupWriter::perform(BackupRequest &r)
{
    BackupOutcome o;
    o.path = r.path;
    BackupSnapshot &s = r.snapshot;
    if (!s.bytes)
        plainLines(s.text);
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
