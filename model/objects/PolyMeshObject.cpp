/*
 * Keeps the mesh's own vertex and facet lists consistent through teardown, archiving, bounds and
 * vertex replacement. Facets hold pointers into the vertex list and ridges are found on the
 * facets. So whenever lists are dropped, ridges go before facets and facets before vertices, and
 * ridges are rebuilt after facets are loaded. The scan-data operations do nothing, since a mesh
 * keeps its points outside the scan grid.
 */
#include "model/objects/PolyMeshObject.h"

#include "model/display/DisplayVertex.h"
#include "model/files/ArchiveIO.h"
#include "model/scan/ScanDefaults.h"
#include "viewengine/buffers/IVertexBuffer.h"

#include <optional>

namespace {

// Extends one component's range by v (the base class's bounds rule).
void ExtendRange(float& min, float& max, float v) {
    // The else is enough because min never exceeds max once the range has been seeded.
    if (v < min) {
        min = v;
    } else if (v > max) {
        max = v;
    }
}

// Bounds of positionOf(v) over the valid vertices of the list that have a position.
template <typename PositionOf>
BOOL ValidVertexBounds(const CVertexArray& vertices, VECTORF* pMin, VECTORF* pMax, BOOL bInit,
                       PositionOf positionOf) {
    // Without bInit, the caller's bounds seed the range, so successive calls can accumulate the
    // bounds of several objects.
    bool started = !bInit;
    VECTORF min = bInit ? VECTORF() : *pMin, max = bInit ? VECTORF() : *pMax;
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i) {
        const CVertex& v = vertices.GetAt(i);
        if (!v.IsValid()) {
            continue;
        }
        // positionOf may decline a vertex, as GetViewBounds does for one with no display vertex.
        const std::optional<VECTORF> position = positionOf(v);
        if (!position) {
            continue;
        }
        const VECTORF& p = *position;
        // The first position seeds both ends: (2,5,1) then (-1,7,3) give min (-1,5,1) and max
        // (2,7,3).
        if (!started) {
            min = max = p;
            started = true;
        }
        ExtendRange(min.x, max.x, p.x);
        ExtendRange(min.y, max.y, p.y);
        ExtendRange(min.z, max.z, p.z);
    }
    // Reached only with bInit and no position, so the outputs stay untouched.
    if (!started) {
        return FALSE;
    }
    *pMin = min;
    *pMax = max;
    return TRUE;
}

} // namespace

C3DPolyMeshObject::~C3DPolyMeshObject() {
    m_ridges.RemoveAll();
    m_facets.RemoveAllAndUnlink();
    m_vertices.RemoveAll();
}

void C3DPolyMeshObject::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        C3DObject::Serialize(ar);
        // The facets are stored by their corners' numbers, which must be the
        // corners' positions in the vertex list.
        for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
            m_vertices[i].m_nNumber = static_cast<int32_t>(i);
        }
        m_vertices.Serialize(ar);
        m_facets.Serialize(ar, m_vertices);
        return;
    }
    // The facets point into the vertex list about to be replaced: drop them
    // first, so that no facet is left pointing at freed vertices if reading fails.
    m_ridges.RemoveAll();
    m_facets.RemoveAll();
    m_pRidgeBuffer = nullptr;
    C3DObject::Serialize(ar);
    m_vertices.Serialize(ar);
    m_facets.Serialize(ar, m_vertices);
    // This archive form holds no ridges, so BuildRidges finds them again from the loaded facets.
    BuildRidges();
}

void C3DPolyMeshObject::ClearVertexViews() {
    C3DObject::ClearVertexViews();
    // The base call covers the grid; a mesh's points live in its own vertex list, so those are
    // cleared here.
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        m_vertices[i].m_pViewVertex = nullptr;
    }
}

BOOL C3DPolyMeshObject::GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return ValidVertexBounds(m_vertices, pMin, pMax, bInit,
                             [](const CVertex& v) { return std::optional<VECTORF>(v.m_vWorld); });
}

BOOL C3DPolyMeshObject::GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return ValidVertexBounds(m_vertices, pMin, pMax, bInit,
                             [](const CVertex& v) -> std::optional<VECTORF> {
                                 if (v.m_pViewVertex == nullptr) {
                                     return std::nullopt;
                                 }
                                 return DisplayVertexTransformed(v.m_pViewVertex);
                             });
}

BOOL C3DPolyMeshObject::AddScanData(const tagSCAN_POINT* /*pPoints*/, int /*nBytes*/,
                                    BOOL /*bDropOff*/, IScanLog* /*pLog*/) {
    return FALSE;
}

void C3DPolyMeshObject::SetDefaultHeader() {
    SetDefaultScanHeader(m_header, ScanObjectClass::PolyMesh);
}

void C3DPolyMeshObject::SetDefaultAreaParam() {
    const tagSCAN_AREA area = DefaultScanArea(ScanObjectClass::PolyMesh);
    SetAreaParam(&area);
}

// Scan-row triangulation, area masking and scan lines do nothing on a mesh.
void C3DPolyMeshObject::TriangulateStrip(CVertexPtrArray& /*rowA*/, CVertexPtrArray& /*rowB*/,
                                         CFacetArray& /*facets*/, int* /*pCounter*/, BOOL /*bWrap*/,
                                         BOOL /*bTriangles*/) {}

void C3DPolyMeshObject::MaskArea(const CLRect& /*rect*/) {}

void C3DPolyMeshObject::ForgetDisplay() {
    C3DObject::ForgetDisplay();
    m_pRidgeBuffer = nullptr;
}

CLRect C3DPolyMeshObject::GetAreaRect() const {
    return CLRect();
}

void C3DPolyMeshObject::AddScanLine(CVertexPtrArray& /*list*/, BOOL /*bDropOff*/) {}

BOOL C3DPolyMeshObject::HasSelection() const {
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        // Stops at the first selected vertex.
        if (m_vertices.GetAt(i).IsSelected()) {
            return TRUE;
        }
    }
    return FALSE;
}

void C3DPolyMeshObject::UpdateViewMaterial() {
    C3DObject::UpdateViewMaterial();
    if (m_pRidgeBuffer != nullptr) {
        // The ridge buffer, when shown, follows the object's visibility.
        m_pRidgeBuffer->SetVisible(m_bVisible);
    }
}

void C3DPolyMeshObject::ClearFacetLinks() {
    m_grid.ClearFacetLinks();
}

void C3DPolyMeshObject::ReplaceVertices(const std::vector<VECTORF>& positions) {
    m_ridges.RemoveAll();
    m_facets.RemoveAllAndUnlink();
    m_vertices.RemoveAll();
    // Three positions give vertices numbered 0, 1 and 2, matching their indexes as the facets'
    // corner numbers require.
    m_vertices.SetSize(static_cast<INT_PTR>(positions.size()));
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        CVertex& v = m_vertices[i];
        v.m_nNumber = static_cast<int32_t>(i);
        v.m_ptRaw = tagPOINT3D{0, 0, 0};
        // The flags are exactly VERTEX_VALID, so no other bit, such as VERTEX_SELECTED, carries
        // over.
        v.m_dwFlags = VERTEX_VALID;
        v.m_vWorld = positions[static_cast<size_t>(i)];
    }
}
