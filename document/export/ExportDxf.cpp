/*
 * Writes DXF text through the export base: the header opens an ENTITIES section, the body writes
 * the entities and the footer closes the section and the file. The two facet writers gather
 * facets, from the scan surfaces or from the polygon mesh. When none remain they report it and
 * return 0. Otherwise they start the progress over the facet count and write one 3DFACE for each
 * usable facet. The polyline writer walks the top-level line objects and writes each grid row as a
 * POLYLINE, then its VERTEX entities, then a SEQEND.
 */
#include "document/export/ExportDxf.h"

#include "document/export/ExportTextLine.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/files/Archive.h"

#include <string>
#include <string_view>

namespace {

// The group codes of the x, y and z lines of the corners 0 to 3 of a 3DFACE.
constexpr std::string_view CORNER_GROUPS[4][3] = {{"10\r\n", "\r\n20\r\n", "\r\n30\r\n"},
                                                  {"11\r\n", "\r\n21\r\n", "\r\n31\r\n"},
                                                  {"12\r\n", "\r\n22\r\n", "\r\n32\r\n"},
                                                  {"13\r\n", "\r\n23\r\n", "\r\n33\r\n"}};

// A corner's x, y and z in "%.6f", formatted once for a corner a face writes
// twice (a triangle's third, again as the fourth).
class CCornerNumbers {
public:
    // Each coordinate is written into its own buffer and its length is kept, so operator[] returns
    // views of the stored text without formatting it again.
    void Format(const VECTORF& p) {
        const float coordinates[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i)
            m_length[i] = static_cast<size_t>(PutFixed6(m_text[i], coordinates[i]) - m_text[i]);
    }
    std::string_view operator[](int i) const { return {m_text[i], m_length[i]}; }

private:
    char m_text[3][FIXED6_TEXT_ROOM];
    size_t m_length[3];
};

// Per DXF, group 66 set to 1 says that VERTEX entities follow, and 70 set to 8 marks a 3D
// polyline. The POLYLINE and SEQEND are written even when every point is skipped, so a row may
// come out with no vertices.
void WritePolylineRow(CArchive& archive, const CVertexArray& row, int layer, BOOL selectedOnly) {
    CExportTextLine text(archive);
    text.Text("  0\r\nPOLYLINE\r\n  8\r\n").Int(layer).Text("\r\n 66\r\n1\r\n 70\r\n8\r\n");
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        const CVertex& vertex = row.GetAt(i);
        if (!vertex.IsValid() || (selectedOnly && !vertex.IsSelected()))
            continue;
        const VECTORF& p = vertex.m_vWorld;
        text.Text("  0\r\nVERTEX\r\n  8\r\n").Int(layer).Text("\r\n 10\r\n").Fixed6(p.x);
        text.Text("\r\n 20\r\n").Fixed6(p.y).Text("\r\n 30\r\n").Fixed6(p.z).Text("\r\n");
    }
    text.Text("  0\r\nSEQEND\r\n");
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
    CExportTextLine text(*m_pArchive);
    // The layer name is the export title, built once for all faces.
    const std::string faceStart = std::string("0\r\n3DFACE\r\n8\r\n") + m_pszTitle + "\r\n";
    CCornerNumbers numbers[4];
    for (const CFacet* pFacet : facets) {
        // A facet with a corner count of 0 writes nothing but still counts one progress step
        // below.
        const int corners = ExportCornerCount(*pFacet);
        if (corners > 0) {
            for (int j = 0; j < corners; ++j)
                numbers[j].Format(pFacet->m_pVertex[j]->m_vWorld);
            text.Text(faceStart);
            for (int j = 0; j < 4; ++j) {
                // For a triangle, j = 3 reads numbers[2]. Corners A, B, C are written under groups
                // 10, 11, 12 and 13 as A, B, C, C. Entries past the corner count keep older text
                // but are never read.
                const CCornerNumbers& corner = numbers[j < corners ? j : 2];
                text.Text(CORNER_GROUPS[j][0]).Text(corner[0]).Text(CORNER_GROUPS[j][1]);
                text.Text(corner[1]).Text(CORNER_GROUPS[j][2]).Text(corner[2]).Text("\r\n");
            }
        }
        // The progress steps once for every gathered facet, skipped ones included, which matches
        // the total that BeginProgress was given.
        if (!StepProgress())
            return 0;
    }
    return 1;
}

BOOL CExportDxfBase::WriteFacetsOrReport(const std::vector<CFacet*>& facets, int option) {
    if (facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    // The total is the facet count because Write3DFaces steps once per facet.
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
    // Same codes as the base header, with the group codes padded to three characters.
    m_pArchive->WriteString("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    return 1;
}

BOOL CExportDxfPolyline::WriteBody(BOOL selectedOnly, int) {
    // Without objects the body succeeds, so the file gets an empty ENTITIES section.
    if (m_pObjects == nullptr)
        return 1;
    // The layer number keeps rising across objects. Two line objects with 3 and 2 rows use layers
    // 0 to 2 and 3 to 4.
    int layer = 0;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i) {
        auto* pLine = dynamic_cast<C3DLineObject*>(m_pObjects->GetAt(i));
        // Objects that are not line objects are skipped.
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
