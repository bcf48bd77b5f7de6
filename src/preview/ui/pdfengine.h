#pragma once
// What the program needs of a PDF library: for the preview, opening a file, page sizes,
// rendering a page or a part of it, its links and its words; for the picture viewer, a PDF's
// first page. The Poppler implementation lives in a module of its own that is loaded at the
// first PDF shown (preview or picture), so the program starts without Poppler.
// A document is used from one thread at a time (the preview's render thread).

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace preview {

// A link to a place in the same document: its area and where it goes, in points.
struct PdfLink
{
    QRectF area;
    int targetPage = -1;  // 0 for the first page; -1: not an internal link
    double targetTop = 0; // the point from the top of the target page
};

struct PdfWord
{
    QRectF box; // in points from the page's top-left
    QString text;
    bool spaceAfter = true;
};

class PdfDocument
{
public:
    virtual ~PdfDocument() = default;
    virtual int pageCount() const = 0;
    virtual QSizeF pageSize(int page) const = 0; // in points
    // The page at scale pixels per point; part (in those pixels) when not null.
    virtual QImage render(int page, double scale, const QRect &part) const = 0;
    virtual QList<PdfLink> links(int page) const = 0;
    virtual QList<PdfWord> words(int page) const = 0;
};

// A PDF's first page as the picture viewer shows it.
struct PdfFirstPage
{
    QSize pixels; // the page's size on a screen of 96 dots per inch
    QImage image; // the page drawn as large as fills the box asked for, in proportion
};

class PdfEngine
{
public:
    virtual ~PdfEngine() = default;
    // The document at path, fully checked: null with a Spanish reason when it is empty,
    // damaged, incomplete or locked by a password.
    virtual std::unique_ptr<PdfDocument> open(const QString &path, QString *why) const = 0;
    // The first page of the PDF at path drawn to fill box; nothing when the file is no PDF,
    // damaged, locked or has no page. It opens a document of its own, shared with nothing.
    virtual std::optional<PdfFirstPage> firstPage(const QString &path, QSize box) const = 0;
};

// The engine, the module loaded on the first call (from any thread); null with the reason
// when it cannot be.
PdfEngine *pdfEngine(QString *why = nullptr);

} // namespace preview

// The one function the module exports.
extern "C" {
using ZembraPdfEngineFactory = preview::PdfEngine *(*)();
}
