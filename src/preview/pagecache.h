#pragma once
// A small cache of rendered pieces of pages, by cost (bytes), the least recently used left
// out first. The value type is the caller's (an image in the preview); Qt Core only.

#include <QHash>
#include <QList>
#include <QRect>
#include <list>
#include <optional>

namespace preview {

// One rendered piece: a page (0 for the first) at a zoom, a part of it or all of it.
struct PieceKey
{
    quint64 generation = 0; // which document: each reload is a new one
    int page = 0;
    int zoom = 0; // the scale in thousandths
    QRect part;   // in pixels at that zoom; null: the whole page
    friend bool operator==(const PieceKey &, const PieceKey &) = default;
};

inline size_t qHash(const PieceKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.generation, k.page, k.zoom, k.part.x(), k.part.y(), k.part.width(),
                      k.part.height());
}

template <class T> class PageCache
{
public:
    explicit PageCache(qsizetype capacity) : m_capacity(capacity) {}

    // The piece, made the most recently used; null when it is not kept.
    const T *find(const PieceKey &key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it.value());
        return &it.value()->value;
    }
    bool contains(const PieceKey &key) const { return m_index.contains(key); }
    // Keeps a piece, leaving out the least recently used ones beyond the capacity; a piece
    // alone larger than the capacity is kept until the next one comes.
    void insert(const PieceKey &key, T value, qsizetype cost)
    {
        remove(key);
        m_order.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_order.begin());
        m_cost += cost;
        while (m_cost > m_capacity && m_order.size() > 1) {
            const Entry &last = m_order.back();
            m_cost -= last.cost;
            m_index.remove(last.key);
            m_order.pop_back();
        }
    }
    void remove(const PieceKey &key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return;
        m_cost -= it.value()->cost;
        m_order.erase(it.value());
        m_index.erase(it);
    }
    // Any piece of a page, the most recent first: what is drawn, scaled, while the piece at
    // the zoom wanted is being rendered.
    const T *anyOfPage(int page, PieceKey *found = nullptr) const
    {
        for (const Entry &e : m_order) {
            if (e.key.page == page && e.key.part.isNull()) {
                if (found)
                    *found = e.key;
                return &e.value;
            }
        }
        return nullptr;
    }
    void clear()
    {
        m_order.clear();
        m_index.clear();
        m_cost = 0;
    }
    QList<PieceKey> keys() const
    {
        QList<PieceKey> out;
        for (const Entry &e : m_order)
            out.append(e.key);
        return out;
    }
    qsizetype cost() const { return m_cost; }
    qsizetype size() const { return m_index.size(); }

private:
    struct Entry
    {
        PieceKey key;
        T value;
        qsizetype cost;
    };
    qsizetype m_capacity;
    qsizetype m_cost = 0;
    std::list<Entry> m_order; // the most recently used first
    QHash<PieceKey, typename std::list<Entry>::iterator> m_index;
};

} // namespace preview
