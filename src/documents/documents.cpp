#include "documents/documents.h"

namespace documents {

namespace {

const QString unnamed = QStringLiteral("Sin nombre");
const QString backupSuffix = QStringLiteral(".respaldo");

} // namespace

QString placeholderName(int number)
{
    return number < 10 ? unnamed + QStringLiteral(" 0%1").arg(number)
                       : unnamed + QStringLiteral(" %1").arg(number);
}

bool isPlaceholder(const QString &name)
{
    return !name.contains(u'/') && name.contains(unnamed);
}

QString withTexExtension(const QString &name)
{
    return name.contains(u'.') ? name : name + QStringLiteral(".tex");
}

QString plainBackupPath(const QString &name, const QString &dataFolder)
{
    if (name.isEmpty())
        return {};
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString folder = name.left(slash + 1);
    QString file = name.mid(slash + 1);
    // The dots that make a file hidden are part of its name, not the start of an extension.
    qsizetype start = 0;
    while (start < file.size() && file[start] == u'.')
        ++start;
    const qsizetype dot = file.indexOf(u'.', start);
    if (dot >= 0)
        file.truncate(dot);
    if (isPlaceholder(name))
        return dataFolder + QStringLiteral("/respaldo/") + file + backupSuffix;
    return folder + file + backupSuffix;
}

qsizetype lengthWithCrLf(qsizetype characterCount, qsizetype blockCount, bool lastBlockEmpty)
{
    // Each block's own separator becomes one of the two characters of its CR LF.
    const qsizetype length = characterCount + blockCount;
    return lastBlockEmpty ? length - 2 : length;
}

OpenList::OpenList(QString dataFolder) : m_dataFolder(std::move(dataFolder)), m_flags(101, u's') {}

qsizetype OpenList::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

QString OpenList::freeBackupPath(const QString &name) const
{
    auto taken = [&](const QString &path) {
        if (path == name)
            return true;
        for (const Entry &e : m_entries) {
            if (e.backup == path || e.name == path)
                return true;
        }
        return false;
    };
    const QString plain = plainBackupPath(name, m_dataFolder);
    if (plain.isEmpty() || !taken(plain))
        return plain;
    // a.tex and a.txt side by side: the second keeps its whole file name, then a number.
    const QString whole =
        plain.left(plain.lastIndexOf(u'/') + 1) + name.mid(name.lastIndexOf(u'/') + 1);
    QString path = whole + backupSuffix;
    for (int n = 2; taken(path); ++n)
        path = whole + QStringLiteral(".%1").arg(n) + backupSuffix;
    return path;
}

void OpenList::coverFlags()
{
    if (m_flags.size() < m_entries.size())
        m_flags += QString(m_entries.size() - m_flags.size(), u's');
}

qsizetype OpenList::add(const QString &name, const platform::TextFormat &format, bool notText)
{
    const qsizetype found = indexOf(name);
    if (found >= 0)
        return found;
    m_entries.append(Entry{name, freeBackupPath(name), format, notText});
    coverFlags();
    return m_entries.size() - 1;
}

qsizetype OpenList::insert(qsizetype i, const QString &name, const platform::TextFormat &format,
                           bool notText)
{
    if (i < 0 || i > m_entries.size())
        i = m_entries.size();
    Entry e{name, freeBackupPath(name), format, notText};
    m_entries.insert(i, std::move(e));
    coverFlags();
    return i;
}

void OpenList::remove(qsizetype i)
{
    if (i >= 0 && i < m_entries.size())
        m_entries.removeAt(i);
}

void OpenList::setFormat(qsizetype i, const platform::TextFormat &format, bool notText)
{
    m_entries[i].format = format;
    m_entries[i].notText = notText;
}

void OpenList::setModified(qsizetype i, bool modified)
{
    if (i >= 0 && i < m_flags.size())
        m_flags[i] = modified ? u't' : u's';
}

void OpenList::removeFlag(qsizetype i)
{
    if (i >= 0 && i < m_flags.size())
        m_flags.remove(i, 1);
}

} // namespace documents
