// The engine's pipeline frame with the real grid and surface stages; the
// refinement stage is replaced by one that only finishes the progress bar.
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/ProgressException.h"
#include "meshlib/pipeline/SurfaceStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SurfaceOnlyStages : public CSurfaceStages {
public:
    void Refine(CPolyMesh&, int, IMeshProgress& progress) override { progress.SetPos(100); }
};

// Progress that asks to cancel at the n-th cancel point (never when 0).
class CancellingProgress : public IMeshProgressDialog {
public:
    explicit CancellingProgress(int nCancelAt) : m_nCancelAt(nCancelAt) {}
    BOOL Create() override { return TRUE; }
    void DestroyWindow() override {}
    void CheckCancel() override {
        if (++m_nChecks == m_nCancelAt)
            throw new CProgressException;
    }
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override { m_nPos = nPos; }

private:
    int m_nCancelAt;
    int m_nChecks = 0;
    int m_nPos = 0;
};

constexpr double kCentre[3] = {100.0, 200.0, 300.0};
constexpr double kRadius = 50.0;

// Points on a sphere in one block, written as a point exchange file.
ByteWriter SpherePoints() {
    return SpherePointFile(kCentre, kRadius, 60, 120);
}

class PipelineIntegrationTest : public ::testing::Test {
protected:
    int Run(int nCancelAt, const std::filesystem::path& meshPath) {
        CMeshEngine engine(std::make_unique<SurfaceOnlyStages>(),
                           [nCancelAt] { return std::make_unique<CancellingProgress>(nCancelAt); });
        SpherePoints().Save(m_folder.File("points.bin"));
        EXPECT_EQ(engine.Load(m_folder.File("points.bin").c_str()), 1);
        const tagPT2MESH_PARAM param{0, 1, 8, 5};
        return engine.GetPolyMesh(meshPath.c_str(), param);
    }

    TempFolder m_folder;
    ScriptedMessageBox m_boxes;
};

TEST_F(PipelineIntegrationTest, SphereBecomesATriangleMeshInTheInputCoordinates) {
    const auto meshPath = m_folder.File("mesh.bin");
    ASSERT_EQ(Run(0, meshPath), 1);
    EXPECT_TRUE(m_boxes.Calls().empty());
    const ReadMesh mesh = ReadMeshExchange(meshPath);
    ASSERT_TRUE(mesh.bComplete);
    const size_t nVertices = mesh.aCoords.size() / 3;
    ASSERT_GT(nVertices, 100u);
    ASSERT_GT(mesh.aFaces.size(), 100u);
    for (const auto& face : mesh.aFaces) {
        ASSERT_EQ(face.size(), 3u);
        for (int v : face)
            ASSERT_LT(static_cast<size_t>(v), nVertices);
    }
    // Moved back by the grid's origin: every vertex lies near the sphere.
    double fMin = 1e30, fMax = 0.0;
    for (size_t v = 0; v < nVertices; ++v) {
        const double dx = mesh.aCoords[3 * v] - kCentre[0];
        const double dy = mesh.aCoords[3 * v + 1] - kCentre[1];
        const double dz = mesh.aCoords[3 * v + 2] - kCentre[2];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        fMin = std::min(fMin, d);
        fMax = std::max(fMax, d);
    }
    EXPECT_GT(fMin, kRadius * 0.7);
    EXPECT_LT(fMax, kRadius * 1.3);
}

TEST_F(PipelineIntegrationTest, CancelAtTheFirstCheckWritesNothing) {
    const auto meshPath = m_folder.File("mesh.bin");
    EXPECT_EQ(Run(1, meshPath), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(std::filesystem::exists(meshPath));
}

} // namespace
