#include "GridTestSupport.h"

#include "meshlib/pipeline/MeshProgress.h"
#include "meshlib/voxels/CellSizeSearch.h"
#include "meshlib/voxels/GridLimits.h"
#include "meshlib/voxels/Voxelizer.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {
class CCountingProgress : public IMeshProgress {
public:
    int m_nChecks = 0;
    int m_nPos = 0;
    void CheckCancel() override { ++m_nChecks; }
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override { m_nPos = nPos; }
};

// Eight points in each of the four cells that cell size 1 makes over a box
// of 1 x 2 x 2 (minimum at the origin).
std::vector<tagMESH_POINT> EightPerUnitCell() {
    std::vector<tagMESH_POINT> aPoints;
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            for (int n = 0; n < 8; ++n)
                aPoints.push_back(MakePoint(0.1f * n, j + 0.1f * n, k + 0.1f * n));
    aPoints.push_back(MakePoint(1, 2, 2)); // the box's high corner, in the last cell
    return aPoints;
}
} // namespace

TEST(CellSizeSearch, MeanEqualToGapAtFirstStepStopsAtOnce) {
    auto aPoints = EightPerUnitCell();
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {1, 2, 2};
    const int nPoints = static_cast<int>(aPoints.size());
    // 33 points over 4 cells: integer mean 8.
    ASSERT_EQ(CCellSizeSearch::MeanPointsPerCell(1.0f, aPoints.data(), nPoints, boxMin, boxMax), 8);
    CCountingProgress progress;
    const float fSize = CCellSizeSearch(&progress).Find(aPoints.data(), nPoints, boxMin, boxMax, 8);
    EXPECT_EQ(fSize, 1.0f);
    EXPECT_EQ(progress.m_nChecks, 1);
}

TEST(CellSizeSearch, MeanCountsCellsRevisitedOutOfOrder) {
    // Points return to cells left before, in a box counted by a bit per
    // cell (size 1) and in one far too large for that (size 1e-4).
    const std::vector<tagMESH_POINT> aPoints = {
        MakePoint(0.1f, 0.1f, 0.1f), MakePoint(0.9f, 1.9f, 1.9f), MakePoint(0.2f, 0.2f, 0.2f),
        MakePoint(0.9f, 1.9f, 1.9f), MakePoint(0.1f, 0.1f, 0.1f), MakePoint(0.5f, 1.5f, 0.5f)};
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {1, 2, 2};
    const int nPoints = static_cast<int>(aPoints.size());
    // Three cells at size 1 (6 / 3); four at size 1e-4 (6 / 4).
    EXPECT_EQ(CCellSizeSearch::MeanPointsPerCell(1.0f, aPoints.data(), nPoints, boxMin, boxMax), 2);
    EXPECT_EQ(CCellSizeSearch::MeanPointsPerCell(1e-4f, aPoints.data(), nPoints, boxMin, boxMax),
              1);
}

TEST(CellSizeSearch, StopsAtSecondIncrease) {
    auto aPoints = EightPerUnitCell();
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {1, 2, 2};
    // Mean 8 is always below 100: sizes 1, 1.5, then 1.75 and stop.
    CCountingProgress progress;
    const float fSize = CCellSizeSearch(&progress).Find(
        aPoints.data(), static_cast<int>(aPoints.size()), boxMin, boxMax, 100);
    EXPECT_FLOAT_EQ(fSize, 1.75f);
    EXPECT_EQ(progress.m_nChecks, 2);
}

TEST(CellSizeSearch, CoincidentPointsEndTheSearch) {
    // Every point at one of two places: the mean never falls to 1, so the
    // search would shrink the cells for ever; it must end with a usable size.
    std::vector<tagMESH_POINT> aPoints(50, MakePoint(0, 0, 0));
    aPoints.resize(100, MakePoint(1, 1, 1));
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {1, 1, 1};
    CCountingProgress progress;
    const float fSize = CCellSizeSearch(&progress).Find(
        aPoints.data(), static_cast<int>(aPoints.size()), boxMin, boxMax, 1);
    EXPECT_GT(fSize, 0.0f);
    EXPECT_LE(progress.m_nChecks, CCellSizeSearch::MAX_STEPS);
    EXPECT_GT(GridCellCount(boxMin, boxMax, fSize), 0);
}

TEST(CellSizeSearch, FlatBoxUsesSmallestNonZeroExtent) {
    std::vector<tagMESH_POINT> aPoints = {MakePoint(0, 0, 5), MakePoint(2, 4, 5)};
    const float boxMin[3] = {0, 0, 5};
    const float boxMax[3] = {2, 4, 5};
    EXPECT_EQ(CCellSizeSearch::MeanPointsPerCell(2.0f, aPoints.data(), 2, boxMin, boxMax), 1);
    const float fSize = CCellSizeSearch(nullptr).Find(aPoints.data(), 2, boxMin, boxMax, 1);
    EXPECT_EQ(fSize, 2.0f);
}

TEST(VoxelGrid, BuildAddsASpareLayerOnEverySide) {
    CVoxelGrid grid;
    const float boxMin[3] = {10, 10, 10};
    const float boxMax[3] = {20, 15, 12.5f};
    grid.Build(boxMin, boxMax, 2.5f);
    EXPECT_EQ(grid.m_nCellsX, 6);
    EXPECT_EQ(grid.m_nCellsY, 4);
    EXPECT_EQ(grid.m_nCellsZ, 3);
    EXPECT_FLOAT_EQ(grid.m_vMin[0], 7.5f);
    EXPECT_FLOAT_EQ(grid.m_vMax[0], 22.5f);
    EXPECT_FLOAT_EQ(grid.m_vMax[2], 15.0f);
    EXPECT_EQ(CountState(grid, CVoxelGrid::CELL_EMPTY), 6 * 4 * 3);
}

TEST(VoxelGrid, PointsMapToInnerCellsOnly) {
    CVoxelGrid grid;
    const float boxMin[3] = {4, 4, 4};
    const float boxMax[3] = {8, 8, 8};
    grid.Build(boxMin, boxMax, 1.0f);
    ASSERT_EQ(grid.m_nCellsX, 6);
    struct {
        float p[3];
        int i, j, k;
    } const cases[] = {
        {{8, 8, 8}, 4, 4, 4}, // box maximum: last inner cell n-2
        {{4, 4, 4}, 1, 1, 1}, // box minimum: first inner cell
        {{5.5f, 6.2f, 4.9f}, 2, 3, 1},
        {{3.2f, 8.9f, 5}, 1, 4, 2}, // in the spare layer: clamped inwards
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.PointToCell(c.p), grid.CellNumber(c.i, c.j, c.k)) << c.p[0] << " " << c.p[1];
    }
    const float outside[3] = {100, 5, 5};
    EXPECT_EQ(grid.PointToCell(outside), -1);
    float centre[3];
    grid.CellCentre(grid.CellNumber(2, 3, 1), centre);
    EXPECT_FLOAT_EQ(centre[0], 5.5f);
    EXPECT_FLOAT_EQ(centre[1], 6.5f);
    EXPECT_FLOAT_EQ(centre[2], 4.5f);
}

TEST(VoxelGrid, NeighbourhoodStopsAtTheBorder) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 4);
    int aCells[26];
    EXPECT_EQ(grid.CollectNeighbours26(grid.CellNumber(1, 1, 1), aCells), 26);
    EXPECT_EQ(aCells[0], grid.CellNumber(0, 1, 1));
    EXPECT_EQ(aCells[5], grid.CellNumber(1, 1, 2));
    EXPECT_EQ(grid.CollectNeighbours26(grid.CellNumber(0, 0, 0), aCells), 7);
    EXPECT_EQ(grid.Neighbour(grid.CellNumber(3, 2, 2), 1), -1);
    EXPECT_EQ(grid.Neighbour(grid.CellNumber(3, 2, 2), 0), grid.CellNumber(2, 2, 2));
}

TEST(VoxelGrid, TooFineGridRaisesMemoryError) {
    CVoxelGrid grid;
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {1000, 1000, 1000};
    EXPECT_THROW(grid.Build(boxMin, boxMax, 0.01f), CMemoryException*);
}

TEST(Voxelizer, CancelAtTheSearchOrTheBridgingLeavesByTheException) {
    // The cancel check throws at its n-th call: the first is the search's
    // first step; a later one lies in gap bridging, after the grid is built.
    class CCancelAt : public CCountingProgress {
    public:
        explicit CCancelAt(int nCall) : m_nCall(nCall) {}
        void CheckCancel() override {
            if (++m_nChecks == m_nCall)
                throw m_nCall;
        }
        int m_nCall;
    };
    for (const int nCall : {1, 6}) {
        auto aPoints = EightPerUnitCell();
        CVoxelGrid grid;
        CCancelAt progress(nCall);
        EXPECT_THROW(CVoxelizer(&progress).Voxelize(aPoints.data(),
                                                    static_cast<int>(aPoints.size()), grid, 8, 0),
                     int);
        EXPECT_EQ(progress.GetPos(), nCall == 1 ? 0 : 10) << nCall;
    }
}
