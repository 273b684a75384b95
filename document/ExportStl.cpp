#include "document/ExportStl.h"

#include "document/ExportStlVertexText.h"
#include "document/ExportTextLine.h"
#include "model/Facet.h"
#include "model/Vertex.h"
#include "platform/core/Archive.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* PROGRAM_TITLE = "Skavo3";

// Corner orders of the triangles of a facet: a quad (a, b, c, d) gives
// (a, b, c) and (c, d, a).
constexpr int TRIANGLE_CORNERS[2][3] = {{0, 1, 2}, {2, 3, 0}};

// Triangles a facet is written as: 1 for a triangle, 2 for a quad, 0 for a
// facet without three usable corners.
int TriangleCount(const CFacet& facet) {
    const int corners = ExportCornerCount(facet);
    return corners == 0 ? 0 : corners - 2;
}

// The facet's unit normal; zero instead of anything not finite, so that a
// facet without area never writes NaN.
VECTORF FiniteNormal(const CFacet& facet) {
    const VECTORF normal = facet.GetNormal();
    if (std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z))
        return normal;
    return VECTORF(0.0f, 0.0f, 0.0f);
}

BYTE* PutFloat(BYTE* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(bits >> (8 * i));
    return out + 4;
}

BYTE* PutVector(BYTE* out, const VECTORF& v) {
    return PutFloat(PutFloat(PutFloat(out, v.x), v.y), v.z);
}

} // namespace

BOOL CExportStlBase::WriteHeader() {
    if (binary) {
        char header[HEADER_SIZE + 1] = {};
        std::snprintf(header, sizeof header, "solid created by %s (%s)", PROGRAM_TITLE, m_pszTitle);
        m_pArchive->Write(header, HEADER_SIZE);
    } else {
        CString line;
        line.Format("solid %s\r\n", m_pszTitle);
        m_pArchive->WriteString(line);
    }
    return 1;
}

BOOL CExportStlBase::WriteFooter() {
    if (!binary)
        m_pArchive->WriteString("endsolid");
    return 1;
}

BOOL CExportStlBase::WriteBinaryFacet(const CFacet& facet, CBinFacetSaveBuf& record) {
    const int triangles = TriangleCount(facet);
    PutVector(record.Normal(), FiniteNormal(facet));
    for (int t = 0; t < triangles; ++t) {
        BYTE* out = record.Vertices();
        for (int corner : TRIANGLE_CORNERS[t])
            out = PutVector(out, facet.m_pVertex[corner]->m_vWorld);
        m_pArchive->Write(record.bytes, CBinFacetSaveBuf::RECORD_SIZE);
    }
    return 1;
}

BOOL CExportStlBase::WriteAsciiFacet(const CFacet& facet, CExportTextLine& text,
                                     CExportStlVertexText& vertexText) {
    const int triangles = TriangleCount(facet);
    const VECTORF normal = FiniteNormal(facet);
    for (int t = 0; t < triangles; ++t) {
        text.Text("   facet normal ").Exponent6(normal.x).Text(" ").Exponent6(normal.y);
        text.Text(" ").Exponent6(normal.z).Text("\r\n      outer loop\r\n");
        for (int corner : TRIANGLE_CORNERS[t]) {
            const VECTORF& p = facet.m_pVertex[corner]->m_vWorld;
            text.Text("         vertex ").Text(vertexText.Of(p)).Text("\r\n");
        }
        text.Text("      endloop\r\n   endfacet\r\n");
    }
    return 1;
}

BOOL CExportStlBase::WriteFacets(const std::vector<CFacet*>& facets) {
    if (facets.empty()) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(static_cast<int>(facets.size()));
    if (binary) {
        std::uint32_t triangles = 0;
        for (const CFacet* pFacet : facets)
            triangles += static_cast<std::uint32_t>(TriangleCount(*pFacet));
        *m_pArchive << static_cast<DWORD>(triangles);
    }
    CBinFacetSaveBuf record;
    CExportTextLine text(*m_pArchive);
    CExportStlVertexText vertexText;
    for (const CFacet* pFacet : facets) {
        if (!StepProgress())
            return 0;
        if (binary)
            WriteBinaryFacet(*pFacet, record);
        else
            WriteAsciiFacet(*pFacet, text, vertexText);
    }
    return 1;
}

BOOL CExportStl::WriteBody(BOOL selectedOnly, int) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, TRUE);
    return WriteFacets(facets);
}

BOOL CExportStlPM::WriteBody(BOOL selectedOnly, int) {
    std::vector<CFacet*> facets;
    GatherMeshFacets(facets, selectedOnly);
    return WriteFacets(facets);
}
