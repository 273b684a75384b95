// Reduction of voxel cells to the points of one scan block.
//
// Where scans overlap, a cell keeps only the points of one block: a cell that
// mixes blocks keeps its chosen block; a cell of one block keeps it only when
// its 26 neighbours, taken together, choose the same block (else it keeps the
// neighbours' choice). All neighbourhood choices are made before any is applied.
#pragma once

class CVoxelGrid;

class CBlockReducer {
public:
    void Reduce(CVoxelGrid& grid);

private:
    void ReduceMixedCells(CVoxelGrid& grid);
    void ReduceByNeighbours(CVoxelGrid& grid);
};
