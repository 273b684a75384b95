// The built shared library as the program binds it: by name, at run time,
// loaded for a command and freed after it.
#include "contracts/meshlib/MeshLibExports.h"
#include "contracts/meshlib/Pt2MeshParam.h"
#include "meshlib/pipeline/MeshingStages.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "meshlib/tests/ProcessThreads.h"
#include "platform/core/system/Module.h"
#include "platform/core/tests/MappedFiles.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string LibraryPath() {
    const char* pszBin = std::getenv("SKAVO_BIN_DIR");
    return std::string(pszBin != nullptr ? pszBin : ".") + "/libTessra.so";
}

class TessraLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hLib = LoadLibrary(LibraryPath().c_str());
        ASSERT_NE(m_hLib, nullptr);
    }
    void TearDown() override {
        if (m_hLib != nullptr)
            FreeLibrary(m_hLib);
    }
    template <typename Fn> Fn Bind(const char* name) {
        return reinterpret_cast<Fn>(GetProcAddress(m_hLib, name));
    }
    // Frees the library as the program does at the end of a command.
    void Free() {
        ASSERT_TRUE(FreeLibrary(m_hLib));
        m_hLib = nullptr;
    }
    void Reload() {
        m_hLib = LoadLibrary(LibraryPath().c_str());
        ASSERT_NE(m_hLib, nullptr);
    }

    HMODULE m_hLib = nullptr;
    TempFolder m_folder;
};

TEST_F(TessraLibraryTest, ExportsBindByNameAndAnswer) {
    auto pfnVersion = Bind<decltype(&::GetDLLVersion)>("GetDLLVersion");
    auto pfnLoad = Bind<decltype(&::Load)>("Load");
    auto pfnGetPolyMesh = Bind<decltype(&::GetPolyMesh)>("GetPolyMesh");
    auto pfnTest = Bind<decltype(&::Test)>("Test");
    ASSERT_NE(pfnVersion, nullptr);
    ASSERT_NE(pfnLoad, nullptr);
    ASSERT_NE(pfnGetPolyMesh, nullptr);
    ASSERT_NE(pfnTest, nullptr);

    EXPECT_EQ(pfnVersion(), 100);
    const auto path = m_folder.File("test.bin");
    EXPECT_EQ(pfnTest(1, path.c_str()), 0);
    EXPECT_EQ(pfnTest(0, path.c_str()), 1);
    const ReadMesh mesh = ReadMeshExchange(path);
    EXPECT_TRUE(mesh.bComplete);
    EXPECT_FALSE(mesh.aFaces.empty());

    // No points: nothing to mesh, and nothing escapes the library.
    ByteWriter none;
    none.Int32(0);
    none.Save(m_folder.File("points.bin"));
    EXPECT_EQ(pfnLoad(m_folder.File("points.bin").c_str()), 0);
    const tagPT2MESH_PARAM param{0x30, 0, 8, 5};
    EXPECT_EQ(pfnGetPolyMesh(m_folder.File("mesh.bin").c_str(), &param), 0);
    EXPECT_EQ(pfnGetPolyMesh(m_folder.File("mesh.bin").c_str(), nullptr), 0);
}

// Every Create Polygon Mesh command loads the library and frees it: each load
// must start from a fresh library, whatever the command before left behind.
TEST_F(TessraLibraryTest, FreedLibraryIsUnloadedAndTheNextLoadStartsFresh) {
    ui::EnsureQtApplication();
    CWnd main;
    ASSERT_TRUE(main.Create("Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr));
    main.ShowWindow(SW_SHOW);
    PumpPendingMessages();

    const auto points = m_folder.File("points.bin");
    const auto mesh = m_folder.File("mesh.bin");
    const auto test = m_folder.File("test.bin");
    const double centre[3] = {0.0, 0.0, 0.0};
    ::SpherePointFile(centre, 20.0, 24, 48).Save(points);
    const tagPT2MESH_PARAM param{0, 1, 8, 5};

    // The built-in test meshes of a fresh library, a whole command with the
    // library's progress dialog, and points loaded for a next command: the
    // library keeps the last mesh and the points.
    auto pfnLoad = Bind<decltype(&::Load)>("Load");
    auto pfnGetPolyMesh = Bind<decltype(&::GetPolyMesh)>("GetPolyMesh");
    auto pfnTest = Bind<decltype(&::Test)>("Test");
    ASSERT_TRUE(pfnLoad && pfnGetPolyMesh && pfnTest);
    ASSERT_EQ(pfnTest(0, test.c_str()), 1);
    const size_t nTestFaces = ReadMeshExchange(test).aFaces.size();
    ASSERT_GT(nTestFaces, 0u);
    ASSERT_EQ(pfnLoad(points.c_str()), 1);
    ASSERT_EQ(pfnGetPolyMesh(mesh.c_str(), &param), 1);
    EXPECT_FALSE(ReadMeshExchange(mesh).aFaces.empty());
    ASSERT_EQ(pfnLoad(points.c_str()), 1);
    const int nWithLibrary = ProcessThreadCount();
    Free();
    EXPECT_FALSE(IsFileMapped(LibraryPath()));
    // The library's meshing passes run on workers of its own: freeing it
    // ends them, so no thread is left in code that is unmapped.
    WaitForThreadCountAtMost(nWithLibrary - CMeshingStages::DefaultWorkerCount());
    // Nothing of the library still takes part in the program's events.
    PumpPendingMessages();
    main.MoveWindow(10, 10, 420, 320);
    PumpPendingMessages();

    Reload();
    EXPECT_TRUE(IsFileMapped(LibraryPath()));
    pfnGetPolyMesh = Bind<decltype(&::GetPolyMesh)>("GetPolyMesh");
    pfnTest = Bind<decltype(&::Test)>("Test");
    ASSERT_TRUE(pfnGetPolyMesh && pfnTest);
    EXPECT_EQ(pfnGetPolyMesh(mesh.c_str(), &param), 0) << "points of the freed library";
    ASSERT_EQ(pfnTest(0, test.c_str()), 1);
    EXPECT_EQ(ReadMeshExchange(test).aFaces.size(), nTestFaces) << "meshes of the freed library";
    Free();
    EXPECT_FALSE(IsFileMapped(LibraryPath()));
    main.DestroyWindow();
}

} // namespace
