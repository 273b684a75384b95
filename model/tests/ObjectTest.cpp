// The scan object base: defaults, material and display hand-over, bounds,
// collection, numbering, pitch filtering, areas, names and the property text.
#include "FakeViewEngine.h"
#include "TestObject.h"
#include "model/ModelPreferences.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed fore and face colours so material values can be checked exactly; unit can be changed by
// each test.
class ColourPreferences : public CDefaultModelPreferences {
public:
    // Blue 51 gives colour[2] = 51 / 255, as the defaults test checks.
    COLORREF GetForeColor() const override { return RGB(255, 0, 51); }
    COLORREF GetFaceColor() const override { return RGB(0, 255, 102); }
    // 1 yields millimetre texts and 0 inch texts in the property-text tests.
    int GetUnit() const override { return unit; }
    int unit = 1;
};

class ObjectTest : public ::testing::Test {
protected:
    // Every test sees these preferences; TearDown resets the global so no later test points at a
    // destroyed fixture.
    void SetUp() override { SetModelPreferences(&prefs); }
    void TearDown() override { SetModelPreferences(nullptr); }
    ColourPreferences prefs;
};

TEST_F(ObjectTest, ConstructionDefaults) {
    CTestObject obj;
    EXPECT_EQ(obj.m_pBuffer, nullptr);
    EXPECT_EQ(obj.GetKind(), 0);
    EXPECT_EQ(obj.m_bVisible, 1);
    EXPECT_EQ(obj.m_bActive, 1);
    EXPECT_EQ(obj.m_bRebuild, 1);
    EXPECT_EQ(obj.GetAreaParam(), nullptr);
    // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix, so the default is
    // the identity.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(obj.m_matrix[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    const tagGLVIEW_MATERIAL& m = obj.m_material;
    // The colour follows the fore colour: red 255 gives 1.0.
    EXPECT_FLOAT_EQ(m.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(m.colour[2], 51 / 255.0f);
    // Diffuse follows the face colour: green 255 gives 1.0, blue 102 gives 102 / 255.
    EXPECT_FLOAT_EQ(m.diffuse[1], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 102 / 255.0f);
    EXPECT_FLOAT_EQ(m.specular[0], 0.8f);
    EXPECT_FLOAT_EQ(m.ambient[2], 0.8f);
    EXPECT_FLOAT_EQ(m.emission[0], 0.0f);
    EXPECT_FLOAT_EQ(m.emission[3], 1.0f);
    EXPECT_FLOAT_EQ(m.shininess, 50.0f);
}

#ifdef SKAVO_HAVE_VIEW_VERTICES
TEST_F(ObjectTest, ActiveAlphasAndColours) {
    CTestObject obj;
    CRecordingVertexBuffer buffer;
    // Inactive: the alpha of every material part becomes 0.25.
    obj.SetActive(FALSE, FALSE);
    const tagGLVIEW_MATERIAL& m = obj.m_material;
    for (const float* rgba : {m.colour, m.diffuse, m.specular, m.ambient, m.emission}) {
        EXPECT_FLOAT_EQ(rgba[3], 0.25f);
    }
    // The buffer is not attached yet, so it has seen nothing.
    EXPECT_TRUE(buffer.materials.empty()) << "nothing is pushed without a buffer";
    obj.m_pBuffer = &buffer;
    // Setting the line colour restores colour alpha to 1 even though the object is still inactive,
    // while the other parts keep 0.25.
    obj.SetLineColor(RGB(0, 0, 255));
    EXPECT_FLOAT_EQ(m.colour[3], 1.0f);
    EXPECT_FLOAT_EQ(m.colour[2], 1.0f);
    for (const float* rgba : {m.diffuse, m.specular, m.ambient, m.emission}) {
        EXPECT_FLOAT_EQ(rgba[3], 0.25f);
    }
    // With a buffer attached, the change is pushed once.
    ASSERT_EQ(buffer.materials.size(), 1u);
    EXPECT_FLOAT_EQ(buffer.materials[0].colour[2], 1.0f);

    // Overwritten here to show that SetFaceColor puts specular back to 0.8.
    obj.m_material.specular[0] = 0.1f;
    obj.SetFaceColor(RGB(255, 255, 0));
    EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(m.diffuse[3], 0.25f);
    EXPECT_FLOAT_EQ(m.specular[0], 0.8f);
    // Each colour change pushes one more material.
    EXPECT_EQ(buffer.materials.size(), 2u);
    obj.SetActive(TRUE, FALSE);
    obj.SetFaceColor(RGB(255, 255, 0));
    // Once the object is active again, the face colour leaves emission alpha at 1.
    EXPECT_FLOAT_EQ(m.emission[3], 1.0f);
    // obj is destroyed after buffer, which is declared later, so the pointer is dropped first.
    obj.m_pBuffer = nullptr;
}

TEST_F(ObjectTest, DisplayHandOver) {
    CTestObject obj;
    obj.UpdateViewMatrix(); // no buffer: nothing happens
    obj.UpdateViewMaterial();
    CRecordingVertexBuffer buffer;
    obj.m_pBuffer = &buffer;
    // Changed while the object is hidden, to see that the matrix still reaches the buffer.
    obj.m_matrix[12] = 7.0f;
    obj.m_bVisible = 0;
    obj.UpdateViewMatrix();
    obj.UpdateViewMaterial();
    ASSERT_EQ(buffer.matrices.size(), 1u);
    EXPECT_EQ(buffer.matrices[0][12], 7.0f);
    ASSERT_EQ(buffer.materials.size(), 1u);
    // Hiding is handed over as one visibility call with 0.
    EXPECT_EQ(buffer.visibleCalls, (std::vector<BOOL>{0}));
    obj.ForgetDisplay();
    EXPECT_EQ(obj.m_pBuffer, nullptr);
    // Dropping the display also marks the object for rebuild.
    EXPECT_EQ(obj.m_bRebuild, 1);
}

#endif

TEST_F(ObjectTest, BoundsTakeValidVerticesRawBoundsEveryVertex) {
    CTestObject obj;
    obj.Reset();
    // Filled with 9 so the init call is seen to replace them.
    VECTORF min(9, 9, 9), max(9, 9, 9);
    // Reset leaves no rows, so there is nothing to bound.
    EXPECT_FALSE(obj.GetBounds(&min, &max, TRUE)) << "no rows";
    obj.AddRow({{0, 0, 0, 0}, {1016, 1016, 1016, 1}});
    EXPECT_TRUE(obj.GetBounds(&min, &max, TRUE));
    // min.x is 25.4, not 0: the invalid vertex at the origin is skipped, so both bounds come from
    // the one valid vertex (raw 1016 gives 25.4).
    EXPECT_FLOAT_EQ(min.x, 25.4f);
    EXPECT_FLOAT_EQ(max.z, 25.4f);
    tagPOINT3D rmin{}, rmax{};
    // Raw bounds count the invalid vertex too, so rmin.x is 0.
    EXPECT_TRUE(obj.GetRawBounds(&rmin, &rmax, TRUE));
    EXPECT_EQ(rmin.x, 0);
    EXPECT_EQ(rmax.y, 1016);

    CTestObject invalidOnly;
    invalidOnly.AddRow({{5, 5, 5, 0}});
    VECTORF a(1, 2, 3), b(4, 5, 6);
    // With no valid vertex the call fails and leaves the given bounds untouched.
    EXPECT_FALSE(invalidOnly.GetBounds(&a, &b, TRUE));
    EXPECT_TRUE(a == VECTORF(1, 2, 3));
    EXPECT_TRUE(b == VECTORF(4, 5, 6));
    // Without init the given bounds are only extended.
    EXPECT_TRUE(obj.GetBounds(&a, &b, FALSE));
    EXPECT_FLOAT_EQ(b.x, 25.4f);
    // 1 is already below 25.4, so a.x keeps its old value.
    EXPECT_FLOAT_EQ(a.x, 1.0f);
}

TEST_F(ObjectTest, RawBoundsIncludeAnInvalidVertexBeforeTheFirstValidOne) {
    CTestObject obj;
    // The invalid vertex comes first; raw bounds still start from it, with the valid one only
    // extending them.
    obj.AddRow({{0, 0, 0, 0}, {5, 5, 5, 1}});
    tagPOINT3D min{}, max{};
    ASSERT_TRUE(obj.GetRawBounds(&min, &max, TRUE));
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(min.z, 0);
    EXPECT_EQ(max.x, 5);
    EXPECT_EQ(max.z, 5);
}

TEST_F(ObjectTest, CollectAndNumberVertices) {
    CTestObject obj;
    // Row 0 holds a valid and an invalid vertex; row 1 holds a valid vertex that is masked below
    // and one that is selected below.
    obj.AddRow({{0, 0, 0, 1}, {1, 0, 0, 0}});
    obj.AddRow({{0, 1, 0, 1}, {1, 1, 0, 1}});
    obj.m_grid[1]->ElementAt(0).SetFlag(VERTEX_MASKED, TRUE);
    obj.m_grid[1]->ElementAt(1).SetFlag(VERTEX_SELECTED, TRUE);
    // Without a list the call returns 4, while the same flags with a list give 2; the test pins
    // both.
    EXPECT_EQ(obj.CollectVertices(nullptr, TRUE, TRUE), 4);
    CVertexPtrArray list;
    EXPECT_EQ(obj.CollectVertices(&list, TRUE, TRUE), 2);
    EXPECT_EQ(list[1], &obj.m_grid[1]->ElementAt(1));
    // The list is appended to, not cleared: 2 earlier entries plus 4 make 6.
    EXPECT_EQ(obj.CollectVertices(&list, FALSE, FALSE), 4);
    EXPECT_EQ(list.GetSize(), 6);

    EXPECT_TRUE(obj.HasSelection());
    // Only the selected vertex is numbered, starting at 0.
    EXPECT_EQ(obj.NumberVertices(TRUE), 1);
    EXPECT_EQ(obj.m_grid[1]->ElementAt(1).m_nNumber, 0);
    EXPECT_EQ(obj.NumberVertices(FALSE), 4);
    // Numbering all four in row order puts the selected vertex last, at 3.
    EXPECT_EQ(obj.m_grid[1]->ElementAt(1).m_nNumber, 3);
    obj.ClearSelection();
    EXPECT_FALSE(obj.HasSelection());
}

TEST_F(ObjectTest, DropOffPitchPoints) {
    struct Case {
        const char* what;
        int32_t lineMode;
        std::vector<int32_t> xs;
        std::vector<int32_t> kept;
    };
    // The area Reset gives fits points 40 apart: 55 lies off pitch, and in the cascade 13 and 27
    // both go, leaving 0 and 40.
    const std::vector<Case> cases = {
        {"on pitch", 1, {0, 40, 80, 120}, {0, 40, 80, 120}},
        {"one stray point", 3, {0, 40, 55, 80, 120}, {0, 40, 80, 120}},
        {"cascade", 2, {0, 13, 27, 40}, {0, 40}},
        {"other line mode keeps all", 4, {0, 13, 27, 40}, {0, 13, 27, 40}},
        {"two points", 1, {0, 13}, {0, 13}},
    };
    for (const Case& c : cases) {
        CTestObject obj;
        obj.Reset();
        obj.GetAreaParam()->nLineMode = c.lineMode;
        CVertexPtrArray list;
        for (int32_t x : c.xs) {
            // The list owns these vertices; DeleteVertices frees them at the end of each case.
            list.Add(new CVertex(x, 0, 0, 0));
        }
        obj.DropOffPitchPoints(list);
        std::vector<int32_t> kept;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            kept.push_back(list[i]->m_ptRaw.x);
        }
        EXPECT_EQ(kept, c.kept) << c.what;
        list.DeleteVertices();
    }
    // No Reset, so no area is set.
    CTestObject noArea; // an object without area keeps everything
    CVertexPtrArray list;
    for (int32_t x : {0, 13, 27}) {
        list.Add(new CVertex(x, 0, 0, 0));
    }
    noArea.DropOffPitchPoints(list);
    EXPECT_EQ(list.GetSize(), 3);
    list.DeleteVertices();

    CTestObject alongY;
    alongY.Reset();
    // With line mode 16 the filter works along y with pitch 10, so one of 0, 10, 15, 20 is
    // dropped.
    alongY.GetAreaParam()->nLineMode = 16;
    alongY.GetAreaParam()->nPitchY = 10;
    for (int32_t y : {0, 10, 15, 20}) {
        list.Add(new CVertex(99, y, 0, 0));
    }
    alongY.DropOffPitchPoints(list);
    EXPECT_EQ(list.GetSize(), 3);
    list.DeleteVertices();
}

TEST_F(ObjectTest, AreaCopiesItsSizeAndRefusesUnknownSizes) {
    CTestObject obj;
    tagSCAN_AREA area{};
    // Size 44 copies the block only up to x1; x2 lies beyond it and stays 0.
    area.nSize = 44;
    area.x1 = 12;
    area.x2 = 99; // beyond a point area: not copied
    ASSERT_TRUE(obj.SetAreaParam(&area));
    EXPECT_EQ(obj.GetAreaParam()->x1, 12);
    EXPECT_EQ(obj.GetAreaParam()->x2, 0);
    // Size 56 covers x2 as well.
    area.nSize = 56;
    ASSERT_TRUE(obj.SetAreaParam(&area));
    EXPECT_EQ(obj.GetAreaParam()->x2, 99);
    // Each of these sizes is refused, and the 777 offered in x1 never arrives.
    for (int32_t bad : {0, 40, 60, 46, -56, 1 << 30}) {
        area.nSize = bad;
        area.x1 = 777;
        EXPECT_FALSE(obj.SetAreaParam(&area)) << bad;
        EXPECT_EQ(obj.GetAreaParam()->x1, 12) << "the old copy stays";
    }
    // A null area is refused and the earlier copy stays.
    EXPECT_FALSE(obj.SetAreaParam(nullptr));
    EXPECT_NE(obj.GetAreaParam(), nullptr);
}

TEST_F(ObjectTest, ScanInfoFillsTheHeader) {
    CTestObject obj;
    tagSCANMODEINFO mode{};
    mode.CoordSys[0] = 1;
    mode.Resolution[0] = 1800;
    mode.AxisRotReso = 1800;
    tagSCAN_PARAM param{};
    param.nScanKind = 2;
    param.bAutoArea = 1;
    // Preset so the call can be seen to leave the working coordinate systems alone.
    obj.m_header.nWorkCoordSys[0] = 5;
    EXPECT_TRUE(obj.SetScanInfo(&mode, &param));
    EXPECT_EQ(obj.m_header.nCoordSys[0], 1);
    EXPECT_EQ(obj.m_header.nScanKind, 2);
    EXPECT_EQ(obj.m_header.SmartScan, 1);
    EXPECT_EQ(obj.m_header.nWorkCoordSys[0], 5) << "working copies are untouched";
}

TEST_F(ObjectTest, ScanDirection) {
    CTestObject obj;
    obj.Reset();
    VECTORF out;
    // After Reset the direction is (0, 0, -1), given both through out and in m_vScanDir.
    obj.UpdateScanDirection(&out, nullptr);
    EXPECT_TRUE(out == VECTORF(0, 0, -1));
    EXPECT_TRUE(obj.m_vScanDir == VECTORF(0, 0, -1));
    obj.m_nKind = OBJECT_KIND_ADDED;
    // An added object has no scan direction: the result is zero.
    obj.UpdateScanDirection(&out, nullptr);
    EXPECT_TRUE(out.IsZero());
}

TEST_F(ObjectTest, NamesAreCutToTheField) {
    CTestObject obj;
    obj.SetName("Surface-1");
    EXPECT_STREQ(obj.GetName(), "Surface-1");
    const std::string longName(40, 'a');
    obj.SetName(longName.c_str());
    // 40 bytes are cut to 31.
    EXPECT_EQ(std::strlen(obj.GetName()), 31u);
    // 30 ASCII bytes and a two-byte character would end at byte 32: the character goes.
    const std::string utf8 = std::string(30, 'b') + "\xC3\xA9";
    obj.SetGroupName(utf8.c_str());
    EXPECT_EQ(std::string(obj.GetGroupName()), std::string(30, 'b'));
    obj.SetGroupName(nullptr);
    // A null name gives the empty string.
    EXPECT_STREQ(obj.GetGroupName(), "");
}

TEST_F(ObjectTest, PropertyTextOfAPlaneScan) {
    CTestObject obj;
    obj.Reset();
    // 3725 s is 3600 + 120 + 5, so one hour, two minutes, five seconds: (01:02:05).
    obj.m_nScanTime = 3725;
    CString text;
    obj.GetPropertyText(text);
    const std::string s(text.GetString());
    // rfind from position 0 matches only a prefix, so this checks how the text starts.
    EXPECT_EQ(s.rfind("Plane Scan\r\n", 0), 0u) << s;
    EXPECT_NE(s.find("Width-direction Pitch : 1.00 mm\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Width : 0.00 - 151.72 mm\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Z Bottom : 10.00 mm\r\n"), std::string::npos) << s;
    const std::string tail = "3725 sec (01:02:05)\r\n";
    ASSERT_GE(s.size(), tail.size());
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail) << s;

    // Unit 0 switches to inches: 1.00 mm is about 0.039 inch, shown as 0.04.
    prefs.unit = 0;
    obj.GetPropertyText(text);
    EXPECT_NE(std::string(text.GetString()).find("Width-direction Pitch : 0.04 inch"),
              std::string::npos)
        << text.GetString();
}

TEST_F(ObjectTest, PropertyTextOfRotaryAndPointScans) {
    CTestObject rotary;
    rotary.Reset();
    rotary.m_header.nCoordSys[0] = 1;
    rotary.m_header.Resolution[0] = 1800;
    rotary.GetAreaParam()->nPitchX = 100;
    CString text;
    rotary.GetPropertyText(text);
    std::string s(text.GetString());
    EXPECT_EQ(s.rfind("Rotary Scan\r\n", 0), 0u) << s;
    EXPECT_NE(s.find("Circumferential Pitch : 20.00 deg.\r\n"), std::string::npos) << s;
    // A rotary scan has no Z Bottom line.
    EXPECT_EQ(s.find("Z Bottom"), std::string::npos) << s;

    CTestObject point;
    point.typeName = "POINT";
    point.Reset();
    // The area is copied, changed to a point area of size 44, and set back.
    tagSCAN_AREA area = *point.GetAreaParam();
    area.nSize = 44;
    area.nAreaForm = SCAN_AREA_POINT;
    area.x1 = 1016;
    point.SetAreaParam(&area);
    point.GetPropertyText(text);
    s = text.GetString();
    EXPECT_EQ(s.rfind("Point Scan\r\n", 0), 0u) << s;
    // A point area gives both ends of the width from x1 (raw 1016, 25.40).
    EXPECT_NE(s.find("Width : 25.40 - 25.40 mm"), std::string::npos) << s;

    CTestObject noArea; // loaded without an area block: no area lines, no crash
    noArea.GetPropertyText(text);
    EXPECT_NE(std::string(text.GetString()).find("Scanning Time"), std::string::npos);
}

// The amounts of the property text in the decimal mark of the texts' language.
TEST_F(ObjectTest, PropertyTextAmountsInTheDecimalMarkOfEachLanguage) {
    // The label is set off as each language does: French with a no-break
    // space before the colon, German, Italian and Spanish with none.
    const struct {
        // Language code passed to SetResourceLanguage.
        const char* language;
        // The expected width range with that language's decimal mark.
        const char* range;
        // What must stand right before the colon; empty means nothing may.
        const char* beforeColon;
    } cases[] = {{"en", "0.00 - 151.72 mm\r\n", " "},      {"ja", "0.00 - 151.72 mm\r\n", " "},
                 {"fr", "0,00 - 151,72 mm\r\n", "\u00a0"}, {"it", "0,00 - 151,72 mm\r\n", ""},
                 {"de", "0,00 - 151,72 mm\r\n", ""},       {"es", "0,00 - 151,72 mm\r\n", ""}};
    CTestObject obj;
    obj.Reset();
    obj.m_nScanTime = 3725;
    for (const auto& c : cases) {
        // The language is global, so it is set back to English after the loop for later tests.
        SetResourceLanguage(c.language);
        CString text;
        obj.GetPropertyText(text);
        const std::string s(text.GetString());
        // Finds the range just after its colon, so the label can be checked backwards from here.
        const size_t at = s.find(std::string(": ") + c.range);
        ASSERT_NE(at, std::string::npos) << c.language << ":\n" << s;
        const std::string before = c.beforeColon;
        if (before.empty()) {
            // With no separator, the byte before the colon must be a letter, or a byte of a
            // multi-byte UTF-8 character.
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(s[at - 1])) != 0 ||
                        static_cast<unsigned char>(s[at - 1]) >= 0x80)
                << c.language << ":\n"
                << s;
        } else {
            EXPECT_EQ(s.substr(at - before.size(), before.size()), before) << c.language;
        }
        EXPECT_NE(s.find("(01:02:05)"), std::string::npos) << c.language << ":\n" << s;
        // No double spaces anywhere in the text.
        EXPECT_EQ(s.find("  "), std::string::npos) << c.language << ":\n" << s;
    }
    SetResourceLanguage("en");
}

// The property texts of one object of each scan kind, on a box area with a
// scan surface angle (plane), on a circumferential axis (rotary), and of a
// line and a point scan.
std::vector<std::string> PropertyTextsOfEveryKind() {
    std::vector<std::string> texts;
    CTestObject plane;
    plane.Reset();
    // A nonzero value here gives the plane its surface-angle line.
    plane.m_header.nAxisRotReso = 400;
    plane.m_nScanTime = 61;
    CTestObject rotary;
    rotary.Reset();
    rotary.m_header.nCoordSys[0] = 1;
    rotary.m_header.Resolution[0] = 1800;
    CTestObject line;
    line.typeName = "LINE";
    line.Reset();
    CTestObject point;
    point.typeName = "POINT";
    point.Reset();
    // Texts in the order plane, rotary, line, point.
    for (CTestObject* object : {&plane, &rotary, &line, &point}) {
        CString text;
        object->GetPropertyText(text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// The words of a text: runs of two or more ASCII letters.
std::set<std::string> WordsOf(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    // The added space ends the last word so it is inserted as well.
    for (const char ch : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(ch)) != 0) {
            word += ch;
            continue;
        }
        // Single letters are not words here, so stray unit or axis letters are ignored.
        if (word.size() >= 2)
            words.insert(word);
        word.clear();
    }
    return words;
}

TEST_F(ObjectTest, PropertyTextsOfEveryScanKindAreInTheUsersLanguage) {
    std::set<std::string> english;
    // Both units, so inch and millimetre wording all enter the English set.
    for (const int unit : {1, 0}) {
        prefs.unit = unit;
        SetResourceLanguage("en");
        for (const std::string& text : PropertyTextsOfEveryKind()) {
            const std::set<std::string> words = WordsOf(text);
            english.insert(words.begin(), words.end());
        }
    }
    english.erase("mm"); // the millimetre's symbol is the same in every language
    // Guards against an English set too small to catch untranslated lines.
    ASSERT_TRUE(english.count("Circumferential") && english.count("Bottom") &&
                english.count("Angle") && english.count("inch") && english.count("Line"))
        << "every line of the property texts is looked at";
    // No German or Japanese text may contain a word that also appears in English, in either unit.
    for (const char* language : {"de", "ja"}) {
        for (const int unit : {1, 0}) {
            prefs.unit = unit;
            SetResourceLanguage(language);
            for (const std::string& text : PropertyTextsOfEveryKind()) {
                for (const std::string& word : WordsOf(text))
                    EXPECT_EQ(english.count(word), 0u) << language << ": " << word << " in\n"
                                                       << text;
            }
        }
    }
    // Restores English for the tests that follow.
    SetResourceLanguage("en");
}

} // namespace
