#include "model/mesh/StripTriangulation.h"

#include "model/mesh/Vertex.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace {

bool IsUsable(const CVertex* v) {
    return v != nullptr && v->IsValid();
}

// In double precision: exact for coordinate differences below 2^26, and
// free of overflow for any pair of 32-bit coordinates (a file may hold any).
double SquaredPlanarDistance(const CVertex* a, const CVertex* b) {
    const double dx = static_cast<double>(int64_t{a->m_ptRaw.x} - b->m_ptRaw.x);
    const double dy = static_cast<double>(int64_t{a->m_ptRaw.y} - b->m_ptRaw.y);
    return dx * dx + dy * dy;
}

int64_t HeightDifference(const CVertex* a, const CVertex* b) {
    return std::llabs(int64_t{a->m_ptRaw.z} - b->m_ptRaw.z);
}

// The four corners of one step of the walk: the current and next vertex of
// each row.
struct StepCorners {
    CVertex* a0;
    CVertex* a1;
    CVertex* b0;
    CVertex* b1;

    int CountUnusable() const {
        int n = 0;
        for (const CVertex* v : {a0, a1, b0, b1}) {
            n += IsUsable(v) ? 0 : 1;
        }
        return n;
    }
    // The triangle of the three usable corners when exactly one is not.
    std::array<CVertex*, 3> TriangleWithoutUnusable() const {
        if (!IsUsable(a0)) {
            return {b0, a1, b1};
        }
        if (!IsUsable(a1)) {
            return {b0, a0, b1};
        }
        if (!IsUsable(b0)) {
            return {a0, a1, b1};
        }
        return {b0, a0, a1};
    }
};

// Writes facets into the caller's pre-sized slots and takes rejected ones out.
class StripWriter {
public:
    StripWriter(CFacetArray& facets, int* pCounter) : m_facets(facets), m_pCounter(pCounter) {}

    // Fills the next slot with the corners; returns its index.
    INT_PTR Take(std::initializer_list<CVertex*> corners) {
        return Take(corners.begin(), static_cast<int>(corners.size()));
    }
    INT_PTR Take(const std::array<CVertex*, 3>& corners) { return Take(corners.data(), 3); }
    INT_PTR Take(CVertex* const* corners, int n) {
        const INT_PTR slot = *m_pCounter;
        if (slot >= m_facets.GetSize()) {
            m_facets.SetSize(slot + 1); // the caller's bound was too small
        }
        CFacet& facet = m_facets.ElementAt(slot);
        facet = CFacet();
        facet.m_nNumber = static_cast<int32_t>(slot);
        facet.m_nCount = n;
        for (int k = 0; k < n; ++k) {
            facet.m_pVertex[k] = corners[k];
        }
        ++*m_pCounter;
        return slot;
    }

    CFacet& At(INT_PTR slot) { return m_facets.ElementAt(slot); }

    // Removes a taken facet; the taken facets after it move down and keep
    // numbers equal to their slots, the slot freed at their end is fresh
    // again, and the array loses one of its free slots at the end. Only the
    // few facets taken after it move, not the whole array the caller sized.
    void Drop(INT_PTR slot) {
        const INT_PTR taken = *m_pCounter;
        for (INT_PTR i = slot; i + 1 < taken; ++i) {
            CFacet& facet = m_facets.ElementAt(i);
            const CFacet& next = m_facets.ElementAt(i + 1);
            facet = next;
            std::copy(std::begin(next.m_pVertex), std::end(next.m_pVertex),
                      std::begin(facet.m_pVertex)); // every slot, as a move of the bytes
            facet.m_nNumber = static_cast<int32_t>(i);
        }
        CFacet& freed = m_facets.ElementAt(taken - 1);
        freed = CFacet();
        std::fill(std::begin(freed.m_pVertex), std::end(freed.m_pVertex), nullptr);
        m_facets.RemoveAt(m_facets.GetSize() - 1);
        --*m_pCounter;
    }

    // With bTriangles, splits the quadrilateral in the slot along the diagonal
    // whose ends differ less in height; the second half goes into the next
    // slot and is dropped at once when it has no normal.
    void SplitByHeight(INT_PTR slot, BOOL bTriangles) {
        if (!bTriangles || At(slot).m_nCount != 4) {
            return;
        }
        CVertex* c[4];
        for (int k = 0; k < 4; ++k) {
            c[k] = At(slot).m_pVertex[k];
        }
        const int64_t d13 = HeightDifference(c[1], c[3]);
        const int64_t d02 = HeightDifference(c[0], c[2]);
        if (d13 == d02) {
            return;
        }
        INT_PTR second;
        if (d13 < d02) {
            SetTriangle(slot, c[0], c[1], c[3]);
            second = Take({c[1], c[2], c[3]});
        } else {
            SetTriangle(slot, c[0], c[1], c[2]);
            second = Take({c[2], c[3], c[0]});
        }
        if (!At(second).HasNormal()) {
            Drop(second);
        }
    }

private:
    void SetTriangle(INT_PTR slot, CVertex* p, CVertex* q, CVertex* r) {
        CFacet& facet = At(slot);
        facet.m_nCount = 3;
        facet.m_pVertex[0] = p;
        facet.m_pVertex[1] = q;
        facet.m_pVertex[2] = r;
        facet.m_pVertex[3] = nullptr;
    }

    CFacetArray& m_facets;
    int* m_pCounter;
};

} // namespace

void TriangulateOpenStrip(const CVertexPtrArray& rowA, const CVertexPtrArray& rowB,
                          CFacetArray& facets, int* pCounter, BOOL bTriangles,
                          std::optional<int32_t> baseZ) {
    const INT_PTR nA = rowA.GetSize();
    const INT_PTR nB = rowB.GetSize();
    if (nA == 0 || nB == 0) {
        return;
    }
    StripWriter writer(facets, pCounter);
    INT_PTR iA = 0, iB = 0;
    for (;;) {
        iA = std::min(iA, nA - 1);
        iB = std::min(iB, nB - 1);
        if (iA == nA - 1 && iB == nB - 1) {
            break;
        }
        const bool canAdvanceA = iA + 1 < nA;
        const bool canAdvanceB = iB + 1 < nB;
        const StepCorners s{rowA[iA], rowA[canAdvanceA ? iA + 1 : iA], rowB[iB],
                            rowB[canAdvanceB ? iB + 1 : iB]};
        const int unusable = s.CountUnusable();
        if (unusable >= 2) {
            ++iA;
            ++iB;
            continue;
        }
        INT_PTR slot;
        if (unusable == 1) {
            slot = writer.Take(s.TriangleWithoutUnusable());
            ++iA;
            ++iB;
        } else {
            // A quadrilateral when the rung a1-b1 is strictly shorter than both
            // diagonals, else a triangle along the shorter diagonal.
            const double dA = SquaredPlanarDistance(s.a0, s.b1);
            const double dB = SquaredPlanarDistance(s.a1, s.b0);
            const double dN = SquaredPlanarDistance(s.a1, s.b1);
            const bool alongA0B1 = dA <= dB && dA <= dN;
            const bool alongA1B0 = !alongA0B1 && dB < dA && dB <= dN;
            if ((alongA0B1 && canAdvanceB) || (alongA1B0 && !canAdvanceA)) {
                slot = writer.Take({s.b0, s.a0, s.b1});
                ++iB;
            } else if (alongA0B1 || alongA1B0) {
                slot = writer.Take({s.b0, s.a0, s.a1});
                ++iA;
            } else {
                slot = writer.Take({s.b0, s.a0, s.a1, s.b1});
                writer.SplitByHeight(slot, bTriangles);
                ++iA;
                ++iB;
            }
        }
        const CFacet& facet = writer.At(slot);
        if (!facet.HasNormal() || (baseZ && facet.AllCornersAtZ(*baseZ))) {
            writer.Drop(slot);
        }
    }
}

void TriangulateClosedStrip(const CVertexPtrArray& rowA, const CVertexPtrArray& rowB,
                            CFacetArray& facets, int* pCounter, BOOL bTriangles) {
    const INT_PTR nA = rowA.GetSize();
    const INT_PTR nB = rowB.GetSize();
    if (nA == 0 || nB == 0) {
        return;
    }
    StripWriter writer(facets, pCounter);
    INT_PTR iA = 0, iB = 0;
    for (;;) {
        const bool closingA = iA == nA - 1;
        const bool closingB = iB == nB - 1;
        const StepCorners s{rowA[iA], rowA[closingA ? 0 : iA + 1], rowB[iB],
                            rowB[closingB ? 0 : iB + 1]};
        const int unusable = s.CountUnusable();
        if (unusable < 2) {
            INT_PTR slot;
            if (unusable == 1) {
                slot = writer.Take(s.TriangleWithoutUnusable());
            } else {
                slot = writer.Take({s.b0, s.a0, s.a1, s.b1});
                writer.SplitByHeight(slot, bTriangles);
            }
            if (!writer.At(slot).HasNormal()) {
                writer.Drop(slot);
            }
        }
        if (closingA && closingB) {
            break;
        }
        iA = std::min(iA + 1, nA - 1);
        iB = std::min(iB + 1, nB - 1);
    }
}
