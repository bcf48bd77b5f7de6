#include "completion/commandlist.h"

#include "app/platform/systemreason.h"
#include "app/platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace completion {

namespace {

// The list's collation: without regard to case first, then code order, so the order is
// total and the same on every run.
bool sortsBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QString listFileName(ListKind kind)
{
    switch (kind) {
    case ListKind::Personal:
        return QStringLiteral("cmd.txt");
    case ListKind::LaTeX:
        return QStringLiteral("clatex.txt");
    case ListKind::TeX:
        return QStringLiteral("ctex.txt");
    }
    return {};
}

QString listDescription(ListKind kind)
{
    switch (kind) {
    case ListKind::Personal:
        return QStringLiteral("personales");
    case ListKind::LaTeX:
        return QStringLiteral("LaTeX");
    case ListKind::TeX:
        return QStringLiteral("TeX");
    }
    return {};
}

QStringList parseCommands(const QString &text)
{
    QString t = text;
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    if (t.isEmpty())
        return {};
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

void sortCommands(QStringList &commands)
{
    std::stable_sort(commands.begin(), commands.end(), sortsBefore);
}

LoadResult loadCommandFile(const QString &path)
{
    LoadResult r;
    if (!QFileInfo::exists(path)) {
        r.missing = true;
        r.error = platform::systemReason(ENOENT);
        return r;
    }
    const platform::ReadResult file = platform::readTextFile(path);
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    r.ok = true;
    r.commands = parseCommands(file.text);
    sortCommands(r.commands);
    return r;
}

QString commandFileText(const QStringList &commands)
{
    qsizetype size = 0;
    for (const QString &c : commands)
        size += c.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &c : commands) {
        text += c;
        text += u'\n';
    }
    return text;
}

QString saveCommandFile(const QString &path, const QStringList &commands)
{
    return platform::writeTextFile(path, commandFileText(commands), platform::dataFileFormat);
}

qsizetype insertionRow(const QStringList &sorted, const QString &entry)
{
    return std::upper_bound(sorted.begin(), sorted.end(), entry, sortsBefore) - sorted.begin();
}

qsizetype findIgnoringCase(const QStringList &sorted, const QString &text)
{
    // Entries equal without regard to case stand together, at the first that is not less.
    const auto it = std::lower_bound(
        sorted.begin(), sorted.end(), text,
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (it == sorted.end() || it->compare(text, Qt::CaseInsensitive) != 0)
        return -1;
    return it - sorted.begin();
}

QString withoutLeadingBackslash(const QString &command)
{
    return command.startsWith(u'\\') ? command.mid(1) : command;
}

QStringList memoLines(const QString &memoText)
{
    if (memoText.isEmpty())
        return {};
    QStringList lines = memoText.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString closingBracket(const QString &typed)
{
    if (typed == u"{")
        return QStringLiteral("}");
    if (typed == u"[")
        return QStringLiteral("]");
    if (typed == u"(")
        return QStringLiteral(")");
    return {};
}

QString functionKeyText(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1:
        return QStringLiteral("\\'a");
    case Qt::Key_F2:
        return QStringLiteral("\\'e");
    case Qt::Key_F3:
        return QStringLiteral("\\'{\\i}");
    case Qt::Key_F4:
        return QStringLiteral("\\'o");
    case Qt::Key_F5:
        return QStringLiteral("\\'u");
    case Qt::Key_F6:
        return QStringLiteral("\\'");
    case Qt::Key_F7:
        return QStringLiteral("\\~n");
    case Qt::Key_F8:
        return QStringLiteral("'?");
    case Qt::Key_F11:
        return QStringLiteral("\\-");
    default:
        return {};
    }
}

QStringList installDefaultLists(const QString &dataFolder)
{
    QStringList failures;
    for (const ListKind kind : {ListKind::Personal, ListKind::LaTeX, ListKind::TeX}) {
        const QString name = listFileName(kind);
        const QString target = dataFolder + u'/' + name;
        if (QFileInfo::exists(target))
            continue;
        QFile source(QStringLiteral(":/lists/") + name);
        if (!source.open(QIODevice::ReadOnly)) {
            failures +=
                QStringLiteral("%1: %2").arg(source.fileName(), platform::fileReason(source));
            continue;
        }
        const QString reason = platform::writeBytesAtomically(target, source.readAll());
        if (!reason.isEmpty())
            failures += QStringLiteral("%1: %2").arg(target, reason);
    }
    return failures;
}

} // namespace completion
