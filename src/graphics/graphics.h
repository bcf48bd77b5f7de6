#pragma once
// Pictures as TeX code: the kind of a picture file, its printed size in centimetres, the
// command that names it, the set-up line the document needs, the name of a saved clipboard
// picture, the picture a line of the document names, and the batch file that opens a
// picture in the paint program. Numbers are written with "." as the decimal separator.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace graphics {

// Bitmaps and metafiles go in through the set-up files' macros; the other kinds through
// graphicx's \includegraphics.
enum class Kind { None, Bitmap, Metafile, Png, Jpeg, Pdf, Svg };

// A bitmap when the name's extension is ".bmp", a metafile when it is ".wmf", else the kind
// of a ".png", ".jpg" or ".jpeg", ".pdf" or ".svg" extension (either case). Another
// extension: "BMP" or "WMF" anywhere in the upper-cased name, "WMF" winning when both are
// there. None when neither is.
Kind kindOf(const QString &fileName);
// True for the kinds that go in through \includegraphics.
bool isGraphicxKind(Kind kind);
// True for the kinds drawn from a description of their own (PDF, SVG), which have a size in
// pixels at 96 dots per inch but no pixels of their own.
bool isVectorKind(Kind kind);

// The suggested printed size in centimetres of a picture of that many pixels: a bitmap, PNG
// or JPEG at 40 pixels a centimetre, a metafile at 50, a PDF or SVG at its own size (96
// pixels an inch); 2 x 2 for Kind::None. Kept to three decimals.
struct Size
{
    double width = 2.0, height = 2.0;
};
Size suggestedSize(Kind kind, int widthPixels, int heightPixels);

// The nearest multiple of 0.001 (halves to even).
double threeDecimals(double value);

// A number for a prompt or for TeX: up to 15 significant digits, no trailing zeros, "." as
// the decimal separator, never an exponent ("2.5", "1.875", "2").
QString numberText(double value);

// An answer typed into a size prompt: "2,5" and "2.5" alike, blanks around it ignored.
// nullopt when it is no number.
std::optional<double> readNumber(const QString &answer);

// The height once the width changed from suggested to typed: scaled by the same factor,
// unchanged when the width is the suggested one or 0.
double proportionalHeight(double height, double suggestedWidth, double typedWidth);

// The TeX code of a picture: centred, one macro; not centred, a vertical space of the
// picture's height (space) followed by a driver \special (code). The path has its "\"
// turned into "/". Kind::None gives the path itself as the code.
struct Code
{
    QString space; // empty when centred
    QString code;
};
Code pictureCode(Kind kind, double width, double height, const QString &path, bool centred);

// What a document needs once for pictures of that kind, "\input{setbmp}" or
// "\input{setwmf}"; empty for Kind::None.
QString setupCommand(Kind kind);

// The suggested name of a saved clipboard picture: the current document's folder (nothing
// when its name has no folder) plus the date and time stamp without blanks, ":", "." or "/",
// plus ".bmp".
QString clipboardPictureSuggestion(const QString &documentName, const QDateTime &now);
// The name typed for it, with ".bmp" appended unless it holds ".bmp" (in that case).
QString clipboardPictureName(const QString &typed);

// The picture a line of the document names, as written; empty when it names none. The
// line must hold ".bmp" or ".wmf" (either case). The name starts at a drive letter standing
// alone before ":/" (documents written on Windows) or at the first "/" that starts the line
// or follows "{", ":" or a blank, whichever comes first, and ends with the first ".bmp" or
// ".wmf" after that start.
QString pictureNameOnLine(const QString &line);

// Where a picture's name stands on this system: a name starting at a drive letter
// ("C:/Fotos/casa.bmp", written on Windows) names the same path under home
// ("<home>/Fotos/casa.bmp"), the drive's root taken for the home folder; any other name is
// unchanged. The second member is where the part a lower-case retry may change starts:
// after home for a drive-letter name, 0 otherwise.
struct LocalName
{
    QString path;
    qsizetype casedFrom = 0;
};
LocalName localPictureName(const QString &name, const QString &home);

// The picture a selection names: what follows its last "{", without any "}", "\" turned
// into "/".
QString pictureNameInSelection(const QString &selection);

// The two lines of the batch file that starts the paint program kept in dataFolder on a
// picture, each ended by '\n' (written as CR LF): the program's path and the picture's name
// each in double quotes with every "%" doubled, so that no character of them ends the
// command or starts another one; then the reminder of where the program must be.
QString paintBatch(const QString &dataFolder, const QString &pictureName);

// ---- graphicx: \includegraphics in a LaTeX document ----

// Whether the text loads graphicx outside comments: "\usepackage{graphicx}", with options
// ("\usepackage[draft]{graphicx}"), in a list ("\usepackage{amsmath,graphicx}") or through
// \RequirePackage.
bool loadsGraphicx(const QString &text);
// Where the first "\begin{document}" outside a comment starts; -1 when there is none (an
// \input part, or no LaTeX document at all).
qsizetype beginDocumentAt(const QString &text);
// The line that loads graphicx, with its line break.
inline const QString graphicxPackageLine = QStringLiteral("\\usepackage{graphicx}\n");

// The name \includegraphics is given for picture (an absolute path): relative to
// documentFolder where the picture lies in it or below it, else absolute; "/" between
// folders; an SVG without its extension, since the compile converts it to a PDF of the same
// name. An empty documentFolder gives the absolute path.
QString graphicxPath(const QString &picture, const QString &documentFolder);
// The centred picture: "\begin{center}", "\includegraphics[width=5cm]{name}" (with
// ",height=…cm" after the width when a height is given), "\end{center}", one a line, no line
// break after the last.
QString includeGraphicsCode(double width, std::optional<double> height, const QString &name);
// The first of "figura1.png", "figura2.png"... in folder that exists says is not there; the
// whole path.
QString nextFigureName(const QString &folder, const std::function<bool(const QString &)> &exists);

// The name the \includegraphics on a line is given, "[...]" options skipped; empty when the
// line has none outside a comment, or its name is not closed by "}" yet.
QString includedPictureName(const QString &line);
// The files a graphicx name may stand for, in the order tried: the name itself when its
// file name has an extension, then, unless it ends in ".png", ".jpg", ".jpeg", ".pdf" or
// ".svg" (either case), the name with each of those in that order.
QStringList graphicxCandidates(const QString &name);

} // namespace graphics
