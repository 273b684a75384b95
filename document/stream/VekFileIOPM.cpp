/*
 * Writes a polygon mesh as a scan-data stream holding one surface block. SavePolyMesh keeps the
 * mesh and sizes the progress, then RunWriter calls the text or binary override below. Each
 * override writes the header and, when the mesh has facets, the scan parameters, one vertex row,
 * the facet block and, at the name version or later, the names. ForEachMeshVertex numbers each
 * written vertex from 0 as it goes, before the facet block is written.
 */
#include "document/stream/VekFileIOPM.h"

#include "document/stream/StreamTags.h"
#include "document/stream/StreamWriteOrder.h"
#include "document/stream/TextFileIO.h"
#include "model/objects/PolyMeshObject.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Mesh positions are written in steps of 0.025 mm.
constexpr double MESH_UNITS_PER_MM = 40.0;

// Millimetres to mesh units, rounded half away from zero, kept inside int32.
int32_t MeshUnits(float millimetres) {
    // std::round goes half away from zero; for example, 2.5 mm gives 100 units and -2.5 mm gives
    // -100.
    const double units = std::round(static_cast<double>(millimetres) * MESH_UNITS_PER_MM);
    // The negated test also sends NaN to the int32 minimum.
    if (!(units > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (!(units < std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(units);
}

bool IsWrittenVertex(const CVertex& vertex, BOOL selectedOnly) {
    return !selectedOnly || vertex.IsSelected();
}

} // namespace

void CVekFileIOPM::GetObjRot(float out[3]) const {
    out[0] = out[1] = out[2] = 0.0f;
}

int CVekFileIOPM::CountMeshVertices(BOOL selectedOnly) const {
    int count = 0;
    for (INT_PTR i = 0; i < m_pMesh->m_vertices.GetSize(); ++i) {
        if (IsWrittenVertex(m_pMesh->m_vertices[i], selectedOnly))
            ++count;
    }
    return count;
}

template <typename VisitVertex>
BOOL CVekFileIOPM::ForEachMeshVertex(BOOL selectedOnly, VisitVertex vertex) {
    int32_t number = 0;
    for (INT_PTR i = 0; i < m_pMesh->m_vertices.GetSize(); ++i) {
        CVertex& v = m_pMesh->m_vertices.ElementAt(i);
        if (!IsWrittenVertex(v, selectedOnly))
            continue;
        // Numbers are consecutive over written vertices only; skipped ones keep whatever number
        // they held.
        v.m_nNumber = number++;
        if (!vertex(MeshUnits(v.m_vWorld.x), MeshUnits(v.m_vWorld.y), MeshUnits(v.m_vWorld.z)))
            return FALSE;
    }
    return TRUE;
}

BOOL CVekFileIOPM::SavePolyMesh(C3DPolyMeshObject* mesh, BOOL binary, BOOL writeFaces,
                                BOOL selectedOnly, BOOL visibleOnly) {
    m_pMesh = mesh;
    m_bWriteFaces = writeFaces;
    int total = 0;
    // Without a progress object the total stays 0.
    if (m_pProgress) {
        total = static_cast<int>(mesh->m_vertices.GetSize());
        if (writeFaces)
            total += static_cast<int>(mesh->m_facets.GetSize());
    }
    return RunWriter(binary, selectedOnly, visibleOnly, total);
}

BOOL CVekFileIOPM::WriteAscii(BOOL selectedOnly, BOOL /*visibleOnly*/) {
    WriteAsciiHeader();
    const CFacetArray& facets = m_pMesh->m_facets;
    // A mesh without facets gives the header alone, with no block and no names.
    if (facets.GetSize() == 0)
        return TRUE;
    NoteWritten(m_pMesh);
    WriteText("RectScan{\r\n");
    WriteAsciiScanParams(m_pMesh);
    // The count line is followed by a single "S" line, so every vertex falls in one row.
    WriteText("\tVertices{\r\n\t\t%d\r\n\t\tS\r\n", CountMeshVertices(selectedOnly));
    BOOL ok = ForEachMeshVertex(selectedOnly, [this](int32_t x, int32_t y, int32_t z) {
        // No "E " prefix is written: every mesh vertex is written as valid.
        WriteText("\t\t%d,%d,%d\r\n", x, y, z);
        return AdvanceWriteProgress();
    });
    if (!ok)
        return FALSE;
    WriteText("\t}\r\n");
    if (!WriteAsciiFacetBlock(facets, selectedOnly))
        return FALSE;
    WriteText("}\r\n");
    if (m_nVersion >= STREAM_NAMES_VERSION)
        WriteAsciiNames();
    return TRUE;
}

BOOL CVekFileIOPM::WriteBinary(BOOL selectedOnly, BOOL /*visibleOnly*/) {
    WriteBinaryHeader();
    const CFacetArray& facets = m_pMesh->m_facets;
    if (facets.GetSize() == 0)
        return TRUE;
    NoteWritten(m_pMesh);
    WriteWord(stream_tag::RSC_OPEN);
    WriteBinaryScanParams(m_pMesh);
    WriteWord(stream_tag::VRT_OPEN);
    WriteWord(CountMeshVertices(selectedOnly));
    WriteWord(stream_tag::ROW_MARKER);
    BOOL ok = ForEachMeshVertex(selectedOnly, [this](int32_t x, int32_t y, int32_t z) {
        // Each binary vertex takes four words: the valid tag, then x, y and z in mesh units.
        const int32_t record[4] = {stream_tag::VALID_VERTEX, x, y, z};
        WriteWords(record, 4);
        return AdvanceWriteProgress();
    });
    if (!ok)
        return FALSE;
    WriteWord(stream_tag::VRT_CLOSE);
    if (!WriteBinaryFacetBlock(facets, selectedOnly))
        return FALSE;
    WriteWord(stream_tag::RSC_CLOSE);
    if (m_nVersion >= STREAM_NAMES_VERSION)
        WriteBinaryNames();
    return TRUE;
}
