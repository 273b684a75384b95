// Scan-parameter blocks: defaults of the built-in machines, clipping to the
// machine limits, line counts and the block operations.
#include "drivers/framework/ScanParamKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a rectangular-scan mode from an all-zero record, so every field not set here stays 0. The
// lists fill Resolution and HardClip from their first element, so they must not be longer than
// those arrays. HardClip reads as x1, y1, z1 then x2, y2, z2, as the default box of VEK-0 below
// shows.
tagSCANMODEINFO Mode(std::initializer_list<int> resolution, std::initializer_list<int> clip,
                     int scanDir, int coordY, int rotateAxis, int axisRotReso) {
    tagSCANMODEINFO mode;
    std::memset(&mode, 0, sizeof mode);
    mode.ScanMode = RECTSCAN;
    mode.CoordSys[1] = coordY;
    std::copy(resolution.begin(), resolution.end(), mode.Resolution);
    std::copy(clip.begin(), clip.end(), mode.HardClip);
    mode.ScanDir = scanDir;
    mode.RotateAxis = rotateAxis;
    mode.AxisRotReso = axisRotReso;
    return mode;
}

// The modes of the built-in machines VEK-0 and VEK-0R.
CScanModeInfo MakeInfo(const tagSCANMODEINFO& rec) {
    CScanModeInfo info;
    info.Set(rec);
    return info;
}
// VEK-0 has 1016 steps on each axis and a box from (0, 0, 400) to (12192, 8128, 5200). Its default
// area is that whole box, with the Z-upper point at half of x2 and y2: 6096 and 4064.
const CScanModeInfo kVek0 =
    MakeInfo(Mode({1016, 1016, 1016}, {0, 0, 400, 12192, 8128, 5200}, 1, RECTANGULAR, 0, 0));
// In the turning mode Y counts AxisRotReso = 1800 steps a turn, and the rotary tests below wrap Y
// at 1800. ScanDir 51 is 32 + 16 + 2 + 1.
const CScanModeInfo kVek0RRotary =
    MakeInfo(Mode({1016, 1800, 1016}, {0, 0, -800, 8000, 1800, 800}, 51, ROTARY, 0, 1800));
// The planar mode turns about axis 1 with the same 1800 steps. Its default splits the turn into
// four sides.
const CScanModeInfo kVek0RPlanar =
    MakeInfo(Mode({1016, 1016, 1016}, {0, -800, -800, 8000, 800, 800}, 51, RECTANGULAR, 1, 1800));

// Lets the shared mode constants be passed where the parameter classes take a CScanModeInfo
// pointer.
CScanModeInfo* Info(const CScanModeInfo& info) {
    return const_cast<CScanModeInfo*>(&info);
}

// A block built area by area, each area given as its words after nSize.
class BlockBuilder {
public:
    // The eight zero words are the 32-byte header. Word 0 takes the block's byte size and word 7
    // the area count.
    BlockBuilder() : m_words(8, 0) {}
    BlockBuilder& Area(std::vector<int32_t> fields) {
        // An item's size counts its own size word as well: 13 fields give 56 bytes, and a Point's
        // 10 fields give 44.
        m_words.push_back(static_cast<int32_t>((fields.size() + 1) * 4));
        m_words.insert(m_words.end(), fields.begin(), fields.end());
        ++m_words[7];
        return *this;
    }
    // Call this after the last Area. The size is fixed here, and the returned pointer into m_words
    // is lost when a later Area grows the vector.
    tagSCAN_PARAM* Get() {
        m_words[0] = static_cast<int32_t>(m_words.size() * 4);
        return reinterpret_cast<tagSCAN_PARAM*>(m_words.data());
    }
    std::vector<int32_t> m_words;
};

// pitchX, pitchY, draft, lineMode, surface, lines, form, x1, y1, z1, x2, y2, z2
std::vector<int32_t> Box(int lineMode, int x1, int y1, int z1, int x2, int y2, int z2,
                         int pitch = 40) {
    // nLines is left 0. The tests below show that SetBlock counts the lines itself.
    return {pitch, pitch, 1, lineMode, 0, 0, SCAN_AREA_BOX, x1, y1, z1, x2, y2, z2};
}
std::vector<int32_t> Point(int x, int y, int z) {
    // A single point, form 1, has one corner only, so its item is three words shorter than a Box.
    return {40, 40, 1, 1, 0, 0, 1, x, y, z};
}

TEST(ScanParamDefaults, Vek0PlaneScan) {
    CScanParamRect param(Info(kVek0));
    param.BuildDefault();
    const tagSCAN_PARAM* header = param.GetParam();
    ASSERT_NE(header, nullptr);
    // 88 bytes are the 32-byte header and one 56-byte box.
    EXPECT_EQ(header->nSize, 88);
    EXPECT_EQ(header->nScanKind, 0);
    EXPECT_EQ(header->bZUpper, 0);
    EXPECT_EQ(header->ptZUpperX, 6096);
    EXPECT_EQ(header->ptZUpperY, 4064);
    EXPECT_EQ(header->bAutoArea, 0);
    EXPECT_EQ(header->bRescan, 0);
    EXPECT_EQ(header->nAreas, 1);
    const tagSCAN_AREA* area = param.GetArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->nSize, 56);
    EXPECT_EQ(area->nPitchX, 40);
    EXPECT_EQ(area->nPitchY, 40);
    EXPECT_EQ(area->bDraft, 1);
    EXPECT_EQ(area->nLineMode, 1);
    EXPECT_EQ(area->nSurfaceIndex, 0);
    EXPECT_EQ(area->nAreaForm, SCAN_AREA_BOX);
    // The lines are counted over Y at pitch 40: (8128 + 40 - 0 - 1) / 40 + 1 = 204 + 1 = 205.
    EXPECT_EQ(area->nLines, 205);
    const int box[6] = {area->x1, area->y1, area->z1, area->x2, area->y2, area->z2};
    const int expected[6] = {0, 0, 400, 12192, 8128, 5200};
    EXPECT_TRUE(std::equal(box, box + 6, expected));
    EXPECT_EQ(param.GetArea(1), nullptr);
}

TEST(ScanParamDefaults, Vek0RRotaryAndPlanarModes) {
    CScanParamRotaryH rotary(Info(kVek0RRotary));
    rotary.BuildDefault();
    const tagSCAN_AREA* area = rotary.GetArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->nPitchX, 40);
    // One turn at pitch 5 gives (1800 + 4) / 5 + 1 = 361 lines. Z starts at 0 rather than at the
    // clip's -800.
    EXPECT_EQ(area->nPitchY, 5);
    EXPECT_EQ(area->z1, 0);
    EXPECT_EQ(area->z2, 800);
    EXPECT_EQ(area->nLineMode, 1);
    EXPECT_EQ(area->nLines, (1800 + 5 - 0 - 1) / 5 + 1);
    EXPECT_EQ(rotary.GetParam()->ptZUpperX, 4000);
    EXPECT_EQ(rotary.GetParam()->ptZUpperY, 0);
    EXPECT_EQ(rotary.GetParam()->bZUpper, 0);

    CScanParamPlanarH planar(Info(kVek0RPlanar));
    planar.BuildDefault();
    const tagSCAN_PARAM* header = planar.GetParam();
    // There are four sides, 1800 / 4 = 450 steps apart. Each side spans Y from -800 to 800, which
    // gives (800 + 40 + 800 - 1) / 40 + 1 = 41 lines.
    EXPECT_EQ(header->nAreas, 4);
    EXPECT_EQ(header->nSize, 32 + 4 * 56);
    EXPECT_EQ(header->bZUpper, 450) << "the surface step shares the Z-upper word";
    EXPECT_EQ(header->ptZUpperX, 4000);
    EXPECT_EQ(header->ptZUpperY, 0);
    for (int k = 0; k < 4; ++k) {
        const tagSCAN_AREA* side = planar.GetArea(k);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->nSurfaceIndex, 450 * k);
        EXPECT_EQ(side->z1, 0);
        EXPECT_EQ(side->y1, -800);
        EXPECT_EQ(side->nLines, (800 + 40 + 800 - 1) / 40 + 1);
    }
}

TEST(ScanParamDefaults, FirstAllowedLineDirection) {
    struct Case {
        int scanDir;
        int rect;
        int rotary;
    };
    // The default line mode is the lowest bit of ScanDir that the kind allows. The plane kind
    // allows none of 4, 8 and 128, so for it 136 (128 + 8) falls back to 1, while the rotary kind
    // takes 8. 48 gives 16 for both kinds, and 0 gives 1.
    const Case cases[] = {{1, 1, 1}, {2, 2, 2},   {48, 16, 16},  {32, 32, 32},
                          {4, 1, 4}, {136, 1, 8}, {128, 1, 128}, {0, 1, 1}};
    for (const Case& c : cases) {
        CScanModeInfo rect = MakeInfo(
            Mode({1016, 1016, 1016}, {0, 0, 0, 1000, 1000, 100}, c.scanDir, RECTANGULAR, 0, 0));
        CScanParamRect plane(&rect);
        plane.BuildDefault();
        EXPECT_EQ(plane.GetArea(0)->nLineMode, c.rect) << c.scanDir;
        CScanModeInfo rot = MakeInfo(
            Mode({1016, 1800, 1016}, {0, 0, 0, 1000, 1800, 100}, c.scanDir, ROTARY, 0, 1800));
        CScanParamRotaryH turn(&rot);
        turn.BuildDefault();
        EXPECT_EQ(turn.GetArea(0)->nLineMode, c.rotary) << c.scanDir;
    }
}

TEST(ScanParamCountLines, ByKindLineModeAndForm) {
    CScanParamRect rect(Info(kVek0));
    CScanParamRotaryH rotary(Info(kVek0RRotary));
    CScanParamPlanarH planar(Info(kVek0RPlanar));
    struct Case {
        int lineMode;
        int form;
        int rect, rotary, planar;
    };
    // Box x 0..400, y 100..300, pitches 40 (x) and 20 (y).
    const Case cases[] = {
        {1, 2, 11, 11, 11},  {3, 2, 11, 11, 11},  {4, 2, 0, 10, 0},  {8, 2, 0, 10, 0},
        {16, 2, 11, 11, 11}, {48, 2, 11, 11, 11}, {64, 2, 0, 10, 0}, {128, 2, 0, 10, 0},
        {5, 2, 0, 0, 0},     {1, 1, 11, 1, 1},    {64, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Over x 0..400 at pitch 40 and over y 100..300 at pitch 20, both come to 11 lines. Modes
        // 4, 8, 64 and 128 give 10 lines only in the rotary kind, and mode 5 gives none in any
        // kind. With form 1, rotary and planar give 1 line, while rect gives 11, or 0 with mode
        // 64.
        tagSCAN_AREA area = {56, 40, 20, 1, {c.lineMode}, {0}, 0, {c.form}, 0, 100, 0, 400, 300, 0};
        EXPECT_EQ(rect.CountLines(&area), c.rect) << c.lineMode << "/" << c.form;
        EXPECT_EQ(rotary.CountLines(&area), c.rotary) << c.lineMode << "/" << c.form;
        EXPECT_EQ(planar.CountLines(&area), c.planar) << c.lineMode << "/" << c.form;
    }
    // A zero pitch gives no lines instead of a division by zero.
    tagSCAN_AREA flat = {56, 0, 0, 1, {1}, {0}, 0, {2}, 0, 100, 0, 400, 300, 0};
    EXPECT_EQ(rect.CountLines(&flat), 0);
    flat.nLineMode = 16;
    EXPECT_EQ(rotary.CountLines(&flat), 0);
}

TEST(ScanParamClip, RectOrdersAndClampsEveryCornerAndRecounts) {
    CScanParamRect param(Info(kVek0));
    BlockBuilder block;
    // Area 0 has every corner reversed. Area 1 reaches past the clip on all sides. Area 2 has both
    // faults, with x running from 20000 down to 5000.
    block.Area(Box(1, 5000, 4000, 900, 1000, 2000, 600))
        .Area(Box(1, -100, -50, 0, 20000, 9000, 9999))
        .Area(Box(1, 20000, 100, 400, 5000, 200, 500));
    ASSERT_TRUE(param.SetBlock(block.Get()));
    EXPECT_TRUE(param.Clip());
    struct Expected {
        int x1, y1, z1, x2, y2, z2, lines;
    };
    // Corners are put in order and clamped to the clip, so area 2 becomes x 5000..12192 rather
    // than empty. The lines follow Y alone at pitch 40: 2000..4000 gives 2039 / 40 + 1 = 51, and
    // 100..200 gives 4.
    const Expected expected[] = {
        {1000, 2000, 600, 5000, 4000, 900, (4000 + 40 - 2000 - 1) / 40 + 1},
        {0, 0, 400, 12192, 8128, 5200, 205},
        {5000, 100, 400, 12192, 200, 500, (200 + 40 - 100 - 1) / 40 + 1},
    };
    for (int i = 0; i < 3; ++i) {
        const tagSCAN_AREA* a = param.GetArea(i);
        const Expected& e = expected[i];
        EXPECT_EQ(a->x1, e.x1) << i;
        EXPECT_EQ(a->y1, e.y1) << i;
        EXPECT_EQ(a->z1, e.z1) << i;
        EXPECT_EQ(a->x2, e.x2) << i;
        EXPECT_EQ(a->y2, e.y2) << i;
        EXPECT_EQ(a->z2, e.z2) << i;
        EXPECT_EQ(a->nLines, e.lines) << i;
    }
}

// A single-point item has no second corner: clipping must not write one
// behind the end of the block (the sanitizers watch the heap).
TEST(ScanParamClip, SinglePointItemsAreNotWrittenPastTheirEnd) {
    BlockBuilder block;
    // A box is followed by a point outside the clip on x, y and z. Each kind runs on the VEK-0
    // mode, and each must clamp the point to (0, 8128, 400) while its item stays 44 bytes.
    block.Area(Box(1, 0, 0, 400, 100, 100, 500)).Area(Point(-5, 9000, 100));
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<CScanParam> param;
        if (kind == 0)
            param = std::make_unique<CScanParamRect>(Info(kVek0));
        else if (kind == 1)
            param = std::make_unique<CScanParamPlanarH>(Info(kVek0));
        else
            param = std::make_unique<CScanParamRotaryH>(Info(kVek0));
        ASSERT_TRUE(param->SetBlock(block.Get()));
        // The block is 32 header bytes, plus the 56-byte box, plus the 44-byte point.
        ASSERT_EQ(param->GetBlock(nullptr, 0), 32 + 56 + 44);
        EXPECT_TRUE(param->Clip());
        const tagSCAN_AREA* point = param->GetArea(1);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->nSize, 44);
        EXPECT_EQ(point->x1, 0) << kind;
        EXPECT_EQ(point->y1, 8128) << kind;
        EXPECT_EQ(point->z1, 400) << kind;
        EXPECT_EQ(point->nLines, 1) << kind;
    }
}

TEST(ScanParamClip, RotaryKeepsReversedRangesAndWrapsTheEndOfTheTurn) {
    CScanParamRotaryH param(Info(kVek0RRotary));
    BlockBuilder block;
    // The pitch is 5 over Y, a turn of 1800 steps. A Y range may run backwards through the end of
    // the turn.
    block.Area(Box(1, 0, 1000, 0, 8000, 200, 800, 5))
        .Area(Box(1, 0, 900, 0, 8000, 1800, 800, 5))
        .Area(Box(1, 0, 0, 0, 8000, 1800, 800, 5))
        .Area(Box(1, 0, 1800, 0, 8000, 600, 800, 5))
        .Area(Box(4, 0, 900, 0, 8000, 1800, 800, 5));
    ASSERT_TRUE(param.SetBlock(block.Get()));
    // SetBlock counts the lines before any Clip: 900..1800 gives 900 / 5 + 1 = 181.
    EXPECT_EQ(param.GetArea(1)->nLines, 181);
    EXPECT_TRUE(param.Clip());
    struct Expected {
        int y1, y2, lines;
    };
    // A reversed range is kept and counted through the wrap: 1000 to 1800 and on to 200 covers
    // 1000 steps, so 201 lines. An end at 1800 becomes 0, except in the full turn 0..1800, and a
    // start at 1800 also becomes 0. Mode 4 counts one line fewer over the same 900 steps: 180.
    const Expected expected[] = {
        {1000, 200, (200 + 1800 + 5 - 1000 - 1) / 5 + 1},
        {900, 0, 181},
        {0, 1800, 361},
        {0, 600, 121},
        {900, 0, 180},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(param.GetArea(i)->y1, expected[i].y1) << i;
        EXPECT_EQ(param.GetArea(i)->y2, expected[i].y2) << i;
        EXPECT_EQ(param.GetArea(i)->nLines, expected[i].lines) << i;
    }
}

TEST(ScanParamBlock, MixedItemSizesAndAreaOperations) {
    CScanParamRect param(Info(kVek0));
    EXPECT_EQ(param.GetBlock(nullptr, 0), 0);
    EXPECT_EQ(param.AddArea(nullptr), nullptr);
    BlockBuilder block;
    block.Area(Point(10, 20, 500)).Area(Box(1, 0, 0, 400, 400, 400, 500));
    ASSERT_TRUE(param.SetBlock(block.Get()));
    // The box at index 1 is read correctly after the point's 44 bytes. Its 11 lines are 400 / 40 +
    // 1 over Y.
    EXPECT_EQ(param.GetArea(0)->nSize, 44);
    EXPECT_EQ(param.GetArea(1)->x2, 400);
    EXPECT_EQ(param.GetArea(1)->nLines, 11);

    char head[10];
    // A buffer shorter than the block takes only the block's first bytes, and the returned count
    // is the 10 bytes copied.
    EXPECT_EQ(param.GetBlock(head, sizeof head), 10);
    EXPECT_EQ(std::memcmp(head, block.Get(), 10), 0);

    tagSCAN_AREA extra = {56, 40, 40, 0, {16}, {0}, 0, {2}, 0, 0, 400, 800, 400, 500};
    tagSCAN_AREA* added = param.AddArea(&extra);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, param.GetArea(2));
    EXPECT_EQ(added->x2, 800);
    EXPECT_EQ(param.GetParam()->nAreas, 3);
    // The new area is appended after both items: 32 + 44 + 56 + 56 = 188 bytes.
    EXPECT_EQ(param.GetParam()->nSize, 32 + 44 + 56 + 56);
    tagSCAN_AREA badSize = extra;
    badSize.nSize = 40;
    // An item sized 40 bytes, below even a point's 44, is refused.
    EXPECT_EQ(param.AddArea(&badSize), nullptr);

    // Only indices 0..2 exist here. Removing the point shifts the boxes down, so the one reaching
    // x 800 becomes index 1.
    EXPECT_FALSE(param.RemoveArea(3));
    EXPECT_FALSE(param.RemoveArea(-1));
    EXPECT_TRUE(param.RemoveArea(0));
    EXPECT_EQ(param.GetParam()->nSize, 32 + 56 + 56);
    EXPECT_EQ(param.GetArea(0)->x2, 400);
    EXPECT_EQ(param.GetArea(1)->x2, 800);
    EXPECT_TRUE(param.RemoveArea(1));
    EXPECT_TRUE(param.RemoveArea(0));
    EXPECT_EQ(param.GetParam()->nSize, 32);
    EXPECT_EQ(param.GetParam()->nAreas, 0);
    EXPECT_EQ(param.GetArea(0), nullptr);

    // Copy takes the other object's mode info along with its block, which here is a bare 32-byte
    // header.
    CScanParamRect copy(nullptr);
    EXPECT_TRUE(copy.Copy(param));
    EXPECT_EQ(copy.GetModeInfo(), param.GetModeInfo());
    EXPECT_EQ(copy.GetBlock(nullptr, 0), 32);
}

TEST(ScanParamBlock, MalformedBlocksAreRefusedAndChangeNothing) {
    CScanParamRect param(Info(kVek0));
    param.BuildDefault();
    // Each bad block starts from a good box-and-point block with one word changed. Word 7 is the
    // area count, and word 8 is the first item's size.
    auto corrupt = [](auto change) {
        BlockBuilder block;
        block.Area(Box(1, 0, 0, 400, 400, 400, 500)).Area(Point(1, 2, 3));
        change(block.m_words);
        return block;
    };
    std::vector<BlockBuilder> bad;
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[7] = 3; }));    // more areas than items
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[7] = -1; }));   // negative count
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[8] = 0; }));    // zero item size
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[8] = 1000; })); // item past the end
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[8] = 58; }));   // not whole words
    bad.push_back(corrupt([](std::vector<int32_t>& w) { w[7] = 1; }));    // trailing bytes
    for (BlockBuilder& b : bad) {
        tagSCAN_PARAM* header = reinterpret_cast<tagSCAN_PARAM*>(b.m_words.data());
        // corrupt never calls Get, so the total byte size is written here, after the change.
        header->nSize = static_cast<int32_t>(b.m_words.size() * 4);
        EXPECT_FALSE(param.SetBlock(header));
    }
    // A header that claims 16 bytes, under the 32 of the header itself, is refused.
    tagSCAN_PARAM tiny = {16, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(param.SetBlock(&tiny));
    EXPECT_FALSE(param.SetBlock(nullptr));
    // Every refused block leaves the default block as it was: 88 bytes and 205 lines.
    EXPECT_EQ(param.GetBlock(nullptr, 0), 88);
    EXPECT_EQ(param.GetArea(0)->nLines, 205);
}

} // namespace
