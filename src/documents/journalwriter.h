#pragma once
// Writes the edit journals on a thread of their own, so typing never waits for the disk.
// The requests are done in the order they are made: starting a journal (its file made anew
// with its first bytes), appending to it, removing it, or starting it over from a backup copy
// once that copy is on the disk. Each write reaches the file at once
// (a killed program loses nothing written); each file is synced to the disk at most once a
// second, and once more when it is closed. Qt Core only.

#include "documents/backupwriter.h"
#include "documents/journal.h"
#include "documents/writerthread.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <future>
#include <memory>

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
    // The journal at path starts over from a backup copy being written: once the copy is on
    // the disk the journal goes, and the next change starts it anew from the copy's bytes
    // (obsolete, the journal of the copy's earlier place, goes too). A copy that was not
    // written leaves the journal as it is, so it still replays over the copy on the disk.
    // Changes asked for after this wait for the copy; those before go to the journal it ends.
    void rebase(const QString &path, std::shared_future<BackupOutcome> copy,
                const QString &obsolete = {});
    // Waits until every request made so far is done.
    void flush();
    // The reason the last write failed since this was last asked; empty when none did.
    QString takeError();

private:
    enum class Kind { Start, Append, Remove, Rebase };
    struct Request
    {
        Kind kind;
        QString path;
        QByteArray bytes;
        QList<JournalChange> changes; // their records follow the bytes
        std::shared_future<BackupOutcome> copy = {};
        QString obsolete = {};
    };
    struct Open;
    void run();
    void perform(const Request &r);
    void syncDue(bool all);

    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_flushing = false; // someone waits in flush(): no gathering
    QString m_error;
    // Used by the thread alone.
    QHash<QString, std::shared_ptr<Open>> m_open;
    QHash<QString, JournalStart> m_bases; // what a journal not open yet starts from
    WriterThread m_worker;                // last: its thread ends before the members above go
};

} // namespace documents
