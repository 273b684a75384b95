#include "document/export/ExportStl.h"

#include "document/export/ExportFacetNormals.h"
#include "document/export/ExportStlVertexText.h"
#include "document/export/ExportTextLine.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* PROGRAM_TITLE = "Skavo3";

// Facets written per step: their normals are computed together.
constexpr size_t CHUNK_FACETS = 256;

// Corner orders of the triangles of a facet: a quad (a, b, c, d) gives
// (a, b, c) and (c, d, a).
constexpr int TRIANGLE_CORNERS[2][3] = {{0, 1, 2}, {2, 3, 0}};

// Triangles a facet is written as: 1 for a triangle, 2 for a quad, 0 for a
// facet without three usable corners.
int TriangleCount(const CFacet& facet) {
    const int corners = ExportCornerCount(facet);
    return corners == 0 ? 0 : corners - 2;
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

BOOL CExportStlBase::WriteBinaryFacet(const CFacet& facet, const VECTORF& normal,
                                      CBinFacetSaveBuf& record) {
    const int triangles = TriangleCount(facet);
    PutVector(record.Normal(), normal);
    CArchive& archive = *m_pArchive;
    for (int t = 0; t < triangles; ++t) {
        BYTE* out = record.Vertices();
        for (int corner : TRIANGLE_CORNERS[t])
            out = PutVector(out, facet.m_pVertex[corner]->m_vWorld);
        // Straight into the archive's buffer: a file holds millions of records.
        if (archive.m_lpBufCur + CBinFacetSaveBuf::RECORD_SIZE > archive.m_lpBufMax)
            archive.Flush();
        std::memcpy(archive.m_lpBufCur, record.bytes, CBinFacetSaveBuf::RECORD_SIZE);
        archive.m_lpBufCur += CBinFacetSaveBuf::RECORD_SIZE;
    }
    return 1;
}

BOOL CExportStlBase::WriteAsciiFacet(const CFacet& facet, const VECTORF& normal,
                                     CExportTextLine& text, CExportStlVertexText& vertexText) {
    const int triangles = TriangleCount(facet);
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

// Writes the facets a chunk at a time: the normals of a chunk's facets are
// computed together.
class CExportStlBase::CFacetWriter {
public:
    explicit CFacetWriter(CExportStlBase& writer) : m_writer(writer) {
        if (!writer.binary) {
            m_text.emplace(*writer.m_pArchive);
            m_vertexText.emplace();
        }
    }

    // Adds the facet, writing the chunk when it is full; FALSE when cancelled.
    BOOL Add(const CFacet& facet) {
        m_facets[m_nCount++] = &facet;
        m_nTriangles += static_cast<std::uint32_t>(TriangleCount(facet));
        return m_nCount < CHUNK_FACETS || WriteChunk();
    }

    // Writes the facets added, each after a progress step; FALSE when
    // cancelled.
    BOOL WriteChunk() {
        FiniteFacetNormals(m_facets, m_nCount, m_normals);
        for (size_t i = 0; i < m_nCount; ++i) {
            if (!m_writer.StepProgress())
                return 0;
            if (m_writer.binary)
                m_writer.WriteBinaryFacet(*m_facets[i], m_normals[i], m_record);
            else
                m_writer.WriteAsciiFacet(*m_facets[i], m_normals[i], *m_text, *m_vertexText);
        }
        m_nCount = 0;
        return 1;
    }

    // Triangles of the facets added.
    std::uint32_t Triangles() const { return m_nTriangles; }

private:
    CExportStlBase& m_writer;
    const CFacet* m_facets[CHUNK_FACETS];
    VECTORF m_normals[CHUNK_FACETS];
    size_t m_nCount = 0;
    std::uint32_t m_nTriangles = 0;
    CBinFacetSaveBuf m_record;
    std::optional<CExportTextLine> m_text;
    std::optional<CExportStlVertexText> m_vertexText;
};

void CExportStlBase::SetTriangleCount(std::uint64_t countAt, std::uint32_t triangles) {
    m_pArchive->Flush();
    CFile& file = *m_pArchive->GetFile();
    const ULONGLONG end = file.GetPosition();
    BYTE bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(triangles >> (8 * i));
    file.Seek(static_cast<LONGLONG>(countAt), CFile::begin);
    file.Write(bytes, sizeof bytes);
    file.Seek(static_cast<LONGLONG>(end), CFile::begin);
}

template <typename ForEachFacet>
BOOL CExportStlBase::WriteFacets(size_t facetCount, const ForEachFacet& forEachFacet) {
    if (facetCount == 0) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(static_cast<int>(facetCount));
    // The triangle count is known once every facet is written: a placeholder
    // now, so that the facets are read only once.
    ULONGLONG countAt = 0;
    if (binary) {
        countAt = m_pArchive->GetFile()->GetPosition() +
                  static_cast<ULONGLONG>(m_pArchive->m_lpBufCur - m_pArchive->m_lpBufStart);
        *m_pArchive << DWORD{0};
    }
    CFacetWriter writer(*this);
    BOOL written = 1;
    forEachFacet([&](const CFacet& facet) {
        written = writer.Add(facet);
        return written != 0;
    });
    if (!written || !writer.WriteChunk())
        return 0;
    if (binary)
        SetTriangleCount(countAt, writer.Triangles());
    return 1;
}

BOOL CExportStl::WriteBody(BOOL selectedOnly, int) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, TRUE);
    return WriteFacets(facets.size(), [&facets](const auto& visit) {
        for (const CFacet* pFacet : facets) {
            if (!visit(*pFacet))
                return;
        }
    });
}

BOOL CExportStlPM::WriteBody(BOOL selectedOnly, int) {
    size_t facetCount = 0;
    if (selectedOnly) {
        ForEachMeshFacet(TRUE, [&facetCount](const CFacet&) { return ++facetCount != 0; });
    } else if (const CFacetArray* pFacets = MeshFacets()) {
        facetCount = static_cast<size_t>(pFacets->GetSize());
    }
    return WriteFacets(facetCount, [this, selectedOnly](const auto& visit) {
        ForEachMeshFacet(selectedOnly, visit);
    });
}
