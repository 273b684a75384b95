/*
 * Exercises CMeshEngine with fake stages and a recording progress dialog. Both append to one
 * shared log, so a test can compare the exact order of stage calls and progress positions. Load
 * reads a block-structured point file into m_aPoints and must come before GetPolyMesh. GetPolyMesh
 * runs the stages on those points and writes a mesh exchange file, which ReadMeshExchange reads
 * back. ScriptedMessageBox captures every message box, so each test can check how many messages
 * the user would have seen.
 */
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/ProgressException.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Progress that records what the pipeline does with it.
class RecordingProgress : public IMeshProgressDialog {
public:
    // Holds a reference to the fixture's m_log, which outlives every engine and dialog made in a
    // test.
    explicit RecordingProgress(std::vector<std::string>& log) : m_log(log) {}
    BOOL Create() override {
        m_log.push_back("Create");
        return TRUE;
    }
    void DestroyWindow() override { m_log.push_back("DestroyWindow"); }
    void CheckCancel() override {}
    // Returning the last SetPos value lets FakeStages step relative to wherever the previous stage
    // left the bar.
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override {
        m_nPos = nPos;
        m_log.push_back("pos " + std::to_string(nPos));
    }

private:
    std::vector<std::string>& m_log;
    int m_nPos = 0;
};

// Selects where FakeStages throws. CancelInSurface throws a heap-allocated CProgressException
// after the surface is built. The two Refine failures throw before Refine moves the bar, one
// through AfxThrowMemoryException and one as std::bad_alloc.
enum class Failure { None, CancelInSurface, MemoryInRefine, StdAllocInRefine };

// Stages that move the points, build one triangle on the first three moved
// points and report the positions the real stages report.
class FakeStages : public IMeshStages {
public:
    FakeStages(std::vector<std::string>& log, Failure failure) : m_log(log), m_failure(failure) {}

    VECTORF Voxelize(std::vector<tagMESH_POINT>& aPoints, int nGapSize, int nOpenSides,
                     IMeshProgress& progress) override {
        m_log.push_back("Voxelize " + std::to_string(nGapSize) + " " + std::to_string(nOpenSides));
        // Moving by the returned origin turns input point (1, 2, 3) into (101, -8, 2). The written
        // mesh only matches the input coordinates if the engine adds this origin back.
        const VECTORF origin(-100.0f, 10.0f, 1.0f);
        for (tagMESH_POINT& p : aPoints) {
            p.x -= origin.x;
            p.y -= origin.y;
            p.z -= origin.z;
        }
        // Remembers the engine's point vector so BuildSurface can read the moved points. This
        // relies on the vector not being reallocated between the two calls.
        m_pPoints = &aPoints;
        progress.SetPos(10);
        progress.SetPos(20);
        return origin;
    }
    void BuildLattice() override { m_log.push_back("BuildLattice"); }
    void BuildSurface(CPolyMesh& mesh, BOOL bMakeSolid, IMeshProgress& progress) override {
        m_log.push_back("BuildSurface " + std::to_string(bMakeSolid));
        // Always uses the first three points, whatever their block, so it needs at least three;
        // degenerate inputs never get this far.
        for (int i = 0; i < 3; ++i) {
            const tagMESH_POINT& p = (*m_pPoints)[static_cast<size_t>(i)];
            mesh.AddVertex({p.x, p.y, p.z}, i);
        }
        const int corners[] = {0, 1, 2};
        CMeshFace& face = mesh.AddFace(corners, 3);
        face.nId = 0;
        mesh.LinkFace(face);
        // After Voxelize's 20 these relative steps give 30 and 40, as the expected log at the
        // pipeline test lists.
        progress.SetPos(progress.GetPos() + 10);
        progress.SetPos(progress.GetPos() + 10);
        if (m_failure == Failure::CancelInSurface)
            throw new CProgressException;
    }
    void FreeLattice() override { m_log.push_back("FreeLattice"); }
    void Refine(CPolyMesh&, int nDetail, IMeshProgress& progress) override {
        m_log.push_back("Refine " + std::to_string(nDetail));
        if (m_failure == Failure::MemoryInRefine)
            AfxThrowMemoryException();
        if (m_failure == Failure::StdAllocInRefine)
            throw std::bad_alloc();
        progress.SetPos(progress.GetPos() + 10);
        progress.SetPos(100);
    }
    void FreeGrid() override { m_log.push_back("FreeGrid"); }

private:
    std::vector<std::string>& m_log;
    Failure m_failure;
    std::vector<tagMESH_POINT>* m_pPoints = nullptr;
};

class MeshEngineTest : public ::testing::Test {
protected:
    // Each call replaces the previous engine. The factory creates a new RecordingProgress whenever
    // the engine asks for a dialog, which the empty-input test shows it never does without points.
    CMeshEngine& MakeEngine(Failure failure = Failure::None) {
        m_pEngine =
            std::make_unique<CMeshEngine>(std::make_unique<FakeStages>(m_log, failure), [this] {
                return std::make_unique<RecordingProgress>(m_log);
            });
        return *m_pEngine;
    }
    // Always writes points.bin, so each call overwrites the file of the previous one.
    std::string PointFile(const ByteWriter& writer) {
        const auto path = m_folder.File("points.bin");
        writer.Save(path);
        return path.string();
    }
    // Three blocks: block 0 holds two points, the first weighted by 0.5; block 1 is empty; block 2
    // holds the point (7, 8, 10).
    static ByteWriter ThreeBlocks() {
        ByteWriter w;
        w.Int32(3);
        w.Int32(2);
        w.Point(1, 2, 3, 1, 0.5);
        w.Point(4, 5, 6);
        w.Int32(0);
        w.Int32(1);
        w.Point(7, 8, 10);
        return w;
    }

    TempFolder m_folder;
    ScriptedMessageBox m_boxes;
    std::vector<std::string> m_log;
    std::unique_ptr<CMeshEngine> m_pEngine;
    // The expected pipeline log maps the fields: 0x30 arrives as 48 open sides, 1 as bMakeSolid, 8
    // as the gap size and 5 as the Refine detail.
    const tagPT2MESH_PARAM m_param{0x30, 1, 8, 5};
};

TEST_F(MeshEngineTest, LoadReadsEveryBlockIntoTheStore) {
    CMeshEngine& engine = MakeEngine();
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    ASSERT_EQ(engine.m_aPoints.size(), 3u);
    const tagMESH_POINT& p0 = engine.m_aPoints[0];
    EXPECT_EQ(p0.nBlock, 0);
    EXPECT_EQ(p0.x, 1.0f);
    EXPECT_EQ(p0.z, 3.0f);
    EXPECT_EQ(p0.bWeighted, 1);
    EXPECT_EQ(p0.dWeight, 0.5);
    EXPECT_EQ(engine.m_aPoints[1].nBlock, 0);
    EXPECT_EQ(engine.m_aPoints[2].nBlock, 2); // the empty block 1 still counts
    EXPECT_EQ(engine.m_aPoints[2].y, 8.0f);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// A file with zero blocks and one with two empty blocks. For both, Load gives 0 without a message,
// and GetPolyMesh gives 0 without a dialog, a stage or an output file.
TEST_F(MeshEngineTest, NoPointsGiveZeroWithoutDialogOrMessage) {
    ByteWriter none;
    none.Int32(0);
    ByteWriter emptyBlocks;
    emptyBlocks.Int32(2);
    emptyBlocks.Int32(0);
    emptyBlocks.Int32(0);
    // m_log is never cleared in this loop, so the single empty check afterwards covers both
    // inputs.
    for (const ByteWriter* w : {&none, &emptyBlocks}) {
        CMeshEngine& engine = MakeEngine();
        EXPECT_EQ(engine.Load(PointFile(*w).c_str()), 0);
        EXPECT_EQ(engine.GetPolyMesh(m_folder.File("mesh.bin").c_str(), m_param), 0);
    }
    EXPECT_TRUE(m_log.empty()); // no progress, no stage
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("mesh.bin")));
}

TEST_F(MeshEngineTest, BadPointFilesGiveOneMessageAndZero) {
    ByteWriter cut = ThreeBlocks();
    // The cut keeps 4 bytes of block count, 4 bytes of the first point count, the 36-byte first
    // record and 20 bytes of the second.
    cut.Truncate(4 + 4 + 36 + 20); // inside the second point record
    ByteWriter lying;
    lying.Int32(1);
    lying.Int32(0x7fffffff); // far more points than the file holds
    lying.Point(1, 2, 3);
    ByteWriter negative;
    negative.Int32(1);
    // A negative point count in block 0.
    negative.Int32(-5);
    ByteWriter noBlocks;
    // A negative block count.
    noBlocks.Int32(-1);
    ByteWriter shortHeader;
    // Truncating an empty writer gives an empty file, without even the block count.
    shortHeader.Truncate(0);
    for (const ByteWriter* w : {&cut, &lying, &negative, &noBlocks, &shortHeader}) {
        // Cleared per case, so each bad file must raise exactly one message by itself.
        m_boxes.Clear();
        CMeshEngine& engine = MakeEngine();
        EXPECT_EQ(engine.Load(PointFile(*w).c_str()), 0);
        EXPECT_EQ(m_boxes.Calls().size(), 1u);
        EXPECT_TRUE(engine.m_aPoints.empty()); // no half-read records stay
    }
    m_boxes.Clear();
    CMeshEngine& engine = MakeEngine();
    // A file that does not exist is reported through the same single message.
    EXPECT_EQ(engine.Load(m_folder.File("missing.bin").c_str()), 0);
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

// For each resource language, the missing-file message must hold that language's phrase and the
// file name.
TEST_F(MeshEngineTest, FileMessagesFollowTheUserLanguage) {
    const struct {
        const char* code;
        const char* text;
    } languages[] = {{"en", "was not found"},        {"ja", "が見つかりません"},
                     {"de", "wurde nicht gefunden"}, {"fr", "introuvable"},
                     {"it", "non trovato"},          {"es", "No se encontró"}};
    for (const auto& language : languages) {
        ASSERT_TRUE(SetResourceLanguage(language.code));
        m_boxes.Clear();
        EXPECT_EQ(MakeEngine().Load(m_folder.File("missing.bin").c_str()), 0);
        ASSERT_EQ(m_boxes.Calls().size(), 1u);
        const std::string text(m_boxes.LastText());
        EXPECT_NE(text.find(language.text), std::string::npos) << language.code << ": " << text;
        EXPECT_NE(text.find("missing.bin"), std::string::npos) << text;
    }
    SetResourceLanguage(nullptr);
}

// Loading the same file twice appends. Block numbers continue after the first file's three blocks,
// so its block 0 becomes 3 and its block 2 becomes 5.
TEST_F(MeshEngineTest, SecondLoadAppendsWithNewBlockNumbers) {
    CMeshEngine& engine = MakeEngine();
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    ASSERT_EQ(engine.m_aPoints.size(), 6u);
    EXPECT_EQ(engine.m_aPoints[3].x, 1.0f);
    EXPECT_EQ(engine.m_aPoints[3].nBlock, 3);
    EXPECT_EQ(engine.m_aPoints[5].nBlock, 5);
}

TEST_F(MeshEngineTest, PipelineRunsTheStagesInOrderAndWritesTheMesh) {
    CMeshEngine& engine = MakeEngine();
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    const auto meshPath = m_folder.File("mesh.bin");
    ASSERT_EQ(engine.GetPolyMesh(meshPath.c_str(), m_param), 1);

    // One dialog wraps the whole run. The lattice is freed between the surface and Refine, the
    // grid after Refine, and the window is destroyed last.
    const std::vector<std::string> expected = {
        "Create",         "Voxelize 8 48", "pos 10",   "pos 20",       "BuildLattice",
        "BuildSurface 1", "pos 30",        "pos 40",   "FreeLattice",  "Refine 5",
        "pos 50",         "pos 100",       "FreeGrid", "DestroyWindow"};
    EXPECT_EQ(m_log, expected);
    const ReadMesh mesh = ReadMeshExchange(meshPath);
    ASSERT_TRUE(mesh.bComplete);
    // Built on the moved points and moved back: the input coordinates.
    EXPECT_EQ(mesh.aCoords, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(mesh.aFaces, (std::vector<std::vector<int>>{{0, 1, 2}}));
    EXPECT_TRUE(m_boxes.Calls().empty());
}

// The library can stay mapped after the program frees it: a second command
// in the same engine must see neither the first command's points nor its mesh.
TEST_F(MeshEngineTest, ASecondCommandStartsFromItsOwnPointsAndAnEmptyMesh) {
    CMeshEngine& engine = MakeEngine();
    const auto meshPath = m_folder.File("mesh.bin");
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    ASSERT_EQ(engine.GetPolyMesh(meshPath.c_str(), m_param), 1);
    // A successful GetPolyMesh leaves the point store empty.
    EXPECT_TRUE(engine.m_aPoints.empty());

    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    EXPECT_EQ(engine.m_aPoints.size(), 3u);
    ASSERT_EQ(engine.GetPolyMesh(meshPath.c_str(), m_param), 1);
    const ReadMesh mesh = ReadMeshExchange(meshPath);
    ASSERT_TRUE(mesh.bComplete);
    // Three vertices and one face again show that neither the first command's points nor its faces
    // carried over.
    EXPECT_EQ(mesh.aCoords, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(mesh.aFaces, (std::vector<std::vector<int>>{{0, 1, 2}}));
}

// A cancel gives 0 with no message and no file, yet still frees the lattice and destroys the
// dialog.
TEST_F(MeshEngineTest, CancelEndsSilentlyWithoutAFile) {
    CMeshEngine& engine = MakeEngine(Failure::CancelInSurface);
    ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
    const auto meshPath = m_folder.File("mesh.bin");
    EXPECT_EQ(engine.GetPolyMesh(meshPath.c_str(), m_param), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(std::filesystem::exists(meshPath));
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[m_log.size() - 2], "FreeLattice");
    EXPECT_EQ(m_log.back(), "DestroyWindow");
}

TEST_F(MeshEngineTest, OutOfMemoryIsReportedOnceAndGivesZero) {
    // Both kinds of out-of-memory exception must produce one message, a result of 0, and a
    // destroyed dialog.
    for (Failure failure : {Failure::MemoryInRefine, Failure::StdAllocInRefine}) {
        m_boxes.Clear();
        // Cleared so that back() reflects only this run.
        m_log.clear();
        CMeshEngine& engine = MakeEngine(failure);
        ASSERT_EQ(engine.Load(PointFile(ThreeBlocks()).c_str()), 1);
        EXPECT_EQ(engine.GetPolyMesh(m_folder.File("mesh.bin").c_str(), m_param), 0);
        EXPECT_EQ(m_boxes.Calls().size(), 1u);
        EXPECT_EQ(m_log.back(), "DestroyWindow");
    }
}

TEST_F(MeshEngineTest, PointsInOnePlaneAreMeshedButPointsOnALineGiveZero) {
    // A flat scan (a box without extent along z) is a surface like any
    // other; points along one axis or at one place span none, and nothing is
    // started for them.
    struct tagCASE {
        double aPoints[3][3];
        int nResult;
    };
    // The first case is a right triangle at z = 5, which meshes. The second lies on a line along z
    // at x = 3, y = 0. The third is one point repeated. Only the first should produce a log, since
    // m_log stays empty exactly when the result is 0.
    for (const tagCASE& c : {tagCASE{{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, 1},
                             tagCASE{{{3, 0, 0}, {3, 0, 1}, {3, 0, 7}}, 0},
                             tagCASE{{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0}}) {
        ByteWriter points;
        points.Int32(1);
        points.Int32(3);
        for (const auto& p : c.aPoints)
            points.Point(p[0], p[1], p[2]);
        m_log.clear();
        CMeshEngine& engine = MakeEngine();
        ASSERT_EQ(engine.Load(PointFile(points).c_str()), 1);
        EXPECT_EQ(engine.GetPolyMesh(m_folder.File("mesh.bin").c_str(), m_param), c.nResult);
        EXPECT_EQ(m_log.empty(), c.nResult == 0);
    }
}

TEST_F(MeshEngineTest, TestWritesSixTriangleMeshesOnlyWithFlagZero) {
    CMeshEngine& engine = MakeEngine();
    const auto path = m_folder.File("test.bin");
    // Flag 1 gives 0 and writes nothing; only flag 0 writes the file.
    EXPECT_EQ(engine.Test(1, path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(engine.Test(0, path.c_str()), 1);
    const ReadMesh mesh = ReadMeshExchange(path);
    ASSERT_TRUE(mesh.bComplete);
    const int nVertices = static_cast<int>(mesh.aCoords.size() / 3);
    for (const auto& face : mesh.aFaces) {
        ASSERT_EQ(face.size(), 3u);
        for (int v : face) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, nVertices);
        }
    }
    // Each table appears as built (x < 400) and repaired (moved by 500 in x);
    // the three tables lie at y offsets 0, 1000 and 1500.
    int nCopies[2][3] = {};
    // Each face is classified by its first vertex. x >= 400 marks a repaired copy. y below 700 is
    // table 0, below 1300 table 1, and otherwise table 2; a vertex at y = 1000, for example, falls
    // in table 1.
    for (const auto& face : mesh.aFaces) {
        const double x = mesh.aCoords[static_cast<size_t>(3 * face[0])];
        const double y = mesh.aCoords[static_cast<size_t>(3 * face[0] + 1)];
        const int nTable = y < 700 ? 0 : (y < 1300 ? 1 : 2);
        nCopies[x >= 400 ? 1 : 0][nTable]++;
    }
    // The built tables have 5, 13 and 12 faces. Each repaired copy must be non-empty and no larger
    // than its built table.
    EXPECT_EQ(nCopies[0][0], 5);
    EXPECT_EQ(nCopies[0][1], 13);
    EXPECT_EQ(nCopies[0][2], 12);
    for (int t = 0; t < 3; ++t) {
        EXPECT_GT(nCopies[1][t], 0);
        EXPECT_LE(nCopies[1][t], nCopies[0][t]);
    }
}

} // namespace
