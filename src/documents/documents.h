#pragma once
// The documents' own rules, apart from the window: placeholder names, the ".tex" rule, the
// backup path rule and the size rule of the change handler. Qt Core only.

#include <QString>

namespace documents {

// "Sin nombre 01".."Sin nombre 09", then "Sin nombre 10", "Sin nombre 100": two digits at least.
QString placeholderName(int number);
// A name given by placeholderName: no folder, and "Sin nombre" in it. A real file whose
// path holds those words is not a placeholder (its path has a folder).
bool isPlaceholder(const QString &name);
// The name with ".tex" appended when it holds no "." anywhere, folders included.
QString withTexExtension(const QString &name);

// The backup path the plain rule gives: the document's folder, its file name up to the first
// "." of the file name itself (leading dots of a hidden file kept) and ".respaldo"; a
// placeholder's lies in backupFolder. Empty for an empty name.
QString plainBackupPath(const QString &name, const QString &backupFolder);
inline const QString backupSuffix = QStringLiteral(".respaldo");

// The length of the text with every line followed by CR LF, from the editor's counts alone:
// characterCount counts one separator per block, the last block's included; a last empty
// block is no line, as in a list of lines.
qsizetype lengthWithCrLf(qsizetype characterCount, qsizetype blockCount, bool lastBlockEmpty);
inline constexpr qsizetype sizeLimit = 65250; // longer than this: the size message
// Files larger than this are asked about before they are opened.
inline constexpr qint64 largeFileBytes = 50LL * 1024 * 1024;

// The length of the longest line of a text whose lines end in '\n'.
qsizetype longestLine(QStringView text);
// A line longer than this (about 1 MB) is said in the status bar when its document opens:
// it is shown in display pieces.
inline constexpr qsizetype longLineChars = 1000 * 1000;
// A line longer than this (8 MB) that cannot be shown in pieces takes the editor a second
// or more for each key typed in it: the document is offered read-only before it opens.
inline constexpr qsizetype tooLongLineChars = 8LL * 1024 * 1024;

} // namespace documents
