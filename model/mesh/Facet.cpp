#include "model/mesh/Facet.h"

#include "model/display/DisplayVertex.h"
#include "model/mesh/FacetLinking.h"
#include "model/mesh/Vertex.h"

#include <algorithm>

CFacet& CFacet::operator=(const CFacet& other) {
    if (this != &other) {
        m_nNumber = other.m_nNumber;
        m_nColor = other.m_nColor;
        m_nCount = other.m_nCount;
        const int n = other.GetCornerCount();
        for (int k = 0; k < n; ++k) {
            m_pVertex[k] = other.m_pVertex[k];
        }
    }
    return *this;
}

BOOL CFacet::AllCornersAtZ(int32_t z) const {
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == nullptr || m_pVertex[k]->m_ptRaw.z != z) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CFacet::AllCornersSelected() const {
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == nullptr || !m_pVertex[k]->IsSelected()) {
            return FALSE;
        }
    }
    return TRUE;
}

bool CFacet::ReplaceCorner(const CVertex* from, CVertex* to) {
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == from) {
            m_pVertex[k] = to;
            return true;
        }
    }
    return false;
}

void CFacet::Flip() {
    std::reverse(m_pVertex, m_pVertex + GetCornerCount());
}

void CFacet::LinkToCorners(DWORD number) const {
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] != nullptr) {
            m_pVertex[k]->AddFacet(number);
        }
    }
}

void CFacet::UnlinkFromCorners() {
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] != nullptr) {
            m_pVertex[k]->RemoveFacet(m_nNumber);
        }
    }
}

VECTORF PolygonNormal(const VECTORF* p, int n) {
    VECTORF sum;
    if (n < 2) {
        return sum;
    }
    // The edge into the last corner is also the one before the first corner:
    // it is normalised once.
    const VECTORF lastEdge = (p[n - 1] - p[n - 2]).Normalized();
    VECTORF prevEdge = lastEdge;
    for (int i = 0; i < n; ++i) {
        const VECTORF edge = i == n - 1 ? lastEdge : (p[i] - p[(i + n - 1) % n]).Normalized();
        const VECTORF c = (prevEdge * edge).Normalized();
        if (!c.IsZero()) {
            sum += c;
        }
        prevEdge = edge;
    }
    sum.Normalize();
    return sum;
}

namespace {

// A sure "has a normal" for a polygon of up to FACET_MAX_CORNERS corners,
// without a square root; false when undecided. The rule's terms are unit
// vectors along the turns at the corners (cross products of consecutive
// edges). When the turn at the first corner clearly counts (edges and sine
// of its angle at least twice what counts as zero) and no turn points
// against it, every counted term has a component along it of at least
// -0.01 (the rounding of the normalised edges tilts a barely counted term by
// at most that much), so the sum's component along it is above 0.95 and the
// sum is far from zero. NaN fails every comparison and leaves it undecided.
bool TurnsSurelyAgree(const VECTORF* p, int n) {
    VECTORD edges[FACET_MAX_CORNERS];
    for (int i = 0; i < n; ++i) {
        const VECTORF& from = p[(i + n - 1) % n];
        edges[i] =
            VECTORD(double(p[i].x) - from.x, double(p[i].y) - from.y, double(p[i].z) - from.z);
    }
    const auto turn = [&](int i) { return edges[(i + n - 1) % n] * edges[i]; };
    constexpr double CLEAR = 4 * EPS;
    const double in = edges[n - 1].DotExact(edges[n - 1]);
    const double out = edges[0].DotExact(edges[0]);
    const VECTORD reference = turn(0);
    if (!(in > CLEAR * CLEAR && out > CLEAR * CLEAR &&
          reference.DotExact(reference) > CLEAR * CLEAR * in * out)) {
        return false;
    }
    for (int i = 1; i < n; ++i) {
        if (!(turn(i).DotExact(reference) >= 0)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool PolygonHasNormal(const VECTORF* p, int n) {
    if (n != 3) {
        if (n > 3 && n <= FACET_MAX_CORNERS && TurnsSurelyAgree(p, n)) {
            return true;
        }
        return !PolygonNormal(p, n).IsZero();
    }
    // The terms of PolygonNormal, in its order, up to the first that counts.
    const VECTORF lastEdge = (p[2] - p[1]).Normalized();
    VECTORF prevEdge = lastEdge;
    for (int i = 0; i < 3; ++i) {
        const VECTORF edge = i == 2 ? lastEdge : (p[i] - p[(i + 2) % 3]).Normalized();
        if (!(prevEdge * edge).Normalized().IsZero()) {
            return true;
        }
        prevEdge = edge;
    }
    return false;
}

VECTORF CFacet::GetNormal() const {
    VECTORF positions[FACET_MAX_CORNERS];
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == nullptr) {
            return VECTORF();
        }
        positions[k] = m_pVertex[k]->m_vWorld;
    }
    return PolygonNormal(positions, n);
}

BOOL CFacet::HasNormal() const {
    VECTORF positions[FACET_MAX_CORNERS];
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == nullptr) {
            return FALSE;
        }
        positions[k] = m_pVertex[k]->m_vWorld;
    }
    return PolygonHasNormal(positions, n) ? TRUE : FALSE;
}

VECTORF CFacet::GetViewNormal() const {
    VECTORF positions[FACET_MAX_CORNERS];
    const int n = GetCornerCount();
    for (int k = 0; k < n; ++k) {
        if (m_pVertex[k] == nullptr || m_pVertex[k]->m_pViewVertex == nullptr) {
            return VECTORF();
        }
        positions[k] = DisplayVertexTransformed(m_pVertex[k]->m_pViewVertex);
    }
    return PolygonNormal(positions, n);
}

void CFacetArray::FlipAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        ElementAt(i).Flip();
    }
}

void CFacetArray::RemoveAtAndUnlink(INT_PTR index) {
    if (CFacet* facet = GetAtOrNull(index)) {
        facet->UnlinkFromCorners();
        RemoveAt(index);
    }
}

void CFacetArray::RemoveAllAndUnlink() {
    CFacetUnlinker unlinker;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        unlinker.Unlink(ElementAt(i));
    }
    unlinker.Finish();
    RemoveAll();
}
