/*
 * Keeps a vertex's links to facets as facet numbers in its list and resolves them through the
 * caller's facet array. AddFacet and ReplaceInFacets keep the lists free of repeated numbers;
 * GetDirectionWeight reads the same numbers to compare the facets' mean normal with a turned scan
 * direction.
 */
#include "model/mesh/Vertex.h"

#include "model/mesh/Facet.h"

#include <unordered_set>

CVertex::CVertex(const CVertex& other)
    : m_nNumber(other.m_nNumber), m_ptRaw(other.m_ptRaw), m_vWorld(other.m_vWorld),
      m_dwFlags(other.m_dwFlags), m_nRidge(other.m_nRidge), m_arFacets(other.m_arFacets),
      m_pViewVertex(other.m_pViewVertex) {}

CVertex& CVertex::operator=(const CVertex& other) {
    // Guards self-assignment so the facet list is not copied onto itself.
    if (this != &other) {
        m_nNumber = other.m_nNumber;
        m_ptRaw = other.m_ptRaw;
        m_vWorld = other.m_vWorld;
        m_pViewVertex = other.m_pViewVertex;
        m_dwFlags = other.m_dwFlags;
        m_arFacets.Copy(other.m_arFacets);
    }
    return *this;
}

void CVertex::AddFacet(DWORD facet) {
    // A linear search: a list of n numbers costs n comparisons per call.
    for (INT_PTR i = 0; i < m_arFacets.GetSize(); ++i) {
        if (m_arFacets[i] == facet) {
            return;
        }
    }
    m_arFacets.Add(facet);
}

void CVertex::RemoveFacet(int32_t facet) {
    if (facet == -1) {
        m_arFacets.RemoveAll();
        return;
    }
    // Walks backward so that RemoveAt, shifting later entries down, never makes the loop skip one.
    for (INT_PTR i = m_arFacets.GetSize() - 1; i >= 0; --i) {
        if (m_arFacets[i] == static_cast<DWORD>(facet)) {
            m_arFacets.RemoveAt(i);
        }
    }
}

void CVertex::ReplaceInFacets(CVertex* other, CFacetArray& facets) {
    // Other's numbers are looked up in a set when this list is long: adding
    // each of a fan's facets by AddFacet would search other's whole list.
    const bool bLong = m_arFacets.GetSize() > LONG_FACET_LIST;
    // Filled only for a long list; afterwards insert's second result says whether other does not
    // yet hold the number.
    std::unordered_set<DWORD> held;
    if (bLong) {
        held.insert(other->m_arFacets.begin(), other->m_arFacets.end());
    }
    for (INT_PTR i = 0; i < m_arFacets.GetSize(); ++i) {
        const DWORD f = m_arFacets[i];
        CFacet* facet = facets.GetAtOrNull(static_cast<INT_PTR>(f));
        // Numbers that resolve to no facet, and facets where ReplaceCorner reports no change, are
        // not added to other's list.
        if (facet == nullptr || !facet->ReplaceCorner(this, other)) {
            continue;
        }
        if (!bLong) {
            other->AddFacet(f);
        } else if (held.insert(f).second) {
            other->m_arFacets.Add(f);
        }
    }
}

float CVertex::GetDirectionWeight(const float m[16], const VECTORF& d,
                                  const CFacetArray& facets) const {
    if (d.IsZero()) {
        return 0.0f;
    }
    // The upper-left 3x3 of the column-major matrix times d, summed in double.
    VECTORF r(static_cast<float>(static_cast<double>(m[0]) * d.x + static_cast<double>(m[4]) * d.y +
                                 static_cast<double>(m[8]) * d.z),
              static_cast<float>(static_cast<double>(m[1]) * d.x + static_cast<double>(m[5]) * d.y +
                                 static_cast<double>(m[9]) * d.z),
              static_cast<float>(static_cast<double>(m[2]) * d.x + static_cast<double>(m[6]) * d.y +
                                 static_cast<double>(m[10]) * d.z));
    r.Normalize();
    VECTORF sum;
    for (INT_PTR i = 0; i < m_arFacets.GetSize(); ++i) {
        const CFacet* facet = facets.GetAtOrNull(static_cast<INT_PTR>(m_arFacets[i]));
        if (facet != nullptr) {
            // Each normal is normalized first, so every facet counts equally whatever its normal's
            // length.
            sum += facet->GetNormal().Normalized();
        }
    }
    sum.Normalize();
    return sum.AngleTo(r);
}
