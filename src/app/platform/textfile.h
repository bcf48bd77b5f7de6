#pragma once
// Reading and writing whole text files. In memory a text always ends its lines with '\n';
// on disk it keeps the encoding and line-end style it was read with. Every write is atomic.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace platform {

enum class Encoding { Utf8, Windows1252 };
enum class LineEnd { LF, CRLF, CR };

struct TextFormat
{
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::LF;
    bool byteOrderMark = false; // UTF-8 that began with a byte-order mark keeps it
    bool operator==(const TextFormat &) const = default;
};

// The format of the program's own data files: Windows-1252 with CR LF.
inline constexpr TextFormat dataFileFormat{Encoding::Windows1252, LineEnd::CRLF};

struct ReadResult
{
    bool ok = false;
    QString text;      // lines ended by '\n'
    TextFormat format; // as found in the file
    QString error;     // the reason in Spanish (systemreason.h), when !ok
};

// Bytes to text: UTF-8 when valid (one leading byte-order mark is noted and left out of the
// text; a U+FEFF after it stays), else Windows-1252. Any of CR LF, LF or CR ends a line; the
// first line end found gives the style (LF when there is none).
ReadResult decodeText(const QByteArray &bytes);
// Text to bytes. Windows-1252 falls back to UTF-8 for the whole text when one of its
// characters has no Windows-1252 byte, so nothing is ever dropped. UTF-8 output of a text
// that starts with U+FEFF always begins with a mark, so that decodeText gives the text back.
QByteArray encodeText(const QString &text, const TextFormat &format);

// The editor's paragraph and line separators (U+2029, U+2028) made the '\n' line ends every
// text in memory has, in one pass and in place: a text of megabytes is neither scanned twice
// nor copied when nothing else holds it.
void separatorsToLineEnds(QString &text);

ReadResult readTextFile(const QString &path);
// Writes aside, forces the bytes to the disk and renames over path (over the file a link
// names). Returns an empty string on success, else the reason. The file keeps its mode; when
// there is none, it gets newFilePermissions if given, else the mode of any new file. Files
// an earlier write left aside beside it are removed.
QString writeTextFile(const QString &path, const QString &text, const TextFormat &format);
QString
writeBytesAtomically(const QString &path, const QByteArray &bytes,
                     std::optional<QFileDevice::Permissions> newFilePermissions = std::nullopt);

// Windows-1252 single bytes and back. The five bytes without a character there map to the
// C1 control of the same number, so every byte reads and writes back unchanged.
QString fromWindows1252(const QByteArray &bytes);
bool fitsWindows1252(const QString &text);
QByteArray toWindows1252(const QString &text); // requires fitsWindows1252(text)

} // namespace platform
