/*
 * Tests the binary variant of the scan-data stream by writing documents with SaveStream and
 * reading byte streams with LoadStream. The streams read are put together by BinaryBuilder through
 * the PlaneBlock, EmptyHeader and NoNames helpers below, so the tests do not depend on the stream
 * writer. Each load reports a LoadOutcome: its result, whether it threw and with what cause, and
 * the messages shown. The tests cover the golden-file bytes, agreement with the text variant,
 * round trips, words that change with the version, tolerant and strict tag handling, the name
 * section, the end tag and selected-only saving.
 */
#include "document/stream/StreamObjects.h"
#include "document/tests/BinaryBuilder.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/StreamTestSupport.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A plane block of two rows and no facets, closed by the given tag.
BinaryBuilder& PlaneBlock(BinaryBuilder& b, const char* close = "}RSC") {
    // The caller picks the closing tag, so one block can be closed as a plane, line or point
    // block. The vertex words are copied exactly as given.
    b.Tag("RSC{").Tag("CDSS").Words({0, 0}).Tag("PICH").Words({10, 10});
    b.Tag("VRT{").Words({3, 83, 86, 1, 2, 3, 86, 4, 5, 6, 83, 73, 7, 8, 9}).Tag("}VRT");
    return b.Tag(close);
}

// Holds the prefix, the mark, the version word (310 unless another is given) and a header block
// with nothing in it. Objects and the name section are appended by the caller.
BinaryBuilder EmptyHeader(int32_t version = 310) {
    BinaryBuilder b = BinaryBuilder::WithPrefix();
    b.StartOfVersion(version).Tag("HDR{").Tag("}HDR");
    return b;
}

// Adds a name section whose count is zero, appended after the objects.
BinaryBuilder& NoNames(BinaryBuilder& b) {
    return b.Tag("NAME").Words({0});
}

// The comparison is byte for byte, so any change to the binary layout the writer produces makes
// this test fail until the golden file is written again.
TEST(BinaryStream, SampleDocumentIsWrittenExactlyAsTheGoldenFile) {
    auto plane = SamplePlane();
    SaveOptions binary;
    binary.binary = TRUE;
    EXPECT_EQ(SaveStream({plane.get()}, SampleSettings(), binary), ReadTestData("plane_310.bin"));
}

// The check starts at the zero byte that ends the prefix, so the bytes compared run from that zero
// through the words that follow it.
TEST(BinaryStream, StartsWithTheMarkAndVersionWords) {
    auto plane = SamplePlane();
    SaveOptions binary;
    binary.binary = TRUE;
    const std::string bytes = SaveStream({plane.get()}, SampleSettings(), binary);
    const std::string prefix = "Mestiv VZ Corporation Skavo Document\r\nBINARY\r\n";
    ASSERT_EQ(bytes.compare(0, prefix.size(), prefix), 0);
    const unsigned char expected[] = {0x00, 0x49, 0x49, 0x49, 0x49, 0x53, 0x52,
                                      0x45, 0x56, 0x36, 0x01, 0x00, 0x00};
    EXPECT_EQ(bytes.substr(prefix.size(), sizeof expected),
              std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

// The two loaded models are compared through Describe, plus a few settings fields taken from
// different parts of the header.
TEST(BinaryStream, GoldenFileLoadsToTheSameModelAsTheTextVariant) {
    ScanObjectList fromBinary, fromText;
    ScanStreamSettings binarySettings, textSettings;
    ASSERT_TRUE(LoadStream(ReadTestData("plane_310.bin"), fromBinary, binarySettings).result);
    ASSERT_TRUE(LoadStream(ReadTestData("plane_310.txt"), fromText, textSettings).result);
    ASSERT_EQ(fromBinary.size(), 1u);
    ASSERT_EQ(fromText.size(), 1u);
    EXPECT_EQ(Describe(*fromBinary[0]), Describe(*fromText[0]));
    EXPECT_EQ(binarySettings.machineName, textSettings.machineName);
    EXPECT_EQ(binarySettings.customColors[15], textSettings.customColors[15]);
    EXPECT_EQ(binarySettings.backColor1, textSettings.backColor1);
    EXPECT_EQ(binarySettings.eyeRot[2], textSettings.eyeRot[2]);
}

// Loaded objects are matched to the saved ones by index, so this also checks that each variant
// keeps the objects in their saved order.
TEST(BinaryStream, DocumentWithSubScanAndAddedPlaneRoundTripsInBothVariants) {
    auto plane = SamplePlane();
    auto added = AddedPlane(5, 4);
    auto sub = SampleSubScan();
    const std::vector<C3DObject*> objects = {plane.get(), added.get(), sub.get()};
    for (BOOL binary : {FALSE, TRUE}) {
        const ScanObjectList loaded = SavedAndLoaded(objects, binary);
        ASSERT_EQ(loaded.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Describe(*loaded[i]), Describe(*objects[i])) << "binary " << binary;
    }
}

// For version 301 the rotation is written as three 4-byte floats, for 302 as three 8-byte doubles.
// Both cases expect the same values, compared at float precision.
TEST(BinaryStream, RotationsAreFloatsUpToVersion301AndDoublesAfter) {
    for (int version : {301, 302}) {
        BinaryBuilder b = BinaryBuilder::WithPrefix();
        b.StartOfVersion(version).Tag("HDR{").Tag("EROT");
        if (version == 301)
            b.Floats({1.5f, 2.5f, -3.5f});
        else
            b.Doubles({1.5, 2.5, -3.5});
        b.Tag("}HDR");
        ScanObjectList objects;
        ScanStreamSettings settings;
        ASSERT_TRUE(LoadStream(b.Get(), objects, settings).result) << version;
        EXPECT_FLOAT_EQ(settings.eyeRot[0], 1.5f);
        EXPECT_FLOAT_EQ(settings.eyeRot[2], -3.5f);
    }
}

// The sample rotations, 90 and 60, are exact in float, so the float storage of version 301 must
// return them unchanged.
TEST(BinaryStream, WritingVersion301StoresFloatsThatReadBack) {
    auto plane = SamplePlane();
    SaveOptions options;
    options.binary = TRUE;
    options.version = 301;
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(
        LoadStream(SaveStream({plane.get()}, SampleSettings(), options), objects, settings).result);
    EXPECT_FLOAT_EQ(settings.objRot[0], 90.0f);
    EXPECT_FLOAT_EQ(settings.eyeRot[0], 60.0f);
}

// The term tag comes before the back-colour tag here, and no second back colour is written. The
// expectations show that backColor1 then takes the value of backColor.
TEST(BinaryStream, HeaderTagsInAnyOrderWithoutBackColor1) {
    BinaryBuilder b = BinaryBuilder::WithPrefix();
    b.StartOfVersion(310).Tag("HDR{").Tag("TRMS").Words({1}).Tag("BCLR").Words({1, 2, 0x303});
    b.Tag("}HDR");
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(NoNames(b).Get(), objects, settings).result);
    EXPECT_EQ(settings.backColor, RGB(1, 2, 3));
    EXPECT_EQ(settings.backColor1, RGB(1, 2, 3));
    EXPECT_EQ(settings.triangleMesh, 1);
}

// An unknown tag inside the header is not skipped: loading throws an archive exception whose cause
// is badIndex.
TEST(BinaryStream, UnknownHeaderTagIsMalformed) {
    BinaryBuilder b = BinaryBuilder::WithPrefix();
    b.StartOfVersion(310).Tag("HDR{").Tag("XXXX").Words({1}).Tag("}HDR");
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(NoNames(b).Get(), objects, settings);
    EXPECT_TRUE(outcome.threw);
    EXPECT_EQ(outcome.cause, CArchiveException::badIndex);
}

// Inside an object block, the stray word 12345 and the unknown tag are passed over, while the TIME
// tag between them is still read, giving 77. The one vertex block gives one grid row.
TEST(BinaryStream, UnknownWordsInAnObjectBlockAreSkipped) {
    BinaryBuilder b = EmptyHeader();
    b.Tag("RSC{").Tag("CDSS").Words({0, 0}).Words({12345}).Tag("TIME").Words({77}).Tag("ABCD");
    b.Tag("VRT{").Words({1, 83, 86, 1, 2, 3}).Tag("}VRT").Tag("}RSC");
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(NoNames(b).Get(), objects, settings).result);
    EXPECT_EQ(objects[0]->m_nScanTime, 77);
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 1);
}

// Each of the three closing tags is tried on both the line block and the point block. The point
// block's AREA carries six words.
TEST(BinaryStream, LineAndPointBlocksCloseWithAnyClosingTag) {
    for (const char* close : {"}RSC", "}LSC", "}PSC"}) {
        BinaryBuilder b = EmptyHeader();
        b.Tag("LSC{").Tag("CDSS").Words({0, 0});
        b.Tag("VRT{").Words({1, 83, 86, 1, 2, 3}).Tag("}VRT");
        b.Tag(close);
        b.Tag("PSC{").Tag("CDSS").Words({0, 0}).Tag("AREA").Words({1, 2, 3, 4, 5, 6});
        b.Tag("VRT{").Words({1, 83, 86, 1, 2, 3}).Tag("}VRT");
        b.Tag(close);
        ScanObjectList objects;
        ScanStreamSettings settings;
        ASSERT_TRUE(LoadStream(NoNames(b).Get(), objects, settings).result) << close;
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_STREQ(objects[0]->GetTypeName(), "LINE");
        EXPECT_STREQ(objects[1]->GetTypeName(), "POINT");
        // A point keeps its point and ignores the repeated one.
        const tagSCAN_AREA* area = objects[1]->GetAreaParam();
        EXPECT_EQ(area->x1, 1);
        EXPECT_EQ(area->z1, 3);
        EXPECT_NE(area->x2, 4);
    }
}

// The name written has twenty characters. The search string is the tag before the name (reversed
// by Tag), the first sixteen characters of the name, and the bytes of the tag that follows, so the
// writer keeps exactly sixteen bytes.
TEST(BinaryStream, MachineNameIsSixteenBytes) {
    ScanStreamSettings settings = SampleSettings();
    settings.machineName = "ABCDEFGHIJKLMNOPQRST";
    auto plane = SamplePlane();
    SaveOptions options;
    options.binary = TRUE;
    const std::string bytes = SaveStream({plane.get()}, settings, options);
    EXPECT_NE(bytes.find("HCAMABCDEFGHIJKLMNOPRVIF"), std::string::npos);
    ScanObjectList objects;
    ScanStreamSettings loaded;
    ASSERT_TRUE(LoadStream(bytes, objects, loaded).result);
    EXPECT_EQ(loaded.machineName, "ABCDEFGHIJKLMNOP");
}

// The name section announces 5 entries but only one object was read. Each name is a length byte
// followed by its characters: "\x03abc" becomes the name and "\x01g" the group name, and no
// further entries are read.
TEST(BinaryStream, NameCountIsCutToTheObjectsRead) {
    BinaryBuilder b = EmptyHeader();
    PlaneBlock(b).Tag("NAME").Words({5}).Bytes("\x03"
                                               "abc"
                                               "\x01"
                                               "g");
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(b.Get(), objects, settings).result);
    EXPECT_STREQ(objects[0]->GetName(), "abc");
    EXPECT_STREQ(objects[0]->GetGroupName(), "g");
}

// A length byte of 0xFF announces 255 characters, but the name keeps only its first 31.
TEST(BinaryStream, LongNameIsCutToTheField) {
    BinaryBuilder b = EmptyHeader();
    PlaneBlock(b).Tag("NAME").Words({1}).Bytes("\xFF" + std::string(255, 'x') +
                                               std::string(1, '\0'));
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(b.Get(), objects, settings).result);
    EXPECT_EQ(std::string(objects[0]->GetName()), std::string(31, 'x'));
}

// Here the data ends right after the plane block, with neither a name section nor an end tag, and
// the object is still loaded.
TEST(BinaryStream, StreamWithoutEndTagEndsAtTheEndOfTheData) {
    BinaryBuilder b = EmptyHeader();
    PlaneBlock(b);
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(NoNames(b).Get(), objects, settings).result);
    EXPECT_EQ(objects.size(), 1u);
}

// Reading stops right after BEND, so the reader's next five bytes are the first word of the text
// that follows. The six-byte buffer starts zeroed, so its sixth byte ends the C string.
TEST(BinaryStream, EndTagEndsTheStreamWhateverFollows) {
    BinaryBuilder b = EmptyHeader();
    PlaneBlock(b);
    NoNames(b).Tag("BEND").Bytes("other sections of a project file");
    MemoryReader reader(b.Get());
    ScanStreamSettings settings;
    CVekFileIO stream(&reader.io(), &settings, &TestFactory());
    ScanObjectList objects;
    ASSERT_TRUE(stream.Load(objects));
    char rest[6] = {};
    ASSERT_TRUE(reader.io().Read(rest, 5));
    EXPECT_STREQ(rest, "other");
}

// With "MMMM" where the mark belongs, loading returns false without throwing and without showing
// any message.
TEST(BinaryStream, NoMarkGivesFalseWithoutMessage) {
    BinaryBuilder b = BinaryBuilder::WithPrefix();
    b.Bytes("MMMM").Tag("VERS").Words({310});
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(b.Get(), objects, settings);
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(outcome.threw);
    EXPECT_TRUE(outcome.messages.empty());
}

// The expected bytes begin without the prefix (a default-constructed builder starts empty) and are
// searched for as a substring of the saved stream.
TEST(BinaryStream, SelectedOnlyRenumbersTheFacetWords) {
    auto plane = SamplePlane();
    SelectAllButFirstVertex(*plane);
    SaveOptions options;
    options.binary = TRUE;
    options.selectedOnly = TRUE;
    const std::string bytes = SaveStream({plane.get()}, SampleSettings(), options);
    BinaryBuilder expected;
    expected.Tag("VRT{").Words(
        {3, 83, 86, 10, 0, 6, 83, 86, 0, 10, 7, 73, 10, 10, 0, 83, 83, 83, 83});
    expected.Tag("}VRT").Tag("FCE{").Words({1}).Tag("COLR").Words({0xff}).Tag("COLR").Words({7});
    expected.Words({3, 0, 2, 1}).Tag("}FCE");
    EXPECT_NE(bytes.find(expected.Get()), std::string::npos);
}

} // namespace
