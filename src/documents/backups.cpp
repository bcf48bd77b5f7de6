/*
 * Gives a window a backup folder of its own, keeps there the list of its open documents with their
 * copies, and works out from such a list which copies are worth offering back. The path a claim
 * settles on is where a record is kept; its bytes later go through findRecoverable, which puts
 * each pair to holdsUnsavedWork. That test and recoverText share one check of the journal, so a
 * journal that made an entry count is judged by the same rule when its text is rebuilt. Claims
 * share one unguarded set per process, so they need to be made and ended on one thread.
 */
#include "documents/backups.h"

#include "app/platform/backupfile.h"
#include "app/platform/filelock.h"
#include "documents/documents.h"
#include "documents/journal.h"
#include "documents/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace documents {

namespace {

// The folders claimed by this process's windows: a lock file does not keep out its own
// process, so the claims of one process are kept apart here.
QSet<QString> &foldersHeldHere()
{
    static QSet<QString> held;
    return held;
}

} // namespace

BackupFolderClaim::BackupFolderClaim(const QString &dataFolder)
{
    // The plain folder is set first, so either way out without a lock, a failure or 99 folders all
    // taken, still leaves a usable path.
    const QString plain = dataFolder + QStringLiteral("/respaldo");
    m_path = plain;
    QSet<QString> &heldHere = foldersHeldHere();
    for (int n = 1; n < 100; ++n) {
        const QString folder = plain + (n == 1 ? QString() : QString::number(n));
        if (heldHere.contains(folder))
            continue;
        auto candidate = std::make_unique<platform::FileLock>(folder + QStringLiteral(".lock"));
        const platform::FileLock::Result result = candidate->tryLock();
        if (result == platform::FileLock::Result::Locked) {
            heldHere.insert(folder);
            m_lock = std::move(candidate);
            m_path = folder;
            return;
        }
        // Unlike a folder held elsewhere, which sends the loop on to the next number, a failure
        // ends the search.
        if (result == platform::FileLock::Result::Failed)
            return; // no lock can be had here
    }
}

BackupFolderClaim::~BackupFolderClaim()
{
    // Only a claim with a lock entered its folder in the set; one without may bear the same path
    // as another window's claim and must not remove that entry.
    if (m_lock) {
        foldersHeldHere().remove(m_path);
        m_lock.reset();
    }
}

QString recordPath(const QString &backupFolder)
{
    return backupFolder + u'/' + recordFileName;
}

QByteArray recordBytes(const QList<Document> &entries)
{
    QString text;
    for (const Document &e : entries)
        text += e.name + u'\n' + e.backup + u'\n';
    return text.toUtf8();
}

QList<RecordEntry> readRecord(const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    QList<RecordEntry> entries;
    // The closing line end leaves an empty last piece: "a\nb\n" splits into three, so i = 0 gives
    // the pair and i = 2 stops. A last name without its backup line is dropped too.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (!lines[i].isEmpty() && !lines[i + 1].isEmpty())
            entries.append({lines[i], lines[i + 1]});
    }
    return entries;
}

bool SessionRecord::update(const QList<Document> &entries)
{
    const QByteArray bytes = recordBytes(entries);
    // After a failure m_written still tells of the older record, so the error is checked as well:
    // going back to that older list writes again and clears the error. Before any write m_written
    // is empty, so a first update without documents leaves the disk alone.
    if (bytes == m_written && m_error.isEmpty())
        return true;
    const QString path = recordPath(m_folder);
    if (bytes.isEmpty()) {
        QFile::remove(path);
        m_written = bytes;
        m_error.clear();
        return true;
    }
    // Only a record on the disk counts as written: one that failed (a full disk, a folder
    // that cannot be made) is tried again at the next update.
    m_error = QDir().mkpath(m_folder)
                  ? platform::writeCopyAside(path, bytes)
                  : QStringLiteral("no se pudo crear la carpeta «%1»").arg(m_folder);
    if (!m_error.isEmpty())
        return false;
    m_written = bytes;
    return true;
}

QString SessionRecord::path() const
{
    return recordPath(m_folder);
}

void SessionRecord::finish(const QList<Document> &entries)
{
    // Removes the file whatever update did, also when it returned early and left an earlier record
    // in place.
    if (entries.isEmpty())
        QFile::remove(recordPath(m_folder));
}

bool holdsUnsavedWork(const RecordEntry &entry)
{
    const QFileInfo copy(entry.backup);
    if (!copy.isFile())
        return false;
    // Asked before the dates and contents, which look at the copy alone and could turn down an
    // entry whose changes are only in the journal.
    if (journalHoldsChanges(entry))
        return true;
    if (isPlaceholder(entry.name))
        return copy.size() > 0;
    const QFileInfo doc(entry.name);
    if (!doc.exists())
        return true;
    // Equal times are not enough to dismiss the copy; the contents then decide.
    if (copy.lastModified() < doc.lastModified())
        return false;
    QFile a(entry.backup), b(entry.name);
    return !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
           a.readAll() != b.readAll();
}

namespace {

JournalContents journalOf(const RecordEntry &entry)
{
    QFile file(journalPath(entry.backup));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeJournal(file.readAll());
}

// The journal beside the entry's copy, with the path of what it started from; not valid when
// that no longer holds the bytes it started from (the copy was written again after it).
std::pair<JournalContents, QString> usableJournalOf(const RecordEntry &entry)
{
    JournalContents j = journalOf(entry);
    const bool overFile =
        j.valid && j.start.base == JournalBase::File && !isPlaceholder(entry.name);
    const QString base = overFile ? entry.name : entry.backup;
    if (j.valid) {
        QFile file(base);
        // The match is made on the raw bytes, since changes replayed over any other start would
        // land in the wrong places.
        j.valid = file.open(QIODevice::ReadOnly) && j.start.matches(file.readAll());
    }
    return {j, base};
}

} // namespace

bool journalHoldsChanges(const RecordEntry &entry)
{
    const JournalContents j = usableJournalOf(entry).first;
    return j.valid && !j.changes.isEmpty();
}

platform::ReadResult recoverText(const RecordEntry &entry)
{
    const auto [j, base] = usableJournalOf(entry);
    if (!j.valid)
        return platform::readTextFile(entry.backup);
    platform::ReadResult r = platform::readTextFile(base);
    if (r.ok)
        r.text = replayJournal(r.text, j.changes);
    return r;
}

Recovery findRecoverable(const QByteArray &record)
{
    Recovery r;
    for (const RecordEntry &e : readRecord(record)) {
        // Listed before the test, so copies not worth offering are named as well.
        r.listed += e.backup;
        if (holdsUnsavedWork(e))
            r.found.append(e);
    }
    return r;
}

int placeholderNumber(const QString &name)
{
    if (!isPlaceholder(name))
        return 0;
    bool ok = false;
    const int number = name.section(u' ', -1).toInt(&ok);
    return ok ? number : 0;
}

bool liesIn(const QString &path, const QString &folder)
{
    // Compares the direct parent only: "/d/respaldo/a" lies in "/d/respaldo", "/d/respaldo/x/a"
    // does not. The paths are compared as text, so the folder need not exist yet.
    return QFileInfo(path).absolutePath() == QFileInfo(folder).absoluteFilePath();
}

QString writeBackupCopy(const QString &path, const QByteArray &bytes, const QString &backupFolder,
                        std::optional<QFileDevice::Permissions> permissions,
                        const std::function<void()> &midway, bool durable)
{
    if (liesIn(path, backupFolder) && !QDir().mkpath(backupFolder))
        return QStringLiteral("no se pudo crear la carpeta «%1»").arg(backupFolder);
    return platform::writeCopyAside(path, bytes, permissions, midway, durable);
}

} // namespace documents
