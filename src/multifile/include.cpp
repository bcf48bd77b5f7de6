#include "multifile/include.h"

namespace multifile {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString newCommand = QStringLiteral("\\newcommand");
const QString newTheorem = QStringLiteral("\\newtheorem");
const QString marker = QStringLiteral("%%%%%%%%% Tomados de ");

// The command definitions the master uses, in the order of the included text, each from its
// backslash to the next definition not yet dealt with. Every definition seen is marked in t
// ("\tewcommand"), so the theorem scan later stops at them.
QString takeCommands(QString &t, const QString &master)
{
    QString block;
    for (qsizetype p = t.indexOf(newCommand); p >= 0; p = t.indexOf(newCommand)) {
        const qsizetype after = p + newCommand.size();
        if (after >= t.size() || t.at(after) != u'{') {
            // "\newcommand\R{...}": the name gets its braces, closed before the first "{"
            // or "[" after it, or before the last character when neither follows.
            t.insert(after, u'{');
            qsizetype close = t.size() - 1;
            for (qsizetype i = after + 1; i < t.size(); ++i) {
                if (t.at(i) == u'{' || t.at(i) == u'[') {
                    close = i;
                    break;
                }
            }
            t.insert(close, u'}');
        }
        const qsizetype nameStart = after + 1;
        qsizetype nameEnd = t.indexOf(u'}', nameStart);
        if (nameEnd < 0)
            nameEnd = t.size();
        QString name = t.mid(nameStart, nameEnd - nameStart);
        name.remove(u' ');
        t[p + 1] = u't';
        // A plain substring test, so "\R" is also found in "\Rightarrow"; an empty name is
        // found nowhere. Only the braced form counts as the master's own definition.
        if (name.isEmpty() || !master.contains(name) ||
            master.contains(newCommand + u'{' + name + u'}'))
            continue;
        qsizetype next = t.indexOf(newCommand, p);
        if (next < 0)
            next = t.size();
        QString definition = t.mid(p, next - p);
        definition[1] = u'n';
        block += definition;
    }
    return block;
}

// Every theorem declaration, the later ones first: each from its own start until the next
// command definition dealt with ("\tew"), or to the character before the last. The last
// five characters taken are dropped, which on a line end leaves its carriage return.
QString takeTheorems(QString &t)
{
    QString theorems;
    const QString stop = QStringLiteral("\\tew");
    for (qsizetype p = t.indexOf(newTheorem); p >= 0; p = t.indexOf(newTheorem)) {
        QString taken;
        for (qsizetype i = p + 1; i < t.size() - 1; ++i) {
            taken += t.at(i);
            if (taken.endsWith(stop))
                break;
        }
        taken.chop(5);
        theorems = u'\\' + taken + crlf + theorems;
        t[p + 2] = u't';
    }
    return theorems;
}

// "\documentclass[12pt]{article}": from the first "\document" to the first "}" after it.
QString classLine(const QString &included)
{
    const qsizetype start = included.indexOf(QStringLiteral("\\document"));
    if (start < 0)
        return {};
    const qsizetype close = included.indexOf(u'}', start);
    return included.mid(start, close < 0 ? -1 : close - start) + u'}';
}

} // namespace

std::optional<QString> includedName(const QString &master)
{
    const QString input = QStringLiteral("\\input{");
    const qsizetype at = master.indexOf(input);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + input.size();
    const qsizetype close = master.indexOf(u'}', start);
    return master.mid(start, close < 0 ? -1 : close - start);
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString includedPath(const QString &documentName, const QString &name,
                     const QString &fallbackFolder)
{
    QString folder = folderOf(documentName);
    if (folder.isEmpty()) {
        folder = fallbackFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
    }
    return folder + name + QStringLiteral(".tex");
}

QString toCrLf(const QString &lfText, bool endLastLine)
{
    QString text = lfText;
    text.replace(u'\n', crlf);
    if (endLastLine && !text.isEmpty() && !text.endsWith(crlf))
        text += crlf;
    return text;
}

QString unify(const QString &master, const QString &included, const QString &path)
{
    QString t = included;
    t.replace(QStringLiteral("%\\newcommand"), QStringLiteral("%\\n|wcommand"));
    QString block = takeCommands(t, master);
    t.replace(QStringLiteral("%\\newtheorem"), QStringLiteral("%\\n@^theorem"));
    block = takeTheorems(t) + block;
    block = classLine(included) + crlf + block;
    block = marker + path + crlf + block + crlf + marker + path + crlf +
            QStringLiteral("\\begin{document}");

    // As a new line after the master's first line.
    const qsizetype firstEnd = master.indexOf(crlf);
    QString merged = firstEnd < 0
                         ? master + crlf + block
                         : master.left(firstEnd + 2) + block + crlf + master.mid(firstEnd + 2);
    const qsizetype input = merged.indexOf(QStringLiteral("\\input"));
    if (input >= 0)
        merged.insert(input, u'%');
    return merged;
}

QString exportedText(const QString &selection)
{
    return selection + QStringLiteral("\n\\endinput\n");
}

QString inputName(const QString &path)
{
    const QString file = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = file.indexOf(u'.');
    return dot < 0 ? file : file.left(dot);
}

} // namespace multifile
