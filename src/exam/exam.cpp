#include "exam/exam.h"

#include <array>

namespace exam {

// ---- shuffling ----

QString braceGroup(const QString &text)
{
    if (text.isEmpty())
        return {};
    int depth = 1;
    qsizetype i = 1;
    for (; i < text.size() && depth > 0; ++i) {
        if (text.at(i) == u'{')
            ++depth;
        else if (text.at(i) == u'}')
            --depth;
    }
    return text.left(i);
}

namespace {

// Takes the leading group off s.
QString takeGroup(QString &s)
{
    QString group = braceGroup(s);
    s.remove(0, group.size());
    return group;
}

QString trimBlanks(const QString &s)
{
    qsizetype start = 0, end = s.size();
    while (start < end && s.at(start) == u' ')
        ++start;
    while (end > start && s.at(end - 1) == u' ')
        --end;
    return s.mid(start, end - start);
}

} // namespace

std::optional<QString> shuffleQuestion(const QString &selection)
{
    QString s = trimBlanks(selection);
    if (s.isEmpty())
        return std::nullopt;
    // A later macro found overrides an earlier one; each is taken out where it first occurs.
    QString prefix;
    for (const char *macro : {"\\sm", "\\dsm", "\\sol", "\\dsol"}) {
        const QString m = QString::fromLatin1(macro);
        const qsizetype at = s.indexOf(m);
        if (at >= 0) {
            s.remove(at, m.size());
            prefix = m;
        }
    }
    std::array<QString, 5> g;
    for (int i = 0; i < 4; ++i)
        g[i] = takeGroup(s);
    if (prefix == u"\\dsm" || prefix == u"\\dsol") {
        // The fifth option of the short forms is the first one starred.
        g[4] = g[0];
        g[4].insert(qMin<qsizetype>(1, g[4].size()), u'*');
        prefix.remove(1, 1);
    } else {
        g[4] = takeGroup(s);
    }
    const QString answer = braceGroup(s);
    int letter = -1;
    for (qsizetype i = answer.size() - 1; i >= 0 && letter < 0; --i) {
        const char16_t c = answer.at(i).unicode();
        if (c >= u'a' && c <= u'e')
            letter = c - u'a';
        else if (c >= u'A' && c <= u'E')
            letter = c - u'A';
    }
    if (letter < 0)
        return std::nullopt;
    // The new order by the answer letter, options numbered from 0, and the new letter.
    static constexpr std::array<std::array<int, 5>, 5> order{
        {{4, 1, 0, 2, 3}, {3, 0, 4, 2, 1}, {2, 0, 3, 1, 4}, {1, 3, 2, 0, 4}, {1, 3, 2, 4, 0}}};
    static constexpr std::array<char, 5> newLetter{'c', 'e', 'a', 'b', 'd'};
    QString result = prefix;
    for (int i : order[letter])
        result += g[i];
    return result + u'{' + QLatin1Char(newLetter[letter]) + u'}';
}

// ---- variants ----

QChar schemeImage(int k, QChar c)
{
    // Partners shared by all schemes: b y, c z, d u, f w, i k, j l, m n, p r, q s.
    static constexpr std::array<char, 26> shared = {'a', 'y', 'z', 'u', 'e', 'w', 'g', 'h', 'k',
                                                    'l', 'i', 'j', 'n', 'm', 'o', 'r', 's', 'p',
                                                    'q', 't', 'd', 'v', 'f', 'x', 'b', 'c'};
    static constexpr std::array<char, schemeCount> partnerOfX = {'a', 't', 'g', 'h', 'x'};
    const char16_t u = c.unicode();
    if (u < u'a' || u > u'z' || k < 1 || k > schemeCount)
        return c;
    const char x = partnerOfX[k - 1];
    if (u == u'x')
        return QLatin1Char(x);
    if (u == char16_t(x))
        return QLatin1Char('x');
    return QLatin1Char(shared[u - u'a']);
}

const QStringList &protectedNames()
{
    static const QStringList names = {
        "\\frac",  "\\sqrt",     "\\nela",   "\\approx", "\\pm",    "\\phi",    "\\rr",
        "\\ll",    "\\cc",       "\\div",    "\\quad",   "\\cdot",  "\\siste",  "\\tfrac",
        "\\alpha", "\\dm",       "\\pirlax", "\\dosa",   "\\dosc",  "\\unoa",   "\\unoc",
        "\\geq",   "\\leq",      "\\axi",    "\\ixa",    "\\ixc",   "\\cxi",    "\\ere",
        "\\setof", "\\cup",      "\\abs",    "\\nef",    "\\sef",   "\\circ",   "\\qquad",
        "\\log",   "\\pi",       "\\ln",     "\\sh",     "\\ch",    "\\theta",  "\\cth",
        "\\sch",   "\\csch",     "\\th",     "\\arcsen", "\\arcos", "\\arctan", "\\sec",
        "\\csc",   "\\cot",      "\\sen",    "\\cos",    "\\tan",   "\\ceta",   "\\in",
        "\\ffrac", "\\subseteq", "\\subset", "\\left",   "\\right"};
    return names;
}

namespace {

QString mapped(const QString &text, int k)
{
    QString out = text;
    for (QChar &c : out)
        c = schemeImage(k, c);
    return out;
}

} // namespace

QString variant(const QString &text, int k)
{
    // Each scheme is its own inverse: a protected name mapped here is mapped back by the
    // final pass, everything else is mapped once.
    QString t = text;
    for (const QString &name : protectedNames()) {
        const QString image = mapped(name, k);
        for (qsizetype at = t.indexOf(name); at >= 0; at = t.indexOf(name, at + image.size()))
            t.replace(at, name.size(), image);
    }
    return mapped(t, k);
}

int nextScheme(int k)
{
    return k >= schemeCount ? 1 : k + 1;
}

// ---- answer sheet ----

namespace {

// The name with its first ".tex" (any case) and up to six characters after it removed.
QString withoutTex(const QString &name)
{
    QString out = name;
    const qsizetype at = out.indexOf(QStringLiteral(".tex"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        out.remove(at, 10);
    return out;
}

QString asciiLower(QString s)
{
    for (QChar &c : s) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return s;
}

} // namespace

QString glossaryPath(const QString &examName)
{
    const qsizetype slash = examName.lastIndexOf(u'/') + 1;
    return examName.left(slash) + withoutTex(examName.mid(slash)) + QStringLiteral(".glo");
}

QString answerSheetName(const QString &examName)
{
    const QString bare = examName.mid(examName.lastIndexOf(u'/') + 1);
    return (QStringLiteral("I-") + withoutTex(asciiLower(bare))).left(8) + QStringLiteral(".tex");
}

QString answerSheet(const QString &glossary)
{
    QString body = glossary;
    body.replace(QStringLiteral("glossaryentry"), QStringLiteral("pana"));
    if (!body.isEmpty() && !body.endsWith(u'\n'))
        body += u'\n';
    return QStringLiteral("\\documentstyle[12pt]{report} \\newcommand{\\pana}[2]{#1. } "
                          "\\begin{document} \\begin{center} {\\bf {\\LARGE "
                          "Respuestas}}\\\\ \\end{center}\n") +
           body + QStringLiteral("\\end{document}\n");
}

} // namespace exam
