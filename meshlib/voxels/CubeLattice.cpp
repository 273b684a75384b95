#include "meshlib/voxels/CubeLattice.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/support/PoolRanges.h"
#include "meshlib/voxels/CellNeighbourhood.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {
struct tagCORNER_COUNT {
    int nEmpty = 0;
    int nSurface = 0;
    int nInside = 0;
};

// Offsets of the eight corner cells of a cube, in corner order.
void CornerCells(const CVoxelGrid& grid, int i, int j, int k, int aCorners[8]) {
    const int nBase = grid.CellNumber(i, j, k);
    const int nY = grid.m_nCellsX;
    const int nZ = grid.m_nCellsX * grid.m_nCellsY;
    const int aOffsets[8] = {0, 1, 1 + nY, nY, nZ, 1 + nZ, 1 + nY + nZ, nY + nZ};
    for (int c = 0; c < 8; ++c)
        aCorners[c] = nBase + aOffsets[c];
}

tagCORNER_COUNT CountCorners(const CVoxelGrid& grid, const int aCorners[8]) {
    tagCORNER_COUNT count;
    const std::uint8_t* pCells = grid.CellBytes();
    for (int c = 0; c < 8; ++c) {
        switch (pCells[aCorners[c]] & CVoxelGrid::STATE_MASK) {
        case CVoxelGrid::CELL_EMPTY:
            ++count.nEmpty;
            break;
        case CVoxelGrid::CELL_INSIDE:
            ++count.nInside;
            break;
        default:
            ++count.nSurface;
            break;
        }
    }
    return count;
}

// Corner c of a cube lies at (CORNER_AT[c][0], [1], [2]) from its first corner
// (the order of CornerCells).
constexpr int CORNER_AT[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// For each of the 26 neighbour cubes, the corners of a cube that are also
// corners of the neighbour, as a bit per corner.
constexpr std::array<int, 26> SharedCorners() {
    std::array<int, 26> aShared{};
    for (int n = 0; n < 26; ++n) {
        const int aOffset[3] = {g_aNeighbourOffsets26[n].dx, g_aNeighbourOffsets26[n].dy,
                                g_aNeighbourOffsets26[n].dz};
        for (int c = 0; c < 8; ++c) {
            bool bShared = true;
            for (int a = 0; a < 3; ++a) {
                const int nAlong = CORNER_AT[c][a] - aOffset[a];
                bShared = bShared && (nAlong == 0 || nAlong == 1);
            }
            if (bShared)
                aShared[static_cast<std::size_t>(n)] |= 1 << c;
        }
    }
    return aShared;
}
constexpr std::array<int, 26> SHARED_CORNERS = SharedCorners();

// True when the four cells (x, j, k), (x, j+1, k), (x, j, k+1), (x, j+1, k+1)
// of the cell nCell = (x, j, k) are empty: a cube face at x with no corner
// set. Two such faces in a row make an all-empty cube, which Build skips.
bool IsEmptyColumn(const std::uint8_t* pCells, int nCell, int nY, int nZ) {
    return ((pCells[nCell] | pCells[nCell + nY] | pCells[nCell + nZ] | pCells[nCell + nY + nZ]) &
            CVoxelGrid::STATE_MASK) == 0;
}

// Columns read at once by AreEmptyColumns.
constexpr int COLUMN_RUN = 8;
// Rows of cubes along x in one range of the classification on the pool.
constexpr std::size_t ROWS_PER_RANGE = 256;

// IsEmptyColumn for the COLUMN_RUN cells nCell .. nCell + COLUMN_RUN - 1 of
// the row, read a machine word per row: most of a grid's volume is empty.
bool AreEmptyColumns(const std::uint8_t* pCells, int nCell, int nY, int nZ) {
    static_assert(COLUMN_RUN == sizeof(std::uint64_t));
    constexpr std::uint64_t STATE_BITS = 0x0101010101010101ull * CVoxelGrid::STATE_MASK;
    std::uint64_t aRows[4];
    std::memcpy(&aRows[0], pCells + nCell, sizeof(std::uint64_t));
    std::memcpy(&aRows[1], pCells + nCell + nY, sizeof(std::uint64_t));
    std::memcpy(&aRows[2], pCells + nCell + nZ, sizeof(std::uint64_t));
    std::memcpy(&aRows[3], pCells + nCell + nY + nZ, sizeof(std::uint64_t));
    return ((aRows[0] | aRows[1] | aRows[2] | aRows[3]) & STATE_BITS) == 0;
}
} // namespace

void CCubeLattice::Build(const CVoxelGrid& grid, CParallelRanges* pPool) {
    Free();
    m_nCubesX = grid.m_nCellsX - 1;
    m_nCubesY = grid.m_nCellsY - 1;
    m_nCubesZ = grid.m_nCellsZ - 1;
    if (m_nCubesX <= 0 || m_nCubesY <= 0 || m_nCubesZ <= 0)
        return;
    const std::uint8_t* pCells = grid.CellBytes();
    const int nY = grid.m_nCellsX;
    const int nZ = grid.m_nCellsX * grid.m_nCellsY;
    // The rows of cubes (along x) are classified range by range; each range
    // lists its cubes in slot order, and the lists are joined in range order.
    const auto nRows = static_cast<std::size_t>(m_nCubesY) * static_cast<std::size_t>(m_nCubesZ);
    std::vector<std::vector<int>> aRangeSlots(
        static_cast<std::size_t>(pool_ranges::RangeCount(pPool, nRows, ROWS_PER_RANGE)));
    pool_ranges::RunRanges(
        pPool, nRows, ROWS_PER_RANGE, [&](int nRange, std::size_t nBegin, std::size_t nEnd) {
            std::vector<int>& aSlots = aRangeSlots[static_cast<std::size_t>(nRange)];
            int aCorners[8];
            for (std::size_t nRowOfCubes = nBegin; nRowOfCubes < nEnd; ++nRowOfCubes) {
                const int j = static_cast<int>(nRowOfCubes % static_cast<std::size_t>(m_nCubesY));
                const int k = static_cast<int>(nRowOfCubes / static_cast<std::size_t>(m_nCubesY));
                const int nRow = grid.CellNumber(0, j, k);
                bool bPreviousEmpty = IsEmptyColumn(pCells, nRow, nY, nZ);
                for (int i = 0; i < m_nCubesX; ++i) {
                    // Empty columns i .. i + COLUMN_RUN leave the cubes i .. i +
                    // COLUMN_RUN - 1 all empty.
                    while (bPreviousEmpty && i + COLUMN_RUN <= m_nCubesX &&
                           AreEmptyColumns(pCells, nRow + i + 1, nY, nZ))
                        i += COLUMN_RUN;
                    if (i == m_nCubesX)
                        break;
                    // A cube whose two corner columns (x = i and i + 1) are empty is all empty.
                    const bool bNextEmpty = IsEmptyColumn(pCells, nRow + i + 1, nY, nZ);
                    const bool bAllEmpty = bPreviousEmpty && bNextEmpty;
                    bPreviousEmpty = bNextEmpty;
                    if (bAllEmpty)
                        continue;
                    CornerCells(grid, i, j, k, aCorners);
                    const tagCORNER_COUNT count = CountCorners(grid, aCorners);
                    if (count.nSurface == 8 || count.nInside == 8)
                        continue;
                    // Cubes between surface and inside cells only are kept near
                    // the border of the inside volume.
                    if (count.nEmpty == 0 && !HasEmptyInsideNeighbour(grid, i, j, k))
                        continue;
                    aSlots.push_back(i + m_nCubesX * (j + m_nCubesY * k));
                }
            }
        });
    // The cubes are written once, in an array of their final size.
    std::vector<std::size_t> aFirst(aRangeSlots.size() + 1, 0);
    for (std::size_t r = 0; r < aRangeSlots.size(); ++r)
        aFirst[r + 1] = aFirst[r] + aRangeSlots[r].size();
    m_aCubes.resize(aFirst.back());
    pool_ranges::RunRanges(pPool, aRangeSlots.size(), 1,
                           [&](int, std::size_t nBegin, std::size_t nEnd) {
                               for (std::size_t r = nBegin; r < nEnd; ++r) {
                                   for (std::size_t n = 0; n < aRangeSlots[r].size(); ++n) {
                                       CVoxelCube& cube = m_aCubes[aFirst[r] + n];
                                       cube.nSlot = aRangeSlots[r][n];
                                       int i, j, k;
                                       PositionOf(cube.nSlot, i, j, k);
                                       CornerCells(grid, i, j, k, cube.apCorners);
                                   }
                               }
                           });
}

void CCubeLattice::IndexPositions() {
    m_slots.Reset(m_aCubes.size());
    for (std::size_t n = 0; n < m_aCubes.size(); ++n)
        m_slots.Insert(static_cast<std::uint64_t>(m_aCubes[n].nSlot), static_cast<std::int32_t>(n));
}

// A cube among the 26 around (i, j, k) whose corners are only empty and
// inside cells, with at least one of each.
bool CCubeLattice::HasEmptyInsideNeighbour(const CVoxelGrid& grid, int i, int j, int k) const {
    int aCorners[8];
    CornerCells(grid, i, j, k, aCorners);
    int nSurfaceCorners = 0;
    for (int c = 0; c < 8; ++c) {
        const int nState = grid.GetState(aCorners[c]);
        if (nState != CVoxelGrid::CELL_EMPTY && nState != CVoxelGrid::CELL_INSIDE)
            nSurfaceCorners |= 1 << c;
    }
    for (int n = 0; n < 26; ++n) {
        // A surface corner shared with the neighbour rules it out unread.
        if (SHARED_CORNERS[static_cast<std::size_t>(n)] & nSurfaceCorners)
            continue;
        const tagCELL_OFFSET& d = g_aNeighbourOffsets26[n];
        const int ni = i + d.dx;
        const int nj = j + d.dy;
        const int nk = k + d.dz;
        if (ni < 0 || nj < 0 || nk < 0 || ni >= m_nCubesX || nj >= m_nCubesY || nk >= m_nCubesZ)
            continue;
        CornerCells(grid, ni, nj, nk, aCorners);
        const tagCORNER_COUNT count = CountCorners(grid, aCorners);
        if (count.nSurface == 0 && count.nEmpty > 0 && count.nInside > 0)
            return true;
    }
    return false;
}

void CCubeLattice::PolygonizeAll(const CVoxelGrid& grid, CPolyMesh& mesh, BOOL bMakeSolid) {
    m_nFirstFace = mesh.FaceSlotCount();
    // Sizing the arrays once avoids moving every record as they grow, and
    // the doubled arrays that growth leaves behind.
    std::size_t nVertices = 0;
    std::size_t nFaces = 0;
    for (const CVoxelCube& cube : m_aCubes) {
        int nCubeVertices, nCubeFaces;
        cube.CountPolygons(grid, bMakeSolid, nCubeVertices, nCubeFaces);
        nVertices += static_cast<std::size_t>(nCubeVertices);
        nFaces += static_cast<std::size_t>(nCubeFaces);
    }
    mesh.m_aVertices.reserve(mesh.m_aVertices.size() + nVertices);
    // The polygons are split into triangles next (one per corner beyond
    // two), which takes slots in steps of FACE_SLOT_STEP.
    const std::size_t nTriangles = nVertices - 2 * nFaces;
    mesh.m_aFaces.reserve(mesh.m_aFaces.size() + std::max(nFaces, nTriangles) +
                          static_cast<std::size_t>(CPolyMesh::FACE_SLOT_STEP));
    for (CVoxelCube& cube : m_aCubes)
        cube.Polygonize(grid, mesh, bMakeSolid);
}

void CCubeLattice::AssignFaces(const CPolyMesh& mesh) {
    for (CVoxelCube& cube : m_aCubes)
        cube.nFirstFace = cube.nFaceCount = 0;
    const CVoxelCube* pBegin = m_aCubes.data();
    const CVoxelCube* pEnd = pBegin + m_aCubes.size();
    auto cubeOf = [&](int f) -> CVoxelCube* {
        const CVoxelCube* pCube = mesh.Face(f).pCube;
        return pCube >= pBegin && pCube < pEnd ? &m_aCubes[static_cast<std::size_t>(pCube - pBegin)]
                                               : nullptr;
    };
    const int nFirst = std::min(m_nFirstFace, mesh.m_nFaces);
    for (int f = nFirst; f < mesh.m_nFaces; ++f) {
        if (CVoxelCube* pCube = cubeOf(f))
            ++pCube->nFaceCount;
    }
    int nNext = 0;
    for (CVoxelCube& cube : m_aCubes) {
        cube.nFirstFace = nNext;
        nNext += cube.nFaceCount;
        cube.nFaceCount = 0;
    }
    m_aFaceList.assign(static_cast<std::size_t>(nNext), -1);
    for (int f = nFirst; f < mesh.m_nFaces; ++f) {
        if (CVoxelCube* pCube = cubeOf(f))
            m_aFaceList[static_cast<std::size_t>(pCube->nFirstFace + pCube->nFaceCount++)] = f;
    }
}

void CCubeLattice::Free() {
    CLargeVector<CVoxelCube>().swap(m_aCubes);
    std::vector<int>().swap(m_aFaceList);
    m_nFirstFace = 0;
    m_slots.Free();
}

void CCubeLattice::PositionOf(int nSlot, int& i, int& j, int& k) const {
    i = nSlot % m_nCubesX;
    const int nRow = nSlot / m_nCubesX;
    j = nRow % m_nCubesY;
    k = nRow / m_nCubesY;
}

CVoxelCube* CCubeLattice::FindCube(int i, int j, int k) {
    if (i < 0 || j < 0 || k < 0 || i >= m_nCubesX || j >= m_nCubesY || k >= m_nCubesZ)
        return nullptr;
    if (m_slots.GetCount() != m_aCubes.size())
        IndexPositions();
    const int nIndex =
        m_slots.Find(static_cast<std::uint64_t>(i + m_nCubesX * (j + m_nCubesY * k)));
    return nIndex < 0 ? nullptr : &m_aCubes[static_cast<std::size_t>(nIndex)];
}

CVoxelCube* CCubeLattice::Neighbour(const CVoxelCube& cube, int nDir) {
    int i, j, k;
    PositionOf(cube.nSlot, i, j, k);
    const tagCELL_OFFSET& d = g_aNeighbourOffsets26[nDir];
    return FindCube(i + d.dx, j + d.dy, k + d.dz);
}
