// TGrowArray: a list of non-owned pointers with four slots inside the object, so
// that a triangle or quad needs no allocation; longer lists spill to the heap.
#pragma once

#include <vector>

template <class T> class TGrowArray {
public:
    static constexpr int INLINE_SLOTS = 4;

    int GetCount() const { return m_nCount; }
    // No bounds check: the owner keeps i below the count.
    T* GetAt(int i) const {
        return i < INLINE_SLOTS ? m_slots[i] : m_more[static_cast<size_t>(i - INLINE_SLOTS)];
    }
    // Stores without changing the count.
    void SetAt(int i, T* item) {
        if (i < INLINE_SLOTS) {
            m_slots[i] = item;
        } else {
            Reserve(i + 1);
            m_more[static_cast<size_t>(i - INLINE_SLOTS)] = item;
        }
    }
    // New slots are null.
    void SetCount(int n) {
        if (n < 0) {
            n = 0;
        }
        Reserve(n);
        m_nCount = n;
    }
    void Add(T* item) {
        SetAt(m_nCount, item);
        ++m_nCount;
    }

private:
    void Reserve(int n) {
        if (n > INLINE_SLOTS && m_more.size() < static_cast<size_t>(n - INLINE_SLOTS)) {
            m_more.resize(static_cast<size_t>(n - INLINE_SLOTS), nullptr);
        }
    }

    T* m_slots[INLINE_SLOTS] = {};
    std::vector<T*> m_more;
    int m_nCount = 0;
};
