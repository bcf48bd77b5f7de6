#pragma once
// The preview's render thread: it opens each new PDF and renders the pieces of pages the
// view asks for, one at a time, the most urgent first. Results come back to the GUI thread
// as queued calls on this object, so none reaches a view that is gone; its destructor waits
// for the piece being rendered and ends the thread.

#include "preview/pagecache.h"
#include "preview/ui/pdfengine.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace preview {

struct PageText
{
    QList<PdfLink> links;
    QList<PdfWord> words;
};

class Renderer : public QObject
{
    Q_OBJECT
public:
    explicit Renderer(QObject *parent = nullptr);
    ~Renderer() override;

    // Opens path in the thread; loaded or failed tells the outcome under the generation
    // returned. The document shown so far stays in use until a new one has opened.
    quint64 load(const QString &path);
    // The pieces wanted, the most urgent first, in place of those asked before.
    void want(const QList<PieceKey> &pieces);
    // Whether the thread is rendering or has pieces waiting.
    bool busy() const;
    // For the tests: while held, every render thread stops before its next document or piece
    // (busy() stays true), so that a test may close the preview with work under way.
    static void holdForTests(bool held);

signals:
    void loaded(quint64 generation, const QString &path, const QList<QSizeF> &sizes);
    void failed(quint64 generation, const QString &path, const QString &why);
    void rendered(const preview::PieceKey &key, const QImage &image);
    void textReady(quint64 generation, int page, const preview::PageText &text);

private:
    void run();
    void passHold() const; // waits while the tests hold the threads, unless this one ends

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_ending{false}; // m_stop, read where m_mutex is not held
    bool m_working = false;
    quint64 m_lastGeneration = 0;
    std::deque<std::pair<quint64, QString>> m_loads;
    QList<PieceKey> m_pieces;
    std::shared_ptr<PdfDocument> m_doc; // touched by the thread alone
    quint64 m_docGeneration = 0;
    QSet<int> m_textSent; // pages of m_doc whose links and words went out
    std::thread m_thread;
};

} // namespace preview
