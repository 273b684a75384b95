/*
 * Checks the mesh writer of the scan-data stream on one three-vertex, one-facet mesh. Its text
 * variant must carry a zero object rotation, kind 2 and the vertices scaled to mesh units, then
 * the faces and the name block. Only selected vertices are written and counted when asked. A mesh
 * without facets gives the header alone. The reader must refuse either variant of such a file with
 * its no-scan-data message and load nothing.
 */
#include "document/stream/VekFileIOPM.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/PolyMeshObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CTestMesh = CDisplaylessSurface<C3DPolyMeshObject>;

std::unique_ptr<CTestMesh> SampleMesh() {
    auto mesh = std::make_unique<CTestMesh>();
    mesh->Reset();
    // In the expected text each coordinate is scaled by 40: 1.0 is written as 40, and ±0.0125,
    // ±0.5 once scaled, as ±1, so halves round away from zero.
    const float positions[3][3] = {
        {0.0125f, -0.0125f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        CVertex vertex(0, 0, 0, TRUE, i);
        vertex.m_vWorld = VECTORF(positions[i][0], positions[i][1], positions[i][2]);
        mesh->m_vertices.Add(vertex);
    }
    CFacet facet;
    facet.m_nCount = 3;
    facet.m_nColor = 5;
    for (int i = 0; i < 3; ++i)
        facet.m_pVertex[i] = &mesh->m_vertices.ElementAt(i);
    mesh->m_facets.Add(facet);
    mesh->SetName("Mesh");
    return mesh;
}

// Writes the mesh to memory with the sample settings and no factory, failing the test if the save
// returns false, and hands back the bytes written.
std::string SaveMesh(C3DPolyMeshObject* mesh, BOOL binary, BOOL selectedOnly = FALSE) {
    MemoryWriter writer;
    ScanStreamSettings settings = SampleSettings();
    CVekFileIOPM stream(&writer.io(), &settings, nullptr);
    EXPECT_TRUE(stream.SavePolyMesh(mesh, binary, FALSE, selectedOnly, FALSE));
    return writer.Bytes();
}

TEST(PolyMeshStream, TextHoldsOneSurfaceInMeshUnitsWithZeroRotation) {
    auto mesh = SampleMesh();
    const std::string text = SaveMesh(mesh.get(), FALSE);
    EXPECT_NE(text.find("\tObjRot=0.000000,0.000000,0.000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tKind=2\r\n"), std::string::npos);
    EXPECT_NE(
        text.find("\tVertices{\r\n\t\t3\r\n\t\tS\r\n\t\t1,-1,40\r\n\t\t40,0,0\r\n\t\t0,40,0\r\n"
                  "\t}\r\n\tFaces{\r\n\t\t1\r\n\t\tColor=5\r\n\t\t3,0,1,2\r\n\t}\r\n}\r\n"
                  "Name{\r\n\tNum=1\r\n\tObjName=Mesh\r\n"),
        std::string::npos)
        << text;
}

TEST(PolyMeshStream, SelectedOnlyCountsWhatIsWritten) {
    auto mesh = SampleMesh();
    // Vertex 0 stays unselected, and the only facet uses it, so two vertices and zero faces are
    // written.
    mesh->m_vertices.ElementAt(1).SetFlag(VERTEX_SELECTED, TRUE);
    mesh->m_vertices.ElementAt(2).SetFlag(VERTEX_SELECTED, TRUE);
    const std::string text = SaveMesh(mesh.get(), FALSE, TRUE);
    EXPECT_NE(
        text.find("\t\t2\r\n\t\tS\r\n\t\t40,0,0\r\n\t\t0,40,0\r\n\t}\r\n\tFaces{\r\n\t\t0\r\n"),
        std::string::npos)
        << text;
}

TEST(PolyMeshStream, MeshWithoutFacetsGivesTheHeaderAlone) {
    auto mesh = SampleMesh();
    // Without a facet no RectScan block is written, but the Header block still is.
    mesh->m_facets.RemoveAll();
    const std::string text = SaveMesh(mesh.get(), FALSE);
    EXPECT_EQ(text.find("RectScan{"), std::string::npos);
    EXPECT_NE(text.find("Header{"), std::string::npos);
}

TEST(PolyMeshStream, BothVariantsAreRefusedAsNoScanData) {
    auto mesh = SampleMesh();
    // Each saved stream goes back through the scan-data reader, which must answer false, show
    // exactly one message and add no object.
    for (BOOL binary : {FALSE, TRUE}) {
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(SaveMesh(mesh.get(), binary), objects, settings);
        EXPECT_FALSE(outcome.result);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0],
                  "This is a VEK file containing no scanning data, and cannot be imported.");
        EXPECT_TRUE(objects.empty());
    }
}

} // namespace
