#include "meshlib/voxels/BlockReducer.h"

#include "meshlib/files/MeshPoint.h"
#include "meshlib/voxels/BlockChooser.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <utility>
#include <vector>

namespace {
void AddCellPoints(const CCellPoints& points, int nSlot, CBlockChooser& chooser) {
    const std::int32_t* pIndex = points.GetIndices(nSlot);
    for (int n = 0; n < points.GetCount(nSlot); ++n)
        chooser.AddPoint(points.GetPoint(pIndex[n]));
}
} // namespace

void CBlockReducer::Reduce(CVoxelGrid& grid) {
    ReduceMixedCells(grid);
    ReduceByNeighbours(grid);
}

// Cells holding points of two or more blocks keep the chosen block's points;
// such a cell is marked and left alone by the neighbourhood step.
void CBlockReducer::ReduceMixedCells(CVoxelGrid& grid) {
    CCellPoints& points = grid.Points();
    CBlockChooser chooser;
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        chooser.Reset();
        AddCellPoints(points, nSlot, chooser);
        if (chooser.GetBlockCount() < 2)
            continue;
        points.KeepBlock(nSlot, chooser.Choose());
        grid.CellBytes()[points.GetCellOf(nSlot)] |= CVoxelGrid::MARK_BIT;
    }
}

void CBlockReducer::ReduceByNeighbours(CVoxelGrid& grid) {
    CCellPoints& points = grid.Points();
    std::vector<std::pair<int, int>> aChoices; // slot, block
    CBlockChooser chooser;
    int aNeighbours[26];
    for (int nSlot = 0; nSlot < points.GetOccupiedCount(); ++nSlot) {
        const int nCell = points.GetCellOf(nSlot);
        if ((grid.CellBytes()[nCell] & CVoxelGrid::MARK_BIT) || points.GetCount(nSlot) < 2)
            continue;
        // The cell's own blocks come first in the block order but its own
        // points are not counted.
        chooser.Reset();
        const std::int32_t* pIndex = points.GetIndices(nSlot);
        for (int n = 0; n < points.GetCount(nSlot); ++n)
            chooser.AddBlock(points.GetPoint(pIndex[n]).nBlock);
        const int nFound = grid.CollectNeighbours26(nCell, aNeighbours);
        for (int n = 0; n < nFound; ++n) {
            const int nOther = points.FindSlot(aNeighbours[n]);
            if (nOther >= 0)
                AddCellPoints(points, nOther, chooser);
        }
        if (chooser.GetBlockCount() >= 2)
            aChoices.emplace_back(nSlot, chooser.Choose());
    }
    for (const auto& [nSlot, nBlock] : aChoices)
        points.KeepBlock(nSlot, nBlock);
    grid.ClearWorkBits();
}
