/*
 * Writes DXF entity sections. The facet writers emit one 3DFACE per facet that has usable corners,
 * on a layer named by the export title. The polyline writer emits each grid row of each visible
 * line object as a POLYLINE of VERTEX entries, with one layer number per row. Each writer class
 * pairs its own header and footer framing with its WriteBody. Facet bodies gather their facets,
 * report when there are none, start progress with the facet count, and stop with 0 as soon as
 * StepProgress returns false.
 */
#include "document/ExportDxf.h"

#include "model/Facet.h"
#include "model/LineObject.h"
#include "model/ObjComplex.h"
#include "model/Vertex.h"
#include "platform/core/Archive.h"

namespace {

// Writes printf-formatted text (numbers the C way) to the archive.
void WriteFormatted(CArchive& archive, const char* format, auto... values) {
    CString text;
    text.Format(format, values...);
    archive.WriteString(text);
}

void WritePolylineRow(CArchive& archive, const CVertexArray& row, int layer, BOOL selectedOnly) {
    archive.WriteString("  0\r\nPOLYLINE\r\n  8\r\n");
    WriteFormatted(archive, "%d\r\n", layer);
    archive.WriteString(" 66\r\n1\r\n 70\r\n8\r\n");
    // Invalid vertices are skipped, and so are unselected ones when selectedOnly is set. The
    // POLYLINE and SEQEND entries are still written even if no vertex remains.
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        const CVertex& vertex = row.GetAt(i);
        if (!vertex.IsValid() || (selectedOnly && !vertex.IsSelected()))
            continue;
        archive.WriteString("  0\r\nVERTEX\r\n  8\r\n");
        WriteFormatted(archive, "%d\r\n", layer);
        const VECTORF& p = vertex.m_vWorld;
        WriteFormatted(archive, " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n%.6f\r\n", double(p.x),
                       double(p.y), double(p.z));
    }
    archive.WriteString("  0\r\nSEQEND\r\n");
}

} // namespace

BOOL CExportDxfBase::WriteHeader() {
    m_pArchive->WriteString("0\r\nSECTION\r\n2\r\nENTITIES\r\n");
    return 1;
}

BOOL CExportDxfBase::WriteFooter() {
    m_pArchive->WriteString("0\r\nENDSEC\r\n0\r\nEOF\r\n");
    return 1;
}

BOOL CExportDxfBase::Write3DFaces(const std::vector<CFacet*>& facets, int) {
    for (const CFacet* pFacet : facets) {
        const int corners = ExportCornerCount(*pFacet);
        if (corners > 0) {
            WriteFormatted(*m_pArchive, "0\r\n3DFACE\r\n8\r\n%s\r\n", m_pszTitle);
            // A 3DFACE always carries four corners, with group codes 10 to 13, 20 to 23 and 30 to
            // 33 built from the digit j. A triangle repeats its third corner as the fourth: with
            // corners = 3, j = 3 reads m_pVertex[2].
            for (int j = 0; j < 4; ++j) {
                const VECTORF& p = pFacet->m_pVertex[j < corners ? j : 2]->m_vWorld;
                WriteFormatted(*m_pArchive, "1%d\r\n%.6f\r\n2%d\r\n%.6f\r\n3%d\r\n%.6f\r\n", j,
                               double(p.x), j, double(p.y), j, double(p.z));
            }
        }
        // Progress steps for every facet, including those skipped for lacking corners, so the
        // count given to BeginProgress is reached.
        if (!StepProgress())
            return 0;
    }
    return 1;
}

BOOL CExportDxfBase::WriteFacetsOrReport(const std::vector<CFacet*>& facets, int option) {
    // An empty set shows the user's message and returns 0 before any progress starts.
    if (facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(static_cast<int>(facets.size()));
    return Write3DFaces(facets, option);
}

BOOL CExportDxf::WriteBody(BOOL selectedOnly, int option) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, TRUE);
    return WriteFacetsOrReport(facets, option);
}

BOOL CExportDxfPM::WriteBody(BOOL selectedOnly, int option) {
    std::vector<CFacet*> facets;
    GatherMeshFacets(facets, selectedOnly);
    return WriteFacetsOrReport(facets, option);
}

BOOL CExportDxfPolyline::WriteHeader() {
    // Unlike the base header, the group codes are padded to three characters ("  0", "  2"), as
    // the row writer pads them.
    m_pArchive->WriteString("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    return 1;
}

BOOL CExportDxfPolyline::WriteBody(BOOL selectedOnly, int) {
    // With no object list the section is still framed by the header and footer, and the export
    // counts as successful.
    if (m_pObjects == nullptr)
        return 1;
    // The layer number runs across all written objects, so each row gets its own number starting
    // at 0. Skipped objects take no number.
    int layer = 0;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
        auto* pLine = dynamic_cast<C3DLineObject*>(m_pObjects->GetAt(i));
        if (pLine == nullptr || !pLine->m_bVisible || (selectedOnly && !pLine->m_bActive))
            continue;
        for (INT_PTR r = 0; r < pLine->m_grid.GetSize(); ++r)
            WritePolylineRow(*m_pArchive, *pLine->m_grid[r], layer++, selectedOnly);
    }
    return 1;
}

BOOL CExportDxfPolyline::WriteFooter() {
    m_pArchive->WriteString("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    return 1;
}
