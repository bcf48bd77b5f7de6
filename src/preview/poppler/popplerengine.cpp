// The PDF engine over Poppler's Qt 6 binding, built as a module that the program loads at
// the first PDF shown, in the preview or in the picture viewer.

#include "preview/ui/pdfengine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <poppler-qt6.h>

namespace {

class PopplerDocument : public preview::PdfDocument
{
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> d) : m_doc(std::move(d))
    {
        m_doc->setRenderHint(Poppler::Document::Antialiasing);
        m_doc->setRenderHint(Poppler::Document::TextAntialiasing);
        const int n = m_doc->numPages();
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<Poppler::Page> p = m_doc->page(i);
            m_sizes.append(p ? p->pageSizeF() : QSizeF());
        }
    }
    int pageCount() const override { return int(m_sizes.size()); }
    QSizeF pageSize(int page) const override { return m_sizes.value(page); }
    QImage render(int page, double scale, const QRect &part) const override
    {
        std::unique_ptr<Poppler::Page> p = m_doc->page(page);
        if (!p)
            return {};
        const double dpi = 72.0 * scale;
        if (part.isNull())
            return p->renderToImage(dpi, dpi);
        return p->renderToImage(dpi, dpi, part.x(), part.y(), part.width(), part.height());
    }
    QList<preview::PdfLink> links(int page) const override
    {
        QList<preview::PdfLink> out;
        std::unique_ptr<Poppler::Page> p = m_doc->page(page);
        if (!p)
            return out;
        const QSizeF size = m_sizes.value(page);
        for (const std::unique_ptr<Poppler::Link> &l : p->links()) {
            if (l->linkType() != Poppler::Link::Goto)
                continue;
            const auto *go = static_cast<const Poppler::LinkGoto *>(l.get());
            if (go->isExternal())
                continue;
            const QRectF a = l->linkArea().normalized(); // fractions of the page
            preview::PdfLink link;
            link.area = QRectF(a.x() * size.width(), a.y() * size.height(),
                               a.width() * size.width(), a.height() * size.height());
            const Poppler::LinkDestination dest = go->destination();
            link.targetPage = dest.pageNumber() - 1;
            const QSizeF target = m_sizes.value(link.targetPage);
            link.targetTop = dest.isChangeTop() ? dest.top() * target.height() : 0;
            out.append(link);
        }
        return out;
    }
    QList<preview::PdfWord> words(int page) const override
    {
        QList<preview::PdfWord> out;
        std::unique_ptr<Poppler::Page> p = m_doc->page(page);
        if (!p)
            return out;
        for (const std::unique_ptr<Poppler::TextBox> &b : p->textList())
            out.append({b->boundingBox(), b->text(), b->hasSpaceAfter()});
        return out;
    }

private:
    std::unique_ptr<Poppler::Document> m_doc;
    QList<QSizeF> m_sizes;
};

// A PDF whose writing ended has its end-of-file mark among its last bytes; one still being
// written, or cut short, has not.
bool looksComplete(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    f.seek(qMax<qint64>(0, size - 1024));
    return f.readAll().contains("%%EOF");
}

class PopplerEngine : public preview::PdfEngine
{
public:
    PopplerEngine()
    {
        // Poppler's complaints about a damaged file go nowhere: the preview says why itself,
        // the picture viewer that the file cannot be read.
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    }
    std::unique_ptr<preview::PdfDocument> open(const QString &path, QString *why) const override
    {
        auto fail = [why](const QString &reason) {
            if (why)
                *why = reason;
            return nullptr;
        };
        const QFileInfo info(path);
        if (!info.exists())
            return fail(QStringLiteral("No existe el PDF «%1».").arg(info.fileName()));
        if (info.size() == 0)
            return fail(QStringLiteral("El PDF «%1» está vacío.").arg(info.fileName()));
        if (!looksComplete(path))
            return fail(
                QStringLiteral("El PDF «%1» está incompleto o dañado.").arg(info.fileName()));
        std::unique_ptr<Poppler::Document> d = Poppler::Document::load(path);
        if (!d)
            return fail(QStringLiteral("El PDF «%1» está dañado.").arg(info.fileName()));
        if (d->isLocked())
            return fail(
                QStringLiteral("El PDF «%1» está protegido con contraseña.").arg(info.fileName()));
        if (d->numPages() <= 0)
            return fail(QStringLiteral("El PDF «%1» no tiene páginas.").arg(info.fileName()));
        auto doc = std::make_unique<PopplerDocument>(std::move(d));
        // A document whose first page does not draw is not shown in place of a good one.
        const QSizeF first = doc->pageSize(0);
        if (first.isEmpty() || doc->render(0, 8.0 / qMax(first.width(), 1.0), {}).isNull())
            return fail(QStringLiteral("El PDF «%1» está dañado.").arg(info.fileName()));
        return doc;
    }
    std::optional<preview::PdfFirstPage> firstPage(const QString &path, QSize box) const override
    {
        // Unlike open, no check of the file's end: a picture Poppler draws is shown.
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        if (!document || document->isLocked() || document->numPages() < 1)
            return std::nullopt;
        const std::unique_ptr<Poppler::Page> page = document->page(0);
        if (!page)
            return std::nullopt;
        const QSizeF points = page->pageSizeF();
        if (points.isEmpty())
            return std::nullopt;
        preview::PdfFirstPage first;
        first.pixels = QSize(std::max(1, int(std::lround(points.width() * 96.0 / 72.0))),
                             std::max(1, int(std::lround(points.height() * 96.0 / 72.0))));
        const QSize drawn = first.pixels.scaled(box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio)
                                .expandedTo(QSize(1, 1));
        // Half a pixel more, so that rounding never leaves the last column or row out.
        const double xDpi = 72.0 * (drawn.width() + 0.5) / points.width();
        const double yDpi = 72.0 * (drawn.height() + 0.5) / points.height();
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        first.image = page->renderToImage(xDpi, yDpi, 0, 0, drawn.width(), drawn.height());
        if (first.image.isNull())
            return std::nullopt;
        return first;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT preview::PdfEngine *zembraPdfEngine()
{
    static PopplerEngine engine;
    return &engine;
}
