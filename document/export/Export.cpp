/*
 * Gathers what an export writes and serves its progress. Export writes the header, then the body,
 * and the footer only when the body succeeds. GatherSurface walks every top-level surface and its
 * sub-scans and collects the vertices used by facets and the facets not lying on the scan-area
 * bottom. GatherMeshFacets collects the polygon mesh's facets instead. Free helpers give a path's
 * bare title and tell whether anything is selected.
 */
#include "document/export/Export.h"

#include "model/Progress.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/PathSplit.h"
#include "stringids/SkavoStringIds.h"

namespace {

// Visits the surface and its sub-scans depth first, parents before children.
template <typename F> void ForEachSurfaceInTree(C3DRectObject* pSurface, F&& visit) {
    // The recursion goes as deep as the sub-scans are nested.
    visit(pSurface);
    for (C3DRectObject* pSubScan : pSurface->m_subScans)
        ForEachSurfaceInTree(pSubScan, visit);
}

// Only vertices that belong to at least one facet are taken; with selectedOnly set, they must also
// be selected.
void TakeUsedVertices(CVertexArray& row, BOOL selectedOnly, std::vector<CVertex*>& vertices) {
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        CVertex& vertex = row.ElementAt(i);
        if (vertex.m_arFacets.GetSize() > 0 && (!selectedOnly || vertex.IsSelected()))
            vertices.push_back(&vertex);
    }
}

void TakeSurfaceVertices(C3DRectObject& surface, BOOL selectedOnly,
                         std::vector<CVertex*>& vertices) {
    // Grid rows come first, then border rows, so the vertex order follows that layout.
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r)
        TakeUsedVertices(*surface.m_grid[r], selectedOnly, vertices);
    for (CVertexArray& row : surface.m_borderRows)
        TakeUsedVertices(row, selectedOnly, vertices);
}

// Facets lying flat on the bottom of the scan area are no part of the object.
void TakeSurfaceFacets(C3DRectObject& surface, BOOL selectedOnly, std::vector<CFacet*>& facets) {
    // A surface with no area parameters has no bottom test, so it keeps all of its facets.
    const tagSCAN_AREA* pArea = surface.GetAreaParam();
    for (INT_PTR i = 0; i < surface.m_facets.GetSize(); ++i) {
        CFacet& facet = surface.m_facets.ElementAt(i);
        if (selectedOnly && !facet.AllCornersSelected())
            continue;
        if (pArea != nullptr && facet.AllCornersAtZ(pArea->z1))
            continue;
        facets.push_back(&facet);
    }
}

} // namespace

CExport::CExport(CSkavoDoc* pDoc, CArchive* pArchive, const char* pszTitle, C3DObjComplex* pObjects,
                 CProgress* pProgress, tagPROGRESS_TEXT* pProgressText)
    : m_pArchive(pArchive), m_pDoc(pDoc), m_pObjects(pObjects), m_pszTitle(pszTitle),
      m_pProgress(pProgress), m_pProgressText(pProgressText) {}

// The header is written even when the body fails; in that case there is no footer and the result
// is 0.
BOOL CExport::Export(BOOL selectedOnly, int option) {
    WriteHeader();
    if (!WriteBody(selectedOnly, option))
        return 0;
    WriteFooter();
    return 1;
}

void CExport::GatherSurface(std::vector<CVertex*>& vertices, std::vector<CFacet*>& facets,
                            BOOL selectedOnly, BOOL visibleOnly) const {
    if (m_pObjects == nullptr)
        return;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
        auto* pSurface = dynamic_cast<C3DRectObject*>(m_pObjects->GetAt(i));
        if (pSurface == nullptr)
            continue;
        ForEachSurfaceInTree(pSurface, [&](C3DRectObject* pEach) {
            // This return skips only this surface. Its sub-scans are still visited and checked one
            // by one.
            if (visibleOnly && !pEach->m_bVisible)
                return;
            TakeSurfaceVertices(*pEach, selectedOnly, vertices);
            TakeSurfaceFacets(*pEach, selectedOnly, facets);
        });
    }
}

void CExport::GatherMeshFacets(std::vector<CFacet*>& facets, BOOL selectedOnly) const {
    // The reserve covers the whole mesh, which is an upper bound when selectedOnly takes fewer
    // facets.
    if (const CFacetArray* pFacets = MeshFacets())
        facets.reserve(facets.size() + static_cast<size_t>(pFacets->GetSize()));
    ForEachMeshFacet(selectedOnly, [&facets](CFacet& facet) {
        facets.push_back(&facet);
        return true;
    });
}

CFacetArray* CExport::MeshFacets() const {
    if (m_pObjects == nullptr || m_pObjects->m_pPolyMesh == nullptr)
        return nullptr;
    return &m_pObjects->m_pPolyMesh->m_facets;
}

void CExport::BeginProgress(int total) {
    // The count is reset even without a progress object, so StepProgress always counts from 1.
    m_nCount = 0;
    if (m_pProgress == nullptr)
        return;
    // With no progress text, the display gets an empty text and cannot be cancelled.
    const char* text =
        m_pProgressText != nullptr ? static_cast<LPCTSTR>(m_pProgressText->text) : "";
    const BOOL cancelable = m_pProgressText != nullptr && m_pProgressText->cancelable;
    m_pProgress->Begin(text, 0, 100, 1, total, cancelable);
}

BOOL CExport::StepProgress() {
    ++m_nCount;
    // Without a progress object every step succeeds; otherwise the result of SetPos is passed on.
    return m_pProgress == nullptr || m_pProgress->SetPos(m_nCount);
}

void CExport::ReportNothingToSave() {
    AfxMessageBox(IDS_NOTHING_TO_SAVE, MB_OK);
}

CString ExportTitle(LPCTSTR path) {
    // The zeroed buffer leaves an empty title when the path has no file name. For example,
    // "C:\scans\part.vek" gives "part".
    char title[_MAX_FNAME] = {};
    _splitpath(path, nullptr, nullptr, title, nullptr);
    return CString(title);
}

BOOL ExportHasSelection(const C3DObjComplex& objects, BOOL meshMode) {
    // In mesh mode only the mesh counts, and a document without a mesh has no selection. Otherwise
    // the first object with a selection decides, and an empty list gives FALSE.
    if (meshMode)
        return objects.m_pPolyMesh != nullptr && objects.m_pPolyMesh->HasSelection();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (objects.GetAt(i)->HasSelection())
            return TRUE;
    }
    return FALSE;
}
