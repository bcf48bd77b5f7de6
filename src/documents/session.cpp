/*
 * Keeps the list of open documents, which one is current, the caption and the backup path of each.
 * An unnamed document stands outside the list, in m_unnamed with m_current at -1, until changed
 * names it and enter moves it in. Backup paths are chosen so that they meet no open document's
 * file, no other backup and no reserved path. Sessions given the same claims set also keep off
 * each other's paths, so whatever alters the list or a backup path ends by renewing the claims.
 */
#include "documents/session.h"

#include "documents/documents.h"

#include <QFileInfo>

namespace documents {

DiskStamp stampOf(const QString &path)
{
    QFileInfo info(path);
    info.setCaching(false);
    DiskStamp s;
    // Set even when nothing is at the path: it says that the disk was looked at, while exists says
    // what was found.
    s.known = true;
    s.exists = info.exists();
    if (s.exists) {
        s.size = info.size();
        s.modified = info.lastModified();
        s.permissions = info.permissions();
    }
    return s;
}

bool changedOnDisk(const DiskStamp &then, const DiskStamp &now)
{
    // Nothing was read from it, or nothing is there now: no text of another program's would
    // be written over.
    if (!then.known || !then.exists || !now.exists)
        return false;
    return then != now;
}

Session::Session(QString dataFolder, QString backupFolder, QString startCaption)
    : m_dataFolder(std::move(dataFolder)), m_backupFolder(std::move(backupFolder)),
      m_startCaption(std::move(startCaption))
{
    // Passing true leaves the caption alone; it is set just below without the ")" that later
    // unnamed documents get.
    startUnnamed(true);
    m_caption = m_startCaption;
}

Session::~Session()
{
    if (m_claims)
        *m_claims -= m_mine;
}

Session &Session::operator=(Session &&other) noexcept
{
    if (this != &other) {
        // The old claims must leave the old shared set before m_claims is replaced. The other
        // session's claims are already in the set it brings, so moving m_mine along is enough.
        if (m_claims)
            *m_claims -= m_mine;
        m_dataFolder = std::move(other.m_dataFolder);
        m_backupFolder = std::move(other.m_backupFolder);
        m_startCaption = std::move(other.m_startCaption);
        m_entries = std::move(other.m_entries);
        m_unnamed = std::move(other.m_unnamed);
        m_current = other.m_current;
        m_flagLength = other.m_flagLength;
        m_caption = std::move(other.m_caption);
        m_nextUnnamed = other.m_nextUnnamed;
        m_nextId = other.m_nextId;
        loadMark = other.loadMark;
        m_reserved = std::move(other.m_reserved);
        m_claims = std::move(other.m_claims); // the moved-from session holds none
        m_mine = std::move(other.m_mine);
    }
    return *this;
}

void Session::shareClaims(std::shared_ptr<QSet<QString>> claims)
{
    m_claims = std::move(claims);
    updateClaims();
}

// Takes out all this session had put in the shared set and puts in the present backups, so a path
// given up becomes free for the others. Without a shared set it does nothing.
void Session::updateClaims()
{
    if (!m_claims)
        return;
    *m_claims -= m_mine;
    m_mine.clear();
    for (const Document &d : m_entries)
        m_mine.insert(d.backup);
    *m_claims += m_mine;
}

qsizetype Session::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

qsizetype Session::indexOfId(quint64 id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

const Document &Session::currentDocument() const
{
    return m_current >= 0 ? m_entries[m_current] : m_unnamed;
}

Document &Session::currentRef()
{
    return m_current >= 0 ? m_entries[m_current] : m_unnamed;
}

QString Session::flags() const
{
    // One letter per entry, "t" for modified, padded with "s" up to m_flagLength: length 3 with
    // two entries, the second modified, gives "sts".
    QString letters(qMax(m_flagLength, m_entries.size()), u's');
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].modified)
            letters[i] = u't';
    }
    return letters;
}

// The shared set holds this session's own paths too, so those are passed over there and judged in
// the loop, where except can exempt an entry. Names count as well as backups, or a copy could be
// written over an open document. Reserved paths are refused even to the exempted entry.
bool Session::pathTaken(const QString &path, qsizetype except) const
{
    if (m_reserved.contains(path))
        return true;
    if (m_claims && m_claims->contains(path) && !m_mine.contains(path))
        return true;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i == except)
            continue;
        if (m_entries[i].backup == path || m_entries[i].name == path)
            return true;
    }
    return false;
}

// For /d/a.tex it tries /d/a.respaldo, then /d/a.tex.respaldo, then /d/a.tex.2.respaldo and so on.
// A document that is itself /d/a.respaldo gets /d/a.respaldo.respaldo, never its own path.
QString Session::freeBackupPath(const QString &name, qsizetype except) const
{
    if (name.isEmpty())
        return {};
    const QString plain = plainBackupPath(name, m_backupFolder);
    if (plain != name && !pathTaken(plain, except))
        return plain;
    // a.tex and a.txt side by side: the second keeps its whole file name, then a number.
    const QString whole =
        plain.left(plain.lastIndexOf(u'/') + 1) + name.mid(name.lastIndexOf(u'/') + 1);
    QString path = whole + backupSuffix;
    for (int n = 2; path == name || pathTaken(path, except); ++n)
        path = whole + QStringLiteral(".%1").arg(n) + backupSuffix;
    return path;
}

// A document just listed as name may be the very file another entry uses for its backup; that
// entry gets a new path, or its next copy would overwrite the document. Only the entry changes, no
// file is moved. Callers renew the claims afterwards, so the new path is claimed too.
void Session::keepBackupsOffName(const QString &name, qsizetype except)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i != except && m_entries[i].backup == name)
            m_entries[i].backup = freeBackupPath(m_entries[i].name, i);
    }
}

// Only ever lengthens; closeCurrent and renamed do the shortening.
void Session::coverFlags()
{
    m_flagLength = qMax(m_flagLength, m_entries.size());
}

quint64 Session::startUnnamed(bool atStart)
{
    m_unnamed = Document{};
    m_unnamed.id = m_nextId++;
    m_current = -1;
    if (!atStart)
        m_caption = m_startCaption + u')';
    return m_unnamed.id;
}

qsizetype Session::enter()
{
    if (m_current >= 0)
        return m_current;
    if (m_unnamed.name.isEmpty())
        return -1;
    // Only an unnamed document stands outside the list; once named it goes to the end.
    const qsizetype known = indexOf(m_unnamed.name);
    if (known >= 0) {
        m_current = known;
        return known;
    }
    // The copy keeps the id given by startUnnamed, so indexOfId finds the document once it is
    // listed.
    Document d = m_unnamed;
    d.backup = freeBackupPath(d.name, -1);
    m_entries.append(d);
    coverFlags();
    m_current = m_entries.size() - 1;
    keepBackupsOffName(d.name, m_current);
    m_unnamed = Document{};
    updateClaims();
    return m_current;
}

Session::Change Session::changed(qsizetype lengthWithCrLf, bool empty)
{
    Change c;
    Document &d = currentRef();
    // Comes before the early returns, so a load can bring the advice as well as an edit, once
    // until reloaded clears the note. A length of 65250 passes; 65251 is told.
    if (lengthWithCrLf > sizeLimit && !d.sizeNoted) {
        d.sizeNoted = true;
        c.sizeAdvice = true;
    }
    if (empty)
        return c;
    // An empty text has returned above without spending the mark, so it lasts until the first
    // change that leaves some text.
    if (loadMark) {
        loadMark = false; // a load by the program, not an edit
        return c;
    }
    c.counted = true;
    if (d.name.isEmpty()) {
        // Only the name is given here; the document joins the list when enter is called.
        d.name = placeholderName(m_nextUnnamed++);
        c.named = true;
    }
    d.modified = true;
    m_caption = QStringLiteral("Zembra: ") + d.name;
    return c;
}

void Session::switchTo(qsizetype i)
{
    m_current = i;
    m_caption = m_entries[i].name;
}

quint64 Session::opened(const QString &name, const platform::TextFormat &format, bool notText,
                        const DiskStamp &disk)
{
    Document d;
    d.id = m_nextId++;
    d.name = name;
    d.backup = freeBackupPath(name, -1);
    d.format = format;
    d.notText = notText;
    d.disk = disk;
    m_entries.append(d);
    coverFlags();
    m_current = m_entries.size() - 1;
    keepBackupsOffName(name, m_current);
    m_unnamed = Document{};
    showOpenCaption();
    updateClaims();
    return d.id;
}

// The entry keeps its id, name and backup path and becomes the current one; i must be a valid
// index.
void Session::reloaded(qsizetype i, const platform::TextFormat &format, bool notText,
                       const DiskStamp &disk)
{
    Document &d = m_entries[i];
    d.format = format;
    d.notText = notText;
    d.disk = disk;
    d.modified = false;
    d.sizeNoted = false;
    m_current = i;
    showOpenCaption();
}

quint64 Session::recovered(const QString &name, const QString &backup,
                           const platform::TextFormat &format, const DiskStamp &disk)
{
    Document d;
    d.id = m_nextId++;
    d.name = name;
    // The copy's own path is kept unless it is empty or taken, reserved paths included. The entry
    // is added as modified, and neither the current document nor the caption changes.
    d.backup = backup.isEmpty() || pathTaken(backup, -1) ? freeBackupPath(name, -1) : backup;
    d.format = format;
    d.disk = disk;
    d.modified = true;
    m_entries.append(d);
    coverFlags();
    updateClaims();
    return d.id;
}

void Session::showOpenCaption()
{
    m_caption = QStringLiteral("Zembra ") + currentName();
}

void Session::saved(const platform::TextFormat &format, const DiskStamp &disk)
{
    Document &d = currentRef();
    d.format = format;
    d.notText = false; // the user has written it as text
    // With a stamp taken after the write, changedOnDisk does not mistake this save for another
    // program's.
    d.disk = disk;
    d.modified = false;
}

quint64 Session::renamed(const QString &name, const platform::TextFormat &format,
                         const DiskStamp &disk)
{
    // A copy, since the entry is removed and m_unnamed cleared before it is put back. Removing it
    // first also keeps its old name and backup from counting as taken, and indexOf from finding
    // the document itself.
    Document d = currentDocument();
    d.name = name;
    d.format = format;
    d.notText = false;
    d.disk = disk;
    d.modified = false;
    d.backupMoved = false;
    const qsizetype i = m_current;
    if (i >= 0)
        m_entries.removeAt(i);
    m_unnamed = Document{};
    m_caption = QStringLiteral("Zembra ") + name;
    const qsizetype other = indexOf(name);
    if (other < 0) {
        d.backup = freeBackupPath(name, -1);
        // A listed document returns to its old place; an unnamed one goes to the end.
        const qsizetype at = (i < 0 || i > m_entries.size()) ? m_entries.size() : i;
        m_entries.insert(at, d);
        coverFlags();
        m_current = at;
        keepBackupsOffName(name, at);
        updateClaims();
        return 0;
    }
    // Saved over another open document: that entry now stands for this text. The letter of
    // the entry removed goes with it, so the others keep theirs.
    if (i >= 0)
        m_flagLength = qMax(qsizetype(0), m_flagLength - 1);
    coverFlags();
    // The text keeps its own id, and the replaced entry's id is returned so the caller can let go
    // of it. The index other was found after the removal: with A, B, C and A saved as C, it is 1.
    const quint64 dropped = m_entries[other].id;
    d.backup = m_entries[other].backup;
    m_entries[other] = d;
    m_current = other;
    updateClaims();
    return dropped;
}

qsizetype Session::closeCurrent()
{
    if (m_current >= 0) {
        m_entries.removeAt(m_current);
        m_flagLength = qMax(qsizetype(0), m_flagLength - 1);
    } else if (m_entries.isEmpty()) {
        // With an empty list the unnamed document accounts for a letter itself; beside listed ones
        // it has none to take away.
        m_flagLength = qMax(qsizetype(0), m_flagLength - 1);
    }
    coverFlags();
    updateClaims();
    // Left blank, without an id from m_nextId: after a result of -1, startUnnamed is what gives
    // the next document one.
    m_unnamed = Document{};
    m_current = -1;
    if (m_entries.isEmpty())
        return -1;
    switchTo(0);
    return 0;
}

void Session::setModified(qsizetype i, bool modified)
{
    if (i >= 0 && i < m_entries.size())
        m_entries[i].modified = modified;
}

QString Session::moveBackup(qsizetype i)
{
    Document &d = m_entries[i];
    const QString file = d.name.mid(d.name.lastIndexOf(u'/') + 1);
    QString path = m_backupFolder + u'/' + file + backupSuffix;
    // The entry's present path is exempt in pathTaken, so it is compared apart: the result always
    // differs from the old one. For /d/a.tex the names tried are a.tex.respaldo, a.tex.2.respaldo
    // and on.
    for (int n = 2; pathTaken(path, i) || path == d.backup; ++n)
        path = m_backupFolder + u'/' + file + QStringLiteral(".%1").arg(n) + backupSuffix;
    d.backup = path;
    d.backupMoved = true;
    updateClaims();
    return path;
}

void Session::reserve(const QStringList &paths)
{
    for (const QString &p : paths)
        m_reserved.insert(p);
}

void Session::skipUnnamedNumbersUpTo(int number)
{
    // With the next number at 1, skipping up to 7 makes it 8; a lower number than those already
    // used changes nothing.
    m_nextUnnamed = qMax(m_nextUnnamed, number + 1);
}

} // namespace documents
