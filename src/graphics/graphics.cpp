/*
 * Turns pictures into TeX code and finds picture names again in the text of a document. A file's
 * name decides its Kind, and the Kind then selects the pixel density, the macro and the set-up
 * line. There are two routes: bitmaps and metafiles go through pictureCode and setupCommand, the
 * graphicx kinds through graphicxPath and includeGraphicsCode, and each route has its own function
 * that reads a name back from a line. Sizes on both routes pass through numberText, so TeX gets
 * plain decimals. No picture is opened here: pixel sizes come in as arguments and the existence of
 * a file is asked through a callback.
 */
#include "graphics/graphics.h"

#include "app/platform/dates.h"
#include "sourceview/latex.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace graphics {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// Where the first ".bmp" or ".wmf", in any case, at or after from ends; -1 when there is
// none. One pass over the caret's line at every key: each "." is looked behind. No letter
// outside ASCII folds to one of these.
qsizetype pictureExtensionEnd(const QString &text, qsizetype from)
{
    const auto lower = [&text](qsizetype i) {
        const char16_t u = text[i].unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    };
    // The bound i + 3 < size keeps the three look-aheads inside the text. In "a.bmp" the dot is at
    // 1 and the size is 5, so the test passes and the end returned is 5, one past the last letter.
    for (qsizetype i = text.indexOf(u'.', from); i >= 0 && i + 3 < text.size();
         i = text.indexOf(u'.', i + 1)) {
        const char16_t a = lower(i + 1), b = lower(i + 2), c = lower(i + 3);
        if ((a == u'b' && b == u'm' && c == u'p') || (a == u'w' && b == u'm' && c == u'f'))
            return i + 4;
    }
    return -1;
}

// The extensions graphicx is given here, in the order a name without one is tried.
const QStringList graphicxExtensions = {QStringLiteral(".png"), QStringLiteral(".jpg"),
                                        QStringLiteral(".jpeg"), QStringLiteral(".pdf"),
                                        QStringLiteral(".svg")};

} // namespace

Kind kindOf(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return Kind::Bitmap;
    if (fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive))
        return Kind::Metafile;
    if (fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return Kind::Png;
    if (fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return Kind::Jpeg;
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return Kind::Pdf;
    if (fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return Kind::Svg;
    // Reached only when no known extension matched, so "wmf.png" is already a PNG by now. "wmf" is
    // tested before "bmp" so that it wins in a name holding both.
    if (fileName.contains(QLatin1String("wmf"), Qt::CaseInsensitive))
        return Kind::Metafile;
    if (fileName.contains(QLatin1String("bmp"), Qt::CaseInsensitive))
        return Kind::Bitmap;
    return Kind::None;
}

bool isGraphicxKind(Kind kind)
{
    return kind == Kind::Png || kind == Kind::Jpeg || kind == Kind::Pdf || kind == Kind::Svg;
}

bool isVectorKind(Kind kind)
{
    return kind == Kind::Pdf || kind == Kind::Svg;
}

double threeDecimals(double value)
{
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return std::nearbyint(value * 1000.0) / 1000.0;
}

Size suggestedSize(Kind kind, int widthPixels, int heightPixels)
{
    // Zero marks a kind without a density, which gets the default Size instead of a division by
    // zero. A PNG 300 pixels wide gives 300 / 40 = 7.5 cm, and a PDF 96 pixels wide gives 2.54 cm.
    double perCm = 0.0;
    switch (kind) {
    case Kind::Bitmap:
    case Kind::Png:
    case Kind::Jpeg:
        perCm = 40.0;
        break;
    case Kind::Metafile:
        perCm = 50.0;
        break;
    case Kind::Pdf:
    case Kind::Svg:
        perCm = 96.0 / 2.54;
        break;
    case Kind::None:
        break;
    }
    if (perCm == 0.0)
        return {};
    return {threeDecimals(widthPixels / perCm), threeDecimals(heightPixels / perCm)};
}

QString numberText(double value)
{
    // Zero comes out as "0" and returns before the logarithm below, which has no finite value for
    // it.
    QString text = QLocale::c().toString(value, 'g', 15);
    if (!text.contains(u'e'))
        return text;
    // TeX reads no exponent: the same digits written out in full, trailing zeros dropped.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // The first digit stands at 10^exponent, so 14 - exponent decimals keep 15 significant digits.
    // For 0.000025 the exponent is -5, which asks for 19 decimals, and trimming leaves "0.000025".
    // Large numbers are clamped to 0 decimals.
    text = QLocale::c().toString(value, 'f', std::clamp(14 - exponent, 0, 330));
    // Zeros are dropped only behind a decimal point; in a whole number they are part of the value.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

std::optional<double> readNumber(const QString &answer)
{
    QString text = answer.trimmed();
    // Every comma becomes a point, so "1.234,5" turns into "1.234.5" and is refused: thousands
    // separators are not understood.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The conversion can accept words such as "inf" and "nan", which are no usable size.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double proportionalHeight(double height, double suggestedWidth, double typedWidth)
{
    // A typed width of 0 would be a divisor below. Otherwise a height of 4 with the width changed
    // from 8 to 4 becomes 4 / (8 / 4) = 2.
    if (typedWidth == suggestedWidth || typedWidth == 0.0)
        return height;
    return height / (suggestedWidth / typedWidth);
}

Code pictureCode(Kind kind, double width, double height, const QString &path, bool centred)
{
    QString name = path;
    name.replace(u'\\', u'/');
    const QString x = numberText(width) + QStringLiteral("cm");
    const QString y = numberText(height) + QStringLiteral("cm");
    Code c;
    // Set before the Kind::None return, so an uncentred picture of unknown kind still gets its
    // vertical space.
    if (!centred)
        c.space = QStringLiteral("\\par\\bigskip\\vspace{") + y + u'}';
    if (kind == Kind::None) {
        c.code = name;
        return c;
    }
    const QString letters = kind == Kind::Bitmap ? QStringLiteral("bmp") : QStringLiteral("wmf");
    // The arguments go to one arg call, which fills all places in a single pass; in chained calls
    // a "%1" inside the picture's name would be taken for a place to fill.
    if (centred)
        c.code = QStringLiteral("\\center%1{%2}{%3}{%4}").arg(letters, x, y, name);
    else
        c.code = QStringLiteral("\\special{%1:%2 x=%3 y=%4}").arg(letters, name, x, y);
    return c;
}

QString setupCommand(Kind kind)
{
    switch (kind) {
    case Kind::Bitmap:
        return QStringLiteral("\\input{setbmp}");
    case Kind::Metafile:
        return QStringLiteral("\\input{setwmf}");
    case Kind::Png:
    case Kind::Jpeg:
    case Kind::Pdf:
    case Kind::Svg:
    case Kind::None:
        break;
    }
    return {};
}

QString clipboardPictureSuggestion(const QString &documentName, const QDateTime &now)
{
    QString stamp = platform::DateToStr(now.date()) + platform::TimeToStr(now.time());
    // A "/" left in the stamp would read as a folder in the finished path.
    for (const QChar c : {u' ', u':', u'.', u'/'})
        stamp.remove(c);
    const qsizetype slash = documentName.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : documentName.left(slash + 1);
    return folder + stamp + QStringLiteral(".bmp");
}

QString clipboardPictureName(const QString &typed)
{
    // The test minds case and looks anywhere in the name: "foto" becomes "foto.bmp" and "foto.BMP"
    // becomes "foto.BMP.bmp".
    return typed.contains(QLatin1String(".bmp")) ? typed : typed + QStringLiteral(".bmp");
}

QString pictureNameOnLine(const QString &line)
{
    if (pictureExtensionEnd(line, 0) < 0)
        return {};
    qsizetype start = -1;
    // A drive letter stands alone: the "p" of "http://" is no drive.
    for (qsizetype i = line.indexOf(QLatin1String(":/")); i > 0;
         i = line.indexOf(QLatin1String(":/"), i + 1)) {
        if (isAsciiLetter(line[i - 1]) && (i == 1 || !isAsciiLetterOrDigit(line[i - 2]))) {
            start = i - 1;
            break;
        }
    }
    // Only a "/" before the drive letter can still win. The bound also keeps the slash of "C:/",
    // which follows a colon, from replacing the start just found.
    for (qsizetype i = line.indexOf(u'/'); i >= 0 && (start < 0 || i < start);
         i = line.indexOf(u'/', i + 1)) {
        if (i == 0 || QStringView(u"{: \t").contains(line[i - 1])) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return {};
    // Searched again from the start of the name, since the extension found at first may lie before
    // it: "x.bmp {/a/b.wmf}" gives "/a/b.wmf".
    const qsizetype end = pictureExtensionEnd(line, start);
    return end < 0 ? QString() : line.mid(start, end - start);
}

LocalName localPictureName(const QString &name, const QString &home)
{
    if (name.size() >= 3 && isAsciiLetter(name[0]) && name[1] == u':' && name[2] == u'/') {
        // Trailing slashes go because name.mid(2) brings its own. With home "/home/u/",
        // "C:/Fotos/casa.bmp" becomes "/home/u/Fotos/casa.bmp", and the second member is 8, the
        // index of the "F".
        QString root = home;
        while (root.endsWith(u'/'))
            root.chop(1);
        return {root + name.mid(2), root.size() + 1};
    }
    return {name, 0};
}

QString pictureNameInSelection(const QString &selection)
{
    // Without a "{" lastIndexOf gives -1, so the whole selection is kept.
    QString s = selection.mid(selection.lastIndexOf(u'{') + 1);
    s.remove(u'}');
    s.replace(u'\\', u'/');
    return s.trimmed();
}

QString paintBatch(const QString &dataFolder, const QString &pictureName)
{
    auto quoted = [](QString text) {
        // Batch files expand "%" even between double quotes, so quoting alone would not keep a
        // path as it is.
        text.replace(u'%', QStringLiteral("%%"));
        return u'"' + text + u'"';
    };
    return quoted(dataFolder + QStringLiteral("/mspaint.exe")) + u' ' + quoted(pictureName) +
           QStringLiteral("\nREM Debe copiar mspaint.exe en el directorio de Zembra\n");
}

bool loadsGraphicx(const QString &text)
{
    static const QRegularExpression package(
        QStringLiteral(R"(\\(?:usepackage|RequirePackage)\s*(?:\[[^\]]*\]\s*)?\{([^}]*)\})"));
    // Matched over the whole text, not line by line, because the options or the package list may
    // run over several lines.
    const QString code = sourceview::withoutComments(text);
    for (auto it = package.globalMatch(code); it.hasNext();) {
        for (const QStringView name : it.next().capturedView(1).split(u','))
            if (name.trimmed() == QLatin1String("graphicx"))
                return true;
    }
    return false;
}

qsizetype beginDocumentAt(const QString &text)
{
    static const QRegularExpression begin(QStringLiteral(R"(\\begin\s*\{document\})"));
    qsizetype lineStart = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // The column found is used as an offset into the original line, so this relies on
        // withoutComment leaving the text before a comment unshifted.
        const QRegularExpressionMatch m = begin.match(sourceview::withoutComment(line).toString());
        if (m.hasMatch())
            return lineStart + m.capturedStart();
        // The 1 stands for the '\n' that split took away, which keeps lineStart an offset into
        // text.
        lineStart += line.size() + 1;
    }
    return -1;
}

QString graphicxPath(const QString &picture, const QString &documentFolder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(picture));
    if (!documentFolder.isEmpty()) {
        // For the folder "/d", "/d/img/a.png" becomes "img/a.png", while "/e/a.png" would become
        // "../e/a.png" and stays absolute. On Windows a picture on another drive has no relative
        // path, hence the isAbsolutePath test.
        const QString relative = QDir(documentFolder).relativeFilePath(path);
        if (!relative.startsWith(QLatin1String("../")) && relative != QLatin1String("..") &&
            !QDir::isAbsolutePath(relative))
            path = relative;
    }
    // kindOf gives Svg only for a name ending in ".svg" in either case, so exactly those four
    // characters are cut.
    if (kindOf(path) == Kind::Svg)
        path.chop(4);
    return path;
}

QString includeGraphicsCode(double width, std::optional<double> height, const QString &name)
{
    QString options = QStringLiteral("width=") + numberText(width) + QStringLiteral("cm");
    if (height)
        options += QStringLiteral(",height=") + numberText(*height) + QStringLiteral("cm");
    return QStringLiteral("\\begin{center}\n\\includegraphics[%1]{%2}\n\\end{center}")
        .arg(options, name);
}

QString nextFigureName(const QString &folder, const std::function<bool(const QString &)> &exists)
{
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    // Ends only when exists returns false, so the callback must do that for some number. Gaps are
    // filled: with figura1 and figura3 present the result is figura2.
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral("figura%1.png").arg(n);
        if (!exists(candidate))
            return candidate;
    }
}

QString includedPictureName(const QString &line)
{
    static const QRegularExpression include(
        QStringLiteral(R"(\\includegraphics\*?\s*(?:\[[^\]]*\]\s*)*\{([^}]*)\})"));
    // Asked on every key: most lines name no picture, and a plain search tells so at once.
    if (!line.contains(QLatin1String("\\includegraphics")))
        return {};
    const QRegularExpressionMatch m = include.match(sourceview::withoutComment(line).toString());
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QStringList graphicxCandidates(const QString &name)
{
    if (name.isEmpty())
        return {};
    QStringList out;
    const QString fileName = name.mid(name.lastIndexOf(u'/') + 1);
    // Looking in the file name alone keeps the dot of a folder such as "v1.2/casa" from counting,
    // and > 0 leaves out a leading dot. "casa.v2" is tried as it is and then as "casa.v2.png" and
    // so on; "casa.png" only as it is.
    if (fileName.lastIndexOf(u'.') > 0)
        out << name;
    for (const QString &extension : graphicxExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return out;
    }
    for (const QString &extension : graphicxExtensions)
        out << name + extension;
    return out;
}

} // namespace graphics
