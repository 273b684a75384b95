#include "meshlib/voxels/GridCleanup.h"

#include "meshlib/voxels/VoxelGrid.h"

#include <cstdint>
#include <cstring>

namespace {
struct tagGRID_WALK {
    int aCells[3];
    int aStride[3];
    std::uint8_t* pCells;

    explicit tagGRID_WALK(CVoxelGrid& grid)
        : aCells{grid.m_nCellsX, grid.m_nCellsY, grid.m_nCellsZ}, aStride{1, grid.m_nCellsX,
                                                                          grid.m_nCellsX *
                                                                              grid.m_nCellsY},
          pCells(grid.CellBytes()) {}

    int State(int nCell) const { return pCells[nCell] & CVoxelGrid::STATE_MASK; }
    void SetState(int nCell, int nState) {
        pCells[nCell] =
            static_cast<std::uint8_t>((pCells[nCell] & ~CVoxelGrid::STATE_MASK) | nState);
    }
    // State of the cell moved by (du, dv) along axes u and v; empty outside.
    int StateAt(const int aPos[3], int nCell, int u, int du, int v, int dv) const {
        const int nu = aPos[u] + du;
        const int nv = aPos[v] + dv;
        if (nu < 0 || nv < 0 || nu >= aCells[u] || nv >= aCells[v])
            return CVoxelGrid::CELL_EMPTY;
        return State(nCell + du * aStride[u] + dv * aStride[v]);
    }
    // Both neighbours along the axis exist.
    bool HasBoth(const int aPos[3], int a) const {
        return aPos[a] >= 1 && aPos[a] <= aCells[a] - 2;
    }
};

bool AxisClosed(int nOpenSides, int a) {
    return ((nOpenSides >> (2 * a)) & 3) == 0;
}

// Cells read at once, a byte each in one word, where a walk can pass over
// them together: most of a grid's volume is empty.
constexpr int QUIET_RUN = 8;
static_assert(QUIET_RUN == sizeof(std::uint64_t));
// Per cell of such a word, the low bit of its state.
constexpr std::uint64_t LOW_STATE_BITS = 0x0101010101010101ull;

// Visits every cell in number order (x fastest) with its position, but
// for runs of QUIET_RUN cells in which isQuiet finds, from their word of
// cell bytes, that the visit would do nothing at any of them: those are
// passed over at once. isQuiet is asked when the walk reaches the run,
// after every earlier visit.
template <typename Quiet, typename Visit>
void ForEachBusyCell(tagGRID_WALK& walk, Quiet isQuiet, Visit visit) {
    int aPos[3];
    int nCell = 0;
    for (aPos[2] = 0; aPos[2] < walk.aCells[2]; ++aPos[2])
        for (aPos[1] = 0; aPos[1] < walk.aCells[1]; ++aPos[1])
            for (aPos[0] = 0; aPos[0] < walk.aCells[0];) {
                if (aPos[0] + QUIET_RUN <= walk.aCells[0]) {
                    std::uint64_t nWord;
                    std::memcpy(&nWord, walk.pCells + nCell, sizeof(nWord));
                    if (isQuiet(nWord)) {
                        aPos[0] += QUIET_RUN;
                        nCell += QUIET_RUN;
                        continue;
                    }
                }
                visit(aPos, nCell);
                ++aPos[0];
                ++nCell;
            }
}

static_assert(CVoxelGrid::CELL_INSIDE == 3 && CVoxelGrid::CELL_BRIDGE == 2);

// No cell of the word is inside (both state bits set).
bool NoneInside(std::uint64_t nWord) {
    return (nWord & (nWord >> 1) & LOW_STATE_BITS) == 0;
}

// No cell of the word is a bridge or inside (the high state bit set).
bool NoneBridgeOrInside(std::uint64_t nWord) {
    return (nWord & (LOW_STATE_BITS << 1)) == 0;
}

// Planes tested by the plane fill, as axis pairs: xy, yz, xz.
constexpr int FILL_PLANES[3][2] = {{0, 1}, {1, 2}, {0, 2}};
constexpr int RING[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// True when the plane fill leaves the QUIET_RUN cells from nCell on as they
// are because they are empty and so are the first ring cells of all three
// planes (the cell before along x and the one before along y): every plane
// then fails on its first ring cell. Needs the cell before nCell along x and
// the row before along y.
bool IsQuietRun(const tagGRID_WALK& walk, int nCell) {
    constexpr std::uint64_t STATE_BITS = LOW_STATE_BITS * CVoxelGrid::STATE_MASK;
    std::uint64_t aWords[3];
    std::memcpy(&aWords[0], walk.pCells + nCell - 1, sizeof(std::uint64_t));
    std::memcpy(&aWords[1], walk.pCells + nCell, sizeof(std::uint64_t));
    std::memcpy(&aWords[2], walk.pCells + nCell - walk.aStride[1], sizeof(std::uint64_t));
    return ((aWords[0] | aWords[1] | aWords[2]) & STATE_BITS) == 0;
}
} // namespace

void CGridCleanup::Clean(CVoxelGrid& grid, int nOpenSides) {
    FillPlanes(grid);
    RemoveThinCells(grid, nOpenSides);
    RemoveLooseBridges(grid, nOpenSides);
    TrimInside(grid, nOpenSides);
}

void CGridCleanup::FillPlanes(CVoxelGrid& grid) {
    tagGRID_WALK walk(grid);
    auto fillCell = [&walk](const int aPos[3], int nCell) {
        const int nState = walk.State(nCell);
        if (nState == CVoxelGrid::CELL_SURFACE)
            return;
        for (const auto& plane : FILL_PLANES) {
            const int nFirst =
                walk.StateAt(aPos, nCell, plane[0], RING[0][0], plane[1], RING[0][1]);
            bool bEqual = nFirst != nState;
            for (int n = 1; n < 8 && bEqual; ++n)
                bEqual =
                    walk.StateAt(aPos, nCell, plane[0], RING[n][0], plane[1], RING[n][1]) == nFirst;
            if (!bEqual)
                continue;
            if (nFirst != CVoxelGrid::CELL_SURFACE)
                walk.SetState(nCell, nFirst);
            return;
        }
    };
    int aPos[3];
    int nCell = 0;
    for (aPos[2] = 0; aPos[2] < walk.aCells[2]; ++aPos[2]) {
        for (aPos[1] = 0; aPos[1] < walk.aCells[1]; ++aPos[1]) {
            for (aPos[0] = 0; aPos[0] < walk.aCells[0]; ++aPos[0], ++nCell) {
                while (aPos[1] >= 1 && aPos[0] >= 1 && aPos[0] + QUIET_RUN <= walk.aCells[0] &&
                       IsQuietRun(walk, nCell)) {
                    aPos[0] += QUIET_RUN;
                    nCell += QUIET_RUN;
                }
                if (aPos[0] == walk.aCells[0])
                    break;
                fillCell(aPos, nCell);
            }
        }
    }
}

void CGridCleanup::RemoveThinCells(CVoxelGrid& grid, int nOpenSides) {
    tagGRID_WALK walk(grid);
    ForEachBusyCell(walk, NoneBridgeOrInside, [&walk, nOpenSides](const int aPos[3], int nCell) {
        const int nState = walk.State(nCell);
        if (nState != CVoxelGrid::CELL_BRIDGE && nState != CVoxelGrid::CELL_INSIDE)
            return;
        for (int a = 0; a < 3; ++a) {
            if (!AxisClosed(nOpenSides, a) || !walk.HasBoth(aPos, a))
                continue;
            if (walk.State(nCell - walk.aStride[a]) == CVoxelGrid::CELL_EMPTY &&
                walk.State(nCell + walk.aStride[a]) == CVoxelGrid::CELL_EMPTY) {
                walk.SetState(nCell, CVoxelGrid::CELL_EMPTY);
                return;
            }
        }
    });
}

void CGridCleanup::RemoveLooseBridges(CVoxelGrid& grid, int nOpenSides) {
    tagGRID_WALK walk(grid);
    ForEachBusyCell(walk, NoneBridgeOrInside, [&walk, nOpenSides](const int aPos[3], int nCell) {
        if (walk.State(nCell) != CVoxelGrid::CELL_BRIDGE)
            return;
        int aNeighbours[6];
        for (int a = 0; a < 3; ++a) {
            aNeighbours[2 * a] = aPos[a] >= 1 ? nCell - walk.aStride[a] : -1;
            aNeighbours[2 * a + 1] = aPos[a] <= walk.aCells[a] - 2 ? nCell + walk.aStride[a] : -1;
        }
        for (const int nNeighbour : aNeighbours) {
            if (nNeighbour >= 0 && walk.State(nNeighbour) == CVoxelGrid::CELL_INSIDE)
                return;
        }
        for (int a = 0; a < 3; ++a) {
            if (!AxisClosed(nOpenSides, a) || !walk.HasBoth(aPos, a))
                continue;
            const int nLow = walk.State(aNeighbours[2 * a]);
            const int nHigh = walk.State(aNeighbours[2 * a + 1]);
            const bool bLoose =
                (nLow == CVoxelGrid::CELL_EMPTY && nHigh == CVoxelGrid::CELL_SURFACE) ||
                (nLow == CVoxelGrid::CELL_SURFACE && nHigh == CVoxelGrid::CELL_EMPTY);
            if (!bLoose)
                continue;
            walk.SetState(nCell, CVoxelGrid::CELL_EMPTY);
            for (const int nNeighbour : aNeighbours) {
                if (nNeighbour >= 0 && walk.State(nNeighbour) == CVoxelGrid::CELL_BRIDGE)
                    walk.SetState(nNeighbour, CVoxelGrid::CELL_EMPTY);
            }
            return;
        }
    });
}

void CGridCleanup::TrimInside(CVoxelGrid& grid, int nOpenSides) {
    grid.ClearWorkBits();
    tagGRID_WALK walk(grid);
    // A frame holds its cell's position: the walk steps from it to its
    // neighbours, so no position is ever worked out from a cell number.
    struct tagFRAME {
        int nCell;
        int nDir;
        int nEmpty;
        int aPos[3];
    };
    std::vector<tagFRAME> aStack;
    auto isMarked = [&walk](int nCell) { return (walk.pCells[nCell] & CVoxelGrid::MARK_BIT) != 0; };
    auto enter = [&](int nCell, const int aPos[3]) {
        if (isMarked(nCell) || walk.State(nCell) != CVoxelGrid::CELL_INSIDE)
            return;
        walk.pCells[nCell] |= CVoxelGrid::MARK_BIT;
        aStack.push_back({nCell, 0, 0, {aPos[0], aPos[1], aPos[2]}});
    };
    // Only inside cells start a walk.
    ForEachBusyCell(walk, NoneInside, [&](const int aStartPos[3], int nStart) {
        enter(nStart, aStartPos);
        while (!aStack.empty()) {
            tagFRAME& frame = aStack.back();
            if (frame.nDir == 6) {
                if (frame.nEmpty > 1)
                    walk.SetState(frame.nCell, CVoxelGrid::CELL_EMPTY);
                aStack.pop_back();
                continue;
            }
            const int nDir = frame.nDir++;
            const int a = nDir / 2;
            if ((nOpenSides >> nDir) & 1)
                continue;
            const bool bPlus = nDir & 1;
            if (bPlus ? frame.aPos[a] >= walk.aCells[a] - 1 : frame.aPos[a] <= 0)
                continue;
            const int nNeighbour = frame.nCell + (bPlus ? walk.aStride[a] : -walk.aStride[a]);
            if (walk.State(nNeighbour) == CVoxelGrid::CELL_EMPTY) {
                ++frame.nEmpty;
                continue;
            }
            int aNeighbourPos[3] = {frame.aPos[0], frame.aPos[1], frame.aPos[2]};
            aNeighbourPos[a] += bPlus ? 1 : -1;
            enter(nNeighbour, aNeighbourPos); // may grow the stack: frame is not used after this
        }
    });
    grid.ClearWorkBits();
}
