// A list of plain values that keeps its first N entries inside its owner.
//
// The link lists of the mesh records (the faces and edges at a vertex, the
// faces at an edge, the corners of a face) hold a handful of entries each.
// As separate heap blocks they cost an allocation per list and a cache miss
// per visit; kept inline they cost neither until a list outgrows N, when it
// moves to the heap and grows geometrically like a vector.
//
// The interface is the part of std::vector the mesh code uses; iterators are
// plain pointers and, as with a vector, any growth invalidates them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

template <typename T, std::size_t N> class CSmallList {
    static_assert(std::is_trivially_copyable_v<T>, "entries are copied as bytes");
    static_assert(N > 0, "at least one entry inline");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    CSmallList() = default;
    CSmallList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    CSmallList(const CSmallList& other) { assign(other.begin(), other.end()); }
    CSmallList(CSmallList&& other) noexcept { TakeFrom(other); }
    ~CSmallList() { FreeHeap(); }

    CSmallList& operator=(const CSmallList& other) {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CSmallList& operator=(CSmallList&& other) noexcept {
        if (this != &other) {
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    CSmallList& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }

    iterator begin() { return m_pData; }
    iterator end() { return m_pData + m_nSize; }
    const_iterator begin() const { return m_pData; }
    const_iterator end() const { return m_pData + m_nSize; }
    T* data() { return m_pData; }
    const T* data() const { return m_pData; }

    size_type size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_type capacity() const { return m_nCapacity; }

    T& operator[](size_type i) { return m_pData[i]; }
    const T& operator[](size_type i) const { return m_pData[i]; }
    T& front() { return m_pData[0]; }
    const T& front() const { return m_pData[0]; }
    T& back() { return m_pData[m_nSize - 1]; }
    const T& back() const { return m_pData[m_nSize - 1]; }

    void reserve(size_type n) {
        if (n > m_nCapacity)
            Reallocate(n);
    }
    void push_back(T value) {
        if (m_nSize == m_nCapacity)
            Reallocate(2 * static_cast<size_type>(m_nCapacity));
        m_pData[m_nSize++] = value;
    }
    void pop_back() { --m_nSize; }
    void clear() { m_nSize = 0; }
    // New entries are value-initialised.
    void resize(size_type n) {
        reserve(n);
        for (size_type i = m_nSize; i < n; ++i)
            m_pData[i] = T();
        m_nSize = static_cast<std::uint32_t>(n);
    }
    template <typename It> void assign(It first, It last) {
        const auto n = static_cast<size_type>(std::distance(first, last));
        m_nSize = 0;
        reserve(n);
        std::copy(first, last, m_pData);
        m_nSize = static_cast<std::uint32_t>(n);
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    // Inserts [first, last) before pos (a range from another list).
    template <typename It> iterator insert(const_iterator pos, It first, It last) {
        const size_type nAt = static_cast<size_type>(pos - m_pData);
        const auto n = static_cast<size_type>(std::distance(first, last));
        if (m_nSize + n > m_nCapacity)
            Reallocate(std::max(m_nSize + n, 2 * static_cast<size_type>(m_nCapacity)));
        std::memmove(m_pData + nAt + n, m_pData + nAt, (m_nSize - nAt) * sizeof(T));
        std::copy(first, last, m_pData + nAt);
        m_nSize += static_cast<std::uint32_t>(n);
        return m_pData + nAt;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const size_type nAt = static_cast<size_type>(first - m_pData);
        const size_type n = static_cast<size_type>(last - first);
        std::memmove(m_pData + nAt, m_pData + nAt + n, (m_nSize - nAt - n) * sizeof(T));
        m_nSize -= static_cast<std::uint32_t>(n);
        return m_pData + nAt;
    }

    friend bool operator==(const CSmallList& l, const CSmallList& r) {
        return std::equal(l.begin(), l.end(), r.begin(), r.end());
    }
    friend bool operator==(const CSmallList& l, const std::vector<T>& r) {
        return std::equal(l.begin(), l.end(), r.begin(), r.end());
    }

private:
    bool IsInline() const { return m_pData == m_aInline; }
    void FreeHeap() {
        if (!IsInline())
            delete[] m_pData;
    }
    void Reallocate(size_type nCapacity) {
        T* pNew = new T[nCapacity];
        std::memcpy(pNew, m_pData, m_nSize * sizeof(T));
        FreeHeap();
        m_pData = pNew;
        m_nCapacity = static_cast<std::uint32_t>(nCapacity);
    }
    // Takes the other list's entries and leaves it empty and inline.
    void TakeFrom(CSmallList& other) {
        m_nSize = other.m_nSize;
        if (other.IsInline()) {
            m_pData = m_aInline;
            m_nCapacity = N;
            std::memcpy(m_aInline, other.m_aInline, m_nSize * sizeof(T));
        } else {
            m_pData = other.m_pData;
            m_nCapacity = other.m_nCapacity;
        }
        other.m_pData = other.m_aInline;
        other.m_nSize = 0;
        other.m_nCapacity = N;
    }

    T* m_pData = m_aInline;
    std::uint32_t m_nSize = 0;
    std::uint32_t m_nCapacity = N;
    T m_aInline[N];
};
