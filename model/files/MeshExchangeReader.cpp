// Reading the mesh exchange file of the meshing library into a polygon mesh.
#include "model/files/ArchiveIO.h"
#include "model/mesh/FacetLinking.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/files/Archive.h"

#include <array>
#include <vector>

namespace {

struct ExchangeFace {
    int32_t nCount = 0;
    std::array<int32_t, FACET_MAX_CORNERS> corners{};
};

// A component that counts as zero becomes exactly zero.
float SnappedComponent(double v) {
    return TolIsZero(v) ? 0.0f : static_cast<float>(v);
}

VECTORF ReadPosition(CArchive& ar) {
    double x = 0.0, y = 0.0, z = 0.0;
    ar >> x >> y >> z;
    return VECTORF(SnappedComponent(x), SnappedComponent(y), SnappedComponent(z));
}

// One face; a corner count other than 3 or 4 or an index outside the vertex
// list is refused.
ExchangeFace ReadFace(CArchive& ar, int32_t nVertices) {
    ExchangeFace face;
    face.nCount = ArchiveReadInt(ar);
    if (face.nCount != 3 && face.nCount != 4) {
        ThrowBadArchive();
    }
    for (int32_t k = 0; k < face.nCount; ++k) {
        const int32_t index = ArchiveReadInt(ar);
        if (index < 0 || index >= nVertices) {
            ThrowBadArchive();
        }
        face.corners[static_cast<size_t>(k)] = index;
    }
    return face;
}

} // namespace

BOOL C3DPolyMeshObject::ReadMeshExchangeFile(CArchive& ar) {
    // Storage grows with the data actually read, never by a stored count alone.
    const int32_t nVertices = ArchiveReadCount(ar);
    std::vector<VECTORF> positions;
    for (int32_t i = 0; i < nVertices; ++i) {
        positions.push_back(ReadPosition(ar));
    }
    const int32_t nFaces = ArchiveReadCount(ar);
    std::vector<ExchangeFace> faces;
    for (int32_t j = 0; j < nFaces; ++j) {
        faces.push_back(ReadFace(ar, nVertices));
    }

    ReplaceVertices(positions);
    m_facets.SetSize(nFaces);
    for (int32_t j = 0; j < nFaces; ++j) {
        const ExchangeFace& face = faces[static_cast<size_t>(j)];
        CFacet& facet = m_facets[j];
        facet.m_nNumber = j;
        facet.m_nCount = face.nCount;
        for (int32_t k = 0; k < face.nCount; ++k) {
            facet.m_pVertex[k] = &m_vertices[face.corners[static_cast<size_t>(k)]];
        }
    }
    LinkFacetsInOrder(m_facets, 0, m_facets.GetSize());
    return BuildRidges();
}
