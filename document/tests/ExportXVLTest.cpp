/*
 * Tests the XVL writers, which write a binary exchange file into a private temporary folder and
 * pass its path to a converter table. They never produce the output file themselves. The converter
 * given to the writers is RecordingConvert, which copies the paths, the exchange bytes at call
 * time, the options and the three diffuse values into g_calls. The fixture clears g_calls and
 * points TMPDIR at the test folder, so every temporary file lands where the tests can inspect it.
 * ReadExchange parses the recorded bytes.
 */
#include "document/export/ExportXVL.h"
#include "document/export/ExportXVLExchange.h"
#include "document/tests/ExportBytes.h"
#include "document/tests/ExportTestSupport.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace exporttest;

namespace {

// What the converter was handed, with the exchange file as it was then.
struct ConverterCall {
    std::string outputPath;
    std::string exchangePath;
    std::string exchangeBytes;
    tagXVL_OPTION option{};
    std::vector<float> diffuse;
};
// Global because the converter is a plain function without a context argument to carry results.
std::vector<ConverterCall> g_calls;

int RecordingConvert(const char* pszOutputPath, const char* pszExchangePath,
                     const tagXVL_OPTION* pOption) {
    ConverterCall call;
    call.outputPath = pszOutputPath;
    call.exchangePath = pszExchangePath;
    // Read during the call, so the bytes are exactly what the converter was given.
    call.exchangeBytes = ReadBytes(pszExchangePath);
    call.option = *pOption;
    // The three values are copied so the record keeps no pointer after the call.
    call.diffuse.assign(pOption->pDiffuse, pOption->pDiffuse + 3);
    g_calls.push_back(call);
    return 1;
}

// The first member is left value-initialized; only the conversion entry is filled in.
const tagXVL_CONVERTER RECORDING_CONVERTER{{}, RecordingConvert};

// The exchange file read by its layout.
struct ExchangeFile {
    std::vector<std::vector<float>> vertices;
    std::vector<int32_t> indices;
};

// Layout: a 32-bit vertex count, three 32-bit floats per vertex, a 32-bit index count, then the
// indices; e.g. one quad gives 4 + 48 + 4 + 5·4 = 76 bytes.
ExchangeFile ReadExchange(const std::string& bytes) {
    ExchangeFile file;
    const int32_t vertexCount = I32At(bytes, 0);
    size_t at = 4;
    for (int i = 0; i < vertexCount; ++i, at += 12) {
        file.vertices.push_back({F32At(bytes, at), F32At(bytes, at + 4), F32At(bytes, at + 8)});
    }
    const int32_t indexCount = I32At(bytes, at);
    at += 4;
    for (int i = 0; i < indexCount; ++i, at += 4)
        file.indices.push_back(I32At(bytes, at));
    // Any bytes after the last index fail the test, so the two counts must account for the whole
    // file.
    EXPECT_EQ(at, bytes.size()) << "bytes after the index list";
    return file;
}

class XvlExport : public ::testing::Test {
protected:
    // folder is declared before tempBase, so its path already exists when TMPDIR is set here;
    // swapping the members would read a folder not yet built.
    XvlExport() : tempBase({{"TMPDIR", folder.path().c_str()}}) { g_calls.clear(); }

    // Runs the writer the way the document does: no output file, option 0.
    template <typename Writer>
    BOOL Export(BOOL selectedOnly = FALSE,
                const tagXVL_CONVERTER* pConverter = &RECORDING_CONVERTER) {
        // The 1, 1, 0 and 50 reach the converter as bCurvedSurface, nAlways, bReducePolygons and
        // nReducePercent, as the golden test checks.
        Writer writer(nullptr, nullptr, outputPath.c_str(), &objects, nullptr, nullptr, 1, 1, 0,
                      50);
        // Replaced after construction, so the writer calls the recording table, or a missing one
        // in the converter tests.
        writer.m_pConverter = pConverter;
        return writer.Export(selectedOnly, 0);
    }
    BOOL ExportMesh(BOOL selectedOnly = FALSE,
                    const tagXVL_CONVERTER* pConverter = &RECORDING_CONVERTER) {
        objects.m_pPolyMesh = &mesh;
        return Export<CExportXVL3PM>(selectedOnly, pConverter);
    }

    OutputFolder folder;
    ScopedEnv tempBase;
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    exporttest::CLendingContainer objects;
    // Only passed on to the converter; the writer itself must not create this file.
    std::string outputPath = folder / "part.xv3";
};

TEST_F(XvlExport, TwoTrianglesSharingAnEdgeGiveTheHandComputedExchangeFile) {
    mesh.Make({{0, 0, 0}, {1.5f, 0, 0}, {0, 2, 0}, {1.5f, 2, -0.25f}}, {{0, 1, 2}, {2, 1, 3}});
    mesh.m_material.diffuse[0] = 0.25f;
    mesh.m_material.diffuse[1] = 0.5f;
    mesh.m_material.diffuse[2] = 0.75f;
    ASSERT_EQ(ExportMesh(), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    const ConverterCall& call = g_calls[0];
    // Two triangles over four vertices, compared byte for byte with the golden exchange file.
    EXPECT_EQ(call.exchangeBytes, ReadBytes(TestDataPath("xvl-two-triangles.bin")));
    EXPECT_EQ(call.outputPath, outputPath);
    EXPECT_EQ(call.option.bCurvedSurface, 1);
    EXPECT_EQ(call.option.nAlways, 1);
    EXPECT_EQ(call.option.bReducePolygons, 0);
    EXPECT_EQ(call.option.nReducePercent, 50);
    EXPECT_EQ(call.diffuse, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(XvlExport, ExchangeFileIsANewPrivateTemporaryFileThatStaysAfterTheHandOver) {
    mesh.MakeQuads(1);
    ASSERT_EQ(ExportMesh(), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    const std::filesystem::path exchange = g_calls[0].exchangePath;
    // This copy's temporary folder, inside the user's private folder of the test's own.
    EXPECT_EQ(exchange.parent_path(), GetCopyTempFolder());
    EXPECT_EQ(exchange.parent_path().parent_path().parent_path(), folder.path());
    EXPECT_EQ(exchange.filename().string().substr(0, 3), "SKV");
    EXPECT_EQ(exchange.extension(), ".tmp");
    EXPECT_TRUE(std::filesystem::exists(exchange));
    // Only this user may enter the folder.
    const auto permissions = std::filesystem::status(exchange.parent_path()).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    // A quad contributes its four numbers and the end mark.
    const ExchangeFile file = ReadExchange(g_calls[0].exchangeBytes);
    EXPECT_EQ(file.vertices.size(), 4u);
    EXPECT_EQ(file.indices, (std::vector<int32_t>{0, 1, 2, 3, -1}));

    // A second export takes a file of its own.
    ASSERT_EQ(ExportMesh(), 1);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_NE(g_calls[1].exchangePath, g_calls[0].exchangePath);
}

TEST_F(XvlExport, WithoutAConverterTheExportSaysSoAndWritesNothing) {
    mesh.MakeQuads(1);
    // A zero-initialized table counts as missing, just like a null pointer.
    const tagXVL_CONVERTER emptyTable{};
    for (const tagXVL_CONVERTER* pConverter :
         {static_cast<const tagXVL_CONVERTER*>(nullptr), &emptyTable}) {
        boxes.Clear();
        EXPECT_FALSE(CExportXVL3Base::IsConverterAvailable(pConverter));
        EXPECT_EQ(ExportMesh(FALSE, pConverter), 0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.LastText(), CString(XVL_CONVERTER_MISSING));
    }
    // With an empty container the missing converter is still reported, so this check comes before
    // the content check, which would otherwise end silently.
    objects.Lend({});
    EXPECT_EQ(Export<CExportXVL3>(FALSE, nullptr), 0);
    EXPECT_EQ(boxes.LastText(), CString(XVL_CONVERTER_MISSING));
    EXPECT_TRUE(CExportXVL3Base::IsConverterAvailable(&RECORDING_CONVERTER));
    // Not even an exchange file was made.
    EXPECT_FALSE(std::filesystem::exists(outputPath));
    // Walks the whole test folder, including the temporary folders under TMPDIR.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(XvlExport, MissingTemporaryFolderShowsOnlyTheErrorBoxAndEndsTheExport) {
    mesh.MakeQuads(1);
    // TMPDIR now names a folder that does not exist, so no exchange file can be created.
    ScopedEnv badBase({{"TMPDIR", (folder / "no/such/folder").c_str()}});
    // The export ends as done: the box was the report, nothing else follows.
    EXPECT_EQ(ExportMesh(), 1);
    EXPECT_TRUE(g_calls.empty());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, CString("Error"));
    // Only the icon bits are compared; the button bits are not checked.
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_FALSE(boxes.LastText().IsEmpty());
}

TEST_F(XvlExport, MeshSelectionHandsOverSelectedVerticesAndFullySelectedFacets) {
    mesh.MakeQuads(2);
    for (int i : {1, 2, 4, 5})
        mesh.m_vertices[i].SetFlag(VERTEX_SELECTED, TRUE);
    ASSERT_EQ(ExportMesh(TRUE), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    const ExchangeFile file = ReadExchange(g_calls[0].exchangeBytes);
    // Only the four selected vertices are written, in vertex order, whereas the Trx3D writer keeps
    // all six.
    EXPECT_EQ(file.vertices,
              (std::vector<std::vector<float>>{{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}));
    // Facet 1-4-5-2 by the positions of the selected vertices.
    EXPECT_EQ(file.indices, (std::vector<int32_t>{0, 2, 3, 1, -1}));
}

TEST_F(XvlExport, MeshWithoutVerticesGivesTheNothingToSaveMessage) {
    mesh.Make({}, {});
    EXPECT_EQ(ExportMesh(), 0);
    EXPECT_EQ(boxes.LastText(), CString(NOTHING_TO_SAVE));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(XvlExport, SurfaceHandsOverItsMeasuredCornersAndFacets) {
    // A 3 by 3 grid, so nine vertices.
    auto surface = GridSurface(0, 0, 3, 3, 10, 5);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    surface->m_material.diffuse[0] = 0.125f;
    objects.Lend({surface.get()});
    ASSERT_EQ(Export<CExportXVL3>(), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    const ExchangeFile file = ReadExchange(g_calls[0].exchangeBytes);
    EXPECT_EQ(file.vertices.size(), 9u);
    // The diffuse colour comes from the surface's own material.
    EXPECT_EQ(g_calls[0].diffuse[0], 0.125f);
    // Each facet's numbers name the file positions of its corners.
    size_t at = 0;
    for (INT_PTR f = 0; f < surface->m_facets.GetSize(); ++f) {
        const CFacet& facet = surface->m_facets[f];
        for (int k = 0; k < facet.GetCornerCount(); ++k, ++at) {
            ASSERT_LT(at, file.indices.size());
            const int32_t number = file.indices[at];
            ASSERT_GE(number, 0);
            ASSERT_LT(size_t(number), file.vertices.size());
            const VECTORF& p = facet.m_pVertex[k]->m_vWorld;
            EXPECT_EQ(file.vertices[number], (std::vector<float>{p.x, p.y, p.z}));
        }
        ASSERT_LT(at, file.indices.size());
        EXPECT_EQ(file.indices[at++], -1);
    }
    // Nothing may follow the last facet's end mark.
    EXPECT_EQ(at, file.indices.size());
}

TEST_F(XvlExport, FacetsOnMaskedOrUnmeasuredCornersAreLeftOut) {
    auto surface = GridSurface(0, 0, 3, 2, 10, 5);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(surface->m_facets.GetSize(), 2);
    // The last grid vertex is hidden by a sub-scan area.
    CVertexArray& lastRow = *surface->m_grid[1];
    CVertex& masked = lastRow.ElementAt(lastRow.GetSize() - 1);
    // The masked vertex is not written, leaving 5 of the 6, and only the other quad remains, as
    // four numbers plus -1.
    masked.SetFlag(VERTEX_MASKED, TRUE);
    objects.Lend({surface.get()});
    ASSERT_EQ(Export<CExportXVL3>(), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    const ExchangeFile file = ReadExchange(g_calls[0].exchangeBytes);
    EXPECT_EQ(file.vertices.size(), 5u);
    ASSERT_EQ(file.indices.size(), 5u) << "one quad and its end mark";
    // Every number stays below the count of written vertices.
    for (int32_t number : file.indices)
        EXPECT_LT(number, 5);
}

TEST_F(XvlExport, LineScansAloneGiveTheNothingToSaveMessage) {
    CScanLine line;
    line.Reset();
    AddWorldRow(line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    objects.Lend({&line});
    EXPECT_EQ(Export<CExportXVL3>(), 0);
    EXPECT_EQ(boxes.LastText(), CString(NOTHING_TO_SAVE));
    EXPECT_TRUE(g_calls.empty());

    // An empty container gives 0 without a message.
    boxes.Clear();
    objects.Lend({});
    EXPECT_EQ(Export<CExportXVL3>(), 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(XvlExport, ExchangeFileIsNotWrittenThroughASymbolicLink) {
    mesh.MakeQuads(1);
    const std::string target = folder / "target.bin";
    // The link has a name shaped like an exchange file and points at a file that does not exist
    // yet.
    const std::string link = folder / "SKV0001.tmp";
    std::filesystem::create_symlink(target, link);
    std::vector<CVertex*> vertices{&mesh.m_vertices[0], &mesh.m_vertices[1], &mesh.m_vertices[2]};
    try {
        // Called directly with three vertices and no facets; it must throw a CFileException rather
        // than create the link's target.
        WriteXvlExchangeFile(link.c_str(), vertices, {});
        ADD_FAILURE() << "written through the link";
    } catch (CFileException* e) {
        // These exceptions are thrown as pointers and freed with Delete.
        e->Delete();
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
