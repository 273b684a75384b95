// TStableArray: a growable array whose elements never move. They live in
// chunks of one size, chosen when the empty array is first sized (the power
// of two that holds that size), so a buffer made at its full size needs one
// chunk and a buffer that grows a little at a time only adds chunks. Elements
// past the count stay default-constructed (an element that comes back into
// use after a shrink is new).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <vector>

template <class T> class TStableArray {
public:
    size_t size() const { return m_count; }
    // No bounds check.
    T& operator[](size_t i) { return m_chunks[i >> m_nBits][i & m_mask]; }

    void resize(size_t n) {
        if (m_count == 0 && m_chunks.empty()) {
            m_nBits = static_cast<unsigned>(std::bit_width(std::max<size_t>(n, 16) - 1));
            m_mask = (size_t{1} << m_nBits) - 1;
        }
        const size_t chunk = size_t{1} << m_nBits;
        const size_t chunks = (n + chunk - 1) >> m_nBits;
        for (size_t i = n; i < std::min(m_count, chunks << m_nBits); ++i) {
            (*this)[i] = T();
        }
        if (chunks < m_chunks.size()) {
            m_chunks.resize(chunks);
        }
        while (m_chunks.size() < chunks) {
            // Default-initialised: the elements' constructors set every
            // member, and a zeroing pass first would touch a large chunk twice.
            m_chunks.push_back(std::unique_ptr<T[]>(new T[chunk]));
        }
        m_count = n;
    }

    // visit(element) for the elements from first to the end, in order.
    template <class Visit> void ForEachFrom(size_t first, Visit visit) {
        for (size_t i = first; i < m_count;) {
            T* block = m_chunks[i >> m_nBits].get();
            const size_t end = std::min(m_count, ((i >> m_nBits) + 1) << m_nBits);
            for (size_t k = i & m_mask; i < end; ++i, ++k) {
                visit(block[k]);
            }
        }
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_count = 0;
    unsigned m_nBits = 4;
    size_t m_mask = 15;
};
