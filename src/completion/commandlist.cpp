#include "completion/commandlist.h"

#include "app/platform/systemreason.h"
#include "app/platform/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <future>
#include <utility>
#include <vector>

namespace completion {

namespace {

// Compares as QStringView::compare(Qt::CaseInsensitive) does, folding the case of ASCII
// letters itself while both texts are ASCII: command names mostly are, and checking that a
// list of 100,000 is in order then takes no call into Qt's general case folding.
int compareIgnoringCase(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) // Qt folds the rest, from here on: nothing before differs
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return int(x) - int(y);
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The list's collation: without regard to case first, then code order, so the order is
// total and the same on every run.
bool sortsBefore(QStringView a, QStringView b)
{
    const int c = compareIgnoringCase(a, b);
    return c != 0 ? c < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

bool sortsBeforeIgnoringCase(QStringView a, QStringView b)
{
    return compareIgnoringCase(a, b) < 0;
}

// Four characters of s from `from` as one number, each folded as the collation folds it,
// the first in the highest bits: keys in numeric order are texts in the collation's order as
// far as they reach. Past the end of s the characters count as 0, below every character. A
// surrogate keeps its own value and ends the key (the collation folds a pair as one
// character), so texts alike up to there get equal keys and are compared in full.
quint64 foldedKey(QStringView s, qsizetype from, bool &ended)
{
    quint64 key = 0;
    for (qsizetype i = from; i < from + 4; ++i) {
        char16_t unit = 0;
        if (!ended && i < s.size()) {
            unit = s[i].unicode();
            if (unit >= u'A' && unit <= u'Z')
                unit += u'a' - u'A';
            else if (QChar::isSurrogate(unit))
                ended = true;
            else if (unit >= 0x80)
                unit = char16_t(QChar::toCaseFolded(unit));
        }
        key = key << 16 | unit;
    }
    return key;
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

CommandList CommandList::parse(QString text)
{
    CommandList list;
    qsizetype end = text.indexOf(QChar(0));
    if (end < 0)
        end = text.size();
    if (end == 0)
        return list;
    if (text[end - 1] == u'\n')
        --end;
    // One span per line, the positions only: the characters stay where they were read.
    list.m_spans.reserve(QStringView(text).first(end).count(u'\n') + 1);
    const QChar *chars = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (chars[i] == u'\n') {
            list.m_spans.append({start, i - start});
            start = i + 1;
        }
    }
    list.m_spans.append({start, end - start});
    list.m_text = std::move(text);
    return list;
}

CommandList CommandList::fromEntries(const QStringList &entries)
{
    CommandList list;
    qsizetype size = 0;
    for (const QString &e : entries)
        size += e.size();
    list.m_text.reserve(size);
    list.m_spans.reserve(entries.size());
    for (const QString &e : entries) {
        list.m_spans.append({list.m_text.size(), e.size()});
        list.m_text += e;
    }
    return list;
}

QStringList CommandList::entries() const
{
    QStringList entries;
    entries.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        entries.append(at(row).toString());
    return entries;
}

void CommandList::sort()
{
    const QStringView text(m_text);
    const auto entry = [text](const Span &s) { return text.sliced(s.start, s.length); };
    if (std::is_sorted(m_spans.begin(), m_spans.end(), [&](const Span &a, const Span &b) {
            return sortsBefore(entry(a), entry(b));
        }))
        return;

    // Out of order, as a list edited by hand may be. The first eight characters of every
    // entry, folded into two numbers, settle most comparisons without reading the text (a
    // long list's text is larger than the processor's caches); entries that start alike are
    // compared in full, and entries equal in full keep their order. Each key carries its
    // entry's span, so the sorted list is read off the keys in order rather than gathered
    // from the old order, one cache miss an entry.
    struct Keyed
    {
        quint64 high, low;
        qsizetype start;
        qint32 length, row; // an entry's length, and a list's rows, stay far below 2^31
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(m_spans.size()));
    for (qsizetype row = 0; row < m_spans.size(); ++row) {
        const Span &span = m_spans[row];
        const QStringView e = entry(span);
        bool ended = false;
        const quint64 high = foldedKey(e, 0, ended);
        keyed.push_back(
            {high, foldedKey(e, 4, ended), span.start, qint32(span.length), qint32(row)});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const QStringView x = text.sliced(a.start, a.length), y = text.sliced(b.start, b.length);
        if (sortsBefore(x, y))
            return true;
        if (sortsBefore(y, x))
            return false;
        return a.row < b.row;
    });
    Span *spans = m_spans.data();
    for (const Keyed &k : keyed)
        *spans++ = {k.start, k.length};
}

qsizetype CommandList::insertionRow(QStringView entry) const
{
    qsizetype low = 0, high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (sortsBefore(entry, at(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

qsizetype CommandList::findIgnoringCase(QStringView text) const
{
    // Entries equal without regard to case stand together, at the first that is not less.
    qsizetype low = 0, high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (sortsBeforeIgnoringCase(at(middle), text))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == size() || compareIgnoringCase(at(low), text) != 0)
        return -1;
    return low;
}

CommandList::Range CommandList::prefixRange(QStringView prefix) const
{
    // The first entry not less than the prefix begins the range; the first whose beginning,
    // cut to the prefix's length, sorts after the prefix ends it.
    qsizetype low = 0, high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compareIgnoringCase(at(middle), prefix) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const qsizetype first = low;
    high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compareIgnoringCase(at(middle).first(std::min(at(middle).size(), prefix.size())),
                                prefix) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return {first, low};
}

void CommandList::insert(qsizetype row, const QString &entry)
{
    // The characters go at the end of the text, so no other span moves.
    m_spans.insert(row, {m_text.size(), entry.size()});
    m_text += entry;
}

QString CommandList::fileText() const
{
    qsizetype size = 0;
    for (const Span &s : m_spans)
        size += s.length + 1;
    QString text;
    text.reserve(size);
    for (qsizetype row = 0; row < this->size(); ++row) {
        text += at(row);
        text += u'\n';
    }
    return text;
}

QStringList parseCommands(const QString &text)
{
    return CommandList::parse(text).entries();
}

void sortCommands(QStringList &commands)
{
    std::stable_sort(commands.begin(), commands.end(),
                     [](const QString &a, const QString &b) { return sortsBefore(a, b); });
}

LoadResult loadCommandFile(const QString &path)
{
    LoadResult r;
    if (!QFileInfo::exists(path)) {
        r.missing = true;
        r.error = platform::systemReason(ENOENT);
        return r;
    }
    platform::ReadResult file = platform::readTextFile(path);
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    r.ok = true;
    r.commands = CommandList::parse(std::move(file.text));
    r.commands.sort();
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

QString saveCommandFile(const QString &path, const CommandList &commands)
{
    return platform::writeTextFile(path, commands.fileText(), platform::dataFileFormat);
}

QString saveCommandFile(const QString &path, const QStringList &commands)
{
    return platform::writeTextFile(path, commandFileText(commands), platform::dataFileFormat);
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

struct ListCopies::Copy
{
    ListKind kind;
    QString target;
    QByteArray bytes;
    std::future<QString> written; // empty on success, else the reason
};

ListCopies::ListCopies(const QString &dataFolder)
{
    if (!QFileInfo(dataFolder).isDir())
        return; // the folder could not be made: every list is missing
    for (const ListKind kind : {ListKind::Personal, ListKind::LaTeX, ListKind::TeX}) {
        const QString name = listFileName(kind);
        const QString target = dataFolder + u'/' + name;
        if (QFileInfo::exists(target))
            continue;
        QFile source(QStringLiteral(":/lists/") + name);
        if (!source.open(QIODevice::ReadOnly)) {
            m_failures +=
                QStringLiteral("%1: %2").arg(source.fileName(), platform::fileReason(source));
            continue;
        }
        const QByteArray bytes = source.readAll();
        m_copies.push_back({kind, target, bytes, std::async(std::launch::async, [target, bytes] {
                                return platform::writeBytesAtomically(target, bytes);
                            })});
    }
}

ListCopies::~ListCopies()
{
    finish();
}

QByteArray ListCopies::bytesCopied(ListKind kind) const
{
    for (const Copy &c : m_copies)
        if (c.kind == kind && c.written.valid())
            return c.bytes;
    return {};
}

QStringList ListCopies::finish()
{
    for (Copy &c : m_copies) {
        if (!c.written.valid())
            continue;
        const QString reason = c.written.get();
        if (!reason.isEmpty())
            m_failures += QStringLiteral("%1: %2").arg(c.target, reason);
    }
    return std::exchange(m_failures, {});
}

} // namespace completion
