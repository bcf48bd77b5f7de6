#include "convert/convert.h"

#include <array>

namespace convert {

namespace {

// Whether the occurrence of pattern that would start at offset s of out (and run on into
// text from in) is there: out's part from s, then as much of text as the pattern still needs.
bool spansJunction(const QString &out, qsizetype s, const QString &text, qsizetype in,
                   QStringView pattern)
{
    const qsizetype inOut = out.size() - s;
    const qsizetype need = pattern.size() - inOut;
    if (in + need > text.size())
        return false;
    return QStringView(out).mid(s) == pattern.left(inOut) &&
           QStringView(text).mid(in, need) == pattern.mid(inOut);
}

// The leftmost occurrence of pattern that begins in the last pattern.size() - 1 characters of
// out and ends in text from in: its start in out, or -1.
qsizetype junctionOccurrence(const QString &out, const QString &text, qsizetype in,
                             QStringView pattern)
{
    for (qsizetype s = qMax<qsizetype>(0, out.size() - (pattern.size() - 1)); s < out.size(); ++s) {
        if (spansJunction(out, s, text, in, pattern))
            return s;
    }
    return -1;
}

} // namespace

QString replaceAll(const QString &text, QStringView pattern, QStringView replacement)
{
    const qsizetype m = pattern.size();
    if (m == 0)
        return text;
    qsizetype k = text.indexOf(pattern);
    if (k < 0)
        return text;
    // The loop's current text is always out + front + text from in. out holds no occurrence,
    // so the leftmost one ends at the first character, taken from front or from text, that
    // completes one; occurrences all have one length, so the first to end is the first to
    // start. front holds replacement text not examined yet.
    QString out;
    out.reserve(text.size() + (replacement.size() > m ? text.size() / 8 : 0));
    out.append(QStringView(text).left(k));
    qsizetype in = k + m;
    QString frontStore;
    QStringView front = replacement;
    qsizetype fi = 0;
    for (;;) {
        while (fi < front.size()) {
            out.append(front[fi++]);
            if (out.size() >= m && QStringView(out).right(m) == pattern) {
                out.chop(m);
                QString next = replacement.toString() + front.mid(fi).toString();
                frontStore = std::move(next);
                front = frontStore;
                fi = 0;
            }
        }
        const qsizetype s = junctionOccurrence(out, text, in, pattern);
        if (s >= 0) {
            in += m - (out.size() - s);
            out.truncate(s);
            front = replacement;
            fi = 0;
            continue;
        }
        k = text.indexOf(pattern, in);
        if (k < 0) {
            out.append(QStringView(text).mid(in));
            return out;
        }
        out.append(QStringView(text).mid(in, k - in));
        in = k + m;
        front = replacement;
        fi = 0;
    }
}

QString deleteAll(const QString &text, QStringView pattern)
{
    return replaceAll(text, pattern, {});
}

namespace {

struct Letter
{
    char16_t letter;
    QStringView tex;
};
// The letter table, in its order.
constexpr std::array<Letter, 8> letters{{{u'á', u"\\'a"},
                                         {u'é', u"\\'e"},
                                         {u'í', u"\\'{\\i}"},
                                         {u'ó', u"\\'o"},
                                         {u'ú', u"\\'u"},
                                         {u'ñ', u"\\~n"},
                                         {u'¿', u"?`"},
                                         {u'¡', u"!`"}}};

QStringView texOf(char16_t c)
{
    for (const Letter &l : letters) {
        if (l.letter == c)
            return l.tex;
    }
    return {};
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The TeX sequences back to their letters. One pass stands for the table's eight loops:
// each sequence begins differently, none holds another, and a letter put in can start or
// complete none of them, so the loops replace exactly what one left-to-right pass finds.
QString texLettersToSpanish(const QString &text)
{
    QString out;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype copied = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\\' && c != u'?' && c != u'!')
            continue;
        for (const Letter &l : letters) {
            if (QStringView(p + i, n - i).startsWith(l.tex)) {
                if (out.isNull())
                    out.reserve(n);
                out.append(QStringView(p + copied, i - copied));
                out.append(QChar(l.letter));
                i += l.tex.size() - 1;
                copied = i + 1;
                break;
            }
        }
    }
    if (out.isNull())
        return text;
    out.append(QStringView(p + copied, n - copied));
    return out;
}

// While word occurs: from its leftmost occurrence through the first "}" after it (or to the
// end of the text when none follows) is deleted. A deletion may bring a new occurrence
// together across its two sides, which the loop then deletes too.
QString deleteOpeners(const QString &text, QStringView word)
{
    const qsizetype m = word.size();
    qsizetype k = text.indexOf(word);
    if (k < 0)
        return text;
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    out.append(QStringView(text).left(k));
    // The word holds no "}", so the brace is looked for after it.
    auto afterBrace = [&](qsizetype from) {
        const qsizetype b = text.indexOf(u'}', from);
        return b < 0 ? n : b + 1;
    };
    qsizetype in = afterBrace(k + m);
    for (;;) {
        const qsizetype s = junctionOccurrence(out, text, in, word);
        if (s >= 0) {
            const qsizetype end = in + m - (out.size() - s);
            out.truncate(s);
            in = afterBrace(end);
            continue;
        }
        k = text.indexOf(word, in);
        if (k < 0) {
            out.append(QStringView(text).mid(in));
            return out;
        }
        out.append(QStringView(text).mid(in, k - in));
        in = afterBrace(k + m);
    }
}

// The last three steps in one pass: every backslash goes with the ASCII letters and digits
// right after it, every "$" goes, and "{", "}", "&", "~" become blanks. Each step only
// deletes or maps single characters, and what the first one deletes depends only on what
// follows the backslash, which the steps before it have left as it is.
QString commandsAndGroups(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype copied = 0;
    auto flush = [&](qsizetype upTo) { out.append(QStringView(p + copied, upTo - copied)); };
    for (qsizetype i = 0; i < n; ++i) {
        switch (p[i].unicode()) {
        case u'\\': {
            flush(i);
            qsizetype j = i + 1;
            while (j < n && isAsciiLetterOrDigit(p[j]))
                ++j;
            copied = j;
            i = j - 1;
            break;
        }
        case u'$':
            flush(i);
            copied = i + 1;
            break;
        case u'{':
        case u'}':
        case u'&':
        case u'~':
            flush(i);
            out.append(u' ');
            copied = i + 1;
            break;
        default:
            break;
        }
    }
    flush(n);
    return out;
}

QString asciiUpper(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return r;
}

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return r;
}

} // namespace

QString spanishToTex(const QString &text)
{
    // One pass stands for the table's eight loops: a TeX sequence put in holds no letter of
    // the table, so no loop ever meets what another one wrote.
    QString out;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() < u'¡') // below every letter of the table
            continue;
        const QStringView tex = texOf(p[i].unicode());
        if (tex.isEmpty())
            continue;
        if (out.isNull())
            out.reserve(n + n / 16);
        out.append(QStringView(p + copied, i - copied));
        out.append(tex);
        copied = i + 1;
    }
    if (out.isNull())
        return text; // shared, not copied
    out.append(QStringView(p + copied, n - copied));
    return out;
}

QString texToPlain(const QString &text)
{
    QString t = texLettersToSpanish(text);
    t = replaceAll(t, u"\\%", u"^^^"); // escaped percent signs are parked
    t = deleteAll(t, u"%");
    t = replaceAll(t, u"^^^", u"%");
    t = deleteAll(t, u"\\\\");
    t = deleteOpeners(t, u"\\begin");
    t = deleteOpeners(t, u"\\end");
    t = deleteAll(t, u"\\-");
    t = replaceAll(t, u"\\1\\", u"í");
    t = replaceAll(t, u"\\1", u"í");
    return commandsAndGroups(t);
}

QString decimalComma(const QString &text)
{
    // The rule reads the text as it was: a "." made "," is no digit for its neighbour, and
    // neither was the "." before.
    QString out = text;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    for (qsizetype i = 1; i + 1 < n; ++i) {
        if (p[i] == u'.' && isDigit(p[i - 1]) && isDigit(p[i + 1]))
            out[i] = u','; // the first one detaches out from text
    }
    return out;
}

QString toggleCase(const QString &s)
{
    const QString upper = asciiUpper(s);
    return upper == s ? asciiLower(s) : upper;
}

QString asOneLine(const QString &s)
{
    QString r = s;
    r.replace(u'\n', u' ');
    return r;
}

namespace {

qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonSuffix(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// The one stretch that turns a into b (both at offset `at` of the text before), trimmed of
// their common ends; nothing when they are equal.
void addTrimmed(Changes &changes, qsizetype at, QStringView a, QStringView b)
{
    const qsizetype pre = commonPrefix(a, b);
    if (pre == a.size() && pre == b.size())
        return;
    const qsizetype suf = commonSuffix(a.mid(pre), b.mid(pre));
    changes.append({at + pre, a.size() - pre - suf, b.mid(pre, b.size() - pre - suf).toString()});
}

} // namespace

Changes difference(const QString &before, const QString &after)
{
    Changes changes;
    if (before.isSharedWith(after))
        return changes;
    const qsizetype pre = commonPrefix(before, after);
    if (pre == before.size() && pre == after.size())
        return changes;
    const qsizetype suf = commonSuffix(QStringView(before).mid(pre), QStringView(after).mid(pre));
    const QStringView a = QStringView(before).mid(pre, before.size() - pre - suf);
    const QStringView b = QStringView(after).mid(pre, after.size() - pre - suf);
    if (a.count(u'\n') != b.count(u'\n')) {
        changes.append({pre, a.size(), b.toString()});
        return changes;
    }
    qsizetype ia = 0, ib = 0;
    for (;;) {
        const qsizetype ea = a.indexOf(u'\n', ia), eb = b.indexOf(u'\n', ib);
        const qsizetype la = (ea < 0 ? a.size() : ea) - ia, lb = (eb < 0 ? b.size() : eb) - ib;
        addTrimmed(changes, pre + ia, a.mid(ia, la), b.mid(ib, lb));
        if (ea < 0)
            break;
        ia = ea + 1;
        ib = eb + 1;
    }
    return changes;
}

QString applied(const QString &text, const Changes &changes)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const Change &c : changes) {
        out.append(QStringView(text).mid(at, c.start - at));
        out.append(c.inserted);
        at = c.start + c.removed;
    }
    out.append(QStringView(text).mid(at));
    return out;
}

} // namespace convert
