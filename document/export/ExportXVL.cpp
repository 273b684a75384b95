/*
 * Exports to XVL through an external converter: the vertices and facets are written to a temporary
 * exchange file, and the converter's function turns that file into the output with the surface
 * options and a material colour. CheckConverter must pass first. Each WriteBody then picks its
 * vertices and facets, from the scan surfaces or from the polygon mesh, and HandOver writes and
 * converts them.
 */
#include "document/export/ExportXVL.h"

#include "document/export/ExportXVLExchange.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/MessageBox.h"
#include "stringids/SkavoStringIds.h"

#include <unordered_set>

namespace {

// The material colour handed over: that of the first visible surface (the
// first one whose facets are written), else of the first surface.
const float* SurfaceDiffuse(const C3DObjComplex& objects) {
    const C3DRectObject* pChosen = nullptr;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const C3DObject* pObject = objects.GetAt(i);
        const auto* pSurface = dynamic_cast<const C3DRectObject*>(pObject);
        // Objects that are not C3DRectObject are skipped.
        if (pSurface == nullptr)
            continue;
        if (pSurface->m_bVisible)
            return pSurface->m_material.diffuse;
        if (pChosen == nullptr)
            pChosen = pSurface;
    }
    // Null when the container has no surface; HandOver then uses white.
    return pChosen != nullptr ? pChosen->m_material.diffuse : nullptr;
}

} // namespace

// The output path also serves as the export's title, and is kept for the converter, which receives
// it as its first argument.
CExportXVL3Base::CExportXVL3Base(CSkavoDoc* pDoc, CArchive* pArchive, const char* pszOutputPath,
                                 C3DObjComplex* pObjects, CProgress* pProgress,
                                 tagPROGRESS_TEXT* pProgressText, int nAlways, int bCurvedSurface,
                                 int bReducePolygons, int nReducePercent)
    : CExport(pDoc, pArchive, pszOutputPath, pObjects, pProgress, pProgressText),
      m_pszOutputPath(pszOutputPath), m_nAlways(nAlways), m_bCurvedSurface(bCurvedSurface),
      m_bReducePolygons(bReducePolygons), m_nReducePercent(nReducePercent) {}

// A converter counts as present only when its conversion function is set.
BOOL CExportXVL3Base::IsConverterAvailable(const tagXVL_CONVERTER* pConverter) {
    return pConverter != nullptr && pConverter->pfnConvert != nullptr;
}

BOOL CExportXVL3Base::CheckConverter() const {
    if (IsConverterAvailable(m_pConverter))
        return TRUE;
    // The message is shown here, so callers return 0 without reporting again.
    AfxMessageBox(IDS_XVL_CONVERTER_MISSING, MB_OK);
    return FALSE;
}

BOOL CExportXVL3Base::HandOver(const std::vector<CVertex*>& vertices,
                               const std::vector<CFacet*>& facets, const float* pDiffuse) {
    char exchangePath[MAX_PATH] = {};
    // Without a temporary file nothing is handed over; the error box has
    // told the user, and the export ends as done (nothing for the caller to
    // report again).
    if (!MakeTempFileName(exchangePath))
        return 1;
    // The exchange file must be complete before the converter runs, since the converter is given
    // only its path.
    WriteXvlExchangeFile(exchangePath, vertices, facets);
    // White, used when no diffuse colour was found.
    static const float NO_COLOUR[3] = {1.0f, 1.0f, 1.0f};
    const tagXVL_OPTION option{m_bCurvedSurface, m_nAlways,
                               pDiffuse != nullptr ? pDiffuse : NO_COLOUR, m_bReducePolygons,
                               m_nReducePercent};
    m_pConverter->pfnConvert(m_pszOutputPath, exchangePath, &option);
    return 1;
}

BOOL CExportXVL3::WriteBody(BOOL selectedOnly, int) {
    if (!CheckConverter())
        return 0;
    // An empty container ends the export with 0 and no message.
    if (m_pObjects == nullptr || m_pObjects->GetSize() == 0)
        return 0;
    std::vector<CVertex*> used;
    std::vector<CFacet*> facets;
    GatherSurface(used, facets, selectedOnly, TRUE);
    // The vertices handed over are the measured, unmasked corners of the
    // facets, in the order of the surfaces' vertices.
    std::unordered_set<const CVertex*> corners;
    for (const CFacet* pFacet : facets) {
        for (int k = 0; k < ExportCornerCount(*pFacet); ++k)
            corners.insert(pFacet->m_pVertex[k]);
    }
    std::vector<CVertex*> vertices;
    for (CVertex* pVertex : used) {
        // Membership in corners is tested per vertex, so an invalid or masked vertex is left out
        // even when a facet uses it.
        if (pVertex->IsValid() && !pVertex->IsMasked() && corners.count(pVertex) != 0)
            vertices.push_back(pVertex);
    }
    // Three vertices are the fewest that can make one facet.
    if (vertices.size() < 3 || facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    return HandOver(vertices, facets, SurfaceDiffuse(*m_pObjects));
}

BOOL CExportXVL3PM::WriteBody(BOOL selectedOnly, int) {
    if (!CheckConverter())
        return 0;
    C3DPolyMeshObject* pMesh = m_pObjects != nullptr ? m_pObjects->m_pPolyMesh : nullptr;
    // A missing mesh, or one without vertices, gets the nothing-to-save message.
    if (pMesh == nullptr || pMesh->m_vertices.GetSize() == 0) {
        ReportNothingToSave();
        return 0;
    }
    std::vector<CVertex*> vertices;
    for (INT_PTR i = 0; i < pMesh->m_vertices.GetSize(); ++i) {
        CVertex& vertex = pMesh->m_vertices.ElementAt(i);
        // With selectedOnly, only the selected vertices are handed over, in mesh order; otherwise
        // all of them are.
        if (!selectedOnly || vertex.IsSelected())
            vertices.push_back(&vertex);
    }
    std::vector<CFacet*> facets;
    GatherMeshFacets(facets, selectedOnly);
    // The mesh's own diffuse colour is used, not a surface's.
    return HandOver(vertices, facets, pMesh->m_material.diffuse);
}
