// One measured or generated point of a scan object: its raw scanner steps, its
// world position in millimetres, the facets that use it and its display vertex.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "model/mesh/FacetNumberList.h"
#include "platform/geometry/Vector.h"

#include <cstdint>

class CGLViewVertex;
class CFacetArray;
class CArchive;

// Vertex flags.
constexpr DWORD VERTEX_VALID = 0x1;    // a measured point (invalid ones are place holders)
constexpr DWORD VERTEX_MASKED = 0x2;   // hidden by a sub-scan area
constexpr DWORD VERTEX_SELECTED = 0x4; // selected by the user

class CVertex {
public:
    CVertex() = default;
    CVertex(int32_t x, int32_t y, int32_t z, int32_t number)
        : m_nNumber(number), m_ptRaw{x, y, z} {}
    // Built from a driver point: flags are VERTEX_VALID when valid is non-zero, else 0.
    CVertex(int32_t x, int32_t y, int32_t z, BOOL valid, int32_t number)
        : m_nNumber(number), m_ptRaw{x, y, z}, m_dwFlags(valid ? VERTEX_VALID : 0) {}
    // Copies every field, the facet list, the display vertex and the ridge index.
    CVertex(const CVertex& other);
    // Copies everything except the ridge index, which keeps its value.
    CVertex& operator=(const CVertex& other);
    // Not virtual: vertices are plain records, held by value by the million.
    ~CVertex() = default;

    BOOL IsValid() const { return (m_dwFlags & VERTEX_VALID) != 0; }
    BOOL IsMasked() const { return (m_dwFlags & VERTEX_MASKED) != 0; }
    BOOL IsSelected() const { return (m_dwFlags & VERTEX_SELECTED) != 0; }
    void SetFlag(DWORD flag, BOOL on) { m_dwFlags = on ? (m_dwFlags | flag) : (m_dwFlags & ~flag); }

    // Empties the facet list.
    void ClearFacets() { m_arFacets.RemoveAll(); }
    // Appends a facet number unless it is already in the list, which it
    // searches: runs of facets are linked by LinkFacetsInOrder instead.
    void AddFacet(DWORD facet);
    // Removes every occurrence of the facet number; -1 empties the list.
    void RemoveFacet(int32_t facet);
    // Points the first corner of each of this vertex's facets that is this
    // vertex at other instead, and adds those facets to other's list. This
    // vertex's own list is not changed.
    void ReplaceInFacets(CVertex* other, CFacetArray& facets);
    // Angle in degrees between the summed normals of this vertex's facets and
    // the scanning direction turned by the model matrix (column-major); 0 when
    // the direction is zero.
    float GetDirectionWeight(const float matrix[16], const VECTORF& scanDirection,
                             const CFacetArray& facets) const;

    // 8 int32: number, raw x, y, z, world x, y, z (float bits), flags. Loading
    // forgets the display vertex and leaves facet list and ridge index alone.
    void Serialize(CArchive& ar);

    // Number of int32 words of the archive form (number, raw, world bits, flags).
    static constexpr int ARCHIVE_WORDS = 8;

    // The fields are ordered so that the vertex packs without padding.
    int32_t m_nNumber = -1;      // running number within the object
    tagPOINT3D m_ptRaw{0, 0, 0}; // scanner steps
    VECTORF m_vWorld;            // millimetres after conversion and object rotation
    DWORD m_dwFlags = VERTEX_VALID;
    int32_t m_nRidge = -1;       // boundary edge starting or ending here
    CFacetNumberList m_arFacets; // numbers of the owning object's facets that use this vertex
    CGLViewVertex* m_pViewVertex = nullptr; // display vertex, not owned
};
