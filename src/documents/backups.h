#pragma once
// The documents' backups apart from the window: the backup folder one window claims, the
// session record that tells which copies in it belong to its open documents, what a record
// left by a session that did not end offers back, and the writing of one backup copy.
// Qt Core only.

#include "app/platform/textfile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class FileLock;
}

namespace documents {

struct Document;

// ---- the backup folder ----
// The folder a window keeps its backups in: "respaldo" in the data folder, or "respaldo2",
// "respaldo3"... while another copy of the program (or another window of this one) holds it.
// A lock on a file beside the folder keeps it this window's own until the claim ends; the
// lock of an owner that died is gone with it. Where no lock can be had at all, "respaldo" is
// used unlocked.
class BackupFolderClaim
{
public:
    explicit BackupFolderClaim(const QString &dataFolder);
    ~BackupFolderClaim();
    BackupFolderClaim(const BackupFolderClaim &) = delete;
    BackupFolderClaim &operator=(const BackupFolderClaim &) = delete;

    const QString &path() const { return m_path; }
    bool isLocked() const { return m_lock != nullptr; }

private:
    QString m_path;
    std::unique_ptr<platform::FileLock> m_lock;
};

// ---- the session record ----
inline const QString recordFileName = QStringLiteral("sesion.txt");
QString recordPath(const QString &backupFolder);
// Two lines per entry: its name, then its backup path. No entries, no bytes.
QByteArray recordBytes(const QList<Document> &entries);

struct RecordEntry
{
    QString name, backup;
    bool operator==(const RecordEntry &) const = default;
};
// The pairs of a record in their order; a pair with an empty line is skipped.
QList<RecordEntry> readRecord(const QByteArray &bytes);

// The record of one session in its backup folder, written only when what it says changes:
// removed while no document is open.
class SessionRecord
{
public:
    explicit SessionRecord(QString backupFolder) : m_folder(std::move(backupFolder)) {}
    // Writes the record of entries unless it says that already. Gives false when the record
    // could not be written (its folder or the file); the next update tries again.
    bool update(const QList<Document> &entries);
    // Why the last update failed; empty after one that worked.
    const QString &error() const { return m_error; }
    QString path() const;
    // An orderly end: with no document open no record is left behind.
    void finish(const QList<Document> &entries);

private:
    QString m_folder;
    QByteArray m_written;
    QString m_error;
};

// ---- recovery ----
// Whether a backup copy listed in a record holds work its document lacks: an unnamed
// document's copy with text in it; a named one's whose file is gone, or whose copy is not
// older than the file and differs from it (or cannot be compared).
// An edit journal beside the copy that holds changes counts as work too, also where the copy
// equals the file.
bool holdsUnsavedWork(const RecordEntry &entry);
// The journal beside the entry's copy holds at least one change that passed its check.
bool journalHoldsChanges(const RecordEntry &entry);
// The text to offer back for an entry: its copy, or the file where its journal started from
// the file, with the journal's changes replayed over it.
platform::ReadResult recoverText(const RecordEntry &entry);
struct Recovery
{
    QList<RecordEntry> found; // the copies worth offering back, in the record's order
    QStringList listed;       // every backup path the record names
};
Recovery findRecoverable(const QByteArray &record);
// The number of a placeholder name ("Sin nombre 07": 7); 0 for any other name.
int placeholderNumber(const QString &name);

// ---- one backup copy ----
// Writes bytes whole to path; a path in backupFolder gets the folder made first. Gives the
// reason it failed, empty on success. midway, when given, is called half way through; durable
// forces the bytes to the disk before the copy takes its name.
QString writeBackupCopy(const QString &path, const QByteArray &bytes, const QString &backupFolder,
                        std::optional<QFileDevice::Permissions> permissions,
                        const std::function<void()> &midway = {}, bool durable = false);
bool liesIn(const QString &path, const QString &folder);

} // namespace documents
