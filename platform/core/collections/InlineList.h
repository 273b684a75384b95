// A list of plain values that keeps its first N entries inside itself.
//
// Short lists held by many records (the facets at a vertex, the corners of a
// face, the faces at an edge) would cost an allocation each and a cache miss
// per visit as separate heap blocks. Kept inline they cost neither until a
// list outgrows N; then it moves to one heap block that grows geometrically,
// and the inline bytes hold that block's address.
//
// The list holds no pointer into itself, so arrays that relocate their
// elements bitwise may move it. The interface is the part of std::vector the
// code uses; iterators are plain pointers and any growth invalidates them.
// Growing throws CMemoryException* when no memory is left or the list would
// hold 2^31 entries or more.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/collections/Array.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <vector>

template <typename T, std::size_t N> class CInlineList {
    static_assert(std::is_trivially_copyable_v<T>, "entries are moved as bytes");
    static_assert(N * sizeof(T) >= sizeof(T*), "the inline entries must hold the heap address");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    CInlineList() noexcept {} // the inline entries stay unset until used
    CInlineList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    CInlineList(const CInlineList& other) { assign(other.begin(), other.end()); }
    CInlineList(CInlineList&& other) noexcept { TakeFrom(other); }
    ~CInlineList() { FreeHeap(); }

    CInlineList& operator=(const CInlineList& other) {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CInlineList& operator=(CInlineList&& other) noexcept {
        if (this != &other) {
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    CInlineList& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }

    T* data() { return IsInline() ? m_aItems : HeapData(); }
    const T* data() const { return IsInline() ? m_aItems : HeapData(); }
    iterator begin() { return data(); }
    iterator end() { return data() + m_nSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_nSize; }

    size_type size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_type capacity() const { return IsInline() ? N : HeapCapacity(); }

    T& operator[](size_type i) {
        assert(i < m_nSize);
        return data()[i];
    }
    const T& operator[](size_type i) const {
        assert(i < m_nSize);
        return data()[i];
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[m_nSize - 1]; }
    const T& back() const { return (*this)[m_nSize - 1]; }

    void reserve(size_type n) {
        if (n > capacity())
            Reallocate(n);
    }
    // Returns to the inline entries when they hold the list, otherwise trims
    // the heap block to the size.
    void shrink_to_fit() {
        if (capacity() > std::max<size_type>(m_nSize, N))
            Reallocate(std::max<size_type>(m_nSize, N));
    }
    void push_back(T value) {
        if (m_nSize == capacity())
            Reallocate(2 * capacity());
        data()[m_nSize++] = value;
    }
    void pop_back() {
        assert(m_nSize > 0);
        --m_nSize;
    }
    void clear() { m_nSize = 0; }
    // New entries are value-initialised.
    void resize(size_type n) {
        reserve(n);
        std::fill(data() + m_nSize, data() + std::max<size_type>(n, m_nSize), T());
        m_nSize = static_cast<std::uint32_t>(n);
    }
    template <typename It> void assign(It first, It last) {
        const auto n = static_cast<size_type>(std::distance(first, last));
        m_nSize = 0;
        reserve(n);
        std::copy(first, last, data());
        m_nSize = static_cast<std::uint32_t>(n);
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    // Inserts [first, last) before pos; the range must not lie in this list.
    template <typename It> iterator insert(const_iterator pos, It first, It last) {
        const size_type nAt = static_cast<size_type>(pos - begin());
        const auto n = static_cast<size_type>(std::distance(first, last));
        if (m_nSize + n > capacity())
            Reallocate(std::max(m_nSize + n, 2 * capacity()));
        T* items = data();
        std::memmove(items + nAt + n, items + nAt, (m_nSize - nAt) * sizeof(T));
        std::copy(first, last, items + nAt);
        m_nSize = m_nSize + static_cast<std::uint32_t>(n);
        return items + nAt;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* items = data();
        const size_type nAt = static_cast<size_type>(first - items);
        const size_type n = static_cast<size_type>(last - first);
        assert(nAt + n <= m_nSize);
        std::memmove(items + nAt, items + nAt + n, (m_nSize - nAt - n) * sizeof(T));
        m_nSize = m_nSize - static_cast<std::uint32_t>(n);
        return items + nAt;
    }

    friend bool operator==(const CInlineList& l, const CInlineList& r) {
        return std::equal(l.begin(), l.end(), r.begin(), r.end());
    }
    friend bool operator==(const CInlineList& l, const std::vector<T>& r) {
        return std::equal(l.begin(), l.end(), r.begin(), r.end());
    }

private:
    // A heap block starts with its capacity, so that the list itself needs
    // no more than its size and the inline entries.
    static constexpr size_type kHeaderSize = sizeof(std::uint64_t);
    static_assert(alignof(T) <= kHeaderSize);

    bool IsInline() const { return m_bHeap == 0; }
    std::byte* HeapBlock() const {
        std::byte* block = nullptr;
        std::memcpy(&block, m_aItems, sizeof block);
        return block;
    }
    T* HeapData() const { return reinterpret_cast<T*>(HeapBlock() + kHeaderSize); }
    size_type HeapCapacity() const {
        std::uint64_t nCapacity = 0;
        std::memcpy(&nCapacity, HeapBlock(), sizeof nCapacity);
        return static_cast<size_type>(nCapacity);
    }
    void FreeHeap() {
        if (!IsInline())
            array_storage::Reallocate(HeapBlock(), 0, 1);
    }
    // Moves the entries to storage of the given capacity (at least the size):
    // the inline entries for N, a heap block beyond.
    void Reallocate(size_type nCapacity) {
        assert(nCapacity >= m_nSize && nCapacity >= N);
        if (nCapacity == capacity())
            return;
        if (nCapacity > kMaxSize)
            AfxThrowMemoryException(); // the size could not be counted
        std::byte* block = nullptr;
        if (nCapacity > N) {
            block = static_cast<std::byte*>(array_storage::Reallocate(
                IsInline() ? nullptr : HeapBlock(),
                static_cast<INT_PTR>(kHeaderSize + nCapacity * sizeof(T)), 1));
            if (IsInline())
                std::memcpy(block + kHeaderSize, m_aItems, m_nSize * sizeof(T));
            const std::uint64_t nStored = nCapacity;
            std::memcpy(block, &nStored, sizeof nStored);
            std::memcpy(m_aItems, &block, sizeof block);
        } else {
            block = HeapBlock();
            std::memcpy(m_aItems, block + kHeaderSize, m_nSize * sizeof(T));
            array_storage::Reallocate(block, 0, 1);
        }
        m_bHeap = nCapacity > N ? 1 : 0;
    }
    // Takes the other list's entries and leaves it empty and inline.
    void TakeFrom(CInlineList& other) {
        m_nSize = other.m_nSize;
        m_bHeap = other.m_bHeap;
        std::memcpy(m_aItems, other.m_aItems, sizeof m_aItems);
        other.m_nSize = 0;
        other.m_bHeap = 0;
    }

    static constexpr size_type kMaxSize = (size_type{1} << 31) - 1;
    std::uint32_t m_nSize : 31 = 0;
    std::uint32_t m_bHeap : 1 = 0;
    T m_aItems[N]; // the inline entries, or the heap block's address
};
