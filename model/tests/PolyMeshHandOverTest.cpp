// The hand-over of surface scans to the meshing library: the point exchange
// file, the binding of the library and the mesh read back.
#include "model/files/PolyMeshHandOver.h"
#include "model/files/PointExchangeWriter.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/tests/ArchiveBytes.h"
#include "model/tests/SurfaceFixtures.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/tests/CommaDecimalLocale.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct PointRecord {
    double x, y, z;
    int32_t bWeighted;
    double dWeight;
};

PointRecord RecordAt(const std::vector<BYTE>& bytes, size_t offset) {
    return PointRecord{DoubleAt(bytes, offset), DoubleAt(bytes, offset + 8),
                       DoubleAt(bytes, offset + 16), IntAt(bytes, offset + 24),
                       DoubleAt(bytes, offset + 28)};
}

TEST(PointExchangeFile, ValidGridPointsThroughTheMatrixWithTheirWeights) {
    // A 3 x 2 plane with one invalid point, turned by 90 degrees about z and
    // moved; no scanning direction.
    auto turned = GridSurface(0, 0, 3, 2, 100);
    turned->m_grid[0]->ElementAt(1).SetFlag(VERTEX_VALID, FALSE);
    turned->m_vScanDir = VECTORF(0, 0, 0);
    float* m = turned->m_matrix;
    m[0] = 0, m[1] = 1, m[4] = -1, m[5] = 0;
    m[12] = 10, m[13] = -5, m[14] = 2;
    // A 2 x 2 plane scanned along x with one facet over three of its points.
    auto faceted = GridSurface(0, 0, 2, 2, 100);
    faceted->m_vScanDir = VECTORF(1, 0, 0);
    CFacet facet;
    facet.m_nCount = 3;
    facet.m_pVertex[0] = &faceted->m_grid[0]->ElementAt(0);
    facet.m_pVertex[1] = &faceted->m_grid[0]->ElementAt(1);
    facet.m_pVertex[2] = &faceted->m_grid[1]->ElementAt(0);
    faceted->m_facets.Add(facet);
    for (CVertex* corner : {facet.m_pVertex[0], facet.m_pVertex[1], facet.m_pVertex[2]}) {
        corner->AddFacet(0);
    }

    const auto bytes = Store([&](CArchive& ar) {
        WritePointExchangeFile(ar, {turned.get(), faceted.get()});
    });

    ASSERT_EQ(bytes.size(), 4u + 4u + 5u * 36u + 4u + 4u * 36u);
    EXPECT_EQ(IntAt(bytes, 0), 2);
    EXPECT_EQ(IntAt(bytes, 4), 5);
    size_t offset = 8;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 3; ++i) {
            if (r == 0 && i == 1) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "turned " << r << "," << i);
            const VECTORF& p = turned->m_grid[r]->GetAt(i).m_vWorld;
            const PointRecord rec = RecordAt(bytes, offset);
            EXPECT_DOUBLE_EQ(rec.x, -static_cast<double>(p.y) + 10);
            EXPECT_DOUBLE_EQ(rec.y, static_cast<double>(p.x) - 5);
            EXPECT_DOUBLE_EQ(rec.z, static_cast<double>(p.z) + 2);
            EXPECT_EQ(rec.bWeighted, 0);
            EXPECT_EQ(rec.dWeight, 0.0);
            offset += POINT_EXCHANGE_RECORD_SIZE;
        }
    }
    EXPECT_EQ(IntAt(bytes, offset), 4);
    offset += 4;
    // The facet's corners face across the scanning direction; the fourth
    // point has no facet and so no weight.
    const double expectedWeights[4] = {90.0, 90.0, 90.0, 0.0};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "faceted " << k);
        const PointRecord rec = RecordAt(bytes, offset);
        const VECTORF& p = faceted->m_grid[k / 2]->GetAt(k % 2).m_vWorld;
        EXPECT_DOUBLE_EQ(rec.x, p.x);
        EXPECT_DOUBLE_EQ(rec.y, p.y);
        EXPECT_EQ(rec.bWeighted, 1);
        EXPECT_NEAR(rec.dWeight, expectedWeights[k], 1e-3);
        offset += POINT_EXCHANGE_RECORD_SIZE;
    }
}

TEST(PointExchangeFile, NoSurfacesWritesOnlyTheZeroCount) {
    const auto bytes = Store([](CArchive& ar) { WritePointExchangeFile(ar, {}); });
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 0}));
}

// The exchange files the hand-over leaves in the private temporary folder.
std::set<std::string> ExchangeFilesLeft() {
    std::set<std::string> names;
    CFileFind find;
    BOOL more = find.FindFile((GetCopyTempFolder() + "/SKV*.tmp").c_str());
    while (more) {
        more = find.FindNextFile();
        names.insert(find.GetFileName());
    }
    return names;
}

std::string FakeFolder(const char* name) {
    return std::string(MODEL_FAKES_DIR) + "/" + name;
}

// A plane scan of 24 x 24 points over a low dome (the library meshes only
// points that span a volume), lifted by the given steps.
std::unique_ptr<CTestRect> DomeSurface(int lift = 0) {
    auto surface = NewSurface();
    SetArea(*surface, 0, 0, 2300, 2300, 100);
    FillGrid(*surface, 0, 0, 24, 24, 100, [lift](int x, int y) {
        return lift + 400 - ((x - 1150) * (x - 1150) + (y - 1150) * (y - 1150)) / 5000;
    });
    return surface;
}

class PolyMeshHandOverTest : public ::testing::Test {
protected:
    // The private temporary folder is the test's own: hand-overs of other
    // test programs running at the same time leave no files in it.
    PolyMeshHandOverTest() : m_env({{"TMPDIR", m_tempBase.Root().c_str()}}) {}
    void SetUp() override { m_filesBefore = ExchangeFilesLeft(); }
    void TearDown() override { EXPECT_EQ(ExchangeFilesLeft(), m_filesBefore); }

    std::unique_ptr<C3DPolyMeshObject> HandOver(const std::string& folder) {
        return CreatePolyMeshFromSurfaces({m_plane.get()}, &DEFAULT_PT2MESH_PARAM,
                                          CString(folder.c_str()));
    }

    // What the real library makes of the container's surfaces: the count of
    // the mesh's vertices and its top (none without a mesh).
    struct Meshed {
        INT_PTR vertices = 0;
        float top = 0.0f;
    };
    static Meshed MeshOf(C3DObjComplex& objects) {
        const char* pszBin = std::getenv("SKAVO_BIN_DIR");
        EXPECT_NE(pszBin, nullptr);
        Meshed meshed;
        if (pszBin == nullptr ||
            objects.CreatePolyMeshFromPoints(&DEFAULT_PT2MESH_PARAM, CString(pszBin)) != 1 ||
            objects.m_pPolyMesh == nullptr) {
            return meshed;
        }
        VECTORF lo, hi;
        EXPECT_TRUE(objects.m_pPolyMesh->GetBounds(&lo, &hi, TRUE));
        return Meshed{objects.m_pPolyMesh->m_vertices.GetSize(), hi.z};
    }
    // The dome of DomeSurface, meshed.
    static std::unique_ptr<CTestRect> MeshedDome(int lift = 0) {
        auto dome = DomeSurface(lift);
        dome->CreatePolyMesh(FALSE, nullptr, nullptr);
        return dome;
    }
    // A plane of one line of 24 points well above the dome, meshed: one line
    // makes no facet and keeps its points as points.
    static std::unique_ptr<CTestRect> MeshedLineAbove() {
        auto line = NewSurface();
        SetArea(*line, 0, 0, 2300, 0, 100);
        FillGrid(*line, 0, 0, 24, 1, 100, [](int, int) { return 900; });
        line->CreatePolyMesh(FALSE, nullptr, nullptr);
        EXPECT_EQ(line->m_facets.GetSize(), 0);
        EXPECT_TRUE(line->m_grid[0]->GetAt(0).IsValid());
        return line;
    }

    TempFolder m_tempBase;
    ScopedEnv m_env;
    ScriptedMessageBox m_box;
    std::unique_ptr<CTestRect> m_plane = DomeSurface();
    std::set<std::string> m_filesBefore;
};

TEST_F(PolyMeshHandOverTest, RealLibraryTurnsAPlaneScanIntoAMesh) {
    const char* pszBin = std::getenv("SKAVO_BIN_DIR");
    ASSERT_NE(pszBin, nullptr);
    m_plane->m_matrix[14] = 3.0f;

    const auto mesh = HandOver(pszBin);

    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(m_box.Calls().empty());
    EXPECT_GT(mesh->m_vertices.GetSize(), 0);
    EXPECT_GT(mesh->m_facets.GetSize(), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(mesh->m_matrix[i], (i % 5 == 0) ? 1.0f : 0.0f);
    }
    // The mesh lies around the dome moved up by the matrix.
    VECTORF lo, hi, scanLo, scanHi;
    ASSERT_TRUE(mesh->GetBounds(&lo, &hi, TRUE));
    ASSERT_TRUE(m_plane->GetBounds(&scanLo, &scanHi, TRUE));
    const float margin = 3.0f;
    EXPECT_GE(lo.z, scanLo.z + 3.0f - margin);
    EXPECT_LE(hi.z, scanHi.z + 3.0f + margin);
    EXPECT_GT(hi.z, scanLo.z + 3.0f);
    EXPECT_GE(lo.x, scanLo.x - margin);
    EXPECT_LE(hi.x, scanHi.x + margin);
    for (INT_PTR j = 0; j < mesh->m_facets.GetSize(); ++j) {
        const CFacet& f = mesh->m_facets[j];
        ASSERT_TRUE(f.m_nCount == 3 || f.m_nCount == 4);
        for (int k = 0; k < f.m_nCount; ++k) {
            ASSERT_NE(f.m_pVertex[k], nullptr);
        }
    }
}

// The exchange files both ways, and the library between them, under a German
// process locale: the mesh is the one the C locale gives, vertex by vertex.
TEST_F(PolyMeshHandOverTest, ACommaDecimalLocaleGivesTheSameMesh) {
    const char* pszBin = std::getenv("SKAVO_BIN_DIR");
    ASSERT_NE(pszBin, nullptr);
    const auto positions = [](const C3DPolyMeshObject* mesh) {
        std::vector<float> out;
        for (INT_PTR i = 0; mesh != nullptr && i < mesh->m_vertices.GetSize(); ++i) {
            const VECTORF& p = mesh->m_vertices[i].m_vWorld;
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    std::vector<float> reference;
    {
        CLocaleScope cLocale;
        reference = positions(HandOver(pszBin).get());
    }
    ASSERT_FALSE(reference.empty());
    ScopedCommaDecimalLocale german;
    ASSERT_EQ(german.Problem(), "");
    EXPECT_EQ(positions(HandOver(pszBin).get()), reference);
}

TEST_F(PolyMeshHandOverTest, ASurfaceWithoutFacetsGivesTheLibraryNoPoint) {
    // The dome, alone and beside a line scanned as a surface well above it,
    // which the mesh does not take.
    C3DObjComplex alone;
    alone.Add(MeshedDome().release());
    C3DObjComplex beside;
    beside.Add(MeshedDome().release());
    beside.Add(MeshedLineAbove().release());
    const Meshed dome = MeshOf(alone);
    const Meshed withLine = MeshOf(beside);
    EXPECT_GT(dome.vertices, 0);
    EXPECT_EQ(withLine.vertices, dome.vertices);
    EXPECT_EQ(withLine.top, dome.top);
    EXPECT_TRUE(m_box.Calls().empty());
}

// A surface's sub-scans with facets go to the library in its place when it
// has none; a surface with facets goes with its own points, which cover its
// sub-scans' areas, and its sub-scans do not go themselves (here one lifted
// well above it). Either way the mesh is the dome's alone.
TEST_F(PolyMeshHandOverTest, SubScansWithFacetsGoInPlaceOfASurfaceWithout) {
    C3DObjComplex alone;
    alone.Add(MeshedDome().release());
    const Meshed dome = MeshOf(alone);
    ASSERT_GT(dome.vertices, 0);
    const auto hang = [](std::unique_ptr<CTestRect> parent, std::unique_ptr<CTestRect> child) {
        child->m_pParent = parent.get();
        parent->m_subScans.push_back(child.release());
        return parent;
    };
    struct Case {
        const char* what;
        std::unique_ptr<CTestRect> surface;
    };
    Case cases[] = {
        {"the dome below a line", hang(MeshedLineAbove(), MeshedDome())},
        {"a lifted dome below the dome", hang(MeshedDome(), MeshedDome(2000))},
    };
    for (Case& c : cases) {
        C3DObjComplex objects;
        objects.Add(c.surface.release());
        const Meshed meshed = MeshOf(objects);
        EXPECT_EQ(meshed.vertices, dome.vertices) << c.what;
        EXPECT_EQ(meshed.top, dome.top) << c.what;
    }
    EXPECT_TRUE(m_box.Calls().empty());
}

TEST_F(PolyMeshHandOverTest, MissingLibraryOrEntryPointShowsTheReinstallMessage) {
    CString expected = "File required by ";
    expected += AfxGetAppName();
    expected += " not found. Please Reinstall.";
    for (const std::string& folder : {FakeFolder("no-polymesh"), FakeFolder("no-such-folder")}) {
        SCOPED_TRACE(folder);
        m_box.Clear();
        EXPECT_EQ(HandOver(folder), nullptr);
        EXPECT_EQ(HandOver(folder), nullptr);
        ASSERT_EQ(m_box.Calls().size(), 2u);
        EXPECT_EQ(m_box.LastText(), expected);
    }
}

TEST_F(PolyMeshHandOverTest, LibraryWithoutAnEntryPointIsFreedAgain) {
    ASSERT_EQ(HandOver(FakeFolder("no-polymesh")), nullptr);
    ASSERT_EQ(HandOver(FakeFolder("no-polymesh")), nullptr);
    // Had either hand-over kept the library, its call count would go on.
    HMODULE hLib = LoadLibrary((FakeFolder("no-polymesh") + "/libTessra.so").c_str());
    ASSERT_NE(hLib, nullptr);
    auto pfnVersion = reinterpret_cast<int (*)()>(GetProcAddress(hLib, "GetDLLVersion"));
    ASSERT_NE(pfnVersion, nullptr);
    EXPECT_EQ(pfnVersion(), 1);
    FreeLibrary(hLib);
}

TEST_F(PolyMeshHandOverTest, MalformedMeshFileGivesNoMeshAndAnErrorMessage) {
    EXPECT_EQ(HandOver(FakeFolder("bad-mesh")), nullptr);
    EXPECT_EQ(m_box.Calls().size(), 1u);
}

} // namespace
