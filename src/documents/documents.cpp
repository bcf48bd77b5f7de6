#include "documents/documents.h"

namespace documents {

namespace {

const QString unnamed = QStringLiteral("Sin nombre");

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

QString plainBackupPath(const QString &name, const QString &backupFolder)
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
        return backupFolder + u'/' + file + backupSuffix;
    return folder + file + backupSuffix;
}

qsizetype lengthWithCrLf(qsizetype characterCount, qsizetype blockCount, bool lastBlockEmpty)
{
    // Each block's own separator becomes one of the two characters of its CR LF.
    const qsizetype length = characterCount + blockCount;
    return lastBlockEmpty ? length - 2 : length;
}

qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        longest = qMax(longest, end - start);
        start = end + 1;
    }
    return longest;
}

} // namespace documents
