// TStableArray: a growable array whose elements never move. The first chunk
// is sized when the empty array is first sized (the power of two that holds
// that size), so a buffer made at its full size needs one chunk; every later
// chunk is as large as all before it together, so a buffer that grows a
// little at a time (a scan's display, line by line) takes few chunks. Chunks
// come from the prefaulted blocks: huge pages made present ahead of use by a
// background thread, so that filling them line by line meets no page faults.
// Elements are constructed when the count first reaches them (a large chunk
// is not touched ahead of its use); elements past the count after a shrink
// stay default-constructed (an element that comes back into use is new).
// A reserve allocates the chunks for a size ahead of the growth to it, in
// one block (an empty array's first chunk then holds that size), so that a
// buffer filled line by line finds its chunks allocated, and their pages
// present, early.
#pragma once

#include "platform/core/system/PrefaultedBlocks.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class T> class TStableArray {
public:
    TStableArray() = default;
    TStableArray(const TStableArray&) = delete;
    TStableArray& operator=(const TStableArray&) = delete;
    ~TStableArray() {
        while (!m_chunks.empty()) {
            DropLastChunk();
        }
    }

    size_t size() const { return m_count; }
    // No bounds check.
    T& operator[](size_t i) {
        const unsigned k = ChunkOf(i);
        return m_chunks[k][i - ChunkStart(k)];
    }

    // The elements that the chunks allocated hold.
    size_t capacity() const { return ChunkStart(m_chunks.size()); }

    void resize(size_t n) {
        ChooseFirstChunk(n);
        const size_t chunks = ChunksFor(n);
        for (size_t i = n; i < std::min(m_count, ChunkStart(chunks)); ++i) {
            (*this)[i] = T();
        }
        // A shrink (and a size of nothing) gives back the chunks past the
        // new size; a growth keeps those a reserve made.
        while ((n < m_count || n == 0) && m_chunks.size() > chunks) {
            DropLastChunk();
        }
        AddChunks(chunks, n);
        for (size_t i = m_nConstructed; i < n;) {
            // Default-initialised: the elements' constructors set every
            // member, and a zeroing pass first would touch the memory twice.
            const unsigned k = ChunkOf(i);
            const size_t end = std::min(n, ChunkStart(k + 1));
            std::uninitialized_default_construct_n(m_chunks[k] + (i - ChunkStart(k)), end - i);
            i = m_nConstructed = end;
        }
        m_count = n;
    }

    // Allocates the chunks that hold n elements without constructing any;
    // a later resize to n or less allocates nothing. A shrink below the
    // reserve gives back the chunks it no longer needs, as without one.
    // The next chunks, while small, come one by one from memory already
    // present (the pool's carving region); the large rest in one block
    // made present in the background while the small ones fill.
    void reserve(size_t n) {
        ChooseFirstChunk(n);
        const size_t chunks = ChunksFor(n);
        while (m_chunks.size() < chunks &&
               ChunkLength(m_chunks.size()) * sizeof(T) < prefaulted::LARGE_BLOCK_BYTES) {
            AddChunks(m_chunks.size() + 1, m_count);
        }
        AddChunks(chunks, m_count);
    }

    // visit(element) for the elements from first to the end, in order.
    template <class Visit> void ForEachFrom(size_t first, Visit visit) {
        ForEachIn(first, m_count, visit);
    }

    // visit(element) for the elements [first, last), in order; last <= size().
    // Reads only the chunk table, so several threads may walk disjoint
    // ranges at once while the array does not change size.
    template <class Visit> void ForEachIn(size_t first, size_t last, Visit visit) {
        for (size_t i = first; i < last;) {
            const unsigned k = ChunkOf(i);
            T* block = m_chunks[k];
            const size_t start = ChunkStart(k);
            const size_t end = std::min(last, ChunkStart(k + 1));
            for (; i < end; ++i) {
                visit(block[i - start]);
            }
        }
    }

private:
    // Chunk 0 holds elements [0, B), chunk k > 0 holds [B << (k - 1), B << k),
    // B being 1 << m_nBits.
    unsigned ChunkOf(size_t i) const { return static_cast<unsigned>(std::bit_width(i >> m_nBits)); }
    size_t ChunkStart(size_t k) const { return ((size_t{1} << k) >> 1) << m_nBits; }
    size_t ChunksFor(size_t n) const { return n == 0 ? 0 : ChunkOf(n - 1) + 1; }
    size_t ChunkLength(size_t k) const { return ChunkStart(k + 1) - ChunkStart(k); }

    // An array without chunks sizes its first one to hold n elements.
    void ChooseFirstChunk(size_t n) {
        if (m_chunks.empty()) {
            m_nBits = static_cast<unsigned>(std::bit_width(std::max<size_t>(n, 16) - 1));
        }
    }

    // The chunks up to `chunks`, in one block (a reserve fills it from its
    // start, so its pages are made present in the order of use), of which
    // the elements up to n are constructed at once.
    void AddChunks(size_t chunks, size_t n) {
        const size_t first = m_chunks.size();
        if (chunks <= first) {
            return;
        }
        const size_t start = ChunkStart(first);
        const size_t length = ChunkStart(chunks) - start;
        if (length > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        m_chunks.reserve(chunks);
        m_blockStarts.reserve(chunks);
        static_assert(alignof(T) <= 64, "prefaulted blocks are aligned to 64 bytes");
        const size_t filled = std::clamp(n, start, start + length) - start;
        T* block = static_cast<T*>(prefaulted::Allocate(length * sizeof(T), filled * sizeof(T)));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        for (size_t k = first; k < chunks; ++k) {
            m_chunks.push_back(block + (ChunkStart(k) - start));
            m_blockStarts.push_back(k == first);
        }
    }

    void DropLastChunk() {
        const size_t start = ChunkStart(m_chunks.size() - 1);
        T* chunk = m_chunks.back();
        if (m_nConstructed > start) {
            std::destroy_n(chunk, m_nConstructed - start);
            m_nConstructed = start;
        }
        if (m_blockStarts.back()) {
            prefaulted::Free(chunk);
        }
        m_chunks.pop_back();
        m_blockStarts.pop_back();
    }

    std::vector<T*> m_chunks;
    std::vector<bool> m_blockStarts; // whether chunk k starts a block of its own
    size_t m_count = 0;
    size_t m_nConstructed = 0; // elements [0, m_nConstructed) are constructed
    unsigned m_nBits = 4;
};
