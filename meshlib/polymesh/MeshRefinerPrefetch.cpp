// Prefetching for the vertex loops of smoothing (CMeshRefiner::Smooth).
//
// Each stage reads only what an earlier stage asked for, so its own requests
// can be made without waiting: the vertex record first, then its face list,
// then the face data, then the corner positions and points.
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/Prefetch.h"

namespace {
// How far ahead of the current vertex each stage works.
constexpr std::size_t RECORD_AHEAD = 16;
constexpr std::size_t FACE_LIST_AHEAD = 8;
constexpr std::size_t FACE_DATA_AHEAD = 4;
constexpr std::size_t CORNERS_AHEAD = 2;
} // namespace

void CMeshRefiner::PrefetchAhead(const std::vector<int>& aVertices, std::size_t nAt) const {
    const CPolyMesh& mesh = *m_pMesh;
    const std::size_t nCount = aVertices.size();
    const int nVertices = mesh.TotalVertexCount();
    auto vertexAt = [&](std::size_t nAhead) {
        const std::size_t i = nAt + nAhead;
        const int v = i < nCount ? aVertices[i] : -1;
        return v >= 0 && v < nVertices ? v : -1;
    };
    if (const int v = vertexAt(RECORD_AHEAD); v >= 0) {
        const CVertexFaceList& aFaces = mesh.Vertex(v).aFaces;
        PrefetchForRead(&aFaces);
        PrefetchForRead(reinterpret_cast<const char*>(&aFaces + 1) - 1);
    }
    if (const int v = vertexAt(FACE_LIST_AHEAD); v >= 0) {
        PrefetchForRead(mesh.Vertex(v).aFaces.data());
        if (static_cast<std::size_t>(v) < m_aPositions.size())
            PrefetchForRead(&m_aPositions[static_cast<std::size_t>(v)]);
    }
    if (const int v = vertexAt(FACE_DATA_AHEAD); v >= 0) {
        for (int f : mesh.Vertex(v).aFaces) {
            m_faceRecords.PrefetchRecord(f);
        }
    }
    if (const int v = vertexAt(CORNERS_AHEAD); v >= 0) {
        for (int f : mesh.Vertex(v).aFaces) {
            m_faceRecords.PrefetchPoints(f);
            int aCorners[3];
            if (!m_faceRecords.Corners(f, aCorners))
                continue;
            for (int c : aCorners) {
                if (c >= 0 && static_cast<std::size_t>(c) < m_aPositions.size())
                    PrefetchForRead(&m_aPositions[static_cast<std::size_t>(c)]);
            }
        }
    }
}
