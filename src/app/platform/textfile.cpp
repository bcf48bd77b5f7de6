#include "app/platform/textfile.h"

#include "app/platform/backupfile.h"
#include "app/platform/systemreason.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Characters of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t high1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (high1252[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? high1252[b - 0x80] : char16_t(b));
    }
    return out;
}

bool fitsWindows1252(const QString &text)
{
    for (const QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (const QChar c : text)
        *d++ = static_cast<char>(byteFor(c.unicode()));
    return out;
}

ReadResult decodeText(const QByteArray &bytes)
{
    ReadResult r;
    r.ok = true;
    // The decoder keeps a leading mark as U+FEFF, so exactly one is taken off here: a
    // second one right after it is a character of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString raw = utf8.decode(bytes);
    if (utf8.hasError()) {
        raw = fromWindows1252(bytes);
        r.format.encoding = Encoding::Windows1252;
    } else {
        r.format.encoding = Encoding::Utf8;
        r.format.byteOrderMark = bytes.startsWith(utf8Mark);
        if (r.format.byteOrderMark)
            raw.remove(0, 1);
    }

    const qsizetype cr = raw.indexOf(u'\r');
    const qsizetype lf = raw.indexOf(u'\n');
    if (cr < 0 && lf < 0)
        r.format.lineEnd = LineEnd::LF;
    else if (cr < 0 || (lf >= 0 && lf < cr))
        r.format.lineEnd = LineEnd::LF;
    else
        r.format.lineEnd =
            (cr + 1 < raw.size() && raw[cr + 1] == u'\n') ? LineEnd::CRLF : LineEnd::CR;
    if (cr < 0) {
        r.text = std::move(raw);
        return r;
    }
    // Normalise every CR LF and lone CR to '\n' in one pass, in place: the text only shrinks.
    // Raw pointers, since QString's operator[] and += check and detach at every character.
    QChar *out = raw.data();
    const QChar *in = out;
    const QChar *end = in + raw.size();
    while (in < end) {
        const QChar c = *in++;
        if (c == u'\r') {
            *out++ = u'\n';
            if (in < end && *in == u'\n')
                ++in;
        } else {
            *out++ = c;
        }
    }
    raw.truncate(out - raw.constData());
    QString text = std::move(raw);
    r.text = std::move(text);
    return r;
}

QByteArray encodeText(const QString &text, const TextFormat &format)
{
    QString withEnds = text;
    if (format.lineEnd == LineEnd::CRLF)
        withEnds.replace(u'\n', QStringLiteral("\r\n"));
    else if (format.lineEnd == LineEnd::CR)
        withEnds.replace(u'\n', u'\r');
    if (format.encoding == Encoding::Windows1252 && fitsWindows1252(withEnds))
        return toWindows1252(withEnds);
    // A text that starts with U+FEFF needs a mark before it, whatever the format says:
    // its bytes alone would read back as a mark, and the character would be lost.
    const bool mark = (format.encoding == Encoding::Utf8 && format.byteOrderMark) ||
                      withEnds.startsWith(QChar(0xFEFF));
    return mark ? utf8Mark + withEnds.toUtf8() : withEnds.toUtf8();
}

void separatorsToLineEnds(QString &text)
{
    const auto separator = [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    const QChar *begin = text.constData();
    const qsizetype first = std::find_if(begin, begin + text.size(), separator) - begin;
    if (first == text.size())
        return;
    QChar *d = text.data();
    for (qsizetype i = first, n = text.size(); i < n; ++i) {
        if (separator(d[i]))
            d[i] = u'\n';
    }
}

ReadResult readTextFile(const QString &path)
{
    ReadResult r;
    if (QFileInfo(path).isDir()) {
        r.error = systemReason(EISDIR);
        return r;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = fileReason(file, errno);
        return r;
    }
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        r.error = fileReason(file, errno);
        return r;
    }
    return decodeText(bytes);
}

QString writeBytesAtomically(const QString &path, const QByteArray &bytes,
                             std::optional<QFileDevice::Permissions> newFilePermissions)
{
    if (QFileInfo(path).isDir())
        return systemReason(EISDIR);
    // Through a link the file it names is written, and the link stays.
    QString target = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo link(target);
        if (!link.isSymLink())
            break;
        target = link.symLinkTarget();
    }
    const QByteArray encoded = QFile::encodeName(target);
    // A file that may not be written is not replaced either.
    const bool exists = QFileInfo::exists(target);
    if (exists && ::access(encoded.constData(), W_OK) != 0 && errno == EACCES)
        return systemReason(EACCES);
    // The copy takes the mode of the file it replaces; a file that is gone takes the one
    // given for it (the one it had), else the mode of any new file.
    std::optional<QFileDevice::Permissions> permissions =
        exists ? std::optional(QFile::permissions(target)) : newFilePermissions;
    const Aside aside = writeBeside(target, bytes, {permissions, true, true});
    if (!aside.error.isEmpty())
        return aside.error;
    if (std::rename(QFile::encodeName(aside.file).constData(), encoded.constData()) != 0) {
        const QString reason = systemReason(errno);
        QFile::remove(aside.file);
        return reason;
    }
    // What a write killed part way left beside the file goes now.
    removeStaleAsides(target);
    return {};
}

QString writeTextFile(const QString &path, const QString &text, const TextFormat &format)
{
    return writeBytesAtomically(path, encodeText(text, format));
}

} // namespace platform
