// Marks the empty cells of a voxel grid that lie inside the scanned surface
// or towards the open sides of the point box.
//
// Rays along every inner row set one bit per walk direction where the walk's
// parity says "inside"; a vote over the six bits marks cells when a side is
// open; with a z side open the volume behind an open sheet is marked
// (MarkBehindOpenSheet); finally every empty cell that is closed in by
// non-empty cells in all six directions is marked (in cell number order,
// earlier marks counting). Every step is a linear pass over the grid. The
// rays and the vote, whose rows and cells are each decided on their own,
// run in ranges on a worker pool when there is one.
#pragma once

class CParallelRanges;
class CVoxelGrid;

class CInsideMarker {
public:
    explicit CInsideMarker(CParallelRanges* pPool = nullptr) : m_pPool(pPool) {}

    void Mark(CVoxelGrid& grid, int nOpenSides);

private:
    void CastRays(CVoxelGrid& grid, int nOpenSides);
    void VoteRays(CVoxelGrid& grid, int nOpenSides);
    void MarkEnclosed(CVoxelGrid& grid);

    CParallelRanges* m_pPool;
};
