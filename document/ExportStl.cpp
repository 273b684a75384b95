/*
 * Writes STL as text or binary. WriteFacets walks the facets twice through a visitor. The first
 * walk counts facets, for progress, and triangles, for the binary count field. The second fills
 * chunks of CHUNK_FACETS facets, and each chunk's normals are computed together before its facets
 * are written. Binary records are copied straight into the archive's buffer, while text goes
 * through CExportTextLine. A cancel in StepProgress stops the walk and gives 0.
 */
#include "document/ExportStl.h"

#include "document/ExportFacetNormals.h"
#include "document/ExportStlVertexText.h"
#include "document/ExportTextLine.h"
#include "model/Facet.h"
#include "model/Vertex.h"
#include "platform/core/Archive.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
    // Zero usable corners give 0 triangles, three give 1 and four give 2, matching the rows of
    // TRIANGLE_CORNERS.
    return corners == 0 ? 0 : corners - 2;
}

BYTE* PutFloat(BYTE* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Bytes go out least significant first, so the file is little-endian whatever the machine's
    // order: 1.0f, bits 0x3F800000, is written as 00 00 80 3F.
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
        // The extra byte is for snprintf's terminator. The array starts zeroed, so the bytes after
        // the text are zero, a title too long for the 80 bytes is cut, and exactly HEADER_SIZE
        // bytes are written.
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

// Facets to write next, with their normals.
class CExportStlBase::CFacetChunk {
public:
    bool IsFull() const { return m_nCount == CHUNK_FACETS; }
    void Add(const CFacet& facet) { m_facets[m_nCount++] = &facet; }
    // Computes the normals of the facets added.
    void ComputeNormals() { FiniteFacetNormals(m_facets, m_nCount, m_normals); }
    size_t Count() const { return m_nCount; }
    const CFacet& Facet(size_t i) const { return *m_facets[i]; }
    const VECTORF& Normal(size_t i) const { return m_normals[i]; }
    void Clear() { m_nCount = 0; }

private:
    const CFacet* m_facets[CHUNK_FACETS];
    VECTORF m_normals[CHUNK_FACETS];
    size_t m_nCount = 0;
};

BOOL CExportStlBase::WriteBinaryFacet(const CFacet& facet, const VECTORF& normal,
                                      CBinFacetSaveBuf& record) {
    const int triangles = TriangleCount(facet);
    // The normal is written once per facet because both triangles of a quad share it. Only the
    // corner bytes are rewritten for each triangle, and the attribute bytes stay zero from
    // construction.
    PutVector(record.Normal(), normal);
    CArchive& archive = *m_pArchive;
    for (int t = 0; t < triangles; ++t) {
        BYTE* out = record.Vertices();
        for (int corner : TRIANGLE_CORNERS[t])
            out = PutVector(out, facet.m_pVertex[corner]->m_vWorld);
        // Straight into the archive's buffer: a file holds millions of records.
        if (archive.m_lpBufCur + CBinFacetSaveBuf::RECORD_SIZE > archive.m_lpBufMax)
            archive.Flush();
        // The check above flushes when fewer than RECORD_SIZE (50) bytes remain, so this copy
        // never runs past m_lpBufMax.
        std::memcpy(archive.m_lpBufCur, record.bytes, CBinFacetSaveBuf::RECORD_SIZE);
        archive.m_lpBufCur += CBinFacetSaveBuf::RECORD_SIZE;
    }
    return 1;
}

BOOL CExportStlBase::WriteAsciiFacet(const CFacet& facet, const VECTORF& normal,
                                     CExportTextLine& text, CExportStlVertexText& vertexText) {
    const int triangles = TriangleCount(facet);
    for (int t = 0; t < triangles; ++t) {
        // One text triangle per pass, with the normal in "%e" form, so a quad repeats the same
        // normal line twice.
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

BOOL CExportStlBase::WriteChunk(CFacetChunk& chunk, CBinFacetSaveBuf& record, CExportTextLine& text,
                                CExportStlVertexText& vertexText) {
    // All the chunk's normals are computed before any of its facets is written. On a cancel the
    // method returns 0 without clearing the chunk.
    chunk.ComputeNormals();
    for (size_t i = 0; i < chunk.Count(); ++i) {
        if (!StepProgress())
            return 0;
        if (binary)
            WriteBinaryFacet(chunk.Facet(i), chunk.Normal(i), record);
        else
            WriteAsciiFacet(chunk.Facet(i), chunk.Normal(i), text, vertexText);
    }
    chunk.Clear();
    return 1;
}

template <typename ForEachFacet>
BOOL CExportStlBase::WriteFacets(const ForEachFacet& forEachFacet) {
    size_t facets = 0;
    // The triangle count is kept in 32 bits, the size of the binary count field.
    std::uint32_t triangles = 0;
    forEachFacet([&](const CFacet& facet) {
        ++facets;
        triangles += static_cast<std::uint32_t>(TriangleCount(facet));
        return true;
    });
    if (facets == 0) {
        ReportNothingToSave();
        return 0;
    }
    BeginProgress(static_cast<int>(facets));
    // The count follows the 80-byte header written by WriteHeader, as the binary layout requires.
    if (binary)
        *m_pArchive << static_cast<DWORD>(triangles);
    CBinFacetSaveBuf record;
    CExportTextLine text(*m_pArchive);
    CExportStlVertexText vertexText;
    CFacetChunk chunk;
    BOOL written = 1;
    forEachFacet([&](const CFacet& facet) {
        chunk.Add(facet);
        if (chunk.IsFull())
            written = WriteChunk(chunk, record, text, vertexText);
        // Returning false after a failed chunk makes the second walk stop early.
        return written != 0;
    });
    // The final call writes the partly filled chunk. With an empty chunk it writes nothing and
    // returns 1.
    return written && WriteChunk(chunk, record, text, vertexText);
}

BOOL CExportStl::WriteBody(BOOL selectedOnly, int) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, TRUE);
    return WriteFacets([&facets](const auto& visit) {
        for (const CFacet* pFacet : facets) {
            // The visitor returns false once writing has failed or been cancelled, which ends the
            // loop.
            if (!visit(*pFacet))
                return;
        }
    });
}

BOOL CExportStlPM::WriteBody(BOOL selectedOnly, int) {
    return WriteFacets(
        [this, selectedOnly](const auto& visit) { ForEachMeshFacet(selectedOnly, visit); });
}
