// The numbers of the scan-area dialogs' preview: the block it scans, the
// lines it expects, the top it sets, and the time estimate's text.
#include "ModeRecords.h"

#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/setarea/PreviewPlan.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The block's leading words are read as its tagSCAN_PARAM header, so the reference is valid only
// while the vector lives and keeps its storage.
const tagSCAN_PARAM& Header(const std::vector<int32_t>& block) {
    return *reinterpret_cast<const tagSCAN_PARAM*>(block.data());
}

// Finds area i through ScanParamAreaAt, passing the header's own nSize as the byte length of the
// block.
const tagSCAN_AREA& AreaOf(const std::vector<int32_t>& block, int i) {
    return *ScanParamAreaAt(&Header(block), Header(block).nSize, i);
}

// 8 mm and 5 mm of the 1016-steps-per-inch height.
constexpr int kEightMm = 320;
// At 1016 steps per inch, 8 mm is 8 / 25.4 x 1016 = 320 steps and 5 mm is 200 steps, both exact.
constexpr int kFiveMm = 200;

// Two edited areas give one helical area over the whole turn. Its bottom, 1000, is the first
// area's bottom, and its pitches follow mode 0's 3600 steps per turn.
TEST(PreviewPlan, OneHelicalAreaOverTheWholeTurnOfModeZero) {
    const tagSCANMODEINFO dialog = RotaryRecord();
    const tagSCANMODEINFO mode0 = RotaryRecord();
    const std::vector<int32_t> edited = MakeScanBlock(
        {MakeBoxArea(900, 1000, 1800, 1100, 0, 10, 20), MakeBoxArea(0, 0, 3600, 4000, 0, 5, 5)});
    const std::vector<int32_t> block = MakePreviewBlock(dialog, mode0, Header(edited));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(Header(block).nAreas, 1);
    // nSize counts bytes, four for each int32_t word of the vector.
    EXPECT_EQ(Header(block).nSize, static_cast<int32_t>(block.size() * 4));
    const tagSCAN_AREA& area = AreaOf(block, 0);
    EXPECT_EQ(area.nDirection, DIR_HELICAL);
    EXPECT_EQ(area.x1, 0);
    EXPECT_EQ(area.x2, 3600);
    EXPECT_EQ(area.nPitchX, 3600 / 200); // 1.8 degrees
    EXPECT_EQ(area.nPitchY, kEightMm);
    // 100 steps (2.5 mm) high: raised to 8 mm from its bottom.
    EXPECT_EQ(area.y1, 1000);
    EXPECT_EQ(area.y2, 1000 + kEightMm);
}

// The limit here is 8128. Raising the 100-step area at 8000 to 320 steps would reach 8320, so the
// area is moved down to end at 8128 and keeps its 320 steps.
TEST(PreviewPlan, AnAreaNearTheTopEndsAtTheLimit) {
    const tagSCANMODEINFO mode = RotaryRecord();
    const std::vector<int32_t> edited = MakeScanBlock({MakeBoxArea(0, 8000, 3600, 8100, 0, 5, 5)});
    const std::vector<int32_t> block = MakePreviewBlock(mode, mode, Header(edited));
    const tagSCAN_AREA& area = AreaOf(block, 0);
    EXPECT_EQ(area.y2, 8128);
    EXPECT_EQ(area.y1, 8128 - kEightMm);
}

// 2000 steps is already more than 320, so the range is left as it is.
TEST(PreviewPlan, AHighAreaKeepsItsHeightRange) {
    const tagSCANMODEINFO mode = RotaryRecord();
    const std::vector<int32_t> edited = MakeScanBlock({MakeBoxArea(10, 500, 20, 2500, 0, 5, 5)});
    const std::vector<int32_t> block = MakePreviewBlock(mode, mode, Header(edited));
    const tagSCAN_AREA& area = AreaOf(block, 0);
    EXPECT_EQ(area.y1, 500);
    EXPECT_EQ(area.y2, 2500);
}

// 150 steps over 200 points would be 0 in whole steps. The pitch still comes out as 1, and the
// area still spans all 150 steps.
TEST(PreviewPlan, AFewStepsPerTurnStillGiveAPitch) {
    tagSCANMODEINFO mode0 = RotaryRecord();
    mode0.Resolution[0] = 150;
    mode0.HardClip[3] = 150;
    const std::vector<int32_t> edited = MakeScanBlock({MakeBoxArea(0, 0, 150, 400, 0, 5, 5)});
    const std::vector<int32_t> block = MakePreviewBlock(RotaryRecord(), mode0, Header(edited));
    const tagSCAN_AREA& area = AreaOf(block, 0);
    EXPECT_EQ(area.nPitchX, 1);
    EXPECT_EQ(area.x2, 150);
}

// No areas give an empty vector, which callers check with empty().
TEST(PreviewPlan, NoAreaNoPreview) {
    const tagSCANMODEINFO mode = RotaryRecord();
    const std::vector<int32_t> edited = MakeScanBlock({});
    EXPECT_TRUE(MakePreviewBlock(mode, mode, Header(edited)).empty());
}

// Along y, the counts are ceil(650 / 320) = 3 and 640 / 320 = 2. Along x, they are 600 / 60 = 10
// and ceil(50 / 7) = 8. The start is the first area's y1, or its x1 along the second axis. Helical
// scans give 0 for both.
TEST(PreviewPlan, ExpectedLinesAndStartAlongTheDialogsAxis) {
    tagSCANMODEINFO mode = RotaryRecord();
    const std::vector<int32_t> block = MakeScanBlock(
        {MakeBoxArea(100, 1000, 700, 1650, 0, 60, 320), MakeBoxArea(0, 0, 50, 640, 0, 7, 320)});
    EXPECT_EQ(ExpectedPreviewLines(mode, Header(block)), 3 + 2); // ceil, no + 1
    EXPECT_EQ(PreviewStartTop(mode, Header(block)), 1000);
    mode.ScanDir = DIR_ALONG_SECOND_DOWN;
    EXPECT_EQ(ExpectedPreviewLines(mode, Header(block)), 10 + 8);
    EXPECT_EQ(PreviewStartTop(mode, Header(block)), 100);
    mode.ScanDir = DIR_HELICAL;
    EXPECT_EQ(ExpectedPreviewLines(mode, Header(block)), 0);
    EXPECT_EQ(PreviewStartTop(mode, Header(block)), 0);
}

// 3000 + 200 = 3200, while 8000 + 200 = 8200 is cut back to the 8128 limit.
TEST(PreviewPlan, EmptyLinesPutTheTopFiveMillimetresAboveTheObject) {
    const tagSCANMODEINFO mode = RotaryRecord();
    EXPECT_EQ(TopAboveObject(mode, 3000), 3000 + kFiveMm);
    EXPECT_EQ(TopAboveObject(mode, 8000), 8128) << "never above the limit";
}

// Area 0's y2 of 5000 drops to 2000. Area 1 starts at 3000, above the top, so both of its ends
// become 2000 while its x range is kept.
TEST(PreviewPlan, TheTopOfEveryArea) {
    const tagSCANMODEINFO mode = RotaryRecord();
    std::vector<int32_t> block = MakeScanBlock(
        {MakeBoxArea(0, 100, 3600, 5000, 0, 5, 5), MakeBoxArea(0, 3000, 3600, 4000, 0, 5, 5)});
    SetAreasTop(mode, reinterpret_cast<tagSCAN_PARAM*>(block.data()), 2000);
    EXPECT_EQ(AreaOf(block, 0).y1, 100);
    EXPECT_EQ(AreaOf(block, 0).y2, 2000);
    EXPECT_EQ(AreaOf(block, 1).y1, 2000) << "a start above the top comes down to it";
    EXPECT_EQ(AreaOf(block, 1).y2, 2000);
    EXPECT_EQ(AreaOf(block, 1).x2, 3600);
}

// The argument is in seconds: 0 and 59 fall below a minute, and 61 rounds up to 2.
TEST(PreviewPlan, EstimatedTimeInWholeMinutesRoundedUp) {
    SetResourceLanguage("en");
    EXPECT_STREQ(FormatEstimatedTime(59), "< 1 min.");
    EXPECT_STREQ(FormatEstimatedTime(60), "1 min.");
    EXPECT_STREQ(FormatEstimatedTime(61), "2 min.");
    EXPECT_STREQ(FormatEstimatedTime(0), "< 1 min.");
    SetResourceLanguage(nullptr);
}

// One blank between the number and the unit, in every language.
TEST(PreviewPlan, EstimatedTimeInEachLanguage) {
    const struct {
        const char* language;
        const char* below;
        const char* minutes;
    } cases[] = {{"en", "< 1 min.", "3 min."}, {"ja", "< 1 \u5206", "3 \u5206"},
                 {"fr", "< 1 min.", "3 min."}, {"it", "< 1 min.", "3 min."},
                 {"de", "< 1 Min.", "3 Min."}, {"es", "< 1 min.", "3 min."}};
    // 30 s is under a minute, and 150 s (2.5 minutes) rounds up to 3. SCOPED_TRACE names the
    // language in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        EXPECT_STREQ(FormatEstimatedTime(30), c.below);
        EXPECT_STREQ(FormatEstimatedTime(150), c.minutes);
    }
    // The language is set back with nullptr after the loop, as the test above also does.
    SetResourceLanguage(nullptr);
}

} // namespace
