// Point assignment, vertex moves and the smoothing loop.
#include "meshlib/polymesh/MeshRefiner.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"
#include "meshlib/tests/ScriptedProgress.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Centre of the fan and of the test grid.
constexpr float CX = 50.0f, CY = 50.0f, CZ = 50.0f;

// A hexagonal fan in the plane z = 50 around vertex 0, which is lifted by
// fLift; the ring has radius 10.
class FanFixture : public ::testing::Test {
protected:
    // Vertex 0 sits at the centre, raised by fLift. Vertices 1 to 6 lie on the ring at 60 degree
    // steps. Face i is (0, i + 1, i + 2), with the last face wrapping back to vertex 1.
    void BuildFan(float fLift) {
        AddTestVertex(m_mesh, CX, CY, CZ + fLift);
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265358979 / 3.0;
            AddTestVertex(m_mesh, CX + 10.0f * static_cast<float>(std::cos(a)),
                          CY + 10.0f * static_cast<float>(std::sin(a)), CZ);
        }
        for (int i = 0; i < 6; ++i)
            AddTestFace(m_mesh, {0, 1 + i, 1 + (i + 1) % 6});
    }

    // The grid around the fan, with points on the plane z = 50 inside the
    // hexagon when bWithPoints.
    void BuildGrid(bool bWithPoints, float fCellSize = 4.0f) {
        // A box 30 by 30 by 20 around the fan.
        const float boxMin[3] = {35, 35, 40};
        const float boxMax[3] = {65, 65, 60};
        m_grid.Build(boxMin, boxMax, fCellSize);
        if (!bWithPoints)
            return;
        // Offsets with |i| + |j| <= 10 inside -8..8, spaced 0.8. The farthest, (8, 2), lands 6.6
        // from the centre, inside the hexagon's inner radius of 10 cos 30, about 8.66.
        for (int j = -8; j <= 8; ++j)
            for (int i = -8; i <= 8; ++i) {
                if (std::abs(i) + std::abs(j) > 10)
                    continue;
                tagMESH_POINT p;
                p.nBlock = 0;
                p.x = CX + 0.8f * static_cast<float>(i);
                p.y = CY + 0.8f * static_cast<float>(j);
                p.z = CZ;
                m_aPoints.push_back(p);
            }
        m_grid.AssignPoints(m_aPoints.data(), static_cast<int>(m_aPoints.size()));
    }

    CPolyMesh m_mesh;
    CVoxelGrid m_grid;
    std::vector<tagMESH_POINT> m_aPoints;
    tagPROGRESS_LOG m_log;
    // Declared after m_log, which it writes into.
    CScriptedProgress m_progress{m_log};
};

} // namespace

TEST_F(FanFixture, VertexWithoutPointsMovesToTheMeanOfItsNeighbours) {
    BuildFan(5.0f);
    CMeshRefiner refiner(m_mesh, m_grid);
    refiner.ComputeFaceWeights();
    // With no points assigned, the vertex goes to the mean of its symmetric ring, the centre
    // itself.
    refiner.MoveVertex(0, false);
    const VECTORF pos = m_mesh.VertexPosition(0);
    EXPECT_NEAR(pos.x, CX, 1e-4);
    EXPECT_NEAR(pos.y, CY, 1e-4);
    EXPECT_NEAR(pos.z, CZ, 1e-4);
}

TEST_F(FanFixture, VertexMovesWhereItsPointsAndNeighboursAgree) {
    BuildFan(5.0f);
    CMeshRefiner refiner(m_mesh, m_grid);
    refiner.ComputeFaceWeights();
    // Each face gets points where the point model expects them with the
    // centre vertex in the plane of its ring.
    const VECTORF target(CX, CY, CZ);
    // Reserving all 240 points up front keeps emplace_back from reallocating, so the point
    // addresses pushed into each face stay valid.
    m_aPoints.reserve(6 * 40);
    for (int f = 0; f < 6; ++f) {
        int a = -1, b = -1;
        ASSERT_TRUE(m_mesh.Face(f).OtherVertices(0, a, b));
        const VECTORF w = refiner.FaceWeight(f);
        const VECTORF pa = m_mesh.VertexPosition(a);
        const VECTORF pb = m_mesh.VertexPosition(b);
        for (int n = 0; n < 40; ++n) {
            tagMESH_POINT& p = m_aPoints.emplace_back();
            // Each point is the face weight's combination of the target and the face's two ring
            // vertices, the spot the point model expects with the centre vertex flat.
            p.x = w.x * target.x + w.y * pa.x + w.z * pb.x;
            p.y = w.x * target.y + w.y * pa.y + w.z * pb.y;
            p.z = w.x * target.z + w.y * pa.z + w.z * pb.z;
            m_mesh.Face(f).aPoints.push_back(&p);
        }
    }
    double dMisfit = 0.0;
    // While lifted, the vertex has a priority and a positive misfit; after the move the misfit
    // drops to about 0.
    ASSERT_EQ(refiner.ComputePriority(0, dMisfit), 1);
    EXPECT_GT(dMisfit, 0.0);
    refiner.MoveVertex(0, false);
    const VECTORF pos = m_mesh.VertexPosition(0);
    EXPECT_NEAR(pos.x, CX, 1e-3);
    EXPECT_NEAR(pos.y, CY, 1e-3);
    EXPECT_NEAR(pos.z, CZ, 1e-3);
    ASSERT_EQ(refiner.ComputePriority(0, dMisfit), 1);
    EXPECT_NEAR(dMisfit, 0.0, 1e-6);
}

TEST_F(FanFixture, VertexWithoutFacesStaysAndHasNoPriority) {
    BuildFan(5.0f);
    const int nLone = AddTestVertex(m_mesh, 1.0f, 2.0f, 3.0f);
    m_mesh.Vertex(nLone).fPriority = 7.0f;
    CMeshRefiner refiner(m_mesh, m_grid);
    refiner.ComputeFaceWeights();
    // A vertex with no faces keeps its position. ComputePriority returns 0, zeroes the misfit and
    // leaves fPriority at 7.
    refiner.MoveVertex(nLone, true);
    EXPECT_EQ(m_mesh.VertexPosition(nLone), VECTORF(1.0f, 2.0f, 3.0f));
    double dMisfit = 1.0;
    EXPECT_EQ(refiner.ComputePriority(nLone, dMisfit), 0);
    EXPECT_EQ(dMisfit, 0.0);
    EXPECT_EQ(m_mesh.Vertex(nLone).fPriority, 7.0f);
}

TEST_F(FanFixture, NoPointsMeanNoSmoothingPass) {
    BuildFan(5.0f);
    BuildGrid(false);
    CMeshRefiner refiner(m_mesh, m_grid, &m_progress);
    refiner.ComputeFaceWeights();
    // Without points, Smooth makes no cancel check, moves nothing and keeps all six faces linked.
    refiner.Smooth();
    EXPECT_TRUE(m_log.aPosAtCheck.empty());
    EXPECT_EQ(m_mesh.VertexPosition(0), VECTORF(CX, CY, CZ + 5.0f));
    EXPECT_EQ(m_mesh.LinkedFaceCount(), 6);
}

TEST_F(FanFixture, PointsGoToTheFaceWithTheNearestCentre) {
    BuildFan(5.0f);
    // Cells large enough that every face is a candidate of every point.
    BuildGrid(true, 10.0f);
    CMeshRefiner refiner(m_mesh, m_grid);
    refiner.ReassignPoints();
    std::size_t nAssigned = 0;
    for (int f = 0; f < m_mesh.m_nFaces; ++f) {
        for (const tagMESH_POINT* p : m_mesh.Face(f).aPoints) {
            ++nAssigned;
            const VECTORF own = m_mesh.FaceCentre(m_mesh.Face(f));
            const VECTORF pos(p->x, p->y, p->z);
            for (int g = 0; g < m_mesh.m_nFaces; ++g) {
                const VECTORF other = m_mesh.FaceCentre(m_mesh.Face(g));
                // Each assigned point must be no farther from its own face centre than from any
                // other, within 1e-4.
                EXPECT_LE((own - pos).LengthExact(), (other - pos).LengthExact() + 1e-4);
            }
        }
    }
    // Every grid point is assigned, with none lost or counted twice.
    EXPECT_EQ(nAssigned, m_aPoints.size());
}

TEST_F(FanFixture, SmoothingMakesAtLeastTwoPassesAndPullsTheSurfaceOntoThePoints) {
    BuildFan(5.0f);
    BuildGrid(true);
    CMeshRefiner refiner(m_mesh, m_grid, &m_progress);
    refiner.ComputeFaceWeights();
    refiner.Smooth();
    // One cancel check per vertex move: whole passes over the 7 vertices.
    const std::size_t nChecks = m_log.aPosAtCheck.size();
    EXPECT_EQ(nChecks % 7, 0u);
    EXPECT_GE(nChecks / 7, 2u);
    // After smoothing, the lifted centre lies within 1 of the point plane.
    EXPECT_LT(std::fabs(m_mesh.VertexPosition(0).z - CZ), 1.0f);
    ExpectConsistentLinks(m_mesh);
}
