// The whole meshing pipeline of the library: points in, mesh file out.
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/MeshingStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/ScriptedProgress.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The library's stages, remembering the cell size the voxelizer chose.
class CMeasuredStages : public CMeshingStages {
public:
    // Writes through to the fixture's m_fCellSize so tests can scale their tolerances to the grid
    // the voxelizer chose.
    explicit CMeasuredStages(float& fCellSize) : m_fCellSize(fCellSize) {}
    VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                     IMeshProgress& progress) override {
        const VECTORF origin = CMeshingStages::Voxelize(aPoints, nGapSize, nOpenSides, progress);
        // Computed after the base class has built m_grid, as the grid's x extent over its x cell
        // count; an extent of 120 over 30 cells, for example, gives 4.
        m_fCellSize = (m_grid.m_vMax[0] - m_grid.m_vMin[0]) / static_cast<float>(m_grid.m_nCellsX);
        return origin;
    }

private:
    float& m_fCellSize;
};

// Coordinates are narrowed to float, and every point goes into block 0.
tagMESH_POINT Point(double x, double y, double z) {
    tagMESH_POINT p;
    p.nBlock = 0;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    p.z = static_cast<float>(z);
    return p;
}

constexpr double SPHERE_RADIUS = 40.0;
const double SPHERE_CENTRE[3] = {120.0, -35.0, 60.0};

// Spreads nPoints almost evenly over the sphere. z falls in equal steps of 2 / nPoints from just
// below 1 to just above -1, while the azimuth advances by the golden angle, pi (3 - sqrt 5), about
// 2.4 radians, per point.
std::vector<tagMESH_POINT> SpherePoints(int nPoints) {
    std::vector<tagMESH_POINT> aPoints;
    const double dGolden = 3.14159265358979 * (3.0 - std::sqrt(5.0));
    for (int n = 0; n < nPoints; ++n) {
        const double z = 1.0 - 2.0 * (n + 0.5) / nPoints;
        const double r = std::sqrt(1.0 - z * z);
        aPoints.push_back(Point(SPHERE_CENTRE[0] + SPHERE_RADIUS * r * std::cos(dGolden * n),
                                SPHERE_CENTRE[1] + SPHERE_RADIUS * r * std::sin(dGolden * n),
                                SPHERE_CENTRE[2] + SPHERE_RADIUS * z));
    }
    return aPoints;
}

// A relief seen from above, as a plane scan gives it: z over a 100 x 100 grid.
double Relief(double x, double y) {
    return 8.0 * std::sin(x / 15.0) * std::cos(y / 20.0);
}

// Builds an nSide by nSide grid over 0..100 in x and y, so nSide must be at least 2. With 142 the
// spacing is 100 / 141, about 0.71.
std::vector<tagMESH_POINT> ReliefPoints(int nSide) {
    std::vector<tagMESH_POINT> aPoints;
    for (int j = 0; j < nSide; ++j)
        for (int i = 0; i < nSide; ++i) {
            const double x = 100.0 * i / (nSide - 1);
            const double y = 100.0 * j / (nSide - 1);
            aPoints.push_back(Point(x, y, Relief(x, y)));
        }
    return aPoints;
}

class MeshPipelineTest : public ::testing::Test {
protected:
    // Runs GetPolyMesh on the points; returns its result.
    int Run(std::vector<tagMESH_POINT> aPoints, const tagPT2MESH_PARAM& param) {
        // Each run makes a new engine with the real stages and a scripted progress writing into
        // m_log. Points go straight into m_aPoints, bypassing Load.
        m_pEngine =
            std::make_unique<CMeshEngine>(std::make_unique<CMeasuredStages>(m_fCellSize), [this] {
                return std::make_unique<CScriptedProgress>(m_log);
            });
        m_pEngine->m_aPoints = std::move(aPoints);
        return m_pEngine->GetPolyMesh(m_meshPath.string().c_str(), param);
    }

    // Every face a triangle, every vertex used, every index in range.
    static void ExpectCompactTriangles(const ReadMesh& mesh) {
        ASSERT_TRUE(mesh.bComplete);
        const std::size_t nVertices = mesh.aCoords.size() / 3;
        std::vector<bool> aUsed(nVertices, false);
        for (const auto& face : mesh.aFaces) {
            ASSERT_EQ(face.size(), 3u);
            for (int v : face) {
                ASSERT_GE(v, 0);
                ASSERT_LT(static_cast<std::size_t>(v), nVertices);
                aUsed[static_cast<std::size_t>(v)] = true;
            }
        }
        for (std::size_t v = 0; v < nVertices; ++v)
            EXPECT_TRUE(aUsed[v]) << "vertex " << v << " has no face";
    }

    // Root mean square of the signed distance of each vertex; it needs at least one vertex, which
    // callers secure by asserting a face count first.
    static double RmsDistance(const ReadMesh& mesh,
                              const std::function<double(const double*)>& distance) {
        double dSum = 0.0;
        const std::size_t nVertices = mesh.aCoords.size() / 3;
        for (std::size_t v = 0; v < nVertices; ++v) {
            const double d = distance(&mesh.aCoords[3 * v]);
            dSum += d * d;
        }
        return std::sqrt(dSum / static_cast<double>(nVertices));
    }

    TempFolder m_folder;
    // Initialized from m_folder, which works because m_folder is declared, and so constructed,
    // before it.
    std::filesystem::path m_meshPath = m_folder.File("mesh.bin");
    ScriptedMessageBox m_boxes;
    tagPROGRESS_LOG m_log;
    float m_fCellSize = 0.0f;
    std::unique_ptr<CMeshEngine> m_pEngine;
};

// Both use gap 8 and detail 5. The solid run has no open sides and makes a solid; the plane scan
// has open sides 0x30 and no solid.
const tagPT2MESH_PARAM SOLID_PARAM{0, 1, 8, 5};
const tagPT2MESH_PARAM PLANE_SCAN_PARAM{0x30, 0, 8, 5};

} // namespace

TEST_F(MeshPipelineTest, SampledSphereGivesCompactTrianglesOnTheSphere) {
    ASSERT_EQ(Run(SpherePoints(20000), SOLID_PARAM), 1);
    const ReadMesh mesh = ReadMeshExchange(m_meshPath);
    ExpectCompactTriangles(mesh);
    ASSERT_GT(mesh.aFaces.size(), 200u);
    ASSERT_GT(m_fCellSize, 0.0f);
    const double dRms = RmsDistance(mesh, [](const double* p) {
        const double dx = p[0] - SPHERE_CENTRE[0];
        const double dy = p[1] - SPHERE_CENTRE[1];
        const double dz = p[2] - SPHERE_CENTRE[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz) - SPHERE_RADIUS;
    });
    // Allows a quarter of the voxel cell size, so the tolerance follows the grid resolution.
    EXPECT_LT(dRms, 0.25 * m_fCellSize);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(MeshPipelineTest, PlaneScanWithOpenSidesLiesOnTheRelief) {
    ASSERT_EQ(Run(ReliefPoints(142), PLANE_SCAN_PARAM), 1);
    const ReadMesh mesh = ReadMeshExchange(m_meshPath);
    ExpectCompactTriangles(mesh);
    ASSERT_GT(mesh.aFaces.size(), 200u);
    const double dRms =
        RmsDistance(mesh, [](const double* p) { return p[2] - Relief(p[0], p[1]); });
    EXPECT_LT(dRms, 0.25 * m_fCellSize);
}

// Positions must never fall, must pass each stage mark from 10 to 50, and must end at exactly 100.
TEST_F(MeshPipelineTest, ProgressRisesThroughEveryStageToTheEnd) {
    ASSERT_EQ(Run(SpherePoints(5000), SOLID_PARAM), 1);
    const std::vector<int>& aPos = m_log.aPositions;
    ASSERT_FALSE(aPos.empty());
    for (std::size_t i = 1; i < aPos.size(); ++i)
        EXPECT_LE(aPos[i - 1], aPos[i]);
    for (int nMark : {10, 20, 30, 40, 50})
        EXPECT_NE(std::find(aPos.begin(), aPos.end(), nMark), aPos.end()) << nMark;
    EXPECT_EQ(aPos.back(), 100);
}

TEST_F(MeshPipelineTest, CancelInEveryStageGivesZeroAndNoFile) {
    // A first run finds the cancel checks of each stage by the bar position.
    ASSERT_EQ(Run(SpherePoints(3000), SOLID_PARAM), 1);
    // Copied before m_log is reset; it records the bar position at each cancel check of the full
    // run.
    const std::vector<int> aChecks = m_log.aPosAtCheck;
    std::filesystem::remove(m_meshPath);
    auto firstCheck = [&](const std::function<bool(int)>& atPos, int nFrom = 0) {
        for (int i = nFrom; i < static_cast<int>(aChecks.size()); ++i)
            if (atPos(aChecks[static_cast<std::size_t>(i)]))
                return i;
        return -1;
    };
    // The first check below 10 lies in voxelizing, and the first at 40 ends the surface. The next
    // check at 40 after that lies in smoothing, and the first at 50 or above in adaptation.
    const int nSearch = firstCheck([](int p) { return p < 10; });
    const int nSurfaceEnd = firstCheck([](int p) { return p == 40; });
    const int nSmoothing = firstCheck([](int p) { return p == 40; }, nSurfaceEnd + 1);
    const int nAdaptation = firstCheck([](int p) { return p >= 50; });
    for (int nCheck : {nSearch, nSurfaceEnd, nSmoothing, nAdaptation}) {
        SCOPED_TRACE(nCheck);
        ASSERT_GE(nCheck, 0);
        m_log = tagPROGRESS_LOG();
        // Cancels at check index nCheck. Exactly nCheck + 1 recorded checks proves the run stopped
        // at that check.
        m_log.nCancelAtCheck = nCheck;
        EXPECT_EQ(Run(SpherePoints(3000), SOLID_PARAM), 0);
        EXPECT_EQ(static_cast<int>(m_log.aPosAtCheck.size()), nCheck + 1);
        EXPECT_FALSE(std::filesystem::exists(m_meshPath));
    }
    EXPECT_TRUE(m_boxes.Calls().empty());
}
