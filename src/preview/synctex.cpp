/*
 * Finds the place in a PDF that a source line produced, and the source line behind a point of the
 * PDF, through the SyncTeX parser library. open() loads the data lying beside the PDF and hands
 * the scanner to a SyncTex object, which forward() and backward() then query. The library keeps
 * the results of a query inside the scanner, so each query replaces the previous one's results,
 * although both methods are const. File names from the scanner go through cleanSourcePath() before
 * they are compared or returned.
 */
#include "preview/synctex.h"

#include <QDir>
#include <QFileInfo>

extern "C" {
#include <synctex_parser.h>
}

namespace preview {

// Owns the library's C object, so that it is freed both when open() gives up early and when the
// SyncTex holding it is destroyed.
struct SyncTex::Scanner
{
    synctex_scanner_p p = nullptr;
    ~Scanner()
    {
        if (p)
            synctex_scanner_free(p);
    }
};

namespace {

// Only the last suffix is dropped: "/d/tema.1.pdf" gives "/d/tema.1.synctex.gz".
QString synctexFileOf(const QString &pdfPath)
{
    const QFileInfo pdf(pdfPath);
    return pdf.absolutePath() + u'/' + pdf.completeBaseName() + QStringLiteral(".synctex.gz");
}

} // namespace

// A relative name is taken from the PDF's folder: "./preguntas.tex" with "/d" becomes
// "/d/preguntas.tex". The cleaning works on the text alone, so symbolic links are not resolved.
QString cleanSourcePath(const QString &name, const QString &pdfFolder)
{
    const QString path = QDir::isAbsolutePath(name) ? name : pdfFolder + u'/' + name;
    return QDir::cleanPath(path);
}

SyncTex::SyncTex(std::unique_ptr<Scanner> scanner, QString folder)
    : m_scanner(std::move(scanner)), m_folder(std::move(folder))
{
}

// Defined here because Scanner is complete only in this file, and unique_ptr needs the complete
// type to delete it.
SyncTex::~SyncTex() = default;

std::unique_ptr<SyncTex> SyncTex::open(const QString &pdfPath, QString *why)
{
    const QString data = synctexFileOf(pdfPath);
    if (!QFileInfo::exists(data)) {
        if (why)
            *why = QStringLiteral("No hay datos de SyncTeX («%1»): compile con -synctex=1 para "
                                  "saltar entre el código y el PDF.")
                       .arg(QFileInfo(data).fileName());
        return nullptr;
    }
    const QFileInfo pdf(pdfPath);
    // The library takes C strings in the file system's encoding. They are kept in named arrays so
    // that the pointers stay valid during the call.
    const QByteArray output = QFile::encodeName(pdf.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(pdf.absolutePath());
    auto scanner = std::make_unique<Scanner>();
    scanner->p = synctex_scanner_new_with_output_file(output.constData(), folder.constData(), 1);
    // A scanner that lists no input is refused too, as forward() would have no name to match.
    if (!scanner->p || !synctex_scanner_input(scanner->p)) {
        if (why)
            *why = QStringLiteral("No se pudieron leer los datos de SyncTeX «%1»: vuelva a "
                                  "compilar el documento.")
                       .arg(QFileInfo(data).fileName());
        return nullptr;
    }
    return std::unique_ptr<SyncTex>(new SyncTex(std::move(scanner), pdf.absolutePath()));
}

// An empty answer means there is nothing to warn about, also when either file is missing. Two
// seconds are allowed: data from 10:00:00 passes with a PDF from 10:00:02, but not with one from
// 10:00:03.
QString SyncTex::staleness(const QString &pdfPath)
{
    const QFileInfo data(synctexFileOf(pdfPath));
    const QFileInfo pdf(pdfPath);
    if (!data.exists() || !pdf.exists())
        return {};
    // The two are written by the same run, the data a moment after the PDF.
    if (data.lastModified().addSecs(2) < pdf.lastModified())
        return QStringLiteral("Los datos de SyncTeX «%1» son más antiguos que el PDF: vuelva a "
                              "compilar con -synctex=1; los saltos pueden no coincidir.")
            .arg(data.fileName());
    return {};
}

std::optional<PdfPlace> SyncTex::forward(const QString &file, int line) const
{
    // The scanner names each input as TeX was given it ("./preguntas.tex", "/d/./a.tex"):
    // the input whose cleaned path is the file's is queried under its own name.
    const QString wanted = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QByteArray name;
    for (synctex_node_p in = synctex_scanner_input(m_scanner->p); in; in = synctex_node_next(in)) {
        const char *n = synctex_scanner_get_name(m_scanner->p, synctex_node_tag(in));
        if (n && cleanSourcePath(QString::fromLocal8Bit(n), m_folder) == wanted) {
            name = n;
            break;
        }
    }
    if (name.isEmpty())
        return std::nullopt;
    // The result is the number of nodes found, or negative on an error; in both empty cases there
    // is no place to show.
    if (synctex_display_query(m_scanner->p, name.constData(), line, 0, -1) <= 0)
        return std::nullopt;
    // The nodes of the first page the line reaches, joined into one box.
    PdfPlace place;
    while (synctex_node_p node = synctex_scanner_next_result(m_scanner->p)) {
        const int page = synctex_node_page(node);
        // Page 0 means that none has been taken yet. With results on pages 3, 3 and 4, the first
        // sets page 3 and the last is skipped; joining boxes of different pages would give a
        // meaningless area.
        if (place.page && page != place.page)
            continue;
        place.page = page;
        const float h = synctex_node_box_visible_h(node);
        const float v = synctex_node_box_visible_v(node);
        const float height = synctex_node_box_visible_height(node);
        const float depth = synctex_node_box_visible_depth(node);
        // v is the baseline and grows downwards, so the top is v less the height: v = 100, height
        // 8 and depth 2 give a box from 92 to 102.
        const QRectF box(h, v - height, synctex_node_box_visible_width(node), height + depth);
        place.box = place.box.isNull() ? box : place.box.united(box);
    }
    if (!place.page)
        return std::nullopt;
    return place;
}

// Page and point go to the library unchanged, so pages count from 1 and the point is in PDF points
// from the page's top left corner.
std::optional<SourcePlace> SyncTex::backward(int page, QPointF point) const
{
    if (synctex_edit_query(m_scanner->p, page, float(point.x()), float(point.y())) <= 0)
        return std::nullopt;
    // Only the first result is used, even when the query finds several.
    synctex_node_p node = synctex_scanner_next_result(m_scanner->p);
    if (!node)
        return std::nullopt;
    const char *n = synctex_scanner_get_name(m_scanner->p, synctex_node_tag(node));
    const int line = synctex_node_line(node);
    if (!n || line <= 0)
        return std::nullopt;
    return SourcePlace{cleanSourcePath(QString::fromLocal8Bit(n), m_folder), line};
}

} // namespace preview
