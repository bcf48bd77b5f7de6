#pragma once
// Writes the backup copies on a thread of their own, so that switching documents, saving and
// a pause in typing never wait for a copy of megabytes. The window hands over a snapshot of a
// document's text (a QString shares its characters, so taking one costs nothing); the thread
// turns it into the bytes of the document's format, writes them aside, forces them to the disk
// and renames them over the copy, so a copy on the disk is always whole. Copies of one path are
// written in the order asked for: a newer snapshot asked for before an older one was started takes
// its place, and the older is never written, so an older copy never replaces a newer one. Qt Core
// only.

#include "app/platform/textfile.h"
#include "documents/journal.h"
#include "documents/writerthread.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace documents {

// What a copy is made of: the editor's text as it holds it (paragraph and line separators are
// line ends) in format, or bytes already encoded (the file Save has just written).
struct BackupSnapshot
{
    QString text;
    platform::TextFormat format;
    std::optional<QByteArray> bytes;
    JournalBase base = JournalBase::Backup; // what a journal started after it replays over
};

struct BackupRequest
{
    QString path;         // the copy
    QString backupFolder; // made first when the copy lies in it
    std::optional<QFileDevice::Permissions> permissions;
    BackupSnapshot snapshot;
    // A copy already holding these bytes is left alone (a document just read from its file).
    bool keepEqualCopy = false;
};

struct BackupOutcome
{
    enum class Status { Written, Unchanged, Failed, Superseded };
    Status status = Status::Superseded;
    QString path;
    QString error;      // why it failed
    JournalStart start; // of the bytes written: a journal from now on replays over them
    // The copy on the disk holds the snapshot: a journal may start from it.
    bool stored() const { return status == Status::Written || status == Status::Unchanged; }
};

class BackupWriter
{
public:
    BackupWriter();
    ~BackupWriter(); // writes every copy asked for, then ends the thread
    BackupWriter(const BackupWriter &) = delete;
    BackupWriter &operator=(const BackupWriter &) = delete;

    // Asks for a copy. done is called on the writer's thread with the outcome, also when a
    // newer snapshot of the path takes its place (Superseded). The future holds the outcome.
    std::shared_future<BackupOutcome> write(BackupRequest request,
                                            std::function<void(const BackupOutcome &)> done = {});
    // Waits until every copy asked for so far is written (or has failed).
    void flush();
    // Waits until no copy of path is waiting or being written.
    void waitFor(const QString &path);

    // For the crash tests: each copy waits this long half way through its bytes.
    static void setPauseForTests(int milliseconds);

private:
    struct Job
    {
        BackupRequest request;
        std::function<void(const BackupOutcome &)> done;
        std::promise<BackupOutcome> promise;
    };
    void run();
    static BackupOutcome perform(BackupRequest &r);

    std::deque<std::unique_ptr<Job>> m_queue;
    QString m_busyPath;    // the copy being written; empty when none
    WriterThread m_worker; // last: its thread ends before the members above go
};

} // namespace documents
