/*
 * A worker thread sleeps until a document or a list of pieces is queued, then does one job at a
 * time and posts the result to the Renderer's own thread. m_mutex guards the queues and flags
 * shared with the callers, and is released during the PDF work so that load, want and busy don't
 * wait for it. The generation number ties pieces and results to their document.
 */
#include "preview/ui/renderer.h"

namespace preview {

namespace {

// Shared by every Renderer in the process, hence apart from each one's m_mutex.
std::mutex holdMutex;
std::condition_variable holdChanged;
bool held = false;

} // namespace

Renderer::Renderer(QObject *parent) : QObject(parent)
{
    // Started in the body, once every member that run() uses has been initialised.
    m_thread = std::thread([this] { run(); });
}

Renderer::~Renderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pieces.clear();
        m_loads.clear();
    }
    m_ending = true;
    {
        std::lock_guard hold(holdMutex); // a thread held sees m_ending once it waits
    }
    holdChanged.notify_all();
    m_wake.notify_all();
    // The thread uses the members until it returns, so they may only be destroyed after this.
    m_thread.join();
}

void Renderer::holdForTests(bool hold)
{
    {
        std::lock_guard lock(holdMutex);
        held = hold;
    }
    holdChanged.notify_all();
}

void Renderer::passHold() const
{
    std::unique_lock lock(holdMutex);
    holdChanged.wait(lock, [this] { return !held || m_ending; });
}

quint64 Renderer::load(const QString &path)
{
    quint64 generation;
    {
        std::lock_guard lock(m_mutex);
        // Numbers start at 1, so the initial m_docGeneration of 0 matches no load.
        generation = ++m_lastGeneration;
        m_loads.emplace_back(generation, path);
    }
    m_wake.notify_all();
    return generation;
}

void Renderer::want(const QList<PieceKey> &pieces)
{
    {
        std::lock_guard lock(m_mutex);
        // A piece already taken by the thread is not in this list and still finishes.
        m_pieces = pieces;
    }
    m_wake.notify_all();
}

bool Renderer::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_working || !m_pieces.isEmpty() || !m_loads.empty();
}

void Renderer::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_loads.empty()) {
            // Only the latest PDF asked for is opened: an earlier one is already old.
            const auto [generation, path] = m_loads.back();
            m_loads.clear();
            // Set before unlocking, so busy() sees no gap between the emptied queue and the work.
            m_working = true;
            lock.unlock();
            passHold();
            if (m_ending)
                break;
            QString why;
            PdfEngine *engine = pdfEngine(&why);
            std::unique_ptr<PdfDocument> doc = engine ? engine->open(path, &why) : nullptr;
            QList<QSizeF> sizes;
            if (doc) {
                for (int i = 0; i < doc->pageCount(); ++i)
                    sizes.append(doc->pageSize(i));
                m_doc = std::move(doc);
                m_docGeneration = generation;
                // Page numbers now refer to the new document, whose texts have yet to go out.
                m_textSent.clear();
                QMetaObject::invokeMethod(
                    this, [this, generation, path, sizes] { emit loaded(generation, path, sizes); },
                    Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(
                    this, [this, generation, path, why] { emit failed(generation, path, why); },
                    Qt::QueuedConnection);
            }
            lock.lock();
            m_working = false;
            continue;
        }
        if (m_pieces.isEmpty()) {
            m_wake.wait(lock);
            continue;
        }
        const PieceKey key = m_pieces.takeFirst();
        // After a failed load m_docGeneration is unchanged, so pieces of the earlier document
        // still pass.
        if (key.generation != m_docGeneration || !m_doc)
            continue; // asked for a document that is no longer the one open
        m_working = true;
        lock.unlock();
        passHold();
        if (m_ending)
            break;
        // The key holds zoom in thousandths: 1500 renders at 1.5.
        const QImage image = m_doc->render(key.page, key.zoom / 1000.0, key.part);
        QMetaObject::invokeMethod(
            this, [this, key, image] { emit rendered(key, image); }, Qt::QueuedConnection);
        // Links and words don't depend on zoom or part, so they go out once per page, after its
        // first piece.
        if (!m_textSent.contains(key.page)) {
            m_textSent.insert(key.page);
            PageText text{m_doc->links(key.page), m_doc->words(key.page)};
            const quint64 generation = m_docGeneration;
            const int page = key.page;
            QMetaObject::invokeMethod(
                this, [this, generation, page, text] { emit textReady(generation, page, text); },
                Qt::QueuedConnection);
        }
        lock.lock();
        m_working = false;
    }
}

} // namespace preview
