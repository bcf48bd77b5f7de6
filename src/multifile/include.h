#pragma once
// The include-file tools as text: the merge of an \input file's definitions into its master
// ("Unificar"), the file an exported selection becomes, and the names \input lines carry.
// Qt Core only. Paths use "/"; a folder is everything up to and including the last "/".

#include <QString>
#include <optional>

namespace multifile {

// The name written between the first "\input{" of the master and the "}" after it (to the
// end of the text when none follows); nothing when the master holds no "\input{".
std::optional<QString> includedName(const QString &master);

// The folder of a path: up to and including its last "/"; empty when it holds none.
QString folderOf(const QString &path);

// The file the merge reads: the folder of the document's name, else fallbackFolder (a
// document without a folder), then the included name and ".tex" ("prea.tex" looks for
// "prea.tex.tex").
QString includedPath(const QString &documentName, const QString &name,
                     const QString &fallbackFolder);

// Text with '\n' line ends in the form the merge works on: every '\n' as CR LF. With
// endLastLine the last line gets its CR LF too, as a file's lines joined into a memo.
QString toCrLf(const QString &lfText, bool endLastLine);

// The merged master. master is the editor's text with CR LF line breaks, included the
// included file's lines each ended by CR LF, path the name shown in the two marker lines.
// The command definitions the master uses and every theorem declaration of the included
// file, with its class line, go in after the master's first line between the markers and
// before "\begin{document}"; the first "\input" is then commented out. The marks the scan
// writes into its copy of the included text show where they are copied along: a theorem
// declaration keeps the carriage return of its line end, the last definition carries all
// that follows it. Gives CR LF text (with the lone carriage returns that leaves).
QString unify(const QString &master, const QString &included, const QString &path);

// The text of an exported file: the selection ('\n' line ends), a line break, "\endinput"
// and a last line break.
QString exportedText(const QString &selection);

// The name an \input line gives a file: its name without the folder, cut before its first
// "." ("cap.1.tex" gives "cap"). Its case is kept.
QString inputName(const QString &path);

} // namespace multifile
