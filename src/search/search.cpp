#include "search/search.h"

#include "app/platform/textfile.h"
#include "app/shell.h"

#include <vector>

namespace search {

Pattern::Pattern(const QString &text, Options options) : m_text(text), m_options(options)
{
    if (options.regularExpression) {
        m_regex.setPattern(text);
        m_regex.setPatternOptions(options.caseSensitive
                                      ? QRegularExpression::NoPatternOption
                                      : QRegularExpression::CaseInsensitiveOption);
    }
}

bool Pattern::isValid() const
{
    return !m_options.regularExpression || m_regex.isValid();
}

std::optional<Occurrence> Pattern::findIn(const QString &text, qsizetype from) const
{
    if (m_text.isEmpty() || from > text.size() || !isValid())
        return std::nullopt;
    if (!m_options.regularExpression) {
        const qsizetype at = text.indexOf(
            m_text, from, m_options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        if (at < 0)
            return std::nullopt;
        return Occurrence{at, m_text.size(), {}};
    }
    QRegularExpressionMatch m = m_regex.match(text, from);
    if (!m.hasMatch())
        return std::nullopt;
    return Occurrence{m.capturedStart(), m.capturedLength(), m};
}

QString Pattern::replacementFor(const QString &replacement, const Occurrence &o) const
{
    if (!m_options.regularExpression || !replacement.contains(u'\\'))
        return replacement;
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == u'\\' && i + 1 < replacement.size()) {
            const QChar next = replacement[i + 1];
            if (next >= u'0' && next <= u'9') {
                out += o.match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Replaced replaceForward(const QString &text, qsizetype from, const Pattern &first,
                        const Pattern &rest, const QString &replacement)
{
    Replaced r;
    qsizetype growth = 0; // what the replacements so far added to the text before `at`
    qsizetype at = from;
    const Pattern *pattern = &first;
    // The text after a replacement is the text before from its end on, so every later search
    // runs in the text as it was.
    while (std::optional<Occurrence> o = pattern->findIn(text, at)) {
        const QString with = pattern->replacementFor(replacement, *o);
        r.changes.append({o->start, o->length, with});
        r.caret = o->start + growth + app::insertionCaret(with);
        growth += with.size() - o->length;
        at = o->start + o->length;
        if (o->length == 0) {
            // An expression that matched nothing would match there again for ever.
            if (at >= text.size())
                break;
            ++at;
        }
        pattern = &rest;
    }
    return r;
}

QString placeholderFor(const QString &text)
{
    std::vector<bool> used(0xF8FF - 0xE000 + 1);
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            used[c.unicode() - 0xE000] = true;
    }
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i])
            return QString(QChar(char16_t(0xE000 + i)));
    }
    // Every one of the 6,400 is in the text: a character of the supplementary private area,
    // as two code units, none of which the text may then hold in that order.
    for (char32_t u = 0xF0000; u <= 0xFFFFD; ++u) {
        const QString candidate = QString::fromUcs4(&u, 1);
        if (!text.contains(candidate))
            return candidate;
    }
    return {};
}

namespace {

// One pass of the exchange: every occurrence, left to right from the start, each search
// after the replacement just made. lastCaret: where "Todas" leaves the caret.
QString replacePass(const QString &text, const QString &what, const QString &with,
                    Qt::CaseSensitivity cs, qsizetype &lastCaret)
{
    lastCaret = 0;
    if (what.isEmpty())
        return text;
    QString out;
    qsizetype at = 0;
    for (qsizetype k = text.indexOf(what, 0, cs); k >= 0; k = text.indexOf(what, at, cs)) {
        out.append(QStringView(text).mid(at, k - at));
        lastCaret = out.size() + app::insertionCaret(with);
        out.append(with);
        at = k + what.size();
    }
    if (at == 0)
        return text;
    out.append(QStringView(text).mid(at));
    return out;
}

} // namespace

Exchanged exchange(const QString &text, const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    const QString placeholder = placeholderFor(text + a + b);
    qsizetype caret = 0;
    QString t = replacePass(text, a, placeholder, cs, caret);
    t = replacePass(t, b, a, cs, caret);
    t = replacePass(t, placeholder, b, Qt::CaseSensitive, caret);
    return {t, caret};
}

Split split(const QString &text, qsizetype start, qsizetype length)
{
    return {text.mid(start, length), text.left(start) + text.mid(start + length)};
}

namespace {

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

QByteArray remainderBytes(const QString &remainder)
{
    // The Windows-1252 form has no mark, so a UTF-8 one tells the two apart; a text whose
    // Windows-1252 bytes would begin like that mark is written as UTF-8 too.
    const bool single = platform::fitsWindows1252(remainder) && !remainder.contains(u'\r') &&
                        !remainder.startsWith(QStringLiteral("ï»¿"));
    // Both forms end their lines with CR LF. Every '\n' gets a CR before it, and reading takes
    // exactly that CR off again, so a CR of the text's own comes back too.
    QString crlf = remainder;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    if (!single)
        return utf8Mark + crlf.toUtf8();
    return platform::toWindows1252(crlf);
}

QString remainderText(const QByteArray &bytes)
{
    QString text = bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.mid(utf8Mark.size()))
                                              : platform::fromWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace search
