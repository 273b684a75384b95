/*
 * Writes the TRX3D mesh file: a fixed header, the vertex and facet counts, the vertex block as
 * integer coordinates, then the facet block as vertex numbers. Each WriteBody gathers facets and
 * vertices, and WriteMesh cleans them up, writes the counts and runs both blocks. WriteVertices
 * must run before WriteFacets, because it fills m_positions, the map from each vertex to its
 * number in the block, in which WriteFacets looks up every corner. Progress steps once per vertex
 * and once per facet.
 */
#include "document/export/ExportTrx3D.h"

#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace {

constexpr const char* SIGNATURE = "TRX3D MESTIV V.Z. CORPORATION";
constexpr const char* PROGRAM_TITLE = "Skavo3";
constexpr int NAME_FIELD_SIZE = 32;
constexpr DWORD BYTE_ORDER_MARK = 0x49494949;
constexpr int32_t FORMAT_VERSION = 256;
constexpr double MILLIMETRES_PER_UNIT = 0.001;
constexpr int RESERVED_SIZE = 48;
constexpr double UNITS_PER_MILLIMETRE = 1000.0;

// A fixed 32-byte zero-padded field; strncpy copies at most 31 characters, so the field always
// ends in a zero byte.
void WriteNameField(CArchive& ar, const char* text) {
    char field[NAME_FIELD_SIZE] = {};
    std::strncpy(field, text, NAME_FIELD_SIZE - 1);
    ar.Write(field, NAME_FIELD_SIZE);
}

} // namespace

// Example: 2.5 mm gives 2500, and -1.5 thousandths truncates to -1. NaN gives 0, and values beyond
// the int32 range, infinities included, are clamped before the cast, whose result would otherwise
// be undefined.
int32_t CExportTrx3DBase::ToFileUnits(float millimetres) {
    const double units = std::trunc(double(millimetres) * UNITS_PER_MILLIMETRE);
    if (std::isnan(units))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (units <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (units >= highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(units);
}

// The fields take 32 + 32 + 4 + 4 + 8 + 48 + 4 bytes, which is HEADER_SIZE, 132; the two counts
// written by WriteMesh bring the total to 140.
BOOL CExportTrx3DBase::WriteHeader() {
    CArchive& ar = *m_pArchive;
    WriteNameField(ar, SIGNATURE);
    WriteNameField(ar, PROGRAM_TITLE);
    ar << BYTE_ORDER_MARK << FORMAT_VERSION << MILLIMETRES_PER_UNIT;
    const BYTE reserved[RESERVED_SIZE] = {};
    ar.Write(reserved, RESERVED_SIZE);
    ar << int32_t{0};
    return 1;
}

BOOL CExportTrx3DBase::WriteVertices(CArchive& ar, const std::vector<CVertex*>& vertices) {
    m_positions.clear();
    m_positions.reserve(vertices.size());
    int32_t position = 0;
    for (const CVertex* pVertex : vertices) {
        if (!StepProgress())
            return 0;
        const VECTORF& p = pVertex->m_vWorld;
        ar << ToFileUnits(p.x) << ToFileUnits(p.y) << ToFileUnits(p.z);
        // Numbers run from 0 in writing order; emplace leaves an existing entry alone, so a vertex
        // listed twice keeps its first number.
        m_positions.emplace(pVertex, position++);
    }
    return 1;
}

BOOL CExportTrx3DBase::WriteFacets(CArchive& ar, const std::vector<CFacet*>& facets) {
    static constexpr int CORNERS_WRITTEN[2][4] = {{0, 1, 2, 2}, {0, 1, 2, 3}};
    for (const CFacet* pFacet : facets) {
        if (!StepProgress())
            return 0;
        const int corners = ExportCornerCount(*pFacet);
        // Row 0 repeats the third corner of a triangle, so every facet takes four numbers,
        // FACET_SIZE bytes.
        for (int corner : CORNERS_WRITTEN[corners == 4 ? 1 : 0]) {
            const auto found = m_positions.find(pFacet->m_pVertex[corner]);
            // A number that names no vertex of the block would corrupt the file.
            if (corners == 0 || found == m_positions.end())
                AfxThrowArchiveException(CArchiveException::badIndex);
            ar << found->second;
        }
    }
    return 1;
}

BOOL CExportTrx3DBase::WriteMesh(std::vector<CVertex*> vertices, std::vector<CFacet*> facets) {
    std::erase_if(facets, [](const CFacet* pFacet) { return ExportCornerCount(*pFacet) == 0; });
    // Every corner must be one of the vertices written.
    std::unordered_set<const CVertex*> known(vertices.begin(), vertices.end());
    for (const CFacet* pFacet : facets) {
        for (int k = 0; k < ExportCornerCount(*pFacet); ++k) {
            // Missing corners are appended after the given vertices, in the order they are first
            // met.
            if (known.insert(pFacet->m_pVertex[k]).second)
                vertices.push_back(pFacet->m_pVertex[k]);
        }
    }
    if (facets.empty() || vertices.size() < 3) {
        ReportNothingToSave();
        return 0;
    }
    *m_pArchive << static_cast<int32_t>(vertices.size()) << static_cast<int32_t>(facets.size());
    // One step per vertex and one per facet; the && keeps the facet block from being written after
    // a cancelled vertex block.
    BeginProgress(static_cast<int>(vertices.size() + facets.size()));
    return WriteVertices(*m_pArchive, vertices) && WriteFacets(*m_pArchive, facets);
}

BOOL CExportTrx3D::WriteBody(BOOL selectedOnly, int) {
    std::vector<CVertex*> vertices;
    std::vector<CFacet*> facets;
    GatherSurface(vertices, facets, selectedOnly, TRUE);
    return WriteMesh(std::move(vertices), std::move(facets));
}

BOOL CExportTrx3DPM::WriteBody(BOOL selectedOnly, int) {
    std::vector<CFacet*> facets;
    GatherMeshFacets(facets, selectedOnly);
    std::vector<CVertex*> vertices;
    // Takes the mesh vertices used by any facet, in mesh order, whatever selectedOnly is; without
    // a mesh the list stays empty, and WriteMesh then takes the vertices from the facets' corners.
    if (m_pObjects != nullptr && m_pObjects->m_pPolyMesh != nullptr) {
        CVertexArray& meshVertices = m_pObjects->m_pPolyMesh->m_vertices;
        for (INT_PTR i = 0; i < meshVertices.GetSize(); ++i) {
            CVertex& vertex = meshVertices.ElementAt(i);
            if (vertex.m_arFacets.GetSize() > 0)
                vertices.push_back(&vertex);
        }
    }
    return WriteMesh(std::move(vertices), std::move(facets));
}
