/*
 * Gets a document's macros and pictures ready before TeX runs. It walks the root file and the
 * files it inputs or includes, and copies the BMP, WMF and SVG pictures they name as PNG or PDF
 * into a cache folder kept for that root. One Scan holds the state of a run: files visited, notes
 * for the user, names still in use. prepareSources writes the macros, scans, writes the index of
 * converted names and last deletes the cached files the scan did not name. A copy is reused while
 * its source keeps its path, size and time.
 */
#include "compile/preparation.h"

#include "app/platform/textfile.h"
#include "graphics/graphics.h"
#include "graphics/ui/picturefile.h"
#include "sourceview/latex.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

// The macro files are resources of the program's own; a static library's resources are
// registered by hand.
static void registerResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // compile.
    Q_INIT_RESOURCE(zembra);
}

namespace compile {

namespace {

const QString cacheName = QStringLiteral("compilar");

QString cacheFolder(const QString &dataFolder)
{
    return dataFolder + u'/' + cacheName;
}

// Sixteen hex digits are the first 8 bytes of the SHA-1. The result names the document folders and
// the PNG files on disk, so a change here makes the next compile convert its pictures again under
// new names.
QString shortHash(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to test for the file itself.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes unless the file already holds them; empty on success, else the reason.
QString writeIfChanged(const QString &path, const QByteArray &bytes)
{
    // Without the isFile test, a missing file would compare equal to empty bytes and never be
    // created.
    if (QFileInfo(path).isFile() && readBytes(path) == bytes)
        return {};
    return platform::writeBytesAtomically(path, bytes);
}

// What tells a picture file apart from its earlier versions: path, size and time.
QString stampOf(const QFileInfo &info)
{
    // Serves two ways: hashed into the name of a converted PNG, and stored whole beside a
    // converted PDF. A change in any of the three parts makes the earlier copy stale.
    return info.absoluteFilePath() + u'\n' + QString::number(info.size()) + u'\n' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

// A picture the document names, resolved as TeX reads it from the root's folder; a
// drive-letter name (written on Windows) stands under home.
QString resolvedPicture(const QString &name, const QDir &rootFolder)
{
    const QString local = graphics::localPictureName(name, QDir::homePath()).path;
    // An absolute name passes through absoluteFilePath as it is. Cleaning the path gives "a.bmp"
    // and "./a.bmp" the same stamp, so they share one conversion.
    return QDir::cleanPath(rootFolder.absoluteFilePath(local));
}

// The state of one prepareSources call. rootFolder and pictureFolder must be set before readFile,
// because the methods build their paths from them.
struct Scan
{
    // Stays the root document's folder while included files are read, since TeX resolves their
    // names from there too.
    QString rootFolder;
    // Created when a conversion first needs it, so it may not exist.
    QString pictureFolder;
    Preparation result;
    QSet<QString> visited;
    QStringList index;     // lines of zembraimg.tex
    // Names as the document writes them, not resolved: two spellings of one file get a line each
    // in the index.
    QSet<QString> indexed; // names in it
    // Paths relative to pictureFolder, such as "zembra-….png" or "cap/fig.pdf"; removeUnnamed
    // matches them in that form.
    QSet<QString> kept;    // files of the picture folder still named
    QSet<QString> made;    // stamps of the pictures converted or taken this time

    // The line is 1-based; 0 marks a note about the whole preparation rather than a place in the
    // text.
    void note(const QString &file, int line, const QString &text)
    {
        result.notes.append({file, line, text});
    }
    bool ensurePictureFolder(const QString &file, int line)
    {
        if (QDir().mkpath(pictureFolder))
            return true;
        note(file, line,
             QStringLiteral("No se pudo crear la carpeta de imágenes convertidas «%1».")
                 .arg(pictureFolder));
        return false;
    }
    void readFile(const QString &path);
    void centredPicture(const QString &file, int line, const QString &name);
    void special(const QString &file, int line, const QString &letters, const QString &body);
    void includedGraphics(const QString &file, int line, const QString &name);
};

// Goes depth first: an included file is read to its end before the next line of the one that names
// it. The patterns see one line at a time, so a command is found when it stands whole on its line.
void Scan::readFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (visited.contains(absolute))
        return;
    // Marked before reading, so that files which input each other end the recursion at the second
    // visit.
    visited.insert(absolute);
    const platform::ReadResult read = platform::readTextFile(absolute);
    if (!read.ok)
        return; // TeX itself says which file it could not find
    // The brace must follow the command, blanks aside, which keeps "\includegraphics{a}" from
    // matching as an include.
    static const QRegularExpression included(
        QStringLiteral(R"(\\(?:input|include)\s*\{([^{}]*)\})"));
    // The picture is the third argument: "\centerbmp{4cm}{3cm}{foto.bmp}" gives "foto.bmp" as the
    // second capture.
    static const QRegularExpression centred(
        QStringLiteral(R"(\\center(bmp|wmf)\s*\{[^{}]*\}\s*\{[^{}]*\}\s*\{([^{}]*)\})"));
    static const QRegularExpression specialForm(
        QStringLiteral(R"(\\special\s*\{\s*(bmp|wmf)\s*:([^{}]*)\})"));
    static const QRegularExpression graphics(
        QStringLiteral(R"(\\includegraphics\s*(?:\[[^\]]*\])?\s*\{([^{}]*)\})"));
    const QStringList lines = read.text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Cutting the comment first keeps commented-out pictures from being converted. All four
        // patterns begin with a backslash, so a line without one can be skipped.
        const QString line = sourceview::withoutComment(lines[i]).toString();
        if (!line.contains(u'\\'))
            continue;
        const int number = i + 1;
        for (auto m = centred.globalMatch(line); m.hasNext();) {
            const auto match = m.next();
            centredPicture(absolute, number, match.captured(2));
        }
        for (auto m = specialForm.globalMatch(line); m.hasNext();) {
            const auto match = m.next();
            special(absolute, number, match.captured(1), match.captured(2));
        }
        for (auto m = graphics.globalMatch(line); m.hasNext();)
            includedGraphics(absolute, number, m.next().captured(1).trimmed());
        for (auto m = included.globalMatch(line); m.hasNext();) {
            const QString name = m.next().captured(1).trimmed();
            if (name.isEmpty())
                continue;
            // TeX reads a name relative to the root's folder, ".tex" added when it has none.
            const QString named = QDir(rootFolder).absoluteFilePath(name);
            // A name "tema1" is tried as "tema1.tex" and then as "tema1". When neither is a file
            // it is passed over without a note.
            if (QFileInfo(named + QStringLiteral(".tex")).isFile())
                readFile(named + QStringLiteral(".tex"));
            else if (QFileInfo(named).isFile())
                readFile(named);
        }
    }
}

// Each failure returns before the name enters the index, so a later mention of the same picture is
// tried again and gets a note with its own line.
void Scan::centredPicture(const QString &file, int line, const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix != QLatin1String("bmp") && suffix != QLatin1String("wmf"))
        return; // a PNG, JPEG or PDF picture graphicx reads itself
    if (indexed.contains(name))
        return;
    if (name.contains(u'#') || name.contains(u'\\')) {
        note(file, line,
             QStringLiteral("El nombre de la imagen «%1» tiene caracteres que TeX no admite en "
                            "un nombre de archivo (# o \\): cámbielo.")
                 .arg(name));
        return;
    }
    const QFileInfo source(resolvedPicture(name, QDir(rootFolder)));
    if (!source.isFile()) {
        note(file, line, QStringLiteral("No se encontró la imagen «%1».").arg(name));
        return;
    }
    const QString stamp = stampOf(source);
    // With the stamp in the file name, a PNG that exists is up to date by its name alone. An
    // edited picture gets a new name, and the old PNG is left for removeUnnamed.
    const QString output =
        pictureFolder + QStringLiteral("/zembra-") + shortHash(stamp) + QStringLiteral(".png");
    const bool madeNow = made.contains(stamp); // the same file under another name
    const bool reused = !madeNow && QFileInfo(output).isFile();
    if (!madeNow && !reused) {
        if (!ensurePictureFolder(file, line))
            return;
        // A metafile is drawn at its size at 96 dots per inch, as the picture viewer draws it.
        const std::optional<graphics::Picture> picture = graphics::readPicture(
            source.absoluteFilePath(),
            suffix == QLatin1String("wmf") ? graphics::Kind::Metafile : graphics::Kind::Bitmap,
            QSize(100000, 100000));
        if (!picture || picture->image.isNull()) {
            note(
                file, line,
                QStringLiteral("No se pudo leer la imagen «%1» para convertirla a PNG.").arg(name));
            return;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture->image.save(&buffer, "PNG")) {
            note(file, line, QStringLiteral("No se pudo convertir la imagen «%1».").arg(name));
            return;
        }
        // The write has to be atomic: the reuse test above asks only whether the file exists, so a
        // half-written PNG would be taken for a good one next time.
        if (const QString error = platform::writeBytesAtomically(output, bytes); !error.isEmpty()) {
            note(file, line,
                 QStringLiteral("No se pudo escribir la imagen convertida «%1»: %2.")
                     .arg(output, error));
            return;
        }
    }
    indexed.insert(name);
    kept.insert(QFileInfo(output).fileName());
    index.append(
        QStringLiteral("\\zembra@converted{%1}{%2}").arg(name, QFileInfo(output).fileName()));
    // A second name for the same file adds its index line but no second entry in the list of
    // pictures.
    if (!madeNow)
        result.pictures.append({source.absoluteFilePath(), output, reused});
    made.insert(stamp);
}

// Converts nothing; it leaves a note with the replacement to type. For "foto.bmp x=4cm y=3cm"
// after "bmp:" it proposes \centerbmp{4cm}{3cm}{foto.bmp}.
void Scan::special(const QString &file, int line, const QString &letters, const QString &body)
{
    // The form Zembra writes: "<name> x=<width> y=<height>".
    static const QRegularExpression sizes(
        QStringLiteral(R"(^\s*(.*?)\s+x\s*=\s*(\S+)\s+y\s*=\s*(\S+)\s*$)"));
    // The lazy first group allows blanks in the name. A body without both sizes is taken whole as
    // the name, with 3cm filled in for each.
    const auto m = sizes.match(body);
    const QString name = m.hasMatch() ? m.captured(1) : body.trimmed();
    const QString width = m.hasMatch() ? m.captured(2) : QStringLiteral("3cm");
    const QString height = m.hasMatch() ? m.captured(3) : QStringLiteral("3cm");
    note(file, line,
         QStringLiteral("La imagen «%1» está escrita con \\special{%2:…}, que no se ve en un "
                        "PDF. Escríbala centrada: \\center%2{%3}{%4}{%1}, con \\input{set%2} "
                        "en la primera línea (Insertar › Gráfica desde archivo y «Sí» a "
                        "centrarla lo escribe así).")
             .arg(name, letters, width, height));
}

void Scan::includedGraphics(const QString &file, int line, const QString &name)
{
    if (name.isEmpty())
        return;
    // Must come before the test for a file that exists, which would return silently for an SVG
    // that is there but that pdfLaTeX cannot read.
    if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        note(file, line,
             QStringLiteral("pdfLaTeX no lee imágenes SVG: escriba «\\includegraphics{%1}» sin "
                            "la extensión y Zembra la convertirá a PDF al compilar.")
                 .arg(name.chopped(4)));
        return;
    }
    // Only a name with an extension can end the search here. With "fig.v2" and no such file, the
    // search goes on to "fig.v2.svg".
    if (!QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).completeBaseName().isEmpty() &&
        QFileInfo(QDir(rootFolder).absoluteFilePath(name)).isFile())
        return; // a file that is there as named
    const QDir root(rootFolder);
    const QFileInfo svg(root.absoluteFilePath(name + QStringLiteral(".svg")));
    if (!svg.isFile())
        return;
    for (const char *other : {".pdf", ".png", ".jpg", ".jpeg"})
        if (QFileInfo(root.absoluteFilePath(name + QLatin1String(other))).isFile())
            return; // graphicx takes that one
    // The PDF goes at the same path under the picture folder, which TeX searches for a name
    // relative to the document: one that starts at "/", "./" or "../" is not searched for.
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1String("./")) ||
        name.startsWith(QLatin1String("../"))) {
        note(file, line,
             QStringLiteral("La imagen «%1.svg» no se puede convertir a PDF para este nombre: "
                            "nómbrela relativa a la carpeta del documento, sin «./» ni «../», "
                            "o conviértala usted a «%1.pdf».")
                 .arg(name));
        return;
    }
    const QString output = pictureFolder + u'/' + name + QStringLiteral(".pdf");
    // TeX looks the PDF up by the document's own name, so the stamp cannot go into the file name
    // as it does for PNGs. It is kept in a file beside it: "cap/fig" gives "cap/fig.pdf" and
    // "cap/fig.pdf.origen".
    const QString stampFile = output + QStringLiteral(".origen");
    const QString stamp = stampOf(svg);
    // Marked before the conversion is tried, so an earlier PDF survives removeUnnamed when the SVG
    // cannot be read this time.
    kept.insert(QDir(pictureFolder).relativeFilePath(output));
    kept.insert(QDir(pictureFolder).relativeFilePath(stampFile));
    if (QFileInfo(output).isFile() && readBytes(stampFile) == stamp.toUtf8()) {
        result.pictures.append({svg.absoluteFilePath(), output, true});
        return;
    }
    QSvgRenderer renderer(svg.absoluteFilePath());
    if (!renderer.isValid()) {
        note(
            file, line,
            QStringLiteral("No se pudo leer la imagen «%1.svg» para convertirla a PDF.").arg(name));
        return;
    }
    // The second mkpath makes the subfolders of a name such as "cap/fig".
    if (!ensurePictureFolder(file, line) || !QDir().mkpath(QFileInfo(output).absolutePath()))
        return;
    // The page is the picture's own size, its units taken at 96 to the inch.
    QSizeF size = renderer.viewBoxF().size();
    // The size the SVG declares goes before its view box; with neither usable, the page falls back
    // to 100 by 100 units.
    if (renderer.defaultSize().isValid())
        size = renderer.defaultSize();
    if (size.isEmpty())
        size = QSizeF(100, 100);
    const QString aside = output + QStringLiteral(".nuevo");
    {
        // The inner block ends the painter and then the writer, which finishes the file before it
        // is renamed.
        QPdfWriter writer(aside);
        writer.setResolution(96);
        // At 96 dots per inch one painter unit is one SVG unit, while the page is given in points:
        // 192 by 96 units make 144 by 72 points.
        writer.setPageSize(QPageSize(size * 72.0 / 96.0, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    // QFile::rename does not overwrite, so the old PDF goes first. The stamp is written last: if a
    // run stops before that, the stored stamp does not match and the picture is converted again.
    QFile::remove(output);
    if (!QFile::rename(aside, output) ||
        !platform::writeBytesAtomically(stampFile, stamp.toUtf8()).isEmpty()) {
        QFile::remove(aside);
        note(file, line,
             QStringLiteral("No se pudo escribir la imagen convertida «%1».").arg(output));
        return;
    }
    result.pictures.append({svg.absoluteFilePath(), output, false});
}

// Removes the files of the picture folder that this compile did not name.
void removeUnnamed(const QString &folder, const QSet<QString> &kept)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The index is never among the kept names, so it has to be spared here.
        if (entry.fileName() == QLatin1String(pictureIndexName))
            continue;
        if (entry.isDir()) {
            // The final slash keeps the folder "cap" from matching a kept name under "capitulo/".
            const QString inside = dir.relativeFilePath(entry.absoluteFilePath()) + u'/';
            bool used = false;
            for (const QString &k : kept)
                used = used || k.startsWith(inside);
            if (used) {
                QSet<QString> below;
                // Strips the folder for the recursive call: "cap/fig.pdf" becomes "fig.pdf",
                // relative to the folder being cleaned.
                for (const QString &k : kept)
                    if (k.startsWith(inside))
                        below.insert(k.mid(inside.size()));
                removeUnnamed(entry.absoluteFilePath(), below);
            } else {
                QDir(entry.absoluteFilePath()).removeRecursively();
            }
        } else if (!kept.contains(entry.fileName())) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

} // namespace

QStringList macroFileNames()
{
    return {QStringLiteral("macro.tex"), QStringLiteral("setbmp.tex"),
            QStringLiteral("setwmf.tex")};
}

QByteArray macroFileText(const QString &name)
{
    // The fixed list decides which resources can be read; other names give an empty array. The
    // resources must be registered before the read.
    if (!macroFileNames().contains(name))
        return {};
    registerResources();
    return readBytes(QStringLiteral(":/macros/") + name);
}

QString macroFolder(const QString &dataFolder)
{
    return cacheFolder(dataFolder) + QStringLiteral("/macros");
}

// Returns empty on success, or the message for the first failure, which leaves the remaining files
// unwritten.
QString writeMacroFolder(const QString &dataFolder)
{
    const QString folder = macroFolder(dataFolder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("No se pudo crear la carpeta «%1».").arg(folder);
    for (const QString &name : macroFileNames()) {
        const QString path = folder + u'/' + name;
        if (const QString error = writeIfChanged(path, macroFileText(name)); !error.isEmpty())
            return QStringLiteral("No se pudo escribir «%1»: %2.").arg(path, error);
    }
    return {};
}

Preparation prepareSources(const QString &rootFile, const QString &dataFolder)
{
    const QFileInfo root(rootFile);
    Scan scan;
    scan.rootFolder = root.absolutePath();
    scan.pictureFolder =
        cacheFolder(dataFolder) + QStringLiteral("/imagenes/") + shortHash(root.absoluteFilePath());
    const QString rootPath = root.absoluteFilePath();

    // A failure here becomes a note and the scan still runs, but the macro folder is then left out
    // of TeX's inputs.
    if (const QString error = writeMacroFolder(dataFolder); !error.isEmpty())
        scan.note(rootPath, 0, error);
    else
        scan.result.texInputs.append(macroFolder(dataFolder));
    if (cacheFolder(dataFolder).contains(u':'))
        scan.note(rootPath, 0,
                  QStringLiteral("La carpeta de datos «%1» tiene «:» en su nombre, que TeX "
                                 "toma por separador: las macros de Zembra no se encontrarán.")
                      .arg(dataFolder));

    scan.readFile(rootPath);

    // Reused pictures count too, because the index is rebuilt whole on each run. With SVG pictures
    // alone it holds just its heading line, and the folder must still be listed for TeX to find
    // the PDFs.
    if (!scan.result.pictures.isEmpty()) {
        const QString indexPath = scan.pictureFolder + u'/' + QLatin1String(pictureIndexName);
        QByteArray text = QByteArrayLiteral("% Las imágenes que Zembra convirtió para "
                                            "compilar este documento.\n");
        for (const QString &line : std::as_const(scan.index))
            text += line.toUtf8() + '\n';
        if (const QString error = writeIfChanged(indexPath, text); !error.isEmpty())
            scan.note(rootPath, 0,
                      QStringLiteral("No se pudo escribir «%1»: %2.").arg(indexPath, error));
        scan.result.texInputs.append(scan.pictureFolder);
    }
    // Must follow the scan, when kept is complete. It also runs when the document names no
    // pictures, and so clears what earlier compiles left.
    removeUnnamed(scan.pictureFolder, scan.kept);
    return scan.result;
}

} // namespace compile
