/*
 * Tests the text variant of the scan stream through the shared save and load helpers. The sample
 * document is checked against a golden file both ways, header keys are read leniently, and the
 * coordinate-system pair chooses the surface class or refuses it. Vertex and facet lines are
 * either read or rejected, the save filters for selected, visible and active objects are applied,
 * and streams of version 309 carry no name section. Small helpers build each stream from a fixed
 * head, an empty header and an empty name section, so each test changes only the block it checks.
 */
#include "document/stream/StreamObjects.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/ScanRows.h"
#include "document/tests/StreamTestSupport.h"
#include "model/Progress.h"
#include "model/objects/RotaryObject.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Head of every hand-built stream: the signature line, the ASCII marker that selects the text
// variant, and version 310, whose streams end in a name section.
const char* const HEAD = "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=310\r\n";
const char* const EMPTY_HEADER = "Header{\r\n}\r\n";
// A name section that announces zero pairs, so loaded objects keep their default names.
const char* const NO_NAMES = "Name{\r\n\tNum=0\r\n}\r\n";

// A stream of the given body lines between a header and an empty name section.
std::string Stream(const std::string& body) {
    // Body lines go between the header and the name section; callers pass whole blocks that
    // already end in CRLF.
    return std::string(HEAD) + EMPTY_HEADER + body + NO_NAMES;
}

// A plane block with the given lines inside it after its parameters.
std::string PlaneBlock(const std::string& inside, const char* coordSys = "0,0") {
    // Pitch and Area are fixed; only the coordinate-system pair and the inner lines vary, and the
    // closing brace follows the inner lines directly.
    return std::string("RectScan{\r\n\tCoordSys=") + coordSys +
           "\r\n\tPitch=10,10\r\n\tArea=0,0,0,10,10,0\r\n" + inside + "}\r\n";
}

// Vertex section announcing 4 vertices in two rows: each S line starts a row, so the rows are
// (1,2,3),(4,5,6) and (7,8,9),(10,11,12).
const char* const TWO_ROWS = "\tVertices{\r\n\t\t4\r\nS\r\n1,2,3\r\n4,5,6\r\nS\r\n7,8,9\r\n"
                             "10,11,12\r\n\t}\r\n";

// The sample plane and settings must serialise to exactly the golden bytes, CRLF endings included.
TEST(TextStream, SampleDocumentIsWrittenExactlyAsTheGoldenFile) {
    auto plane = SamplePlane();
    EXPECT_EQ(SaveStream({plane.get()}, SampleSettings()), ReadTestData("plane_310.txt"));
}

TEST(TextStream, GoldenFileLoadsAndWritesBackByteForByte) {
    const std::string golden = ReadTestData("plane_310.txt");
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(golden, objects, settings);
    ASSERT_TRUE(outcome.result);
    ASSERT_EQ(objects.size(), 1u);
    // The expected values are the ones the golden header holds; the final check writes the loaded
    // settings and objects back and demands identical bytes.
    EXPECT_STREQ(objects[0]->GetTypeName(), "RECT");
    EXPECT_EQ(settings.faceColor, RGB(255, 128, 0));
    EXPECT_EQ(settings.backColor1, RGB(0, 0, 128));
    EXPECT_EQ(settings.customColors[15], 0x0F0F0Fu);
    EXPECT_EQ(settings.machineName, "VEK-7");
    EXPECT_EQ(settings.firmVersion, 123);
    EXPECT_FLOAT_EQ(settings.eyeRot[2], -30.0f);
    EXPECT_FLOAT_EQ(settings.objRot[0], 90.0f);
    EXPECT_EQ(Describe(*objects[0]), Describe(*SamplePlane()));
    EXPECT_EQ(SaveStream(Pointers(objects), settings), golden);
}

TEST(TextStream, HeaderKeysInAnyOrderRepeatedAndWithoutBackColor1) {
    const std::string stream = std::string(HEAD) +
                               "Header{\r\n\tTriangleMesh=1\r\n\tBackColor=1,2,3\r\n"
                               "\tFace Color=10,20,30\r\n\tFaceColor=ff,fff,100\r\n}\r\n" +
                               NO_NAMES;
    ScanObjectList objects;
    ScanStreamSettings settings;
    // A preset that the stream must overwrite: with no BackColor1 line, backColor1 takes the
    // BackColor value.
    settings.backColor1 = RGB(9, 9, 9);
    ASSERT_TRUE(LoadStream(stream, objects, settings).result);
    EXPECT_EQ(settings.backColor, RGB(1, 2, 3));
    EXPECT_EQ(settings.backColor1, RGB(1, 2, 3));
    EXPECT_EQ(settings.faceColor, RGB(0xff, 0xff, 0x00)); // the last wins, low bytes only
    EXPECT_EQ(settings.triangleMesh, 1);
}

// Each value fails to scan: a non-number, two rotation components, only three custom colours, an
// empty name. Each field keeps what it had before.
TEST(TextStream, ValuesThatDoNotScanAreIgnored) {
    const std::string stream = std::string(HEAD) +
                               "Header{\r\n\tFirmVersion=abc\r\n\tEyeRot=1,2\r\n"
                               "\tCustomColors=1,2,3\r\n\tMachineName=\r\n}\r\n" +
                               NO_NAMES;
    ScanObjectList objects;
    ScanStreamSettings settings = SampleSettings();
    // Copy taken before loading so each field can be compared with its earlier value.
    const ScanStreamSettings before = settings;
    ASSERT_TRUE(LoadStream(stream, objects, settings).result);
    EXPECT_EQ(settings.firmVersion, before.firmVersion);
    EXPECT_EQ(settings.eyeRot[0], before.eyeRot[0]);
    EXPECT_EQ(settings.customColors[1], before.customColors[1]);
    EXPECT_EQ(settings.machineName, before.machineName);
}

// The name is scanned as one word, so " second" is dropped, and the 60 characters are cut to 31.
TEST(TextStream, MachineNameIsItsFirstWordCutToTheField) {
    const std::string longName(60, 'M');
    const std::string stream =
        std::string(HEAD) + "Header{\r\n\tMachineName=" + longName + " second\r\n}\r\n" + NO_NAMES;
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(stream, objects, settings).result);
    EXPECT_EQ(std::string(settings.machineName), std::string(31, 'M'));
}

// One coordinate-system line and the type name the loaded surface must report.
struct CoordSysCase {
    const char* coordSys;
    const char* typeName; // null: malformed
};

class SurfaceCoordSys : public testing::TestWithParam<CoordSysCase> {};

// A valid pair loads one object of the expected class; a malformed pair throws an archive
// exception with cause badIndex and leaves the list empty.
TEST_P(SurfaceCoordSys, ChoosesTheClassOrRefuses) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome =
        LoadStream(Stream(PlaneBlock(TWO_ROWS, GetParam().coordSys)), objects, settings);
    if (!GetParam().typeName) {
        EXPECT_TRUE(outcome.threw);
        EXPECT_EQ(outcome.cause, CArchiveException::badIndex);
        EXPECT_TRUE(objects.empty());
        return;
    }
    ASSERT_TRUE(outcome.result);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0]->GetTypeName(), GetParam().typeName);
}

// 0,0 gives a rectangle; 0,1, 1,0 and 2,1 give a rotary; 2,0, 3,3 and a single number are refused.
INSTANTIATE_TEST_SUITE_P(Pairs, SurfaceCoordSys,
                         testing::Values(CoordSysCase{"0,0", "RECT"}, CoordSysCase{"0,1", "ROTARY"},
                                         CoordSysCase{"1,0", "ROTARY"},
                                         CoordSysCase{"2,1", "ROTARY"},
                                         CoordSysCase{"2,0", nullptr}, CoordSysCase{"3,3", nullptr},
                                         CoordSysCase{"0", nullptr}));

// PlaneBlock's own CoordSys=0,0 line comes first, so the later 1,1 line checks that a repeat is
// not applied; the unknown Something line is skipped and TWO_ROWS still gives two rows.
TEST(TextStream, UnknownParameterLinesAreIgnored) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    const std::string block = PlaneBlock(std::string("\tSomething=1\r\n\tCoordSys=1,1\r\n") +
                                         "\tResolution=1,2,3\r\n" + TWO_ROWS);
    ASSERT_TRUE(LoadStream(Stream(block), objects, settings).result);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_header.Resolution[2], 3);
    EXPECT_EQ(objects[0]->m_header.nCoordSys[0], 0); // a second CoordSys line is ignored
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 2);
}

// A single vertex line, whether the load succeeds, and whether the vertex comes out flagged valid.
struct VertexLineCase {
    const char* line;
    bool readable;
    bool valid;
};

class VertexLines : public testing::TestWithParam<VertexLineCase> {};

// Each stream holds one row with one vertex. An unreadable line ends the load without throwing,
// with a single format message and no objects; a readable one must give z = -3 whatever its
// prefix.
TEST_P(VertexLines, ValidInvalidOrUnreadable) {
    const std::string vertices =
        std::string("\tVertices{\r\n\t\t1\r\nS\r\n") + GetParam().line + "\r\n\t}\r\n";
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(Stream(PlaneBlock(vertices)), objects, settings);
    if (!GetParam().readable) {
        EXPECT_FALSE(outcome.threw);
        EXPECT_FALSE(outcome.result);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0], "Unexpected file format.");
        EXPECT_TRUE(objects.empty());
        return;
    }
    ASSERT_TRUE(outcome.result);
    const CVertex& v = objects[0]->m_grid[0]->GetAt(0);
    EXPECT_EQ(v.IsValid(), GetParam().valid);
    EXPECT_EQ(v.m_ptRaw.z, -3);
}

// A bare triple or an X prefix gives a valid vertex. E or Err marks the vertex invalid but keeps
// its coordinates, even with a space after a comma. Two coordinates, non-numeric ones or a lone E
// are unreadable.
INSTANTIATE_TEST_SUITE_P(
    Lines, VertexLines,
    testing::Values(VertexLineCase{"1,2,-3", true, true}, VertexLineCase{"X 1,2,-3", true, true},
                    VertexLineCase{"E 1,2,-3", true, false},
                    VertexLineCase{"Err 1, 2,-3", true, false}, VertexLineCase{"1,2", false, false},
                    VertexLineCase{"E x,y,z", false, false}, VertexLineCase{"E", false, false}));

// Consecutive S lines open only one row, so two vertices give two rows; the second vertex gets
// number 1 and the next free number is 2.
TEST(TextStream, RowMarkersInARowAddNoEmptyRow) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    const std::string vertices =
        "\tVertices{\r\n\t\t2\r\nS\r\nS\r\n1,1,1\r\nS\r\nS\r\n2,2,2\r\n\t}\r\n";
    ASSERT_TRUE(LoadStream(Stream(PlaneBlock(vertices)), objects, settings).result);
    ASSERT_EQ(objects[0]->m_grid.GetSize(), 2);
    EXPECT_EQ(objects[0]->m_grid[1]->GetAt(0).m_nNumber, 1);
    EXPECT_EQ(objects[0]->m_nNextVertexNo, 2);
}

// A version 309 stream ends after the plane block with no name section; the object loads with an
// empty name and the outcome reports 309.
TEST(TextStream, StreamBeforeTheNameSectionLoadsWithoutNames) {
    const std::string stream = std::string("Mestiv VZ Corporation Skavo Document\r\nASCII\r\n"
                                           "Version=309\r\n") +
                               EMPTY_HEADER + PlaneBlock(TWO_ROWS);
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(stream, objects, settings);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.version, 309);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0]->GetName(), "");
}

// A triangle coloured ff and a quadrilateral coloured FF00, with colours read as hexadecimal.
// Corners index the vertices in stream order, so corner 3 of the second facet is index 2, the
// vertex (7,8,9). Vertex 0 lies in both facets, so its facet list holds two entries.
TEST(TextStream, FacetColourAndCornersReadBack) {
    const std::string faces = "\tFaces{\r\n\t\t2\r\n\t\tColor=ff\r\n\t\t3,0,1,2\r\n\t\tColor="
                              "FF00\r\n\t\t4,0,1,3,2\r\n\t}\r\n";
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(
        LoadStream(Stream(PlaneBlock(std::string(TWO_ROWS) + faces)), objects, settings).result);
    const C3DRectObject* surface = AsSurface(objects[0].get());
    ASSERT_EQ(surface->m_facets.GetSize(), 2);
    EXPECT_EQ(surface->m_facets[0].m_nColor, 255);
    EXPECT_EQ(surface->m_facets[1].m_nColor, 0xff00);
    EXPECT_EQ(surface->m_facets[1].m_nCount, 4);
    EXPECT_EQ(surface->m_facets[1].m_pVertex[3]->m_ptRaw.x, 7);
    EXPECT_EQ(surface->m_facets[1].m_nNumber, 1);
    EXPECT_EQ(surface->m_grid[0]->GetAt(0).m_arFacets.GetSize(), 2);
}

// With the first vertex unselected, the section announces 3 vertices and the facet's corners use
// the renumbered indices 0, 2 and 1.
TEST(TextStream, SelectedOnlyRenumbersFromZero) {
    auto plane = SamplePlane();
    SelectAllButFirstVertex(*plane);
    SaveOptions options;
    options.selectedOnly = TRUE;
    const std::string text = SaveStream({plane.get()}, SampleSettings(), options);
    EXPECT_NE(
        text.find("\tVertices{\r\n\t\t3\r\n\t\tS\r\n\t\t10,0,6\r\n\t\tS\r\n"
                  "\t\t0,10,7\r\n\t\tE 10,10,0\r\n\t\tS\r\n\t\tS\r\n\t\tS\r\n\t\tS\r\n\t}\r\n"
                  "\tFaces{\r\n\t\t1\r\n\t\tColor=ff\r\n\t\tColor=7\r\n\t\t3,0,2,1\r\n\t}\r\n"),
        std::string::npos)
        << text;
}

// Every vertex except row 1, column 1 is selected, so the only facet written is the one whose
// corners avoid it, and the count is 1.
TEST(TextStream, SelectedOnlyWritesOnlyFacetsWithAllCornersSelected) {
    auto plane = SamplePlane();
    for (INT_PTR r = 0; r < 2; ++r)
        for (INT_PTR i = 0; i < 2; ++i)
            plane->m_grid[r]->ElementAt(i).SetFlag(VERTEX_SELECTED, !(r == 1 && i == 1));
    SaveOptions options;
    options.selectedOnly = TRUE;
    const std::string text = SaveStream({plane.get()}, SampleSettings(), options);
    EXPECT_NE(text.find("\tFaces{\r\n\t\t1\r\n\t\tColor=ff\r\n\t\t3,0,1,2\r\n\t}\r\n"),
              std::string::npos)
        << text;
}

// A surface without facets (one scan line has none) keeps its rows and its
// name, also when meshing left none of its points valid; one without any
// point is left out with its name, in both variants.
TEST(TextStream, SurfaceWithoutFacetsIsWrittenWithItsRowsAndOneWithoutPointsIsLeftOut) {
    // Name pairs follow the object order: the bare plane, Surface-2, comes before the sample's
    // Surface-1, and the pair count is 3 because Surface-4 is left out.
    auto plane = SamplePlane();
    auto bare = AddedPlane(2, 2);
    bare->m_facets.RemoveAllAndUnlink();
    bare->m_grid[0]->ElementAt(0).SetFlag(VERTEX_VALID, FALSE);
    auto unmeasured = AddedPlane(2, 2);
    unmeasured->SetName("Surface-3");
    unmeasured->m_facets.RemoveAllAndUnlink();
    for (INT_PTR r = 0; r < unmeasured->m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < unmeasured->m_grid[r]->GetSize(); ++i)
            unmeasured->m_grid[r]->ElementAt(i).SetFlag(VERTEX_VALID, FALSE);
    }
    auto empty = AddedPlane(2, 2);
    empty->SetName("Surface-4");
    empty->m_facets.RemoveAllAndUnlink();
    empty->m_grid.DeleteRows();
    const std::vector<C3DObject*> objects = {bare.get(), plane.get(), unmeasured.get(),
                                             empty.get()};
    const std::string text = SaveStream(objects, SampleSettings());
    EXPECT_NE(text.find("\tNum=3\r\n\tObjName=Surface-2\r\n\tGroupName=Plane-2\r\n"
                        "\tObjName=Surface-1\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\tObjName=Surface-3\r\n\tGroupName=Plane-2\r\n}"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Surface-4"), std::string::npos);
    // Both variants must load three objects back, so the unmeasured surface ends up at index 2.
    for (const BOOL binary : {FALSE, TRUE}) {
        const ScanObjectList loaded = SavedAndLoaded(objects, binary);
        ASSERT_EQ(loaded.size(), 3u) << binary;
        EXPECT_EQ(ScanRows(*loaded[0]), ScanRows(*bare)) << binary;
        EXPECT_EQ(ScanRows(*loaded[2]), ScanRows(*unmeasured)) << binary;
        EXPECT_EQ(AsSurface(loaded[0].get())->m_facets.GetSize(), 0) << binary;
    }
}

// visibleOnly drops the hidden plane (Surface-2) but keeps the inactive one; selectedOnly drops
// the inactive one but keeps the hidden one.
TEST(TextStream, FilterLeavesOutInactiveAndInvisibleObjects) {
    auto shown = SamplePlane();
    auto hidden = AddedPlane(2, 2);
    hidden->m_bVisible = FALSE;
    auto inactive = AddedPlane(2, 2);
    inactive->SetName("Surface-3");
    inactive->m_bActive = FALSE;
    SaveOptions visibleOnly;
    visibleOnly.visibleOnly = TRUE;
    std::string text =
        SaveStream({shown.get(), hidden.get(), inactive.get()}, SampleSettings(), visibleOnly);
    EXPECT_EQ(text.find("Surface-2"), std::string::npos);
    EXPECT_NE(text.find("Surface-3"), std::string::npos);
    SaveOptions selectedOnly;
    selectedOnly.selectedOnly = TRUE;
    text = SaveStream({shown.get(), hidden.get(), inactive.get()}, SampleSettings(), selectedOnly);
    EXPECT_NE(text.find("Surface-2"), std::string::npos);
    EXPECT_EQ(text.find("Surface-3"), std::string::npos);
}

// An empty input fails through result, not through an exception.
TEST(TextStream, EmptyStreamLoadsNothing) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream("", objects, settings);
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(outcome.threw);
}

// A Kind=2 line makes the loader refuse the stream with one message and no objects.
TEST(TextStream, PolygonMeshStreamIsRefusedWithItsMessage) {
    const std::string block = PlaneBlock("\tKind=2\r\n" + std::string(TWO_ROWS));
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(Stream(block), objects, settings);
    EXPECT_FALSE(outcome.result);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0],
              "This is a VEK file containing no scanning data, and cannot be imported.");
    EXPECT_TRUE(objects.empty());
}

// Only one object exists, so the second pair is ignored. The 50-character name is cut to 31, and
// the group takes everything after the first '=', giving "G=1".
TEST(TextStream, NamePairsBeyondTheObjectsAreIgnoredAndLongNamesCut) {
    const std::string longName(50, 'n');
    const std::string stream = std::string(HEAD) + EMPTY_HEADER + PlaneBlock(TWO_ROWS) +
                               "Name{\r\n\tNum=2\r\n\tObjName=" + longName +
                               "\r\n\tGroupName=G=1\r\n\tObjName=B\r\n\tGroupName=C\r\n}\r\n";
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(stream, objects, settings).result);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(std::string(objects[0]->GetName()), std::string(31, 'n'));
    EXPECT_STREQ(objects[0]->GetGroupName(), "G=1");
}

// Six rows of three vertices must come back as six grid rows, none merged or dropped.
TEST(TextStream, AddedPlaneKeepsEveryGridRow) {
    auto added = AddedPlane(6, 3);
    const std::string text = SaveStream({added.get()}, SampleSettings());
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 6);
    EXPECT_EQ(Describe(*objects[0]), Describe(*added));
}

// The round trip must keep two grid rows and give the same description as the original.
TEST(TextStream, SubScanGetsBackItsBorderRows) {
    auto sub = SampleSubScan();
    const std::string text = SaveStream({sub.get()}, SampleSettings());
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 2);
    EXPECT_EQ(Describe(*objects[0]), Describe(*sub));
}

// Kind=1 with a rotation axis makes a sub-scan block; with only two rows, both stay grid rows and
// every border row is left empty.
TEST(TextStream, SubScanWithFewerThanFourRowsKeepsThemAsGridRows) {
    const std::string block = "RectScan{\r\n\tCoordSys=0,0\r\n\tKind=1\r\n\tRotateAxis=0,0,0\r\n" +
                              std::string(TWO_ROWS) + "}\r\n";
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(Stream(block), objects, settings).result);
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 2);
    for (const CVertexArray& row : AsSurface(objects[0].get())->m_borderRows)
        EXPECT_EQ(row.GetSize(), 0);
}

// A reset plane has no vertices, and saving it with a progress object reports success yet writes
// not a single byte, not even the head.
TEST(TextStream, NoVerticesAtAllWithProgressGivesAnEmptyFile) {
    auto plane = std::make_unique<CStreamTestRect>();
    plane->Reset();
    MemoryWriter writer;
    ScanStreamSettings settings;
    CProgress progress;
    CVekFileIO stream(&writer.io(), &settings, nullptr, &progress);
    EXPECT_TRUE(stream.Save({plane.get()}, FALSE, TRUE, FALSE, FALSE, STREAM_CURRENT_VERSION));
    EXPECT_EQ(writer.Bytes(), "");
}

// Version 309 output leaves out BackColor1 and the name section and states its own version.
TEST(TextStream, OlderVersionLeavesOutBackColor1AndNames) {
    auto plane = SamplePlane();
    SaveOptions options;
    options.version = 309;
    const std::string text = SaveStream({plane.get()}, SampleSettings(), options);
    EXPECT_EQ(text.find("BackColor1"), std::string::npos);
    EXPECT_EQ(text.find("Name{"), std::string::npos);
    EXPECT_NE(text.find("Version=309\r\n"), std::string::npos);
}

} // namespace
