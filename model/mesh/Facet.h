// Triangles and quadrilaterals of vertex pointers, and their array.
//
// A facet does not unlink itself from its corners' facet lists when it is
// destroyed: temporaries, relocations and the destruction of whole objects
// (whose vertices may already be gone) would corrupt or touch freed lists.
// Code that drops single facets unlinks them explicitly (UnlinkFromCorners,
// CFacetArray::RemoveAtAndUnlink, CFacetArray::RemoveAllAndUnlink).
#pragma once

#include "platform/core/collections/Array.h"
#include "platform/geometry/Vector.h"

#include <cstdint>

class CVertex;

constexpr int FACET_MAX_CORNERS = 4;

class CFacet {
public:
    CFacet() = default;
    CFacet(const CFacet& other) { *this = other; }
    // Copies number, colour, count and the used corners.
    CFacet& operator=(const CFacet& other);
    // Not virtual: facets are plain records, held by value by the million.
    ~CFacet() = default;

    // Number of usable corners: the corner count limited to 0..4.
    int GetCornerCount() const {
        return m_nCount < 0 ? 0 : (m_nCount > FACET_MAX_CORNERS ? FACET_MAX_CORNERS : m_nCount);
    }

    // True when every corner's raw z equals z.
    BOOL AllCornersAtZ(int32_t z) const;
    // True when every corner is selected.
    BOOL AllCornersSelected() const;
    // True when the vertex is one of the corners.
    BOOL HasVertex(const CVertex* vertex) const {
        const int n = GetCornerCount();
        for (int k = 0; k < n; ++k) {
            if (m_pVertex[k] == vertex) {
                return TRUE;
            }
        }
        return FALSE;
    }
    // Points the first corner that is from at to instead; false when none is.
    bool ReplaceCorner(const CVertex* from, CVertex* to);
    // Reverses the corner order.
    void Flip();
    // Adds number to each corner's facet list.
    void LinkToCorners(DWORD number) const;
    // Removes this facet's number from each corner's facet list.
    void UnlinkFromCorners();

    // Unit normal from the corners' world positions; zero when all edges are degenerate.
    VECTORF GetNormal() const;
    // The same from the display vertices' transformed positions.
    VECTORF GetViewNormal() const;
    // True when the normal is not zero (GetNormal, decided with less work).
    BOOL HasNormal() const;

    int32_t m_nNumber = 0; // index in the owner's facet array
    int32_t m_nColor = 0;  // carried along
    int32_t m_nCount = 0;  // 3 or 4
    CVertex* m_pVertex[FACET_MAX_CORNERS] = {nullptr, nullptr, nullptr, nullptr};
};

// Unit normal of a polygon of n positions in order (the facet normal rule).
VECTORF PolygonNormal(const VECTORF* positions, int n);
// True when PolygonNormal is not zero. The rule sums a term per corner, the
// unit cross product of the normalised edges into and out of it, leaving out
// terms that count as zero (a cross product no longer than 2e-5). The turns at
// the corners of a triangle all have one sign, and rounding moves a cross
// product of unit edges by about 1e-7, far below what counts: the counted
// terms of a triangle point to one side, their sum is at least about one
// long, and the first counted term decides. Other polygons, whose terms may
// cancel, take the whole rule.
bool PolygonHasNormal(const VECTORF* positions, int n);

class CVertexArray;
class CVertexPtrArray;
class CArchive;
class CProgress;

class CFacetArray : public CArray<CFacet, const CFacet&> {
public:
    // Pointer to facet index, or null outside 0 .. size - 1.
    CFacet* GetAtOrNull(INT_PTR index) {
        return index >= 0 && index < GetSize() ? GetData() + index : nullptr;
    }
    const CFacet* GetAtOrNull(INT_PTR index) const {
        return index >= 0 && index < GetSize() ? GetData() + index : nullptr;
    }
    // Reverses the corner order of every facet.
    void FlipAll();
    // Removes facet index after unlinking it from its corners.
    void RemoveAtAndUnlink(INT_PTR index);
    // Removes every facet after unlinking each from its corners.
    void RemoveAllAndUnlink();

    // Noise removal on the raw heights of the facets' corners: each corner
    // (each selected one with bSelectedOnly) takes the median, or the mean, of
    // its own and its facet neighbours' heights, facet by facet in place.
    // The median advances *pPos by one per facet and shows it on the progress;
    // the mean runs a progress of its own. 0 when cancelled, else 1.
    int RemoveNoiseMedian(BOOL bSelectedOnly, CProgress* pProgress, int* pPos);
    int RemoveNoiseMean(BOOL bSelectedOnly);

    // int32 facet count; per facet an int32 corner count (3 or 4) and the
    // corners' vertex numbers. Loading finds corner vertices by number in the
    // pointer list (indexed by number) or the vertex array (element number),
    // numbers the facets by index and adds each to its corners' facet lists.
    // A corner count other than 3 or 4 or an unknown vertex number raises
    // CArchiveException (badIndex). Storing writes each corner's number field.
    void Serialize(CArchive& ar, CVertexPtrArray& vertices);
    void Serialize(CArchive& ar, CVertexArray& vertices);

private:
    template <typename Lookup> void SerializeWith(CArchive& ar, Lookup lookup);
};
