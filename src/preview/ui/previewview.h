#pragma once
// The preview's view of a PDF: its pages one under the other, fit to the width at first,
// drawn from pieces the render thread makes (the visible pages and their neighbours; at a
// high zoom only the visible part). Ctrl and the wheel, Ctrl++ and Ctrl+- zoom; Page Up and
// Page Down go a page; a click on an internal link follows it; a drag selects text, which
// Ctrl+C copies; Ctrl+click asks for the source line (syncRequested).

#include "preview/pagecache.h"
#include "preview/ui/renderer.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QTimer>

namespace preview {

class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // Opens a new PDF in the thread; the one shown stays, at its page and scroll, until the
    // new one has opened (loaded), or stays for good when it cannot be (failed).
    void load(const QString &path);
    // Drops the document: nothing is shown.
    void clear();

    bool hasDocument() const { return !m_sizes.isEmpty(); }
    QString documentPath() const { return m_path; }
    int pageCount() const { return int(m_sizes.size()); }
    QSizeF pageSize(int page) const { return m_sizes.value(page); } // in points
    // The page at the top of the view, 0 for the first.
    int currentPage() const;
    // The first and the last page in sight; -1 when there is no document.
    std::pair<int, int> visiblePages() const;
    // Pixels per point.
    double zoom() const { return m_scale; }
    bool fitsWidth() const { return m_fitWidth; }
    void setZoom(double scale); // leaves fit-to-width
    void zoomBy(double factor);
    void fitWidth();
    void goToPage(int page, double top = 0); // top: points from the page's top
    // Scrolls to a box of a page (points) and marks it for a moment.
    void mark(int page, const QRectF &box);
    bool marking() const { return m_markTimer.isActive(); }
    QRectF markedBox() const { return m_markBox; }
    QString selectedText() const;
    // Whether every piece on screen is drawn at the zoom shown.
    bool settled() const;
    // The place of a page's point in the viewport, and the reverse (page -1: none).
    QPointF toView(int page, QPointF point) const;
    int pageAt(QPoint viewPos, QPointF *point = nullptr) const;
    Renderer &renderer() { return *m_renderer; }
    // A page's links and words once it was rendered; null before.
    const PageText *pageText(int page) const
    {
        auto it = m_text.constFind(page);
        return it == m_text.constEnd() ? nullptr : &it.value();
    }
    // The pieces kept, the most recently used first.
    QList<PieceKey> cachedPieces() const { return m_cache.keys(); }

signals:
    void loaded(const QString &path);
    void failed(const QString &path, const QString &why);
    void syncRequested(int page, QPointF point); // page 0 for the first, point in points
    void zoomChanged(double scale);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void adopt(quint64 generation, const QString &path, const QList<QSizeF> &sizes);
    void relayout();
    void relayoutKeepingPlace();
    QRectF pageRect(int page) const; // in document pixels
    int pageAtY(double y) const;
    int wordAt(int page, QPointF point) const;
    void scrollToDocY(double y);

    Renderer *m_renderer;
    PageCache<QImage> m_cache;
    quint64 m_generation = 0; // of the document shown
    quint64 m_asked = 0;      // of the latest document asked for
    QString m_path;
    QList<QSizeF> m_sizes;
    QList<double> m_tops; // each page's top in document pixels
    double m_height = 0, m_width = 0;
    double m_scale = 1.0;
    bool m_fitWidth = true;
    QHash<int, PageText> m_text;
    // The selection: from a word to a word of one page.
    int m_selPage = -1, m_selFrom = -1, m_selTo = -1;
    bool m_selecting = false;
    int m_markPage = -1;
    QRectF m_markBox;
    QTimer m_markTimer;
};

} // namespace preview
