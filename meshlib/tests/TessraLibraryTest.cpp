// The built shared library as the program binds it: by name, at run time.
#include "meshlib/Pt2MeshParam.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "platform/core/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class TessraLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pszBin = std::getenv("SKAVO_BIN_DIR");
        ASSERT_NE(pszBin, nullptr);
        m_hLib = LoadLibrary((std::string(pszBin) + "/libTessra.so").c_str());
        ASSERT_NE(m_hLib, nullptr);
    }
    void TearDown() override {
        if (m_hLib != nullptr)
            FreeLibrary(m_hLib);
    }
    template <typename Fn> Fn Bind(const char* name) {
        return reinterpret_cast<Fn>(GetProcAddress(m_hLib, name));
    }

    HMODULE m_hLib = nullptr;
    TempFolder m_folder;
};

TEST_F(TessraLibraryTest, ExportsBindByNameAndAnswer) {
    auto pfnVersion = Bind<int (*)()>("GetDLLVersion");
    auto pfnLoad = Bind<int (*)(const char*)>("Load");
    auto pfnGetPolyMesh = Bind<int (*)(const char*, const tagPT2MESH_PARAM*)>("GetPolyMesh");
    auto pfnTest = Bind<int (*)(int, const char*)>("Test");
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

} // namespace
