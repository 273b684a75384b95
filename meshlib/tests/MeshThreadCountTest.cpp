// The mesh does not depend on the number of threads the library's passes
// run on: the mesh file of a pool without workers and of pools with several
// are the same bytes, on clean and on noisy scans, in scan order and
// shuffled, of one block and of two. And the library's workers
// end when the library is freed, so no thread is left in unmapped code.
#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/MeshingStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/ProcessThreads.h"
#include "meshlib/tests/ScanScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The scene with its points in a random order.
tagSCAN_SCENE Shuffled(tagSCAN_SCENE scene) {
    std::shuffle(scene.aPoints.begin(), scene.aPoints.end(), std::mt19937(17));
    return scene;
}

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mesh file the whole pipeline writes for the points with nWorkers
// workers besides the calling thread.
std::vector<char> MeshBytes(const std::vector<tagMESH_POINT>& aPoints, int nWorkers,
                            const TempFolder& folder) {
    CMeshEngine engine(std::make_unique<CMeshingStages>(nWorkers),
                       [] { return std::make_unique<CHeadlessProgress>(); });
    engine.m_aPoints = aPoints;
    const auto meshPath = folder.File("mesh.bin");
    const tagPT2MESH_PARAM param{0x30, 0, 8, 5};
    EXPECT_EQ(engine.GetPolyMesh(meshPath.c_str(), param), 1);
    return FileBytes(meshPath);
}

} // namespace

TEST(MeshThreadCountTest, MeshFileIsTheSameBytesForAnyNumberOfWorkers) {
    struct tagCASE {
        const char* pszName;
        tagSCAN_SCENE scene;
    };
    const tagCASE aCases[] = {
        {"clean sphere", scan_scenes::Sphere(30000)},
        {"noisy sphere", scan_scenes::NoisySphere(30000, 0.05)},
        {"noisy plane", scan_scenes::NoisyTiltedPlane(40000, 0.05)},
        {"shuffled noisy plane", Shuffled(scan_scenes::NoisyTiltedPlane(40000, 0.05))},
        {"plane with a second block", scan_scenes::PlaneWithSubScan(40000)},
    };
    TempFolder folder;
    for (const tagCASE& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::vector<char> aAlone = MeshBytes(c.scene.aPoints, 0, folder);
        ASSERT_GT(aAlone.size(), 1000u);
        for (const int nWorkers : {2, 7})
            EXPECT_TRUE(MeshBytes(c.scene.aPoints, nWorkers, folder) == aAlone) << nWorkers;
    }
}

TEST(MeshThreadCountTest, StageSetEndsItsWorkersWhenDestroyed) {
    const int nBefore = ProcessThreadCount();
    {
        CMeshingStages stages(4);
        EXPECT_EQ(stages.Pool().GetWorkerCount(), 4);
        EXPECT_GE(ProcessThreadCount(), nBefore + 4);
    }
    WaitForThreadCountAtMost(nBefore);
}
