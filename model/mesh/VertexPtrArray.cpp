/*
 * Keeps a list of vertex pointers in scan-line order and reshapes it in place: sorting and repeat
 * removal by one raw coordinate, gap filling, reversal, and circular reversal of negative-depth
 * runs. Sorting and reversal work directly on the pointer storage through GetData. Repeat removal
 * deletes the vertices it drops, so the list must own them. Gap filling hands the row to
 * gap_fill::Walk through one of two row types: CFilledVertices makes real vertices, while
 * CFilledCount only counts keys so that GapFilledSize can predict a filled size without making
 * any.
 */
#include "model/mesh/VertexPtrArray.h"

#include "model/mesh/GapFillWalk.h"
#include "model/mesh/VertexArray.h"

#include <algorithm>
#include <deque>
#include <vector>

// Each entry is the address of an element of array, so those vertices belong to array rather than
// to this list.
INT_PTR CVertexPtrArray::SetFromArray(CVertexArray& array) {
    SetSize(array.GetSize());
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        SetAt(i, &array.ElementAt(i));
    }
    return GetSize();
}

// For a list whose entries were made with new; RemoveAll after the loop leaves no pointer to a
// deleted vertex behind.
void CVertexPtrArray::DeleteVertices() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        delete GetAt(i);
    }
    RemoveAll();
}

void CVertexPtrArray::SortBy(int32_t tagPOINT3D::*key, BOOL ascending) {
    if (GetSize() < 2) {
        return;
    }
    // The storage holds untyped pointer slots, so it is viewed as a run of CVertex* for std::sort.
    // std::sort is not stable, so vertices with equal keys may end up in any order.
    CVertex** first = reinterpret_cast<CVertex**>(GetData());
    std::sort(first, first + GetSize(), [key, ascending](const CVertex* a, const CVertex* b) {
        // Both branches are strict orders (< or >), as std::sort requires.
        return ascending ? a->m_ptRaw.*key < b->m_ptRaw.*key : a->m_ptRaw.*key > b->m_ptRaw.*key;
    });
}

void CVertexPtrArray::SortByX(BOOL ascending) {
    SortBy(&tagPOINT3D::x, ascending);
}
void CVertexPtrArray::SortByY(BOOL ascending) {
    SortBy(&tagPOINT3D::y, ascending);
}

void CVertexPtrArray::RemoveDuplicates(int32_t tagPOINT3D::*key) {
    // One pass that moves each kept entry down to its place: removing the
    // repeats one by one would move the rest of a long row for each.
    if (GetSize() == 0) {
        return;
    }
    // kept indexes the last entry kept. Each entry is compared with that entry, so only repeats
    // that lie next to each other collapse, and the first of each run stays. Example: keys
    // 1,1,2,2,2,3 keep the first 1, 2 and 3; kept ends at 2 and the size becomes 3.
    INT_PTR kept = 0;
    for (INT_PTR i = 1; i < GetSize(); ++i) {
        CVertex* v = GetAt(i);
        if (v->m_ptRaw.*key == GetAt(kept)->m_ptRaw.*key) {
            // Dropped entries are deleted here, so the list must own its vertices.
            delete v;
        } else {
            SetAt(++kept, v);
        }
    }
    // The first entry is always kept, so the size is at least one here.
    SetSize(kept + 1);
}

void CVertexPtrArray::RemoveDuplicateX() {
    RemoveDuplicates(&tagPOINT3D::x);
}
void CVertexPtrArray::RemoveDuplicateY() {
    RemoveDuplicates(&tagPOINT3D::y);
}

namespace {

// The gap filling's row of vertices: new vertices are valid, numbered from
// the counter.
class CFilledVertices {
public:
    using Entry = CVertex*;

    CFilledVertices(CVertex* first, INT_PTR size, int32_t tagPOINT3D::*key, int32_t* pCounter)
        : m_key(key), m_pCounter(pCounter) {
        // The reserve covers only the original count; a row with gaps grows past it.
        m_done.reserve(static_cast<size_t>(size));
        m_done.push_back(first);
    }

    int64_t Key(const CVertex* v) const { return v->m_ptRaw.*m_key; }
    // Copies from's position, takes x from xFrom, then writes the scan key, so when the key is x
    // the key overrides xFrom. Without a counter the vertex is numbered -1; otherwise each call
    // takes the counter's value and advances it.
    CVertex* Make(const CVertex* from, int64_t key, const CVertex* xFrom) {
        tagPOINT3D raw = from->m_ptRaw;
        raw.x = xFrom->m_ptRaw.x;
        raw.*m_key = static_cast<int32_t>(key);
        const int32_t number = m_pCounter != nullptr ? (*m_pCounter)++ : -1;
        return new CVertex(raw.x, raw.y, raw.z, TRUE, number);
    }
    size_t DoneCount() const { return m_done.size(); }
    CVertex* Last() const { return m_done.back(); }
    // Needs at least two done entries; the row starts with one.
    int64_t KeyBeforeLast() const { return Key(m_done[m_done.size() - 2]); }
    void Push(CVertex* v) { m_done.push_back(v); }
    // Makes one vertex per step of p from d while below end, each a copy of from with the new key.
    void PushRun(const CVertex* from, int64_t d, int64_t end, int64_t p) {
        for (; d < end; d += p) {
            m_done.push_back(Make(from, d, from));
        }
    }
    static bool Stopped() { return false; }
    const std::vector<CVertex*>& Done() const { return m_done; }

private:
    int32_t tagPOINT3D::*m_key;
    int32_t* m_pCounter;
    std::vector<CVertex*> m_done;
};

// The gap filling's row of bare keys, counted rather than kept: the walk
// needs only the last two done. It stops once the count passes the limit.
class CFilledCount {
public:
    using Entry = int64_t;

    CFilledCount(int64_t first, int64_t limit) : m_last(first), m_limit(limit) {}

    static int64_t Key(int64_t key) { return key; }
    static int64_t Make(int64_t /*from*/, int64_t key, int64_t /*xFrom*/) { return key; }
    int64_t DoneCount() const { return m_count; }
    int64_t Last() const { return m_last; }
    int64_t KeyBeforeLast() const { return m_beforeLast; }
    void Push(int64_t key) {
        ++m_count;
        m_beforeLast = m_last;
        m_last = key;
    }
    void PushRun(int64_t /*from*/, int64_t d, int64_t end, int64_t p) {
        if (d >= end) {
            return;
        }
        // n is how many of d, d+p, d+2p... lie below end, a rounded-up division. Example: d=10,
        // end=35, p=10 gives n=3 (10, 20, 30), so last becomes 30 and the one before 20. With n=1,
        // the one before is the previous last.
        const int64_t n = (end - d + p - 1) / p;
        m_count += n;
        m_beforeLast = n > 1 ? d + (n - 2) * p : m_last;
        m_last = d + (n - 1) * p;
    }
    bool Stopped() const { return m_count > m_limit; }

private:
    int64_t m_count = 1;
    int64_t m_last;
    int64_t m_beforeLast = 0; // read only once two are done
    int64_t m_limit;
};

} // namespace

void CVertexPtrArray::GapFill(int32_t tagPOINT3D::*key, int32_t pitch, int32_t* pCounter) {
    if (pitch <= 0 || GetSize() < 2) {
        return; // no step to fill with: the walk would never advance
    }
    // The first vertex starts the row as done, and every later one waits in ahead in list order.
    CFilledVertices row(GetAt(0), GetSize(), key, pCounter);
    std::deque<CVertex*> ahead;
    for (INT_PTR i = 1; i < GetSize(); ++i) {
        ahead.push_back(GetAt(i));
    }
    gap_fill::Walk(row, ahead, pitch, key == &tagPOINT3D::x);
    const std::vector<CVertex*>& done = row.Done();
    // The list is replaced by the row's entries in their order, made vertices included.
    SetSize(static_cast<INT_PTR>(done.size()));
    for (size_t i = 0; i < done.size(); ++i) {
        SetAt(static_cast<INT_PTR>(i), done[i]);
    }
}

int64_t CVertexPtrArray::GapFilledSize(const std::vector<int32_t>& keys, int32_t pitch, BOOL alongX,
                                       int64_t limit) {
    const auto size = static_cast<int64_t>(keys.size());
    // With fewer than two keys or no positive pitch nothing is filled, so the count is the input
    // size.
    if (pitch <= 0 || size < 2) {
        return size;
    }
    CFilledCount row(keys[0], limit);
    std::deque<int64_t> ahead(keys.begin() + 1, keys.end());
    gap_fill::Walk(row, ahead, pitch, alongX != FALSE);
    // Stopped early, the walk has not pushed what was still ahead.
    return row.DoneCount() + static_cast<int64_t>(ahead.size());
}

void CVertexPtrArray::GapFillX(int32_t pitch, int32_t* pCounter) {
    GapFill(&tagPOINT3D::x, pitch, pCounter);
}

void CVertexPtrArray::GapFillY(int32_t pitch, int32_t* pCounter) {
    GapFill(&tagPOINT3D::y, pitch, pCounter);
}

void CVertexPtrArray::Reverse() {
    if (GetSize() < 2) {
        return;
    }
    CVertex** first = reinterpret_cast<CVertex**>(GetData());
    std::reverse(first, first + GetSize());
}

namespace {

// Invalid vertices never count as negative, so they break a run even when their z is negative.
bool IsNegative(const CVertex* v) {
    return v->IsValid() && v->m_ptRaw.z < 0;
}

} // namespace

void CVertexPtrArray::ReverseNegativeRuns() {
    const INT_PTR n = GetSize();
    if (n == 0) {
        return;
    }
    // Entries are written into result at w, which wraps modulo n, so a run spanning the line's end
    // and start is written back across the same slots.
    std::vector<CVertex*> result(static_cast<size_t>(n), nullptr);
    INT_PTR w = 0;
    INT_PTR last = n - 1;
    INT_PTR next = 0;
    auto writeReversed = [&](const std::vector<CVertex*>& run) {
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            result[static_cast<size_t>(w)] = *it;
            w = (w + 1) % n;
        }
    };
    std::vector<CVertex*> run;
    if (IsNegative(GetAt(0))) {
        // The run at the end of the line and the one at its start are one run
        // that wraps around.
        INT_PTR k = last;
        // k ends at the last entry that is not negative, or at -1 when every entry is.
        while (k >= 0 && IsNegative(GetAt(k))) {
            --k;
        }
        run.assign(reinterpret_cast<CVertex**>(GetData()) + k + 1,
                   reinterpret_cast<CVertex**>(GetData()) + n);
        // With a negative run at the end, writing starts where that run begins, so the merged run
        // lands in its own slots. Example with n=6 and signs - - + + - -: k=3, and run holds
        // entries 4 and 5, then 0 and 1. It is written reversed as result[4]=v1, result[5]=v0,
        // result[0]=v5 and result[1]=v4, leaving w at 2.
        if (k < last) {
            w = k + 1;
        }
        // The main loop stops before the end run, which has already been written.
        last = k;
        if (static_cast<INT_PTR>(run.size()) < n) {
            while (next <= last && IsNegative(GetAt(next))) {
                run.push_back(GetAt(next++));
            }
        } else {
            // Every entry is negative: the whole line is one run, reversed once, and nothing is
            // left for the loop.
            next = n;
        }
        writeReversed(run);
    }
    // Non-negative entries keep their slot; each run of negatives is written back reversed over
    // the slots it came from.
    while (next <= last) {
        if (!IsNegative(GetAt(next))) {
            result[static_cast<size_t>(w)] = GetAt(next++);
            w = (w + 1) % n;
            continue;
        }
        run.clear();
        while (next <= last && IsNegative(GetAt(next))) {
            run.push_back(GetAt(next++));
        }
        writeReversed(run);
    }
    for (INT_PTR i = 0; i < n; ++i) {
        SetAt(i, result[static_cast<size_t>(i)]);
    }
}
