// First stage of meshing: loose scan points become a classified voxel grid.
//
// The points are moved so that their box starts one extent away from the
// origin, the cell size is searched, the grid is built, the points are
// assigned, one-cell gaps are bridged, the enclosed volume (and the volume
// towards open sides) is marked inside and the grid is cleaned.
#pragma once

class CParallelRanges;
class CVoxelGrid;
class IMeshProgress;
struct tagMESH_POINT;

class CVoxelizer {
public:
    float m_vOrigin[3] = {0, 0, 0};
    IMeshProgress* m_pProgress = nullptr;
    // Runs the passes over the points in ranges on several threads; null:
    // on the caller's. The grid does not depend on it.
    CParallelRanges* m_pPool = nullptr;

    explicit CVoxelizer(IMeshProgress* pProgress = nullptr) : m_pProgress(pProgress) {}

    // Moves the points by -m_vOrigin (they stay moved) and fills the grid
    // with states empty, surface and inside. Returns 1.
    int Voxelize(tagMESH_POINT* pPoints, int nPoints, CVoxelGrid& grid, int nGapSize,
                 int nOpenSides);
    // Every empty cell between two surface cells (straight across, or across
    // a one-cell step) becomes a bridge cell. Checks cancel once per row.
    void BridgeGaps(CVoxelGrid& grid);

private:
    void SetProgress(int nPos);
};
