/*
 * Turns one cube of eight grid cells into polygons through the case table. CornerMask picks which
 * corners count as set, and Canonical brings that mask into the form the table is indexed by.
 * FindPolygons reorders the corner cells to match and reads the table's polygons as pairs of
 * cells. Polygonize makes each pair a vertex at the middle of the two cell centres, and
 * CountPolygons runs the same lookup to count what Polygonize would add.
 */
#include "meshlib/voxels/VoxelCube.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/voxels/CubeCaseTable.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <bit>
#include <utility>

int CVoxelCube::CornerMask(const CVoxelGrid& grid, BOOL bMakeSolid) const {
    int nSurface = 0;
    int nInside = 0;
    bool bEmpty = false;
    for (int c = 0; c < 8; ++c) {
        switch (grid.GetState(apCorners[c])) {
        case CVoxelGrid::CELL_EMPTY:
            bEmpty = true;
            break;
        case CVoxelGrid::CELL_INSIDE:
            nInside |= 1 << c;
            break;
        // Surface and bridge cells both land here, so a bridge corner counts as a surface corner.
        default:
            nSurface |= 1 << c;
            break;
        }
    }
    // A surface between the empty and the inside volume faces the empty
    // one: where a cube has corners of all three kinds, its polygons part
    // the empty corners from the others instead of wrapping the surface
    // corners on their inside, too.
    if (bMakeSolid || (bEmpty && nSurface != 0 && nInside != 0))
        return nSurface | nInside;
    // Otherwise the inside corners stay unset: corner 1 surface and all the others inside gives
    // mask 2, not 0xFF.
    return nSurface;
}

// Bridge cells are counted with the surface ones, as in CornerMask.
void CVoxelCube::CountCornerStates(const CVoxelGrid& grid, int& nEmpty, int& nSurface,
                                   int& nInside) const {
    nEmpty = nSurface = nInside = 0;
    for (const int nCell : apCorners) {
        switch (grid.GetState(nCell)) {
        case CVoxelGrid::CELL_EMPTY:
            ++nEmpty;
            break;
        case CVoxelGrid::CELL_INSIDE:
            ++nInside;
            break;
        default:
            ++nSurface;
            break;
        }
    }
}

namespace {
// The form the case table is indexed by: the mask complemented when five or
// more corners are set, the corner layers exchanged when the low layer is
// empty, then turned about z until corner 0 is set.
struct tagCANONICAL_MASK {
    unsigned nMask = 0; // 0: the cube gives no polygon
    bool bComplemented = false;
    bool bExchanged = false;
    int nTurns = 0;
};

tagCANONICAL_MASK Canonical(unsigned nMask) {
    tagCANONICAL_MASK canonical;
    // Eight set corners complement to 0 and give no polygon, like an empty mask; a mask of four
    // corners is left as it is.
    if (std::popcount(nMask) >= 5) {
        nMask = ~nMask & 0xFFu;
        canonical.bComplemented = true;
    }
    if (nMask == 0)
        return canonical;
    // After the complement a non-zero mask with an empty low layer has a set high layer, so the
    // shift leaves a low corner set and the turning loop ends within three turns.
    if ((nMask & 0x0Fu) == 0) {
        nMask >>= 4;
        canonical.bExchanged = true;
    }
    while ((nMask & 1u) == 0) {
        // New bit c takes old bit c + 1 within each layer, bit 0 going to 3 and bit 4 to 7; 0x77
        // drops the old bit 4 from the shifted half. Example: mask 0x04 becomes 0x02 and then
        // 0x01, so nTurns is 2.
        nMask = (((nMask & 0xF1u) << 3) | ((nMask >> 1) & 0x77u)) & 0xFFu;
        ++canonical.nTurns;
    }
    canonical.nMask = nMask;
    return canonical;
}
} // namespace

void CVoxelCube::CountPolygons(const CVoxelGrid& grid, BOOL bMakeSolid, int& nVertices,
                               int& nFaces) const {
    const tagCANONICAL_MASK canonical =
        Canonical(static_cast<unsigned>(CornerMask(grid, bMakeSolid)));
    nVertices = nFaces = 0;
    const CubeCaseTable::tagCASE* pCase = CubeCaseTable::Find(static_cast<int>(canonical.nMask));
    if (pCase == nullptr)
        return;
    nFaces = pCase->nPolygons;
    // Polygonize makes a fresh vertex for every polygon edge, so the vertex count is the sum of
    // edge counts: two triangles give 6 vertices and 2 faces.
    for (int p = 0; p < pCase->nPolygons; ++p)
        nVertices += pCase->aPolygons[p].nEdges;
}

void CVoxelCube::FindPolygons(const CVoxelGrid& grid, BOOL bMakeSolid,
                              tagCUBE_POLYGONS& polygons) const {
    polygons.nPolygons = 0;
    int* aCorners = polygons.aCorners;
    for (int c = 0; c < 8; ++c)
        aCorners[c] = apCorners[c];
    const tagCANONICAL_MASK canonical =
        Canonical(static_cast<unsigned>(CornerMask(grid, bMakeSolid)));
    // An empty mask returns before any reordering, so aCorners keep the cube's own order.
    if (canonical.nMask == 0)
        return;
    // The cells get the same layer swap and turns that Canonical applied to the mask bits, so
    // table corner c names the cell whose bit became bit c.
    if (canonical.bExchanged) {
        for (int c = 0; c < 4; ++c)
            std::swap(aCorners[c], aCorners[c + 4]);
    }
    // Swapping the layers mirrors the cube, and the complement flips which side is set; either one
    // alone reverses the polygon order, and both together cancel.
    polygons.bReverse = canonical.bComplemented != canonical.bExchanged;
    // Each turn about z: corners 0-3 take the cells of 1, 2, 3, 0, and 4-7 of 5, 6, 7, 4.
    for (int t = 0; t < canonical.nTurns; ++t) {
        const int nLow = aCorners[0];
        const int nHigh = aCorners[4];
        for (int c = 0; c < 3; ++c) {
            aCorners[c] = aCorners[c + 1];
            aCorners[c + 4] = aCorners[c + 5];
        }
        aCorners[3] = nLow;
        aCorners[7] = nHigh;
    }
    const CubeCaseTable::tagCASE* pCase = CubeCaseTable::Find(static_cast<int>(canonical.nMask));
    if (pCase == nullptr)
        return;
    polygons.nPolygons = pCase->nPolygons;
    for (int p = 0; p < pCase->nPolygons; ++p) {
        const CubeCaseTable::tagCASE_POLYGON& polygon = pCase->aPolygons[p];
        polygons.anCorners[p] = polygon.nEdges;
        for (int e = 0; e < polygon.nEdges; ++e) {
            // EDGE_CORNERS gives the two table corners of an edge, and reading them through the
            // reordered aCorners yields the grid cells at its ends.
            polygons.aCells[p][e][0] = aCorners[CubeCaseTable::EDGE_CORNERS[polygon.aEdges[e]][0]];
            polygons.aCells[p][e][1] = aCorners[CubeCaseTable::EDGE_CORNERS[polygon.aEdges[e]][1]];
        }
    }
}

VECTORF CVoxelCube::EdgeVertex(const CVoxelGrid& grid, int nCellA, int nCellB, int& nFlags) {
    float vA[3], vB[3];
    grid.CellCentre(nCellA, vA);
    grid.CellCentre(nCellB, vB);
    // Example: centres at x 1 and 3 give a vertex at x 2; the flag is set when either end is
    // inside, and an edge between two surface cells gets none.
    nFlags = grid.GetState(nCellA) == CVoxelGrid::CELL_INSIDE ||
                     grid.GetState(nCellB) == CVoxelGrid::CELL_INSIDE
                 ? MESHVERTEX_NEAR_INSIDE
                 : 0;
    return {(vA[0] + vB[0]) * 0.5f, (vA[1] + vB[1]) * 0.5f, (vA[2] + vB[2]) * 0.5f};
}

void CVoxelCube::Polygonize(const CVoxelGrid& grid, CPolyMesh& mesh, BOOL bMakeSolid) {
    tagCUBE_POLYGONS polygons;
    FindPolygons(grid, bMakeSolid, polygons);
    for (int c = 0; c < 8; ++c)
        apCorners[c] = polygons.aCorners[c];
    for (int p = 0; p < polygons.nPolygons; ++p) {
        const int nEdges = polygons.anCorners[p];
        int aVertices[CubeCaseTable::MAX_POLYGON_EDGES];
        for (int e = 0; e < nEdges; ++e) {
            int nFlags = 0;
            const VECTORF vMiddle =
                EdgeVertex(grid, polygons.aCells[p][e][0], polygons.aCells[p][e][1], nFlags);
            // Vertices are not shared, so a cube edge crossed by two polygons or by two cubes gets
            // a vertex for each.
            const int nVertex = mesh.RegularVertexCount();
            CMeshVertex& vertex = mesh.AddVertex(vMiddle, nVertex);
            vertex.nFlags |= nFlags;
            // With bReverse the vertices fill the array from its end: for a triangle, edge 0 goes
            // to slot 2 and edge 2 to slot 0.
            aVertices[polygons.bReverse ? nEdges - 1 - e : e] = nVertex;
        }
        CMeshFace& face = mesh.AddFace(aVertices, nEdges);
        face.nId = mesh.FaceSlotCount() - 1;
        face.pCube = this;
        mesh.LinkFace(face);
    }
}
