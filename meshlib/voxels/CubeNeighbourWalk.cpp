/*
 * Finds the face neighbours of lattice cubes visited in cube order by matching position numbers,
 * without searching the lattice's position hash.
 */
#include "meshlib/voxels/CubeNeighbourWalk.h"

#include "meshlib/voxels/CellNeighbourhood.h"
#include "meshlib/voxels/CubeLattice.h"

void CCubeNeighbourWalk::Neighbours(int nCube, int aNeighbours[6]) {
    const int nCubes = m_lattice.GetCubeCount();
    const int nSlot = m_lattice.GetCube(nCube).nSlot;
    const int nX = m_lattice.m_nCubesX;
    const int nY = m_lattice.m_nCubesY;
    const int i = nSlot % nX;
    const int j = nSlot / nX % nY;
    const int k = nSlot / nX / nY;
    for (int nDir = 0; nDir < 6; ++nDir) {
        const tagCELL_OFFSET& d = g_aNeighbourOffsets26[nDir];
        const int ni = i + d.dx;
        const int nj = j + d.dy;
        const int nk = k + d.dz;
        if (ni < 0 || nj < 0 || nk < 0 || ni >= nX || nj >= nY || nk >= m_lattice.m_nCubesZ) {
            aNeighbours[nDir] = NONE;
            continue;
        }
        // Position number of the neighbour, x fastest: in a 10 by 5 lattice, the cube (3, 3, 1)
        // has number 3 + 10 * (3 + 5 * 1) = 83.
        const int nTarget = ni + nX * (nj + nY * nk);
        int& nCursor = m_aCursor[nDir];
        // The cursor stops at the first cube whose number is not below the target and never moves
        // back.
        while (nCursor < nCubes && m_lattice.GetCube(nCursor).nSlot < nTarget)
            ++nCursor;
        aNeighbours[nDir] =
            nCursor < nCubes && m_lattice.GetCube(nCursor).nSlot == nTarget ? nCursor : NONE;
    }
}
