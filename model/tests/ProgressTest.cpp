// The progress facade: mapping, 500 ms throttle, cancel and the active flag.
#include "model/Progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log lives outside the display so the test can read and steer it while CProgress holds the
// display.
struct DisplayLog {
    std::vector<int> shown;
    int begins = 0;
    int ends = 0;
    bool cancelRequested = false;
    bool refuseBegin = false;
};

class RecordingDisplay : public IProgressDisplay {
public:
    explicit RecordingDisplay(DisplayLog& log) : m_log(log) {}
    BOOL Begin(const char*, int, int, int, BOOL) override {
        ++m_log.begins;
        return m_log.refuseBegin ? FALSE : TRUE;
    }
    void SetPos(int pos) override { m_log.shown.push_back(pos); }
    // A cancel request is cleared once it is read, so one request answers exactly one check.
    BOOL CheckCancel() override {
        const bool c = m_log.cancelRequested;
        m_log.cancelRequested = false;
        return c ? TRUE : FALSE;
    }
    void End() override { ++m_log.ends; }

private:
    DisplayLog& m_log;
};

class ProgressTest : public ::testing::Test {
protected:
    DisplayLog log;
    // The clock CProgress reads through the lambda; tests move it to step past or stay within the
    // 500 ms throttle.
    DWORD now = 10000;
    CProgress progress{new RecordingDisplay(log), [this] { return now; }};
};

TEST_F(ProgressTest, MapsWorkUnitsAndDrawsTheEndAtOnce) {
    // The bar runs 0 to 100 with step 1 over 200 work units, so position 50 maps to 50 × 100 / 200
    // = 25.
    ASSERT_TRUE(progress.Begin("Working...", 0, 100, 1, 200, FALSE));
    EXPECT_EQ(g_bProgressActive, 1);
    now += 600;
    progress.SetPos(50);
    EXPECT_EQ(log.shown, (std::vector<int>{25}));
    now += 10; // within 500 ms
    progress.SetPos(100);
    EXPECT_EQ(log.shown.size(), 1u) << "throttled";
    EXPECT_EQ(progress.GetPos(), 50);
    progress.SetPos(200);
    EXPECT_EQ(log.shown.back(), 100) << "the upper end is drawn at once";
}

TEST_F(ProgressTest, ThrottleSurvivesTheClockWrappingAround) {
    now = 0xFFFFFF00u;
    ASSERT_TRUE(progress.Begin("x", 0, 100, 1, 100, FALSE));
    // With unsigned wrap-around, 0x100 - 0xFFFFFF00 is 0x200 = 512 ms, enough to draw.
    now = 0x100; // 512 ms later
    progress.SetPos(10);
    EXPECT_EQ(log.shown, (std::vector<int>{10}));
    now = 0x200; // 256 ms later
    progress.SetPos(20);
    EXPECT_EQ(log.shown.size(), 1u);
}

TEST_F(ProgressTest, SamePositionIsNotDrawnTwice) {
    ASSERT_TRUE(progress.Begin("x", 0, 100, 1, 1000, FALSE));
    now += 1000;
    progress.SetPos(500);
    now += 1000;
    // Of 1000 units, 500 and 501 both map to 50, and an unchanged percentage is not drawn again
    // even after the throttle has passed.
    progress.SetPos(501); // still 50
    EXPECT_EQ(log.shown, (std::vector<int>{50}));
}

TEST_F(ProgressTest, StepItIsThrottledUnlessForced) {
    // Step 5 over 100 units: the first StepIt comes with no time passed since Begin, so it is held
    // back. The forced one draws 10, and after exactly 500 ms the next draws 15.
    ASSERT_TRUE(progress.Begin("x", 0, 100, 5, 100, FALSE));
    progress.StepIt(FALSE);
    EXPECT_TRUE(log.shown.empty());
    progress.StepIt(TRUE);
    EXPECT_EQ(log.shown, (std::vector<int>{10}));
    now += 500;
    progress.StepIt(FALSE);
    EXPECT_EQ(log.shown.back(), 15);
}

TEST_F(ProgressTest, CancelIsReportedOnlyWhenCancelable) {
    ASSERT_TRUE(progress.Begin("x", 0, 100, 1, 100, TRUE));
    EXPECT_TRUE(progress.SetPos(1));
    log.cancelRequested = true;
    EXPECT_FALSE(progress.SetPos(2));
    EXPECT_TRUE(progress.SetPos(3)) << "the request is cleared once reported";

    DisplayLog otherLog;
    CProgress fixed(new RecordingDisplay(otherLog), [] { return DWORD{0}; });
    ASSERT_TRUE(fixed.Begin("x", 0, 100, 1, 100, FALSE));
    otherLog.cancelRequested = true;
    EXPECT_TRUE(fixed.SetPos(1));
}

TEST_F(ProgressTest, EndTwiceEndsTheDisplayOnce) {
    ASSERT_TRUE(progress.Begin("x", 0, 100, 1, 100, FALSE));
    progress.End();
    EXPECT_EQ(g_bProgressActive, 0);
    g_bProgressActive = 1;
    progress.End();
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(g_bProgressActive, 0);
}

TEST_F(ProgressTest, ZeroTotalStaysAtTheLowerEnd) {
    // A zero total maps every position to the lower end 10, which is drawn once.
    ASSERT_TRUE(progress.Begin("x", 10, 100, 1, 0, FALSE));
    now += 1000;
    EXPECT_TRUE(progress.SetPos(5));
    EXPECT_TRUE(progress.SetPos(500));
    EXPECT_EQ(log.shown, (std::vector<int>{10}));
}

TEST(Progress, WithoutADisplayBeginFailsAndTheWorkGoesOn) {
    CProgress progress;
    // Without a display, Begin fails but SetPos and CheckCancel let the work carry on uncancelled.
    EXPECT_FALSE(progress.Begin("x", 0, 100, 1, 10, TRUE));
    EXPECT_EQ(g_bProgressActive, 0);
    EXPECT_TRUE(progress.SetPos(5));
    EXPECT_FALSE(progress.CheckCancel());

    DisplayLog log;
    log.refuseBegin = true;
    CProgress refused(new RecordingDisplay(log), nullptr);
    EXPECT_FALSE(refused.Begin("x", 0, 100, 1, 10, FALSE));
    EXPECT_EQ(g_bProgressActive, 0);
}

TEST(Progress, Percentages) {
    struct Case {
        int pos, lower, upper, percent;
    };
    // (30 − 20) / (40 − 20) gives 50, and the empty range 5..5 gives 0 instead of dividing by
    // zero.
    const Case cases[] = {{0, 0, 100, 0},   {50, 0, 100, 50}, {100, 0, 100, 100},
                          {30, 20, 40, 50}, {5, 5, 5, 0},     {150, 0, 100, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressPercent(c.pos, c.lower, c.upper), c.percent) << c.pos;
    }
}

} // namespace
