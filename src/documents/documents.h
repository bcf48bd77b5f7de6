#pragma once
// The documents' own rules, apart from the window: placeholder names, the ".tex" rule, the
// size rule of the change handler, and the list of open documents with one flag letter per
// entry and a backup path that no other open document shares. Qt Core only.

#include "app/platform/textfile.h"

#include <QList>
#include <QString>

namespace documents {

// "Sin nombre 01".."Sin nombre 09", then "Sin nombre 10", "Sin nombre 100": two digits at least.
QString placeholderName(int number);
// A name given by placeholderName: no folder, and "Sin nombre" in it. A real file whose
// path holds those words is not a placeholder (its path has a folder).
bool isPlaceholder(const QString &name);
// The name with ".tex" appended when it holds no "." anywhere, folders included.
QString withTexExtension(const QString &name);

// The backup path the plain rule gives: the document's folder, its file name up to the first
// "." of the file name itself (leading dots of a hidden file kept) and ".respaldo"; a
// placeholder's lies in dataFolder/respaldo. Empty for an empty name.
QString plainBackupPath(const QString &name, const QString &dataFolder);

// The length of the text with every line followed by CR LF, from the editor's counts alone:
// characterCount counts one separator per block, the last block's included; a last empty
// block is no line, as in a list of lines.
qsizetype lengthWithCrLf(qsizetype characterCount, qsizetype blockCount, bool lastBlockEmpty);
inline constexpr qsizetype sizeLimit = 65250; // longer than this: the size message
// Files larger than this are asked about before they are opened.
inline constexpr qint64 largeFileBytes = 50LL * 1024 * 1024;

struct Entry
{
    QString name;                // full path or placeholder name
    QString backup;              // where its backup copy lives
    platform::TextFormat format; // how it and its backup are written
    bool notText = false;        // held NUL bytes or was too large: never written back unasked
};

// The open documents, in list order, and the flag letters: "s" saved, "t" modified, the
// letter at index k belonging to the entry at k. The flags start as 101 letters "s"; a close
// removes one letter; adding an entry past the end of the letters adds "s" letters.
class OpenList
{
public:
    explicit OpenList(QString dataFolder = {});
    // Where placeholders' backup copies go, for entries added from now on.
    void setDataFolder(const QString &dataFolder) { m_dataFolder = dataFolder; }

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry &at(qsizetype i) const { return m_entries.at(i); }
    // Names compare case-sensitively: "/x/a.tex" and "/x/A.tex" are two documents.
    qsizetype indexOf(const QString &name) const;

    // Adds name at the end unless it is there; gives its index. A new entry gets a backup
    // path that no other entry uses and that is no open document's own file.
    qsizetype add(const QString &name, const platform::TextFormat &format, bool notText);
    // Inserts name at index i (at the end when i is out of range) with its letter kept.
    qsizetype insert(qsizetype i, const QString &name, const platform::TextFormat &format,
                     bool notText);
    // Removes the entry at i; the letters keep standing where they stood (see removeFlag).
    void remove(qsizetype i);
    void setFormat(qsizetype i, const platform::TextFormat &format, bool notText);

    const QString &flags() const { return m_flags; }
    bool isModified(qsizetype i) const { return i < m_flags.size() && m_flags[i] == u't'; }
    void setModified(qsizetype i, bool modified);
    // Removes the letter at i, if there is one; the letters after it move down.
    void removeFlag(qsizetype i);

private:
    QString freeBackupPath(const QString &name) const;
    void coverFlags();

    QString m_dataFolder;
    QList<Entry> m_entries;
    QString m_flags;
};

} // namespace documents
