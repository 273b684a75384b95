/*
 * Runs voxelizing, lattice building and surface building in turn on points sampled evenly over a
 * sphere, then checks the result. The voxelizer moves the points in place by its origin, the solid
 * run marks inside cells, and the builder leaves a compacted closed triangle surface of sphere
 * topology whose vertices stay within two cells of the sphere.
 */
#include "GridTestSupport.h"
#include "SurfaceTestSupport.h"

#include "meshlib/polymesh/MeshBuilder.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/Voxelizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Points spread evenly over a sphere (a Fibonacci spiral).
std::vector<tagMESH_POINT> SpherePoints(int nPoints, float fRadius) {
    std::vector<tagMESH_POINT> aPoints;
    // The golden angle, about 2.4 radians: turning by it from point to point keeps the spiral's
    // points from lining up.
    const double dGolden = 3.14159265358979 * (3.0 - std::sqrt(5.0));
    for (int n = 0; n < nPoints; ++n) {
        // Steps z evenly from just below 1 to just above -1, so each point covers an equal band of
        // the sphere. With 8000 points, n = 0 gives z = 0.999875.
        const double z = 1.0 - 2.0 * (n + 0.5) / nPoints;
        const double r = std::sqrt(1.0 - z * z);
        const double a = dGolden * n;
        aPoints.push_back(MakePoint(static_cast<float>(100 + fRadius * r * std::cos(a)),
                                    static_cast<float>(-50 + fRadius * r * std::sin(a)),
                                    static_cast<float>(20 + fRadius * z)));
    }
    return aPoints;
}

struct tagSURFACE_RUN {
    CVoxelGrid grid;
    CPolyMesh mesh;
    CVoxelizer voxelizer;

    // aPoints is taken by non-const reference because Voxelize shifts the points in place. Each
    // stage needs the one before it: Voxelize fills the grid, Build reads that grid, and
    // BuildSurface reads the lattice.
    tagSURFACE_RUN(std::vector<tagMESH_POINT>& aPoints, int nGap, int nOpenSides, BOOL bMakeSolid) {
        voxelizer.Voxelize(aPoints.data(), static_cast<int>(aPoints.size()), grid, nGap,
                           nOpenSides);
        CCubeLattice lattice;
        lattice.Build(grid);
        CMeshBuilder(mesh, grid).BuildSurface(lattice, bMakeSolid);
    }
};
} // namespace

TEST(SurfacePipeline, SampledSphereMadeSolidIsAClosedManifoldNearTheSphere) {
    auto aPoints = SpherePoints(8000, 40.0f);
    const auto aOriginal = aPoints;
    tagSURFACE_RUN run(aPoints, 8, 0, TRUE);
    // The points were moved so that their box starts one extent from zero.
    float fMinX = aOriginal[0].x, fMaxX = aOriginal[0].x;
    for (const auto& point : aOriginal) {
        fMinX = std::min(fMinX, point.x);
        fMaxX = std::max(fMaxX, point.x);
    }
    // For the sphere of radius 40 around x = 100, the extent is nearly 80 and the origin lies near
    // x = -20.
    EXPECT_EQ(run.voxelizer.m_vOrigin[0], fMinX - (fMaxX - fMinX));
    // Every point stays moved by the origin; the store holds them cell by
    // cell, so the comparison is by the sorted coordinates.
    auto sortedCoords = [](const std::vector<tagMESH_POINT>& aFrom, const float* pShift) {
        std::vector<std::array<float, 3>> aCoords;
        for (const tagMESH_POINT& point : aFrom)
            aCoords.push_back({point.x - pShift[0], point.y - pShift[1], point.z - pShift[2]});
        std::sort(aCoords.begin(), aCoords.end());
        return aCoords;
    };
    const float aNoShift[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(sortedCoords(aPoints, aNoShift), sortedCoords(aOriginal, run.voxelizer.m_vOrigin));
    EXPECT_GT(CountState(run.grid, CVoxelGrid::CELL_INSIDE), 0);
    const tagSURFACE_STATS stats = SurfaceStats(run.mesh);
    ASSERT_GT(stats.nFaces, 100);
    EXPECT_EQ(stats.nBorderEdges, 0);
    EXPECT_EQ(stats.nNonManifoldEdges, 0);
    EXPECT_EQ(stats.nNonManifoldVertices, 0);
    // Vertices minus edges plus faces equals 2 only for a closed surface with no handles.
    EXPECT_EQ(stats.nVertices - stats.nEdges + stats.nFaces, 2);
    // Compacted: every vertex has faces, every face is a triangle.
    EXPECT_EQ(stats.nVertices, run.mesh.RegularVertexCount());
    EXPECT_EQ(stats.nFaces, run.mesh.m_nFaces);
    for (int f = 0; f < run.mesh.m_nFaces; ++f)
        EXPECT_EQ(run.mesh.Face(f).VertexCount(), 3);

    // Every vertex lies within two cells of the sphere (moved coordinates).
    const float fCell = (run.grid.m_vMax[0] - run.grid.m_vMin[0]) / run.grid.m_nCellsX;
    const float aCentre[3] = {100 - run.voxelizer.m_vOrigin[0], -50 - run.voxelizer.m_vOrigin[1],
                              20 - run.voxelizer.m_vOrigin[2]};
    for (int v = 0; v < run.mesh.RegularVertexCount(); ++v) {
        const VECTORF p = run.mesh.VertexPosition(v);
        const float d = std::sqrt((p.x - aCentre[0]) * (p.x - aCentre[0]) +
                                  (p.y - aCentre[1]) * (p.y - aCentre[1]) +
                                  (p.z - aCentre[2]) * (p.z - aCentre[2]));
        ASSERT_NEAR(d, 40.0f, 2 * fCell) << v;
    }
}
