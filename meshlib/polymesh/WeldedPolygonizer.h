// Polygonizing straight into welded vertices.
//
// CCubeLattice::PolygonizeAll gives every polygon corner a vertex of its
// own and CMeshBuilder::Weld then unites the vertices at one place, which
// makes four times the vertices the surface keeps and relinks most faces
// several times. This class gives the mesh the same result at a fraction of
// the cost: the same vertex survives at every place, numbered in the same
// order, and every link list (the faces and edges at a vertex, the faces at
// an edge, the corners' edges of a face, the mesh's edge list) comes out in
// the same order, so that every later step runs exactly as after the weld.
//
// The weld is played first on light records: each corner names its vertex,
// uniting moves corners from one vertex to another, and of every relinked
// face only the time of the link is kept. A linked mesh holds the faces at
// a vertex or an edge in the order they were last linked, and its edges in
// the order they were made, where an edge is made again whenever the only
// face on it is relinked. From those times the mesh is built once: the
// edges made in their order, then the faces linked in the order of their
// last link.
//
// Where the weld would bring two corners of one face onto one vertex (places
// closer than the tolerance, from cells far smaller than usual) the light
// records cannot follow it: Polygonize then returns false and leaves mesh
// and lattice untouched for the polygonize-and-weld path.
#pragma once

#include "meshlib/support/LargeBlockAllocator.h"
#include "platform/core/Types.h"
#include "platform/geometry/Vector.h"

#include <cstdint>
#include <utility>
#include <vector>

class CCubeLattice;
class CParallelRanges;
class CPolyMesh;
class CVoxelGrid;

// True when the weld unites vertices at the two places.
bool IsSameWeldPlace(const VECTORF& a, const VECTORF& b);

class CWeldedPolygonizer {
public:
    // pPool (may be null) makes the room for the mesh's records ready.
    CWeldedPolygonizer(CCubeLattice& lattice, const CVoxelGrid& grid, CPolyMesh& mesh,
                       CParallelRanges* pPool = nullptr)
        : m_lattice(lattice), m_grid(grid), m_mesh(mesh), m_pPool(pPool) {}

    // Appends the lattice's polygons to the mesh as PolygonizeAll and Weld
    // would leave them; false (and nothing changed) where it cannot.
    bool Polygonize(BOOL bMakeSolid);

private:
    struct tagEDGE_MADE {
        std::uint64_t nOrder; // link time of the making face, then its corner
        int nEnd0;
        int nEnd1;
    };

    void CollectPolygons(BOOL bMakeSolid);
    bool PlayWeld();
    bool PlayWeldAt(int nFace, int nOtherFace);
    bool Unite(int a, int b);
    int CornerCount(int nFace) const { return m_aFaceStart[nFace + 1] - m_aFaceStart[nFace]; }
    // The time the face got the directed pair of corners at nCorner and the
    // next one (the later of the two corners' last change).
    int PairTime(int nCorner, int nNextCorner) const;
    // The edge made last for the pair at nCorner of nFace, unless another
    // face has had the pair for longer.
    bool FindEdgeMade(int nFace, int nCorner, tagEDGE_MADE& edge) const;
    void BuildMesh();

    CCubeLattice& m_lattice;
    const CVoxelGrid& m_grid;
    CPolyMesh& m_mesh;
    CParallelRanges* m_pPool;

    // One vertex per polygon corner as PolygonizeAll makes them.
    CLargeVector<VECTORF> m_aPositions;
    CLargeVector<std::uint8_t> m_aFlags;
    CLargeVector<int> m_aFirstCorner; // list of the corners on the vertex, -1 when none
    // Corners, face after face.
    CLargeVector<int> m_aVertex;     // vertex of the corner
    CLargeVector<int> m_aNextCorner; // next corner on the same vertex, -1 at the end
    CLargeVector<int> m_aCornerTime; // link time at which the corner got its vertex
    CLargeVector<int> m_aCornerFace;
    // Faces in polygonizing order.
    CLargeVector<int> m_aFaceStart; // first corner of each face, and one past the last
    CLargeVector<int> m_aFaceCube;
    CLargeVector<int> m_aLastLink; // time of the face's last link
    CLargeVector<int> m_aCubeFirstFace;
    // Every link in time order: the face linked and its link before (-1).
    CLargeVector<int> m_aLinkFace;
    CLargeVector<int> m_aPreviousLink;
    std::vector<std::pair<int, int>> m_aMoved; // Unite's faces to move: (last link, corner)
};
