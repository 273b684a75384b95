// Numbers that do not fit their fields, in every place the text and
// old-format streams hold one: each such stream is refused by the document's
// open with the malformed-file message, never loaded with another number;
// the same stream with a number that fits loads. And default names after a
// name with the largest number.
#include "document/stream/TextFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const UNEXPECTED_FORMAT = "Unexpected file format.";

// Decimal fields hold an int; hexadecimal ones 32 bits.
enum class Field { Decimal, Hex };

// Numbers one past the ends of the field, and ones that a 32-bit cut would
// turn into a small number (40).
std::vector<std::string> TooLargeFor(Field field) {
    if (field == Field::Hex)
        return {"100000000", "100000028", "-80000001", "fffffffffffffffff"};
    return {"2147483648", "4294967336", "-2147483649", "99999999999999999999"};
}

// One number of a test stream: the text around it with "#" in its place.
struct NumberCase {
    const char* what;
    const char* data;   // the test stream it is edited into
    const char* golden; // a piece of that stream
    const char* edited; // the piece with "#" for the number
    Field field;
    const char* fits; // a number of the field that loads
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.what;
}

const char* const TEXT = "plane_310.txt";
const char* const OLD = "old_sample.txt";
constexpr Field DEC = Field::Decimal;
constexpr Field HEX = Field::Hex;

const NumberCase NUMBER_CASES[] = {
    {"TextVersion", TEXT, "Version=310", "Version=#", DEC, "309"},
    {"FaceColor", TEXT, "FaceColor=ff,80,0", "FaceColor=ff,#,0", HEX, "ffffffff"},
    {"CustomColors", TEXT, "e0e0e,F0F0F", "e0e0e,#", HEX, "FFFFFFFF"},
    {"FirmVersion", TEXT, "FirmVersion=123", "FirmVersion=#", DEC, "2147483647"},
    {"TriangleMesh", TEXT, "TriangleMesh=1", "TriangleMesh=#", DEC, "-2147483648"},
    {"CoordSys", TEXT, "CoordSys=0,0", "CoordSys=0,#", HEX, "0"},
    {"Resolution", TEXT, "Resolution=1016,1016,1016", "Resolution=1016,1016,#", DEC, "2147483647"},
    {"HardClip", TEXT, "HardClip=0,0,400,", "HardClip=#,0,400,", DEC, "-2147483648"},
    {"RotateAxisIndex", TEXT, "RotateAxis=0,0,0", "RotateAxis=0,0,#", DEC, "0"},
    {"RotateAxisAlone", TEXT, "RotateAxis=0,0,0", "RotateAxis=#", HEX, "0"},
    {"AxisRotReso", TEXT, "\tScanDir=0", "\tAxisRotReso=#\r\n\tScanDir=0", DEC, "2147483647"},
    {"RotateAngle", TEXT, "\tScanDir=0", "\tRotateAngle=#\r\n\tScanDir=0", DEC, "0"},
    {"SensToTargetLength", TEXT, "SensToTargetLength=0", "SensToTargetLength=#", DEC, "2147483647"},
    {"ScanDir", TEXT, "ScanDir=0", "ScanDir=#", HEX, "ffffffff"},
    {"SmartScan", TEXT, "SmartScan=0", "SmartScan=#", DEC, "1"},
    {"SetZUpper", TEXT, "SetZUpper=0", "SetZUpper=#", DEC, "1"},
    {"ZUpperPoint", TEXT, "ZUpperPoint=0,0", "ZUpperPoint=0,#", DEC, "-2147483648"},
    {"Pitch", TEXT, "Pitch=10,10", "Pitch=#,10", DEC, "10"},
    {"AreaCorner", TEXT, "Area=0,0,0,10,10,500", "Area=0,0,0,#,10,500", DEC, "10"},
    {"Time", TEXT, "Time=3725,", "Time=#,", DEC, "2147483647"},
    {"Kind", TEXT, "Kind=0", "Kind=#", HEX, "1"},
    {"VertexCount", TEXT, "Vertices{\r\n\t\t4", "Vertices{\r\n\t\t#", DEC, "2147483647"},
    {"VertexCoordinate", TEXT, "\t\t10,0,6", "\t\t10,#,6", DEC, "-2147483648"},
    {"InvalidVertexCoordinate", TEXT, "E 10,10,0", "E 10,10,#", DEC, "2147483647"},
    {"FacetCount", TEXT, "Faces{\r\n\t\t2", "Faces{\r\n\t\t#", DEC, "2"},
    {"FacetColor", TEXT, "Color=ff00", "Color=#", HEX, "ffffffff"},
    {"FacetCorner", TEXT, "4,1,3,2,0", "4,1,3,2,#", DEC, "0"},
    {"FacetCornerCount", TEXT, "4,1,3,2,0", "#,1,3,2,0", DEC, "4"},
    {"NameCount", TEXT, "Num=1", "Num=#", DEC, "1"},
    {"OldVersion", OLD, "VERSION=2", "VERSION=#", DEC, "2147483647"},
    {"OldSmartScan", OLD, "B\r\n0", "B\r\n#", DEC, "1"},
    {"OldLineMode", OLD, "D\r\n1", "D\r\n#", DEC, "-2147483648"},
    {"OldPitchX", OLD, "X\r\n10", "X\r\n#", DEC, "10"},
    {"OldPitchY", OLD, "Y\r\n20", "Y\r\n#", DEC, "20"},
    {"OldZ", OLD, "Z\r\n100", "Z\r\n#", DEC, "-2147483648"},
    {"OldAreaCorner", OLD, "0,0,50,40", "0,0,50,#", DEC, "40"},
    {"OldTime", OLD, "T\r\n3725", "T\r\n#", DEC, "2147483647"},
    {"OldObjectColor", OLD, "RendObjColor=255", "RendObjColor=#", DEC, "2147483647"},
    {"OldBackColor", OLD, "RendBkColor=0", "RendBkColor=#", DEC, "-2147483648"},
    {"OldCustomColor", OLD, "E0\r\nF0", "E0\r\n#", HEX, "FFFFFFFF"},
    {"OldTriangleMesh", OLD, "TriangleMesh=1", "TriangleMesh=#", DEC, "0"},
    {"OldPoint", OLD, "10,0,6", "10,0,#", DEC, "2147483647"},
    {"OldPointAfterAWord", OLD, "P 20,0,7", "P 20,#,7", DEC, "0"},
    {"OldSubScanCount", OLD, "Sub\r\n1", "Sub\r\n#", DEC, "1"},
};

// The test stream with the case's number replaced.
std::string StreamWith(const NumberCase& c, const std::string& number) {
    std::string bytes = ReadTestData(c.data);
    const size_t at = bytes.find(c.golden);
    EXPECT_NE(at, std::string::npos) << c.what;
    EXPECT_EQ(bytes.find(c.golden, at + 1), std::string::npos) << c.what << ": not unique";
    std::string edited = c.edited;
    edited.replace(edited.find('#'), 1, number);
    return bytes.replace(at, std::strlen(c.golden), edited);
}

class NumbersThatDoNotFit : public testing::TestWithParam<NumberCase> {
protected:
    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
};

TEST_P(NumbersThatDoNotFit, MakeTheStreamMalformed) {
    const NumberCase& c = GetParam();
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome fitting = LoadStream(StreamWith(c, c.fits), objects, settings);
    EXPECT_TRUE(fitting.result) << c.fits;
    EXPECT_FALSE(fitting.threw) << c.fits;
    for (const std::string& number : TooLargeFor(c.field)) {
        boxes.Clear();
        const std::string path = folder.Path("numbers.vek");
        WriteBytes(path, StreamWith(c, number));
        CSkavoDoc opened;
        EXPECT_FALSE(opened.OpenDocumentFile(path.c_str())) << number;
        EXPECT_EQ(opened.GetObjectCount(), 0) << number;
        EXPECT_EQ(boxes.LastText(), UNEXPECTED_FORMAT) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, NumbersThatDoNotFit, testing::ValuesIn(NUMBER_CASES),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                             return std::string(info.param.what);
                         });

// Two rotary scans of the test stream, the first named with the largest
// number and the name section cut before the second's name.
TEST(NumbersAtTheTop, TheNextDefaultNameTakesTheLowestNumberFree) {
    const std::string plane = ReadTestData(TEXT);
    const size_t start = plane.find("RectScan{");
    const size_t names = plane.find("Name{");
    std::string rotary = plane.substr(start, names - start);
    rotary.replace(rotary.find("CoordSys=0,0"), 12, "CoordSys=1,0");
    const std::string stream =
        plane.substr(0, start) + rotary + rotary +
        "Name{\r\n\tNum=2\r\n\tObjName=Rotary-2147483647\r\n\tGroupName=\r\n";
    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    const std::string path = folder.Path("top.vek");
    WriteBytes(path, stream);
    CSkavoDoc opened;
    ASSERT_TRUE(opened.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(opened.GetObjectCount(), 2);
    EXPECT_STREQ(opened.m_pObjects->GetAt(0)->GetName(), "Rotary-2147483647");
    EXPECT_STREQ(opened.m_pObjects->GetAt(1)->GetName(), "Rotary-1");
}

TEST(NumbersThatDoNotFitALine, ReadIntRefusesThemAndReadsTheEndsOfTheRange) {
    MemoryReader reader("-2147483648\r\n2147483647\r\n2147483648\r\nabc\r\n");
    char buffer[258];
    EXPECT_EQ(reader.io().ReadInt(buffer, 258), -2147483647 - 1);
    EXPECT_EQ(reader.io().ReadInt(buffer, 258), 2147483647);
    try {
        reader.io().ReadInt(buffer, 258);
        ADD_FAILURE() << "2147483648 was read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
        e->Delete();
    }
    EXPECT_EQ(reader.io().ReadInt(buffer, 258), 258); // not a number at all
}

} // namespace
