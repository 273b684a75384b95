// TGLPtrArray: an ordered list of non-owned pointers, the list type of the view
// engine (buffers in drawing order, registered fonts, drawer sublists).
#pragma once

#include <algorithm>
#include <vector>

template <class T> class TGLPtrArray {
public:
    virtual ~TGLPtrArray() = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
    T** GetData() { return m_items.data(); }
    int Add(T* item) {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void InsertAt(int i, T* item) { m_items.insert(m_items.begin() + i, item); }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    void RemoveAll() { m_items.clear(); }
    // Takes every item the predicate names out of the list in one pass; the
    // others keep their order.
    template <class Pred> void RemoveIf(Pred pred) {
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(), pred), m_items.end());
    }
    // Position of the item, or -1 when it is not in the list.
    int Find(const T* item) const {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    // Position of the item's last entry, searched from the end, or -1.
    int FindLast(const T* item) const {
        auto it = std::find(m_items.rbegin(), m_items.rend(), item);
        return it == m_items.rend() ? -1 : static_cast<int>(m_items.rend() - it) - 1;
    }

private:
    std::vector<T*> m_items;
};
