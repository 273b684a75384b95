#include "meshlib/pipeline/SurfaceStages.h"
#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace {
// The surface stages with refinement left out, so that the engine writes
// the surface as it comes out of hole closing.
class CUnrefinedStages : public CSurfaceStages {
public:
    void Refine(CPolyMesh&, int, IMeshProgress&) override {}
};

// A sphere of radius 30 around (10, 20, 30) as one block of a point file.
ByteWriter SpherePointFile(int nPoints) {
    ByteWriter w;
    w.Int32(1);
    w.Int32(nPoints);
    const double dGolden = 3.14159265358979 * (3.0 - std::sqrt(5.0));
    for (int n = 0; n < nPoints; ++n) {
        const double z = 1.0 - 2.0 * (n + 0.5) / nPoints;
        const double r = std::sqrt(1.0 - z * z);
        w.Point(10 + 30 * r * std::cos(dGolden * n), 20 + 30 * r * std::sin(dGolden * n),
                30 + 30 * z);
    }
    return w;
}
} // namespace

TEST(SurfaceStages, EngineWritesAClosedSurfaceAroundTheInputPoints) {
    TempFolder folder;
    ScriptedMessageBox boxes;
    CMeshEngine engine(std::make_unique<CUnrefinedStages>(),
                       [] { return std::make_unique<CHeadlessProgress>(); });
    const auto pointPath = folder.File("points.bin");
    SpherePointFile(6000).Save(pointPath);
    ASSERT_EQ(engine.Load(pointPath.string().c_str()), 1);
    const auto meshPath = folder.File("mesh.bin");
    const tagPT2MESH_PARAM param{0, 1, 8, 100};
    ASSERT_EQ(engine.GetPolyMesh(meshPath.string().c_str(), param), 1);
    EXPECT_EQ(engine.m_pProgress->GetPos(), 40);

    const ReadMesh mesh = ReadMeshExchange(meshPath);
    ASSERT_TRUE(mesh.bComplete);
    const auto nVertices = static_cast<int>(mesh.aCoords.size() / 3);
    ASSERT_GT(nVertices, 50);
    std::map<std::pair<int, int>, int> edges;
    for (const auto& face : mesh.aFaces) {
        ASSERT_EQ(face.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            const int a = face[c];
            const int b = face[(c + 1) % 3];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    for (const auto& [edge, nFaces] : edges)
        EXPECT_EQ(nFaces, 2);
    EXPECT_EQ(nVertices - static_cast<int>(edges.size()) + static_cast<int>(mesh.aFaces.size()), 2);
    // Moved back into the input coordinates: every vertex near the sphere
    // (the unrefined surface stays within about two cells of about 4 mm).
    for (int v = 0; v < nVertices; ++v) {
        const double dx = mesh.aCoords[3 * v] - 10;
        const double dy = mesh.aCoords[3 * v + 1] - 20;
        const double dz = mesh.aCoords[3 * v + 2] - 30;
        ASSERT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 30.0, 10.0);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}
