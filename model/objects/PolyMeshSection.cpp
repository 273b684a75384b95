// The polygon-mesh section body of the project file.
#include "model/objects/PolyMeshObject.h"

#include "model/files/ArchiveIO.h"
#include "model/mesh/FacetLinking.h"
#include "platform/core/files/Archive.h"

#include <array>
#include <functional>
#include <vector>

namespace {

// Written as the section's scale; ignored when read.
constexpr double SECTION_SCALE = 25.4;

using Triangle = std::array<int32_t, 3>;

double ReadDouble(CArchive& ar) {
    double value = 0.0;
    ar >> value;
    return value;
}

// A component that counts as zero becomes exactly zero.
float Snapped(double v) {
    return TolIsZero(v) ? 0.0f : static_cast<float>(v);
}

// Position of the vertex in the list, or -1 when it is not an element of it.
int32_t PositionIn(const CVertexArray& vertices, const CVertex* vertex) {
    if (vertex == nullptr || vertices.GetSize() == 0) {
        return -1;
    }
    const CVertex* first = &vertices.GetAt(0);
    const CVertex* last = first + (vertices.GetSize() - 1);
    if (std::less<const CVertex*>()(vertex, first) || std::less<const CVertex*>()(last, vertex)) {
        return -1;
    }
    return static_cast<int32_t>(vertex - first);
}

// The facet as triangles of vertex-list positions: a quadrilateral a b c d
// becomes a b c and a c d. A facet with fewer than three corners, or with a
// corner outside the vertex list, gives none.
std::vector<Triangle> FacetTriangles(const CVertexArray& vertices, const CFacet& facet) {
    const int n = facet.GetCornerCount();
    if (n < 3) {
        return {};
    }
    std::array<int32_t, FACET_MAX_CORNERS> corner{};
    for (int k = 0; k < n; ++k) {
        corner[k] = PositionIn(vertices, facet.m_pVertex[k]);
        if (corner[k] < 0) {
            return {};
        }
    }
    std::vector<Triangle> triangles{{corner[0], corner[1], corner[2]}};
    if (n == 4) {
        triangles.push_back({corner[0], corner[2], corner[3]});
    }
    return triangles;
}

} // namespace

void C3DPolyMeshObject::ReadPolyMeshSection(CArchive& ar) {
    for (int i = 0; i < 3; ++i) {
        ReadDouble(ar);
    }
    // Everything is read and checked before the object changes, and storage
    // grows with the data actually read, never by a stored count alone.
    const int32_t nVertices = ArchiveReadCount(ar);
    std::vector<VECTORF> positions;
    for (int32_t i = 0; i < nVertices; ++i) {
        const double x = ReadDouble(ar);
        const double y = ReadDouble(ar);
        const double z = ReadDouble(ar);
        positions.emplace_back(Snapped(x), Snapped(y), Snapped(z));
    }
    const int32_t nFacets = ArchiveReadCount(ar);
    std::vector<Triangle> triangles;
    for (int32_t i = 0; i < nFacets; ++i) {
        Triangle t{};
        for (int32_t& corner : t) {
            corner = ArchiveReadInt(ar);
            if (corner < 0 || corner >= nVertices) {
                ThrowBadArchive();
            }
        }
        triangles.push_back(t);
    }

    ReplaceVertices(positions);
    m_facets.SetSize(nFacets);
    for (int32_t i = 0; i < nFacets; ++i) {
        CFacet& f = m_facets[i];
        f.m_nNumber = i;
        f.m_nCount = 3;
        for (int k = 0; k < 3; ++k) {
            f.m_pVertex[k] = &m_vertices[triangles[static_cast<size_t>(i)][k]];
        }
    }
    LinkFacetsInOrder(m_facets, 0, m_facets.GetSize());
    BuildRidges();
}

void C3DPolyMeshObject::WritePolyMeshSection(CArchive& ar) {
    for (int i = 0; i < 3; ++i) {
        ar << SECTION_SCALE;
    }
    ArchiveWriteInt(ar, static_cast<int32_t>(m_vertices.GetSize()));
    for (INT_PTR i = 0; i < m_vertices.GetSize(); ++i) {
        const VECTORF& p = m_vertices[i].m_vWorld;
        ar << static_cast<double>(p.x) << static_cast<double>(p.y) << static_cast<double>(p.z);
    }
    std::vector<Triangle> triangles;
    for (INT_PTR i = 0; i < m_facets.GetSize(); ++i) {
        const std::vector<Triangle> split = FacetTriangles(m_vertices, m_facets[i]);
        triangles.insert(triangles.end(), split.begin(), split.end());
    }
    ArchiveWriteInt(ar, static_cast<int32_t>(triangles.size()));
    for (const Triangle& t : triangles) {
        for (int32_t corner : t) {
            ArchiveWriteInt(ar, corner);
        }
    }
}
