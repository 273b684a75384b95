// Malformed and hostile streams: each is refused cleanly (the archive
// exception of a malformed stream, or FALSE with the system's message), the
// caller's objects and settings stay as they were, and nothing reads out of
// bounds (the tests run under the sanitizers). Among them are streams cut
// inside an item that must be whole; cuts where the data may end are in
// CutStreamTest.cpp.
#include "document/tests/BinaryBuilder.h"
#include "document/tests/StreamTestSupport.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads bytes into a target that already holds an object and settings, and
// checks that a refused load leaves both unchanged.
LoadOutcome LoadIntoExisting(const std::string& bytes) {
    // The target starts with one object and a known machine name and face colour. The checks run
    // only when the result is false, because a successful load may change them.
    ScanObjectList objects;
    objects.push_back(SamplePlane());
    ScanStreamSettings settings = SampleSettings();
    settings.machineName = "before";
    const LoadOutcome outcome = LoadStream(bytes, objects, settings);
    if (!outcome.result) {
        EXPECT_EQ(objects.size(), 1u);
        EXPECT_EQ(settings.machineName, "before");
        EXPECT_EQ(settings.faceColor, SampleSettings().faceColor);
    }
    return outcome;
}

// The golden stream loads without endedEarly. Appending 1 to 3 bytes still loads the same object
// as the whole stream, but sets endedEarly.
TEST(MalformedStream, BytesAfterTheLastWordAreTakenAsATagCutShort) {
    // A binary stream's data may end wherever a tag may begin; one to three
    // bytes more are a tag cut short: the objects load, and the load tells
    // that the stream ended early.
    const std::string golden = ReadTestData("plane_310.bin");
    ScanObjectList whole;
    ScanStreamSettings settings;
    const LoadOutcome wholeOutcome = LoadStream(golden, whole, settings);
    ASSERT_TRUE(wholeOutcome.result);
    EXPECT_FALSE(wholeOutcome.endedEarly);
    // Each count of extra bytes is a separate load into a fresh list. Describe compares the loaded
    // object with the one from the whole stream.
    for (int extra = 1; extra <= 3; ++extra) {
        ScanObjectList objects;
        const LoadOutcome outcome = LoadStream(golden + std::string(extra, 'x'), objects, settings);
        ASSERT_TRUE(outcome.result) << extra;
        EXPECT_TRUE(outcome.endedEarly) << extra;
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(Describe(*objects[0]), Describe(*whole[0]));
    }
    // Four bytes are a whole tag, which no stream holds there.
    EXPECT_EQ(LoadIntoExisting(golden + "xxxx").cause, CArchiveException::badIndex);
}

// Dropping the final CR LF cuts the name section's closing line. Appending either a lone CR or a
// lone LF completes it, and then endedEarly is false.
TEST(MalformedStream, TextWithoutItsLastLineEndIsCutButALoneReturnEndsIt) {
    std::string golden = ReadTestData("plane_310.txt");
    golden.resize(golden.size() - 2); // "}" without its CR LF
    // The names' closing line is not whole: the names read stay, and the
    // stream ended early.
    ScanObjectList cut;
    ScanStreamSettings cutSettings;
    const LoadOutcome cutOutcome = LoadStream(golden, cut, cutSettings);
    EXPECT_TRUE(cutOutcome.result);
    EXPECT_TRUE(cutOutcome.endedEarly);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_STREQ(cut[0]->GetName(), "Surface-1");
    // A lone CR is enough as the last byte, as in the FileIO IsAtEnd test.
    for (const char* end : {"\r", "\n"}) {
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(golden + end, objects, settings);
        EXPECT_TRUE(outcome.result);
        EXPECT_FALSE(outcome.endedEarly);
    }
}

// A cause of -1 selects the branch that checks the message. Otherwise the stream must throw with
// that cause.
struct HostileCase {
    const char* name;
    std::string bytes;
    int cause;           // expected archive-exception cause, or -1
    const char* message; // expected message when not thrown, or null
};

// Makes gtest print the case name instead of the stream bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// The shortest text head: the signature line, ASCII, version 310 and an empty header block.
const char* const TEXT_HEAD = "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=310\r\n"
                              "Header{\r\n}\r\n";
// A name section with zero names. TextWith appends it so the stream ends where it should.
const char* const NAMES = "Name{\r\n\tNum=0\r\n}\r\n";

// Only the body is variable, so each case differs from a valid stream only by the body it inserts.
std::string TextWith(const std::string& body) {
    return TEXT_HEAD + body + NAMES;
}

// A surface block with coordinate system 0,0 and three vertices, followed by the inside text and
// the block close. The head can be swapped to LineScan or PointScan to test blocks that refuse
// faces.
std::string PlaneWith(const std::string& inside, const char* head = "RectScan{") {
    return TextWith(std::string(head) +
                    "\r\n\tCoordSys=0,0\r\n\tVertices{\r\n\t\t3\r\nS\r\n"
                    "1,1,1\r\n2,2,2\r\n3,3,3\r\n\t}\r\n" +
                    inside + "}\r\n");
}

// The count is a string so that a non-number ("x") or a negative count can be inserted as it
// stands.
std::string FacesWith(const std::string& lines, const char* count = "1") {
    return PlaneWith(std::string("\tFaces{\r\n\t\t") + count + "\r\n" + lines + "\t}\r\n");
}

// A binary stream up to the coordinate systems of a surface block.
BinaryBuilder BinarySurface(int32_t a, int32_t b) {
    // The binary counterpart of TextWith plus a surface head: version 310, an empty header, a
    // surface block and its coordinate-system words a and b.
    BinaryBuilder builder = BinaryBuilder::WithPrefix();
    builder.StartOfVersion(310).Tag("HDR{").Tag("}HDR").Tag("RSC{").Tag("CDSS").Words({a, b});
    return builder;
}

BinaryBuilder BinaryPlane() {
    BinaryBuilder b = BinarySurface(0, 0);
    // Holds the same three vertices as PlaneWith, so binary and text cases can be compared.
    b.Tag("VRT{").Words({3, 83, 86, 1, 1, 1, 86, 2, 2, 2, 86, 3, 3, 3}).Tag("}VRT");
    return b;
}

std::string BinaryFaces(std::initializer_list<int32_t> words) {
    BinaryBuilder b = BinaryPlane();
    // The words follow the FCE tag. In BinaryFaces({1, 3, 0, 1, 3}), one facet has three corners,
    // and corner 3 is past vertices 0 to 2. The surface is closed and an empty name section is
    // added.
    b.Tag("FCE{").Words(words).Tag("}FCE").Tag("}RSC").Tag("NAME").Words({0});
    return b.Get();
}

// Short names keep the table rows to a line or two each.
constexpr int BAD = CArchiveException::badIndex;
constexpr int END = CArchiveException::endOfFile;
const char* const UNEXPECTED = "Unexpected file format.";

// Each row is one stream that must be refused. The Binary rows mirror text rows where one exists,
// and the Old rows use the old VERSION= format.
const HostileCase HOSTILE_CASES[] = {
    {"UnknownHeaderKey",
     std::string("Mestiv VZ Corporation Skavo Document\r\nASCII\r\n"
                 "Version=310\r\nHeader{\r\n\tFoo=1\r\n}\r\n") +
         NAMES,
     BAD, nullptr},
    {"HugeHeaderKey",
     std::string("Mestiv VZ Corporation Skavo Document\r\nASCII\r\n"
                 "Version=310\r\nHeader{\r\n") +
         std::string(100000, 'K') + "=1\r\n}\r\n" + NAMES,
     BAD, nullptr},
    {"NoHeader",
     "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=310\r\n" + std::string(NAMES), BAD,
     nullptr},
    {"NoVersion", "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nHeader{\r\n}\r\n", BAD,
     nullptr},
    {"UnknownTopLevelLine", TextWith("Garbage\r\n"), BAD, nullptr},
    {"VertexBeforeRowMarker",
     TextWith("RectScan{\r\n\tCoordSys=0,0\r\n\tVertices{\r\n\t\t1\r\n1,1,1\r\n\t}\r\n}\r\n"), BAD,
     nullptr},
    {"VertexCountMissing", TextWith("RectScan{\r\n\tCoordSys=0,0\r\n\tVertices{\r\nS\r\n}\r\n"),
     BAD, nullptr},
    {"UnreadableVertexLine",
     TextWith("RectScan{\r\n\tCoordSys=0,0\r\n\tVertices{\r\n\t\t1\r\nS\r\n1;2;3\r\n\t}\r\n}\r\n"),
     -1, UNEXPECTED},
    {"SecondVertexBlock", PlaneWith("\tVertices{\r\n\t\t0\r\n\t}\r\n"), BAD, nullptr},
    {"FacesInALineBlock", PlaneWith("\tFaces{\r\n\t\t0\r\n\t}\r\n", "LineScan{"), BAD, nullptr},
    {"FacesInAPointBlock", PlaneWith("\tFaces{\r\n\t\t0\r\n\t}\r\n", "PointScan{"), BAD, nullptr},
    {"FacetCountMissing", FacesWith("", "x"), BAD, nullptr},
    {"NegativeFacetCount", FacesWith("", "-1"), BAD, nullptr},
    {"NegativeCorner", FacesWith("3,0,-1,2\r\n"), BAD, nullptr},
    {"CornerPastTheVertices", FacesWith("3,0,1,3\r\n"), BAD, nullptr},
    {"HugeCorner", FacesWith("3,0,1,2147483647\r\n"), BAD, nullptr},
    {"CornerCountFive", FacesWith("5,0,1,2,0\r\n"), BAD, nullptr},
    {"CornerCountTwo", FacesWith("2,0,1,2\r\n"), BAD, nullptr},
    {"FourCornersWithThreeNumbers", FacesWith("4,0,1,2\r\n"), BAD, nullptr},
    {"MoreFacetLinesThanAnnounced", FacesWith("3,0,1,2\r\n3,0,1,2\r\n"), BAD, nullptr},
    {"NameLineMissing", TEXT_HEAD + std::string("Name{\r\n\tNum=1\r\n\tGroupName=x\r\n}\r\n"), BAD,
     nullptr},
    {"NameSectionNotClosed", TEXT_HEAD + std::string("Name{\r\n\tNum=0\r\n\tObjName=x\r\n}\r\n"),
     BAD, nullptr},
    {"HeaderLineCutShort", "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=310\r\nHead",
     BAD, nullptr},
    {"TextVersionCutShort", "Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=3", END,
     nullptr},
    {"BinaryPlaneKindTwoZero", BinarySurface(2, 0).Tag("}RSC").Get(), BAD, nullptr},
    {"BinaryBlockWithoutCoordSys",
     BinaryBuilder::WithPrefix()
         .StartOfVersion(310)
         .Tag("HDR{")
         .Tag("}HDR")
         .Tag("RSC{")
         .Tag("}RSC")
         .Get(),
     BAD, nullptr},
    {"BinaryUnknownTopLevelTag",
     BinaryBuilder::WithPrefix().StartOfVersion(310).Tag("HDR{").Tag("}HDR").Tag("WHAT").Get(), BAD,
     nullptr},
    {"BinaryNoVersion", BinaryBuilder::WithPrefix().Bytes("IIII").Tag("HDR{").Get(), BAD, nullptr},
    {"BinaryOnlyMarkAndVersion", BinaryBuilder::WithPrefix().StartOfVersion(310).Get(), BAD,
     nullptr},
    {"BinaryVertexBeforeRowMarker",
     BinarySurface(0, 0).Tag("VRT{").Words({1, 86, 1, 1, 1}).Tag("}VRT").Get(), BAD, nullptr},
    {"BinaryNegativeFacetCount", BinaryFaces({-5}), BAD, nullptr},
    {"BinaryCornerCountFive", BinaryFaces({1, 5, 0, 1, 2, 0, 1}), BAD, nullptr},
    {"BinaryHugeCornerCount", BinaryFaces({1, 0x7fffffff}), BAD, nullptr},
    {"BinaryCornerOutOfRange", BinaryFaces({1, 3, 0, 1, 3}), BAD, nullptr},
    {"BinaryNegativeCorner", BinaryFaces({1, 3, 0, -1, 2}), BAD, nullptr},
    {"BinaryMoreFacetsThanAnnounced", BinaryFaces({1, 3, 0, 1, 2, 3, 0, 1, 2}), BAD, nullptr},
    {"BinaryHeaderItemCutInItsValues",
     BinaryBuilder::WithPrefix().StartOfVersion(310).Tag("HDR{").Tag("RCLR").Words({1, 2}).Get(),
     END, nullptr},
    {"BinaryCoordSysCutInItsValues",
     BinaryBuilder::WithPrefix()
         .StartOfVersion(310)
         .Tag("HDR{")
         .Tag("}HDR")
         .Tag("RSC{")
         .Tag("CDSS")
         .Words({0})
         .Get(),
     END, nullptr},
    {"BinaryParameterCutInItsValues", BinarySurface(0, 0).Tag("PICH").Words({10}).Get(), END,
     nullptr},
    {"BinaryCutInsideTheHeaderTag",
     BinaryBuilder::WithPrefix().StartOfVersion(310).Bytes("{R").Get(), BAD, nullptr},
    {"OldUnknownLetter", "VERSION=3\r\nQ\r\n", BAD, nullptr},
    {"OldPointsNotEnded", "VERSION=3\r\nT\r\n1\r\n-\r\nL\r\n1\r\n1,2,3\r\n", END, nullptr},
};

class HostileStreams : public testing::TestWithParam<HostileCase> {};

// Every case loads into an already filled target, so LoadIntoExisting also checks that a refused
// load leaves the object and settings unchanged.
TEST_P(HostileStreams, AreRefusedCleanly) {
    const HostileCase& c = GetParam();
    const LoadOutcome outcome = LoadIntoExisting(c.bytes);
    EXPECT_FALSE(outcome.result);
    if (c.cause >= 0) {
        EXPECT_TRUE(outcome.threw);
        EXPECT_EQ(outcome.cause, c.cause);
    } else {
        EXPECT_FALSE(outcome.threw);
        ASSERT_FALSE(outcome.messages.empty());
        EXPECT_EQ(outcome.messages.back(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileStreams, testing::ValuesIn(HOSTILE_CASES),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// Each case cuts the name section short. The load still succeeds, reports endedEarly and
// needsDefaultNames, and shows no message.
TEST(MalformedStream, NameSectionsCutShortKeepTheObjectsAndTheNamesReadWhole) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t objects;
    };
    // The huge-count case expects 0 objects because TEXT_HEAD holds no surface. The others hold
    // one plane.
    const Case cases[] = {
        {"huge name count", TEXT_HEAD + std::string("Name{\r\n\tNum=2147483647\r\n"), 0},
        {"group line missing at the end",
         PlaneWith("").substr(0, PlaneWith("").find(NAMES)) + "Name{\r\n\tNum=1\r\n\tObjName=x\r\n",
         1},
        {"binary name longer than the data",
         [] {
             BinaryBuilder b = BinaryPlane();
             b.Tag("}RSC").Tag("NAME").Words({1}).Bytes("\xC8"
                                                        "short");
             return b.Get();
         }(),
         1},
        {"binary group cut short",
         [] {
             BinaryBuilder b = BinaryPlane();
             b.Tag("}RSC").Tag("NAME").Words({1}).Bytes("\x04"
                                                        "Left"
                                                        "\x07"
                                                        "Pla");
             return b.Get();
         }(),
         1},
    };
    // A fresh list and settings are used per case, so one case's objects cannot carry into the
    // next.
    for (const Case& c : cases) {
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(c.bytes, objects, settings);
        EXPECT_TRUE(outcome.result) << c.what;
        EXPECT_TRUE(outcome.endedEarly) << c.what;
        EXPECT_TRUE(outcome.needsDefaultNames) << c.what;
        EXPECT_TRUE(outcome.messages.empty()) << c.what;
        ASSERT_EQ(objects.size(), c.objects) << c.what;
        // A name without its whole group names nothing.
        if (!objects.empty()) {
            // The name read is discarded without its group, so the object's name is still empty.
            EXPECT_STREQ(objects[0]->GetName(), "") << c.what;
        }
    }
}

// The point's z of 2147483647, with Z at 400, is expected to come out as 2147483647 + 400 wrapped
// to 32 bits, which is -2147483648 + 399.
TEST(MalformedStream, OldPointDepthAtTheEndOfTheIntegerRangeWraps) {
    const std::string text = "VERSION=2\r\nZ\r\n400\r\nW\r\n0,0,10,10\r\nT\r\n1\r\nx\r\nL\r\n"
                             "1\r\n0,0,2147483647\r\nE\r\n";
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    EXPECT_EQ(objects[0]->m_grid[0]->GetAt(0).m_ptRaw.z, -2147483647 - 1 + 399);
}

// The area spans the whole int range, and the vertex and facet counts are announced as 2147483647
// while only three vertices and one facet follow. The load must still succeed with exactly one
// facet.
TEST(MalformedStream, HugeAnnouncedCountsAndAreasReserveNothingLarge) {
    // Announced facet counts and area sizes far beyond the data are only hints.
    const std::string text =
        TextWith("RectScan{\r\n\tCoordSys=0,0\r\n\tPitch=1,1\r\n\tArea=-2147483648,0,0,"
                 "2147483647,0,0\r\n\tVertices{\r\n\t\t2147483647\r\nS\r\n1,1,1\r\n2,2,2\r\n"
                 "3,3,3\r\n\t}\r\n\tFaces{\r\n\t\t2147483647\r\n\t\tColor=1\r\n\t\t3,0,1,2\r\n"
                 "\t}\r\n}\r\n");
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    // The dynamic_cast relies on the first object being the rectangular surface.
    const C3DRectObject* surface = dynamic_cast<C3DRectObject*>(objects[0].get());
    EXPECT_EQ(surface->m_facets.GetSize(), 1);
}

// Five facets are announced but one line follows. Text and binary both keep that one facet, and
// Describe must give the same result for both.
TEST(MalformedStream, FewerFacetLinesThanAnnouncedKeepsThoseRead) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(FacesWith("3,0,1,2\r\n", "5"), objects, settings).result);
    EXPECT_EQ(dynamic_cast<C3DRectObject*>(objects[0].get())->m_facets.GetSize(), 1);
    ScanObjectList fromBinary;
    ASSERT_TRUE(LoadStream(BinaryFaces({5, 3, 0, 1, 2}), fromBinary, settings).result);
    EXPECT_EQ(Describe(*fromBinary[0]), Describe(*objects[0]));
}

} // namespace
