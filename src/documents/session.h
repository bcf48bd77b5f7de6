#pragma once
// The open documents of one window as a model: the list in its order, the current document,
// each document's modified state (shown as the flag letters), the load mark, the placeholder
// numbering, the caption and each document's backup path. The window keeps one text
// document per entry and only shows what this holds. Qt Core only.

#include "app/platform/textfile.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace documents {

// What the file on disk looked like when the program last read or wrote it.
struct DiskStamp
{
    bool known = false; // false: the document has no file of its own yet
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    // Its mode, which a Save gives back to a file removed since; a change of mode alone is
    // no change of the file.
    QFileDevice::Permissions permissions;
    bool operator==(const DiskStamp &o) const
    {
        return known == o.known && exists == o.exists && size == o.size && modified == o.modified;
    }
};
// The file as it is now (its metadata, never its text).
DiskStamp stampOf(const QString &path);
// The file changed since the stamp was taken: another program wrote or replaced it (a file
// removed since leaves nothing to write over).
bool changedOnDisk(const DiskStamp &then, const DiskStamp &now);

struct Document
{
    quint64 id = 0;              // identity of the window's text document for it
    QString name;                // full path or placeholder name; empty while unnamed
    QString backup;              // where its backup copy lives; empty while unnamed
    platform::TextFormat format; // how it and its backup are written
    bool notText = false;        // held NUL bytes or was too large: never written back unasked
    bool modified = false;       // holds changes not saved
    bool sizeNoted = false;      // the advice about its size was given
    bool backupMoved = false;    // its backup could not be written beside it
    DiskStamp disk;              // its file when last read or written
};

class Session
{
public:
    // dataFolder holds everything; backupFolder the backups of unnamed documents and of
    // documents whose own folder takes none (dataFolder + "/respaldo" unless another copy of
    // the program holds that one). startCaption is "Zembra (" and the credit text.
    Session(QString dataFolder, QString backupFolder, QString startCaption);
    // Gives up the backup paths this session claims from the shared claims.
    ~Session();
    // A copy would hold the same claims and give them up when either ends, leaving the
    // other's copies open to a third session: a session is moved, never copied.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    Session(Session &&) = default;
    Session &operator=(Session &&other) noexcept; // gives up this one's claims first
    // The backup paths every session of the process holds: no session takes another's (two
    // windows with one document open each keep two copies).
    void shareClaims(std::shared_ptr<QSet<QString>> claims);

    const QString &dataFolder() const { return m_dataFolder; }
    const QString &backupFolder() const { return m_backupFolder; }

    // ---- what there is ----
    const QList<Document> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Document &at(qsizetype i) const { return m_entries.at(i); }
    // Names compare case-sensitively: "/x/a.tex" and "/x/A.tex" are two documents.
    qsizetype indexOf(const QString &name) const;
    qsizetype indexOfId(quint64 id) const;
    // The entry of the current document, -1 while it is unnamed and so in no entry.
    qsizetype current() const { return m_current; }
    const Document &currentDocument() const;
    QString currentName() const { return currentDocument().name; }
    bool isModified() const { return currentDocument().modified; }
    // One letter per entry, "s" saved and "t" modified, padded with "s" to the length the
    // letters have: 101 at start, one fewer after each close, never fewer than the entries.
    QString flags() const;
    const QString &caption() const { return m_caption; }
    int nextUnnamedNumber() const { return m_nextUnnamed; }
    // Set while the program itself fills the editor: that change is no edit.
    bool loadMark = false;

    // ---- the rules ----
    // The current document is a new, empty, unnamed one (start-up, New, the last close);
    // gives its id. The caption becomes the start caption and ")" unless atStart.
    quint64 startUnnamed(bool atStart = false);
    // Enters the current document in the list when it has a name and is not there; gives
    // its entry (-1 while unnamed).
    qsizetype enter();
    // A change of the text. Gives what the change handler must do.
    struct Change
    {
        bool counted = false;    // an edit, not a load and not an emptied text
        bool named = false;      // it gave the document its placeholder name (enter it)
        bool sizeAdvice = false; // the text has just grown past the size limit
    };
    Change changed(qsizetype lengthWithCrLf, bool empty);
    // The entry at i becomes current; the caption is its name alone.
    void switchTo(qsizetype i);
    // A file was read into a new document, which becomes current (entered at the end, saved);
    // the unnamed current document, if any, is dropped. Gives its id.
    quint64 opened(const QString &name, const platform::TextFormat &format, bool notText,
                   const DiskStamp &disk);
    // The entry at i was read again from its file: saved, with the file's format.
    void reloaded(qsizetype i, const platform::TextFormat &format, bool notText,
                  const DiskStamp &disk);
    // A document recovered from a backup after a crash: entered at the end, modified, with its
    // old name and backup path. Gives its id.
    quint64 recovered(const QString &name, const QString &backup,
                      const platform::TextFormat &format, const DiskStamp &disk);
    // The caption Open gives, confirmed or not: "Zembra " and the current name.
    void showOpenCaption();
    // The current document was written to its file.
    void saved(const platform::TextFormat &format, const DiskStamp &disk);
    // Save As: the current document now is the file name. Its entry leaves its place and the
    // name takes it, unless another entry holds the name already: that entry then stands for
    // this document, whose id it takes, and the id of the document it held is given back
    // (the window drops that text document); 0 otherwise.
    quint64 renamed(const QString &name, const platform::TextFormat &format, const DiskStamp &disk);
    // The current document closes: its entry and letter go (the first letter when it was in
    // no entry and the list is empty). Gives the entry that becomes current, -1 when none is
    // left (the caller then starts an unnamed one).
    qsizetype closeCurrent();

    // ---- per-document notes ----
    void setModified(qsizetype i, bool modified);
    void setSizeNoted(qsizetype i) { m_entries[i].sizeNoted = true; }
    void setStamp(qsizetype i, const DiskStamp &disk) { m_entries[i].disk = disk; }
    // Its backup cannot be written where it is: it moves to a free name in the backup folder.
    // Gives the new path.
    QString moveBackup(qsizetype i);
    // Paths that no backup may take (copies kept from an earlier session).
    void reserve(const QStringList &paths);
    // The first number the placeholder names go on from, past those in use.
    void skipUnnamedNumbersUpTo(int number);

private:
    Document &currentRef();
    QString freeBackupPath(const QString &name, qsizetype except) const;
    bool pathTaken(const QString &path, qsizetype except) const;
    // An entry named like another entry's backup would be written over by it: that backup
    // moves to a free path.
    void keepBackupsOffName(const QString &name, qsizetype except);
    void coverFlags();
    void updateClaims(); // after every change of the entries or their backup paths

    QString m_dataFolder, m_backupFolder, m_startCaption;
    QList<Document> m_entries;
    Document m_unnamed; // the current document while it has no name
    qsizetype m_current = -1;
    qsizetype m_flagLength = 101;
    QString m_caption;
    int m_nextUnnamed = 1;
    quint64 m_nextId = 1;
    QSet<QString> m_reserved;
    std::shared_ptr<QSet<QString>> m_claims; // shared with the other sessions
    QSet<QString> m_mine;                    // what this one has put there
};

} // namespace documents
