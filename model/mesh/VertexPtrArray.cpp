#include "model/mesh/VertexPtrArray.h"

#include "model/mesh/VertexArray.h"

#include <algorithm>
#include <deque>
#include <vector>

INT_PTR CVertexPtrArray::SetFromArray(CVertexArray& array) {
    SetSize(array.GetSize());
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        SetAt(i, &array.ElementAt(i));
    }
    return GetSize();
}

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
    CVertex** first = reinterpret_cast<CVertex**>(GetData());
    std::sort(first, first + GetSize(), [key, ascending](const CVertex* a, const CVertex* b) {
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
    INT_PTR kept = 0;
    for (INT_PTR i = 1; i < GetSize(); ++i) {
        CVertex* v = GetAt(i);
        if (v->m_ptRaw.*key == GetAt(kept)->m_ptRaw.*key) {
            delete v;
        } else {
            SetAt(++kept, v);
        }
    }
    SetSize(kept + 1);
}

void CVertexPtrArray::RemoveDuplicateX() {
    RemoveDuplicates(&tagPOINT3D::x);
}
void CVertexPtrArray::RemoveDuplicateY() {
    RemoveDuplicates(&tagPOINT3D::y);
}

CVertex* CVertexPtrArray::NewVertex(tagPOINT3D raw, int32_t* pCounter) {
    const int32_t number = pCounter != nullptr ? (*pCounter)++ : -1;
    return new CVertex(raw.x, raw.y, raw.z, TRUE, number);
}

namespace {

// A raw position with one coordinate replaced.
tagPOINT3D With(tagPOINT3D raw, int32_t tagPOINT3D::*key, int64_t value) {
    raw.*key = static_cast<int32_t>(value);
    return raw;
}

} // namespace

void CVertexPtrArray::GapFill(int32_t tagPOINT3D::*key, int32_t pitch, int32_t* pCounter) {
    if (pitch <= 0 || GetSize() < 2) {
        return; // no step to fill with: the walk would never advance
    }
    // The walk looks at the entry before the current one, the current one and
    // the two after it, and inserts right after the current one or after the
    // next. The entries walked past are moved to done and those ahead wait in
    // ahead, so that an insertion costs the same wherever it falls in a long
    // row (inserting into the row itself would move all that follows).
    const bool alongX = key == &tagPOINT3D::x;
    const int64_t p = pitch;
    std::vector<CVertex*> done;
    done.reserve(static_cast<size_t>(GetSize()));
    done.push_back(GetAt(0));
    std::deque<CVertex*> ahead;
    for (INT_PTR i = 1; i < GetSize(); ++i) {
        ahead.push_back(GetAt(i));
    }
    auto keyOf = [key](const CVertex* v) { return int64_t{v->m_ptRaw.*key}; };
    bool skip = true;
    for (; !ahead.empty(); done.push_back(ahead.front()), ahead.pop_front()) {
        const tagPOINT3D r = done.back()->m_ptRaw;
        const tagPOINT3D s = ahead.front()->m_ptRaw;
        const int64_t rk = r.*key, sk = s.*key;
        if (done.size() > 1 && skip && rk - keyOf(done[done.size() - 2]) < p && sk - rk < p) {
            skip = false;
            continue;
        }
        skip = true;
        int64_t d = rk + p;
        if (ahead.size() > 1 && keyOf(ahead[1]) - sk > p) {
            // A wide gap follows s: one vertex next to s.
            if (!alongX) {
                tagPOINT3D raw = With(s, key, sk + p);
                raw.x = sk - rk == p ? s.x : r.x;
                ahead.insert(ahead.begin() + 1, NewVertex(raw, pCounter));
            } else {
                if (d == sk) {
                    d = sk + p;
                }
                if (sk < d && d < keyOf(ahead[1])) {
                    ahead.insert(ahead.begin() + 1, NewVertex(With(s, key, d), pCounter));
                } else if (rk < d && d < sk) {
                    ahead.push_front(NewVertex(With(s, key, d), pCounter));
                }
            }
            continue;
        }
        for (; d < sk; d += p) {
            done.push_back(NewVertex(With(r, key, d), pCounter));
        }
    }
    SetSize(static_cast<INT_PTR>(done.size()));
    for (size_t i = 0; i < done.size(); ++i) {
        SetAt(static_cast<INT_PTR>(i), done[i]);
    }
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

bool IsNegative(const CVertex* v) {
    return v->IsValid() && v->m_ptRaw.z < 0;
}

} // namespace

void CVertexPtrArray::ReverseNegativeRuns() {
    const INT_PTR n = GetSize();
    if (n == 0) {
        return;
    }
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
        while (k >= 0 && IsNegative(GetAt(k))) {
            --k;
        }
        run.assign(reinterpret_cast<CVertex**>(GetData()) + k + 1,
                   reinterpret_cast<CVertex**>(GetData()) + n);
        if (k < last) {
            w = k + 1;
        }
        last = k;
        if (static_cast<INT_PTR>(run.size()) < n) {
            while (next <= last && IsNegative(GetAt(next))) {
                run.push_back(GetAt(next++));
            }
        } else {
            next = n;
        }
        writeReversed(run);
    }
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
