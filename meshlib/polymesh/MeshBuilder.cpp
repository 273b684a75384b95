/*
 * Builds the surface in a fixed order: a welded polygonization, or, when that fails, a plain
 * polygonization of the whole lattice followed by Weld; then triangulation, hole closing, removal
 * of inside fragments and compaction. Weld unites coincident vertices of faces in face-neighbour
 * cubes. CloseHoles collects the border edges in passes, chains them into loops and hands them to
 * CloseLoops. CloseLoops caps each usable closed loop with one polygon and passes it to
 * SplitPolygon.
 */
#include "meshlib/polymesh/MeshBuilder.h"

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/WeldedPolygonizer.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/InsideFragments.h"

#include <algorithm>

namespace {
// Tests the same nEnd0 ends that CloseLoops turns into the new face's corners.
bool TouchesInside(const CPolyMesh& mesh, const CBorderLoop& loop) {
    for (const CMeshEdge* pEdge : loop) {
        if (mesh.Vertex(pEdge->nEnd0).nFlags & MESHVERTEX_NEAR_INSIDE)
            return true;
    }
    return false;
}
} // namespace

int CMeshBuilder::BuildSurface(CCubeLattice& lattice, BOOL bMakeSolid) {
    // Progress positions are relative to where the bar stood on entry.
    const int nBase = m_pProgress ? m_pProgress->GetPos() : 0;
    if (!CWeldedPolygonizer(lattice, *m_pGrid, *m_pMesh, m_pPool).Polygonize(bMakeSolid)) {
        // Fallback path: the duplicate vertices that neighbouring cubes leave on a shared cube
        // edge are united afterwards by Weld.
        lattice.PolygonizeAll(*m_pGrid, *m_pMesh, bMakeSolid);
        Weld(lattice);
    }
    m_pMesh->TriangulateAll(m_pPool);
    if (m_pProgress)
        m_pProgress->SetPos(nBase + 10);
    CloseHoles(bMakeSolid);
    RemoveInsideFragments(*m_pMesh);
    m_pMesh->Compact();
    if (m_pProgress) {
        m_pProgress->SetPos(nBase + 20);
        m_pProgress->CheckCancel();
    }
    return 1;
}

void CMeshBuilder::Weld(CCubeLattice& lattice) {
    CPolyMesh& mesh = *m_pMesh;
    lattice.AssignFaces(mesh);
    // Only faces from the lattice's first face onward are visited, and faces without a cube are
    // skipped.
    for (int f = lattice.GetFirstFace(); f < mesh.m_nFaces; ++f) {
        const CVoxelCube* pCube = mesh.Face(f).pCube;
        if (pCube == nullptr)
            continue;
        for (int nDir = 0; nDir < 6; ++nDir) {
            const CVoxelCube* pNeighbour = lattice.Neighbour(*pCube, nDir);
            if (pNeighbour == nullptr)
                continue;
            const int* pFaces = lattice.GetFaces(*pNeighbour);
            for (int g = 0; g < pNeighbour->nFaceCount; ++g) {
                // Uniting changes vertex lists, so both lists are read afresh.
                for (std::size_t c = 0; c < mesh.Face(f).aVertices.size(); ++c) {
                    const int nKeep = mesh.Face(f).aVertices[c];
                    const CFaceVertexList& aOther = mesh.Face(pFaces[g]).aVertices;
                    for (const int nOther : aOther) {
                        if (nOther != nKeep && IsSameWeldPlace(mesh.VertexPosition(nOther),
                                                               mesh.VertexPosition(nKeep))) {
                            // The union changes the other face's vertex list, so the break stops
                            // reading it: each corner is united with at most one vertex of that
                            // face.
                            mesh.UniteVertex(nOther, nKeep);
                            break;
                        }
                    }
                }
            }
        }
    }
}

void CMeshBuilder::CloseHoles(BOOL bMakeSolid) {
    CBorderLoops borders(*m_pMesh);
    std::vector<CMeshEdge*> aBorder;
    // Both start at the largest size, so the first pass can never stop, since any real count is
    // below it.
    std::size_t nRemembered = static_cast<std::size_t>(-1);
    std::size_t nBorderBefore = static_cast<std::size_t>(-1);
    for (;;) {
        std::vector<CBorderLoop> aLoops;
        borders.CollectBorderEdges(aBorder);
        // Without bMakeSolid the passes go on while they take border edges
        // away: a chain stops at a junction, so a hole with junctions at
        // three of its corners is chained as open pieces until the holes
        // beside it are filled.
        if (!bMakeSolid && aBorder.size() >= nBorderBefore)
            return;
        nBorderBefore = aBorder.size();
        borders.BuildBorderLoops(aBorder, aLoops);
        CloseLoops(aLoops, bMakeSolid);
        if (!bMakeSolid)
            continue;
        bool bOpen = false;
        for (const CBorderLoop& loop : aLoops)
            bOpen = bOpen || !CBorderLoops::IsClosed(loop);
        // With bMakeSolid, a loop count equal to the last pass's means closing made no progress
        // (for example 3 loops, then 3 again), so the passes end.
        if (!bOpen || aLoops.size() == nRemembered)
            return;
        nRemembered = aLoops.size();
    }
}

void CMeshBuilder::CloseLoops(const std::vector<CBorderLoop>& aLoops, BOOL bMakeSolid) {
    CPolyMesh& mesh = *m_pMesh;
    std::vector<int> aVertices;
    for (const CBorderLoop& loop : aLoops) {
        if (m_pProgress)
            m_pProgress->CheckCancel();
        // Open chains and loops of fewer than three edges cannot bound a face.
        if (loop.size() < 3 || !CBorderLoops::IsClosed(loop))
            continue;
        if (!bMakeSolid && TouchesInside(mesh, loop))
            continue;
        aVertices.clear();
        for (const CMeshEdge* pEdge : loop)
            aVertices.push_back(pEdge->nEnd0);
        // The face turns the way of the surface around the hole: the face
        // on the loop's first edge runs along it against the new face.
        const CMeshEdge& first = *loop.front();
        if (!first.aFaces.empty() &&
            mesh.FaceHasDirectedEdge(first.aFaces[0], first.nEnd0, first.nEnd1))
            std::reverse(aVertices.begin(), aVertices.end());
        // Reserving and committing at once yields a fresh slot. Setting nId to the slot marks it
        // as used, because -1 marks a free slot.
        const int nSlot = mesh.ReserveFaces(1);
        mesh.CommitReservedFaces();
        CMeshFace& face = mesh.Face(nSlot);
        face.nId = nSlot;
        face.aVertices.assign(aVertices.begin(), aVertices.end());
        mesh.LinkFace(face);
        mesh.SplitPolygon(nSlot);
    }
}
