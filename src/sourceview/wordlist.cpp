/*
 * Reads and extends the personal word list, a text file with one word a line.
 */
#include "sourceview/wordlist.h"

#include "app/platform/textfile.h"

#include <QFile>

namespace sourceview {

QStringList readWordList(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString w = line.trimmed();
        if (!w.isEmpty())
            words.append(w);
    }
    return words;
}

QString appendToWordList(const QString &path, const QString &word)
{
    QStringList words = readWordList(path);
    // A word already listed is added again; "a", a blank line and " b" plus "c" become "a", "b",
    // "c".
    words.append(word);
    return platform::writeBytesAtomically(path, (words.join(u'\n') + u'\n').toUtf8());
}

} // namespace sourceview
