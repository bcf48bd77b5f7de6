#include "completion/commandlist.h"

#include "app/platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace completion {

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
    std::stable_sort(commands.begin(), commands.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

LoadResult loadCommandFile(const QString &path)
{
    LoadResult r;
    if (!QFileInfo::exists(path)) {
        r.error = QStringLiteral("el archivo no existe");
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

QStringList installDefaultLists(const QString &dataFolder)
{
    QStringList failures;
    for (const QString name : {QStringLiteral("cmd.txt")}) {
        const QString target = dataFolder + u'/' + name;
        if (QFileInfo::exists(target))
            continue;
        QFile source(QStringLiteral(":/lists/") + name);
        if (!source.open(QIODevice::ReadOnly)) {
            failures += source.errorString();
            continue;
        }
        const QString reason = platform::writeBytesAtomically(target, source.readAll());
        if (!reason.isEmpty())
            failures += QStringLiteral("%1: %2").arg(target, reason);
    }
    return failures;
}

} // namespace completion
