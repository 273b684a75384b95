// The shape of the meshes the whole pipeline makes from scans of known
// shapes, with the program's parameters (open sides 0x30, gap 8, detail 5):
// open scans give one sheet facing the sensor (+z) with one open rim and
// about the true area; closed objects give their true number of pieces and
// holes with about the true area; no small loose piece is left anywhere.
#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/MeshingStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/MeshShape.h"
#include "meshlib/tests/ScanScenes.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct tagSHAPE_CASE {
    const char* pszName;
    tagSCAN_SCENE (*makeScene)(int);
    int nPoints;
};

std::string CaseName(const ::testing::TestParamInfo<tagSHAPE_CASE>& info) {
    return std::string(info.param.pszName) + "_" + std::to_string(info.param.nPoints);
}

// The smallest piece a real surface gives: a lone surface cell makes eight
// triangles; a fragment of one to three faces is an artefact.
constexpr int SMALLEST_PIECE = 4;

class ScanMeshingTest : public ::testing::Test {
protected:
    // Meshes the scene and measures the mesh file.
    tagMESH_SHAPE MeshScene(const tagSCAN_SCENE& scene, const tagPT2MESH_PARAM& param) {
        CMeshEngine engine(std::make_unique<CMeshingStages>(),
                           [] { return std::make_unique<CHeadlessProgress>(); });
        engine.m_aPoints = scene.aPoints;
        const auto meshPath = m_folder.File("mesh.bin");
        EXPECT_EQ(engine.GetPolyMesh(meshPath.c_str(), param), 1);
        EXPECT_TRUE(m_boxes.Calls().empty());
        m_mesh = ReadMeshExchange(meshPath);
        EXPECT_TRUE(m_mesh.bComplete);
        return MeasureMeshShape(m_mesh.aCoords, m_mesh.aFaces);
    }

    TempFolder m_folder;
    ScriptedMessageBox m_boxes;
    ReadMesh m_mesh;
};

class ScannedShapeTest : public ScanMeshingTest,
                         public ::testing::WithParamInterface<tagSHAPE_CASE> {};

const tagPT2MESH_PARAM PROGRAM_PARAM{0x30, 0, 8, 5};

} // namespace

TEST_P(ScannedShapeTest, MeshHasTheShapeOfTheScannedSurface) {
    const tagSCAN_SCENE scene = GetParam().makeScene(GetParam().nPoints);
    const tagMESH_SHAPE shape = MeshScene(scene, PROGRAM_PARAM);
    ASSERT_GT(shape.dArea, 0.0);
    const double dRatio = shape.dArea / scene.dTrueArea;
    EXPECT_EQ(shape.nComponents, scene.nPieces);
    EXPECT_GE(shape.nSmallestComponent, SMALLEST_PIECE);
    EXPECT_EQ(shape.nNonManifoldEdges, 0);
    EXPECT_EQ(shape.nMisturnedEdges, 0);
    EXPECT_EQ(shape.nBorderLoops, scene.nBorderLoops);
    if (scene.bOpen) {
        // One sheet: hardly any of it turned away from the sensor (a sheet
        // wrapped on both sides has half its area facing down and twice the
        // true area).
        EXPECT_NEAR(dRatio, 1.0, 0.05);
        EXPECT_LT(shape.dAreaFacingDown / shape.dArea, 0.02);
    } else {
        EXPECT_NEAR(dRatio, 1.0, 0.025);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ScannedShapeTest,
    ::testing::Values(tagSHAPE_CASE{"TiltedPlane", scan_scenes::TiltedPlane, 20000},
                      tagSHAPE_CASE{"TiltedPlane", scan_scenes::TiltedPlane, 100000},
                      tagSHAPE_CASE{"FlatPlane", scan_scenes::FlatPlane, 20000},
                      tagSHAPE_CASE{"FlatPlane", scan_scenes::FlatPlane, 100000},
                      tagSHAPE_CASE{"WavyField", scan_scenes::WavyField, 20000},
                      tagSHAPE_CASE{"WavyField", scan_scenes::WavyField, 100000},
                      tagSHAPE_CASE{"HalfSphere", scan_scenes::HalfSphere, 20000},
                      tagSHAPE_CASE{"HalfSphere", scan_scenes::HalfSphere, 100000},
                      tagSHAPE_CASE{"PlaneWithSubScan", scan_scenes::PlaneWithSubScan, 20000},
                      tagSHAPE_CASE{"PlaneWithSubScan", scan_scenes::PlaneWithSubScan, 100000},
                      tagSHAPE_CASE{"Sphere", scan_scenes::Sphere, 20000},
                      tagSHAPE_CASE{"Sphere", scan_scenes::Sphere, 100000},
                      tagSHAPE_CASE{"Cylinder", scan_scenes::Cylinder, 20000},
                      tagSHAPE_CASE{"Cylinder", scan_scenes::Cylinder, 100000},
                      tagSHAPE_CASE{"TwoBlocks", scan_scenes::TwoBlocks, 20000},
                      tagSHAPE_CASE{"TwoBlocks", scan_scenes::TwoBlocks, 100000},
                      tagSHAPE_CASE{"SphereOpenAtTheTop", scan_scenes::SphereOpenAtTheTop, 20000},
                      tagSHAPE_CASE{"SphereOpenAtTheTop", scan_scenes::SphereOpenAtTheTop, 100000}),
    CaseName);

// Made solid, an open scan is closed into one solid reaching down to its
// lowest point, not a slab of no thickness.
TEST_F(ScanMeshingTest, OpenScanMadeSolidIsOneClosedBodyUnderTheSheet) {
    const tagMESH_SHAPE shape =
        MeshScene(scan_scenes::TiltedPlane(20000), tagPT2MESH_PARAM{0x30, 1, 8, 5});
    EXPECT_EQ(shape.nComponents, 1);
    EXPECT_EQ(shape.nBorderEdges, 0);
    EXPECT_EQ(shape.nNonManifoldEdges, 0);
    EXPECT_EQ(shape.nMisturnedEdges, 0);
    // About the volume between the sheet z = 20 + 0.1 x + 0.05 y and its
    // lowest height over the 100 mm square (smoothing rounds the edges).
    const double dUnderSheet = 0.1 * 50 * 1e4 + 0.05 * 50 * 1e4;
    const double dVolume = MeasureMeshVolume(m_mesh.aCoords, m_mesh.aFaces);
    EXPECT_GT(dVolume, 0.85 * dUnderSheet);
    EXPECT_LT(dVolume, 1.25 * dUnderSheet);
}

// A closed object scanned densely, with noise along the surface normal as a
// real scanner has, meshes closed: the noise leaves the layer of surface
// cells patchy, and the rows and columns that cross it an odd number of
// times must not put inside cells outside the object, where the surface
// would stay open beside them. The smallest such scan that showed holes.
TEST_F(ScanMeshingTest, NoisyClosedObjectMeshesClosed) {
    const tagSCAN_SCENE scene = scan_scenes::NoisySphere(100000, 0.15);
    const tagMESH_SHAPE shape = MeshScene(scene, PROGRAM_PARAM);
    EXPECT_EQ(shape.nBorderEdges, 0);
    EXPECT_EQ(shape.nComponents, 1);
    EXPECT_EQ(shape.nNonManifoldEdges, 0);
    EXPECT_EQ(shape.nMisturnedEdges, 0);
    const auto nVertices = static_cast<int>(m_mesh.aCoords.size() / 3);
    const auto nFaces = static_cast<int>(m_mesh.aFaces.size());
    EXPECT_EQ(nVertices - shape.nEdges + nFaces, 2);
    EXPECT_NEAR(shape.dArea / scene.dTrueArea, 1.0, 0.025);
}
