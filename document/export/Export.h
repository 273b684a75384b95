// The base of the export writers: a writer puts the scan objects, or in
// polygon-mesh mode the one polygon mesh, into a file of another format as
// header, body and footer, through the archive of the opened file.
#pragma once

#include "model/mesh/Facet.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <vector>

class CArchive;
class CProgress;
class CSkavoDoc;
class CVertex;
class C3DObjComplex;
struct tagPROGRESS_TEXT;

class CExport {
public:
    // The writer exports the container's top-level objects (surfaces carry
    // their sub-scans) or its polygon mesh; nothing is owned.
    CExport(CSkavoDoc* pDoc, CArchive* pArchive, const char* pszTitle, C3DObjComplex* pObjects,
            CProgress* pProgress, tagPROGRESS_TEXT* pProgressText);
    virtual ~CExport() = default;
    CExport(const CExport&) = delete;
    CExport& operator=(const CExport&) = delete;

    virtual BOOL WriteHeader() = 0;
    virtual BOOL WriteBody(BOOL selectedOnly, int option) = 0;
    virtual BOOL WriteFooter() = 0;

    // Header, body and footer; 0 when the body gives 0 (nothing to write or
    // cancelled), and then no footer is written.
    BOOL Export(BOOL selectedOnly, int option);

    // The surface data of the scan surfaces in tree order: the vertices that
    // belong to a facet, and the facets without those lying flat on the
    // bottom of the scan area; with selectedOnly only selected vertices and
    // facets whose corners are all selected; with visibleOnly only visible
    // surfaces.
    void GatherSurface(std::vector<CVertex*>& vertices, std::vector<CFacet*>& facets,
                       BOOL selectedOnly, BOOL visibleOnly) const;

    // The facets of the polygon mesh in mesh order; with selectedOnly only
    // those whose corners are all selected.
    void GatherMeshFacets(std::vector<CFacet*>& facets, BOOL selectedOnly) const;
    // Calls visit(CFacet&) for the same facets in the same order, without
    // collecting them, until visit returns false.
    template <typename Visit> void ForEachMeshFacet(BOOL selectedOnly, Visit&& visit) const;

protected:
    // The facet array of the polygon mesh; null without a mesh.
    CFacetArray* MeshFacets() const;
    // Starts the progress over total items and resets the count.
    void BeginProgress(int total);
    // Counts one more item and shows it; FALSE when the user cancelled.
    BOOL StepProgress();
    // Tells the user that there is no surface to write.
    static void ReportNothingToSave();

    CArchive* m_pArchive;
    CSkavoDoc* m_pDoc;
    C3DObjComplex* m_pObjects;
    const char* m_pszTitle;
    CProgress* m_pProgress;
    tagPROGRESS_TEXT* m_pProgressText;
    int m_nCount = 0;
};

template <typename Visit> void CExport::ForEachMeshFacet(BOOL selectedOnly, Visit&& visit) const {
    CFacetArray* pFacets = MeshFacets();
    if (pFacets == nullptr)
        return;
    for (INT_PTR i = 0; i < pFacets->GetSize(); ++i) {
        CFacet& facet = pFacets->ElementAt(i);
        if ((!selectedOnly || facet.AllCornersSelected()) && !visit(facet))
            return;
    }
}

// The title of an output path: its file name without folder and extension.
CString ExportTitle(LPCTSTR path);

// The corners a writer takes from the facet: 3 or 4, or 0 when the facet
// has fewer than three corners or a missing one.
inline int ExportCornerCount(const CFacet& facet) {
    const int corners = facet.GetCornerCount();
    for (int i = 0; i < corners; ++i) {
        if (facet.m_pVertex[i] == nullptr)
            return 0;
    }
    return corners < 3 ? 0 : corners;
}

// True when any object, or in mesh mode the mesh, has a selected vertex.
BOOL ExportHasSelection(const C3DObjComplex& objects, BOOL meshMode);
