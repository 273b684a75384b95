/*
 * Tests saving and opening project files through CSkavoDoc. A saved project is an 88-byte header,
 * then an embedded scan-data stream, a 4-byte end mark, and a polygon-mesh section at the offset
 * the header records. The tests cover a byte-identical save-open-save and bare streams and scan
 * logs opened under any extension. They also check that cut files keep what was read whole and
 * show one "ended early" box, and that refused or malformed files fail with a message. The fixture
 * starts a new document in a temporary folder, records every message box, and installs a test host
 * whose preferences a file's settings are written into.
 */
#include "document/stream/VekFileIOPM.h"
#include "document/stream/VekLogFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/OpenMessages.h"
#include "document/tests/ScanRows.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PointObject.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Saved magic fields are compared against these strings. Each magic fills a 64-byte field padded
// with zero bytes.
const std::string PROJECT_MAGIC = "Mestiv VZ Corporation Skavo Project";
const std::string MESH_MAGIC = "Mestiv VZ Corporation Skavo Polymesh";
const std::string STREAM_ID = "Mestiv VZ Corporation Skavo Document";
const char* const UNEXPECTED_FORMAT = "Unexpected file format.";

class SkavoDocProjectTest : public ::testing::Test {
protected:
    // Calling OnNewDocument first gives the document its object container, which the helpers fill.
    SkavoDocProjectTest() { doc.OnNewDocument(); }

    void AddPlanes() {
        // The container takes ownership of the released objects.
        doc.m_pObjects->Add(SamplePlane().release());
        doc.m_pObjects->Add(AddedPlane(3, 4).release());
    }
    void AddMesh() {
        auto* mesh = new CTestMesh;
        mesh->MakeQuads(2);
        mesh->SetName("Mesh");
        // The document owns the mesh through this raw pointer once it is set.
        doc.m_pObjects->m_pPolyMesh = mesh;
    }
    // Saves the document to a file of the folder and returns its bytes.
    std::string SaveAs(CSkavoDoc& source, const std::string& name) {
        const std::string path = folder.Path(name);
        // EXPECT rather than ASSERT, so a failed save still lets the caller inspect whatever bytes
        // were written.
        EXPECT_TRUE(source.DoSave(path.c_str()));
        return ReadBytes(path);
    }
    // Joins the description of every object, so two whole documents can be compared in one
    // equality check.
    std::string DescribeAll(CSkavoDoc& d) {
        std::string text;
        for (INT_PTR i = 0; i < d.m_pObjects->GetSize(); ++i)
            text += Describe(*d.m_pObjects->GetAt(i)) + "\n";
        return text;
    }

    // Members are built in this order and destroyed in reverse. The message box recorder and the
    // host are therefore in place before the document is constructed and are still there while it
    // is destroyed.
    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(SkavoDocProjectTest, EmptyProjectIsExactlyTheHeader) {
    const std::string bytes = SaveAs(doc, "empty.vkj");
    // An empty project is the header alone: the 64-byte magic field, then six 32-bit words.
    ASSERT_EQ(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(0, PROJECT_MAGIC.size()), PROJECT_MAGIC);
    EXPECT_EQ(bytes.substr(PROJECT_MAGIC.size(), 64 - PROJECT_MAGIC.size()),
              std::string(64 - PROJECT_MAGIC.size(), '\0'));
    EXPECT_EQ(WordAt(bytes, 64), 0x49494949);
    EXPECT_EQ(WordAt(bytes, 68), 90);
    // The last four header words are zero here; with objects or a mesh, the words at 72 and 80
    // become non-zero.
    for (size_t offset : {72u, 76u, 80u, 84u})
        EXPECT_EQ(WordAt(bytes, offset), 0) << offset;
}

TEST_F(SkavoDocProjectTest, ObjectsAndMeshGiveStreamEndMarkAndSectionAtTheRecordedOffset) {
    AddPlanes();
    AddMesh();
    const std::string bytes = SaveAs(doc, "full.vkj");
    // With objects present, the word at 72 reads 84, and the word at 80 gives where the mesh
    // section starts.
    EXPECT_EQ(WordAt(bytes, 72), 84);
    const int32_t offset = WordAt(bytes, 80);
    // The offset must leave room for a non-empty stream after byte 88 plus the 4-byte end mark
    // just before the section.
    ASSERT_GT(offset, 92);
    ASSERT_LT(static_cast<size_t>(offset), bytes.size());
    EXPECT_EQ(bytes.substr(offset - 4, 4), "\x44\x4E\x45\x42");
    EXPECT_EQ(bytes.substr(88, STREAM_ID.size()), STREAM_ID);
    EXPECT_EQ(bytes.substr(88 + STREAM_ID.size(), 8), "\r\nBINARY");

    // The bytes between header and end mark are exactly one binary stream of the objects.
    ScanObjectList objects;
    ScanStreamSettings settings;
    // The stream runs from byte 88 up to the end mark. For example, an offset of 500 gives 500 − 4
    // − 88 = 408 stream bytes.
    const std::string stream = bytes.substr(88, offset - 4 - 88);
    ASSERT_TRUE(LoadStream(stream, objects, settings).result);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(Describe(*objects[0]), Describe(*doc.m_pObjects->GetAt(0)));

    // The mesh section opens with the same layout as the header: a padded 64-byte magic, then the
    // same two words.
    EXPECT_EQ(bytes.substr(offset, MESH_MAGIC.size()), MESH_MAGIC);
    EXPECT_EQ(bytes.substr(offset + MESH_MAGIC.size(), 64 - MESH_MAGIC.size()),
              std::string(64 - MESH_MAGIC.size(), '\0'));
    EXPECT_EQ(WordAt(bytes, offset + 64), 0x49494949);
    EXPECT_EQ(WordAt(bytes, offset + 68), 90);
}

TEST_F(SkavoDocProjectTest, SaveOpenSaveIsByteIdentical) {
    AddPlanes();
    AddMesh();
    host.m_pref.m_crBackColor = 0x123456;
    doc.m_pObjects->m_strMachineName = "VX-9";
    const std::string first = SaveAs(doc, "a.vkj");

    // Clearing the colour shows that opening the file restores the saved back colour into the
    // host's preferences.
    host.m_pref.m_crBackColor = 0; // the file brings its own back
    CSkavoDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(folder.Path("a.vkj").c_str()));
    EXPECT_EQ(host.m_pref.m_crBackColor, 0x123456u);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(reopened.GetObjectCount(), 2);
    EXPECT_TRUE(reopened.HasPolyMesh());
    // Only a file without scan objects opens in polygon-mesh mode; this one has two objects, so it
    // does not.
    EXPECT_FALSE(reopened.IsPolyMeshMode()); // the file has scan data
    EXPECT_EQ(reopened.m_pObjects->m_pPolyMesh->m_vertices.GetSize(), 6);
    EXPECT_EQ(reopened.m_pObjects->m_strMachineName, "VX-9");
    EXPECT_EQ(DescribeAll(reopened), DescribeAll(doc));
    // The title becomes the file name, and the freshly opened document counts as unmodified.
    EXPECT_EQ(reopened.GetTitle(), "a.vkj");
    EXPECT_FALSE(reopened.IsModified());

    const std::string second = SaveAs(reopened, "b.vkj");
    // A second save of the reopened document must reproduce the first file exactly, byte for byte.
    EXPECT_EQ(second, first);
}

TEST_F(SkavoDocProjectTest, MeshOnlyProjectOpensInPolygonMeshMode) {
    AddMesh();
    const std::string bytes = SaveAs(doc, "mesh.vkj");
    // With no objects, the word at 72 stays 0, and the mesh section follows the header directly at
    // byte 88.
    EXPECT_EQ(WordAt(bytes, 72), 0);
    EXPECT_EQ(WordAt(bytes, 80), 88);

    CSkavoDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(folder.Path("mesh.vkj").c_str()));
    EXPECT_TRUE(reopened.IsPolyMeshMode());
    // HasData holds even though the object count is zero, because the mesh counts as data.
    EXPECT_TRUE(reopened.HasData());
    EXPECT_EQ(reopened.GetObjectCount(), 0);
    EXPECT_EQ(reopened.m_pObjects->m_pPolyMesh->m_vertices.GetSize(), 6);
}

TEST_F(SkavoDocProjectTest, HeaderMarkAndVersionsAreNotChecked) {
    AddMesh();
    std::string bytes = SaveAs(doc, "v.vkj");
    // Overwrites byte 64, byte 68 of the header, and byte 68 of the mesh section (88 + 68, since
    // the section starts at 88 here); the open must still succeed.
    bytes[64] = 'x';
    bytes[68] = 7;
    bytes[88 + 68] = 7;
    WriteBytes(folder.Path("v.vkj"), bytes);
    CSkavoDoc reopened;
    EXPECT_TRUE(reopened.OpenDocumentFile(folder.Path("v.vkj").c_str()));
    EXPECT_TRUE(reopened.HasPolyMesh());
}

TEST_F(SkavoDocProjectTest, BareStreamsOpenWhateverTheirExtension) {
    struct Case {
        const char* data;
        const char* name;
        const char* named;
    };
    // The third case shows that a binary stream named "scan.VEK" opens and takes the path
    // "scan.vkj".
    for (const Case c : {Case{"plane_310.txt", "text.vkj", "text.vkj"},
                         Case{"plane_310.bin", "binary.vkj", "binary.vkj"},
                         Case{"plane_310.bin", "scan.VEK", "scan.vkj"}}) {
        WriteBytes(folder.Path(c.name), ReadTestData(c.data));
        // Reset before each case, so every case proves that its own stream set the back colour.
        host.m_pref.m_crBackColor = 0;
        CSkavoDoc opened;
        ASSERT_TRUE(opened.OpenDocumentFile(folder.Path(c.name).c_str())) << c.name;
        EXPECT_GT(opened.GetObjectCount(), 0) << c.name;
        EXPECT_EQ(opened.GetPathName(), folder.Path(c.named).c_str()) << c.name;
        EXPECT_EQ(host.m_pref.m_crBackColor, 0x400000u) << c.name; // "BackColor=0,0,40"
        EXPECT_TRUE(boxes.Calls().empty()) << c.name;
    }
}

TEST_F(SkavoDocProjectTest, ScanLogOpensAsAStreamWithoutNamesAndBecomesAProject) {
    // A log has no name section; its objects take default names.
    const std::string logPath = folder.Path("Skavo Latest Log.COM1.vkl");
    {
        // A log stream is written with a header and one plane whose name and group name are empty.
        CVekLogFileIO log;
        log.Open(SampleSettings(), logPath.c_str());
        log.GetStreamWriter()->WriteAsciiHeader();
        auto plane = SamplePlane();
        plane->SetName("");
        plane->SetGroupName("");
        ASSERT_TRUE(log.WriteHeldObject(plane.get()));
        log.Close();
    }
    CSkavoDoc opened;
    ASSERT_TRUE(opened.OpenDocumentFile(logPath.c_str()));
    EXPECT_EQ(opened.GetObjectCount(), 1);
    // An object without a name takes the default for its kind, numbered from 1.
    EXPECT_STREQ(opened.m_pObjects->GetAt(0)->GetName(), "Surface-1");
    // The opened log takes a .vkj path, so a later save writes a project rather than overwriting
    // the log.
    EXPECT_EQ(opened.GetPathName(), folder.Path("Skavo Latest Log.COM1.vkj").c_str());
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(boxes.Calls().empty());

    // Under another name the same stream opens too; as a scan-data file it
    // lacks the names such a file ends with, so it is taken as cut short.
    const std::string vekPath = folder.Path("renamed.vek");
    // The same bytes are copied under a .vek name.
    WriteBytes(vekPath, ReadBytes(logPath));
    CSkavoDoc renamed;
    ASSERT_TRUE(renamed.OpenDocumentFile(vekPath.c_str()));
    EXPECT_EQ(DescribeAll(renamed), DescribeAll(opened));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
    EXPECT_TRUE(renamed.IsModified());
}

TEST_F(SkavoDocProjectTest, CutLogOpensWithItsWholeRowsSaysSoOnceAndSavesWhole) {
    auto plane = AddedPlane(5, 3);
    // Serialises the plane as a bare stream in memory; the file is cut from these bytes below.
    const std::string whole = [&] {
        MemoryWriter writer;
        ScanStreamSettings settings = SampleSettings();
        CVekFileIO stream(&writer.io(), &settings, nullptr);
        stream.Save({plane.get()}, FALSE, FALSE, FALSE, FALSE, 309);
        return writer.Bytes();
    }();
    // Cut inside the fourth row: three whole rows remain.
    const size_t fourthRow = whole.find("0,30,");
    ASSERT_NE(fourthRow, std::string::npos);
    const std::string path = folder.Path("cut.vkl");
    // Keeps 7 bytes past that match, so the cut falls inside the row's text.
    WriteBytes(path, whole.substr(0, fourthRow + 7));
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
    // The ended-early box uses the exclamation icon.
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetObjectCount(), 1);
    C3DObject* loaded = doc.m_pObjects->GetAt(0);
    ASSERT_EQ(loaded->m_grid.GetSize(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(loaded->m_grid[r]->GetSize(), 3) << r;
    // Meshed from its points, as a stream without facets is.
    EXPECT_GT(AsSurface(loaded)->m_facets.GetSize(), 0);

    // Saving writes a whole project, which opens without a word.
    boxes.Clear();
    // Saving clears the modified flag that the cut file set.
    SaveAs(doc, "saved.vkj");
    EXPECT_FALSE(doc.IsModified());
    CSkavoDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(folder.Path("saved.vkj").c_str()));
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(DescribeAll(reopened), DescribeAll(doc));
}

// One object of each scan kind is given its own name, so the test can tell a name that was read
// from one given by default.
TEST_F(SkavoDocProjectTest, StreamCutInItsNamesKeepsTheNamesReadAndNamesTheRestByDefault) {
    // A surface, a line and a point scan with names of their own.
    auto plane = SamplePlane();
    plane->SetName("Front");
    auto line = std::make_unique<C3DLineObject>();
    line->Reset();
    line->m_header.nScanKind = 1;
    AddRow(*line, {Pt(1, 2, 3), Pt(4, 5, 6)});
    line->SetName("Wire");
    auto point = std::make_unique<C3DPointObject>();
    point->Reset();
    point->m_header.nScanKind = 2;
    AddRow(*point, {Pt(11, 12, 13)});
    point->SetName("Dot");
    // Writes the three objects as a text stream or a binary stream, with names.
    const auto streamOf = [&](BOOL binary) {
        MemoryWriter writer;
        ScanStreamSettings settings = SampleSettings();
        CVekFileIO stream(&writer.io(), &settings, nullptr);
        stream.Save({plane.get(), line.get(), point.get()}, binary, TRUE, FALSE, FALSE,
                    STREAM_CURRENT_VERSION);
        return writer.Bytes();
    };
    const std::string text = streamOf(FALSE);
    const std::string binary = streamOf(TRUE);
    // Text: cut inside the second pair's name line. Binary: inside the
    // second pair's name, after the NAME tag, the count and the first pair.
    const size_t firstPair = text.find("ObjName=");
    // 5 bytes into the second "ObjName=", so that pair's line is cut inside its tag.
    const size_t textCut = text.find("ObjName=", firstPair + 1) + 5;
    const auto lengthAt = [&](size_t at) { return size_t{static_cast<unsigned char>(binary[at])}; };
    // In the binary stream, the first name's one-byte length sits 8 bytes past the start of the
    // tag found by rfind.
    const size_t firstName = binary.rfind("EMAN") + 8;
    // Each name is a length byte followed by that many characters. For example, a first name of
    // length 5 at p puts the group's length byte at p + 6.
    const size_t firstGroup = firstName + 1 + lengthAt(firstName);
    const size_t secondPair = firstGroup + 1 + lengthAt(firstGroup);
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {Case{"text", text.substr(0, textCut)},
                          Case{"binary", binary.substr(0, secondPair + 3)}}) {
        boxes.Clear();
        const std::string path = folder.Path("cut.vek");
        WriteBytes(path, c.bytes);
        CSkavoDoc opened;
        ASSERT_TRUE(opened.OpenDocumentFile(path.c_str())) << c.what;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.what;
        EXPECT_EQ(boxes.LastText(), ENDED_EARLY) << c.what;
        EXPECT_TRUE(opened.IsModified()) << c.what;
        ASSERT_EQ(opened.GetObjectCount(), 3) << c.what;
        EXPECT_STREQ(opened.m_pObjects->GetAt(0)->GetName(), "Front") << c.what;
        // Only the first name survives the cut. The others get per-kind defaults, while their scan
        // rows are still read whole.
        EXPECT_STREQ(opened.m_pObjects->GetAt(1)->GetName(), "Line-1") << c.what;
        EXPECT_STREQ(opened.m_pObjects->GetAt(2)->GetName(), "Point-1") << c.what;
        EXPECT_EQ(ScanRows(*opened.m_pObjects->GetAt(1)), ScanRows(*line)) << c.what;
        EXPECT_EQ(ScanRows(*opened.m_pObjects->GetAt(2)), ScanRows(*point)) << c.what;
    }
}

TEST_F(SkavoDocProjectTest, ProjectCutInItsStreamOpensWithoutTheMeshThatFollowedIt) {
    AddPlanes();
    AddMesh();
    const std::string good = SaveAs(doc, "good.vkj");
    // Cut between the two objects' blocks: the stream's end mark and the
    // mesh section after it are gone.
    const size_t secondBlock = good.find("{CSR", good.find("}CSR"));
    ASSERT_NE(secondBlock, std::string::npos);
    const std::string path = folder.Path("cut.vkj");
    // Keeping 2 bytes of that opening leaves the first object whole. The stream's end mark and the
    // mesh section after it are lost.
    WriteBytes(path, good.substr(0, secondBlock + 2));
    boxes.Clear();
    CSkavoDoc opened;
    ASSERT_TRUE(opened.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(opened.GetObjectCount(), 1);
    EXPECT_FALSE(opened.HasPolyMesh());
    EXPECT_TRUE(opened.IsModified());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
    auto first = SamplePlane();
    EXPECT_EQ(ScanRows(*opened.m_pObjects->GetAt(0)), ScanRows(*first));

    // Whole, the same file opens silently with its mesh.
    boxes.Clear();
    CSkavoDoc whole;
    ASSERT_TRUE(whole.OpenDocumentFile(folder.Path("good.vkj").c_str()));
    EXPECT_TRUE(whole.HasPolyMesh());
    EXPECT_FALSE(whole.IsModified());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SkavoDocProjectTest, SurfaceCutInItsFacetsIsMeshedFromItsPoints) {
    // Two surfaces with facets; the stream is cut inside the second one's
    // facet block. The first keeps the facets of the stream, the second is
    // meshed from its points as a stream without facets would be.
    auto plane = SamplePlane();
    auto added = AddedPlane(3, 4);
    MemoryWriter writer;
    ScanStreamSettings settings = SampleSettings();
    CVekFileIO stream(&writer.io(), &settings, nullptr);
    stream.Save({plane.get(), added.get()}, FALSE, TRUE, FALSE, FALSE, STREAM_CURRENT_VERSION);
    const std::string text = writer.Bytes();
    // The second "\tFaces{" belongs to the second surface, and the cut keeps 14 bytes from it.
    const size_t secondFaces = text.find("\tFaces{", text.find("\tFaces{") + 1);
    ASSERT_NE(secondFaces, std::string::npos);
    const std::string path = folder.Path("cut.vek");
    WriteBytes(path, text.substr(0, secondFaces + 14));
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(doc.GetObjectCount(), 2);
    EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
    auto* first = AsSurface(doc.m_pObjects->GetAt(0));
    auto* second = AsSurface(doc.m_pObjects->GetAt(1));
    EXPECT_EQ(first->m_facets.GetSize(), plane->m_facets.GetSize());
    // The first surface's facets, colours included, come from the stream unchanged.
    EXPECT_EQ(first->m_facets[1].m_nColor, 0xff00);

    // The same rows meshed by a document from a stream without facets.
    MemoryWriter pointsOnly;
    CVekFileIO noFaces(&pointsOnly.io(), &settings, nullptr);
    noFaces.Save({added.get()}, FALSE, FALSE, FALSE, FALSE, STREAM_CURRENT_VERSION);
    WriteBytes(folder.Path("points.vek"), pointsOnly.Bytes());
    CSkavoDoc meshed;
    ASSERT_TRUE(meshed.OpenDocumentFile(folder.Path("points.vek").c_str()));
    auto* expected = AsSurface(meshed.m_pObjects->GetAt(0));
    ASSERT_GT(expected->m_facets.GetSize(), 0);
    EXPECT_EQ(second->m_facets.GetSize(), expected->m_facets.GetSize());
    EXPECT_EQ(second->m_ridges.GetSize(), expected->m_ridges.GetSize());
    // The descriptions are compared from their grid part onward.
    EXPECT_EQ(Describe(*second).substr(Describe(*second).find("\n grid")),
              Describe(*expected).substr(Describe(*expected).find("\n grid")));
}

TEST_F(SkavoDocProjectTest, ZeroVertexObjectsStillGiveAProjectThatOpens) {
    // An object reset to hold no vertices at all.
    auto empty = std::make_unique<CStreamTestRect>();
    empty->Reset();
    doc.m_pObjects->Add(empty.release());
    const std::string bytes = SaveAs(doc, "hollow.vkj");
    // Even an object with no vertices still gets a stream.
    EXPECT_EQ(bytes.substr(88, STREAM_ID.size()), STREAM_ID);
    // The file ends with the end mark, as there is no mesh section after it.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x44\x4E\x45\x42");
    CSkavoDoc reopened;
    EXPECT_TRUE(reopened.OpenDocumentFile(folder.Path("hollow.vkj").c_str()));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SkavoDocProjectTest, RefusedStreamFailsTheOpenAndTheFileIsNeverSavedOver) {
    // A polygon-mesh stream, which the scan-data reader refuses with its own message.
    CTestMesh mesh;
    mesh.MakeQuads(1);
    MemoryWriter writer;
    ScanStreamSettings settings = SampleSettings();
    CVekFileIOPM meshStream(&writer.io(), &settings, nullptr);
    ASSERT_TRUE(meshStream.SavePolyMesh(&mesh, TRUE, TRUE, FALSE, FALSE));
    const std::string path = folder.Path("refused.vkj");
    const std::string original = writer.Bytes();
    WriteBytes(path, original);

    // Planes added beforehand show that a failed open leaves the document emptied and untitled.
    AddPlanes();
    EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("no scanning data"), -1);
    EXPECT_EQ(doc.GetObjectCount(), 0);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.DoFileSave()); // no path: Save As, cancelled
    // The refused file must be unchanged on disk.
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(SkavoDocProjectTest, MalformedProjectsFailWithTheFormatMessage) {
    AddPlanes();
    AddMesh();
    const std::string good = SaveAs(doc, "good.vkj");
    const int32_t offset = WordAt(good, 80);
    std::string badSection = good;
    // Changes byte 3 of the mesh section's magic field.
    badSection[offset + 3] = 'X'; // the mesh section's magic
    // Keeps only 60 bytes of the stream after the header.
    std::string cutStream = good.substr(0, 88 + 60);
    // Fills the whole 64-byte magic field with 'M', so it has no zero byte to end it.
    const std::string noTerminator = std::string(64, 'M') + good.substr(64);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    for (const Case& c : {Case{"empty file", "", UNEXPECTED_FORMAT},
                          Case{"section magic", badSection, UNEXPECTED_FORMAT},
                          Case{"stream cut short", cutStream, UNEXPECTED_FORMAT},
                          Case{"magic field without terminator", noTerminator, nullptr}}) {
        boxes.Clear();
        const std::string path = folder.Path("bad.vkj");
        WriteBytes(path, c.bytes);
        CSkavoDoc opened;
        // Each malformed file fails to open and leaves neither objects nor a mesh.
        EXPECT_FALSE(opened.OpenDocumentFile(path.c_str())) << c.what;
        EXPECT_EQ(opened.GetObjectCount(), 0) << c.what;
        EXPECT_FALSE(opened.HasPolyMesh()) << c.what;
        ASSERT_FALSE(boxes.Calls().empty()) << c.what;
        if (c.message != nullptr) {
            EXPECT_EQ(boxes.LastText(), c.message) << c.what;
        }
    }
}

} // namespace
