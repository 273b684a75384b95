// Composite motions of the USB transport: safe moves, waiting for rest, the
// Z-upper limit and the heights of the scan lines.
#include "Kb90HeadFixture.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/vek/Kb90HeadMoves.h"
#include "platform/core/threads/Tick.h"

namespace {

TEST(UsbScanLines, EveryPitchAndALastLineOnTheFarEdge) {
    struct Case {
        int y1, y2, pitch;
        std::vector<int> ys;
    };
    const Case cases[] = {
        {0, 10, 4, {0, 4, 8, 10}}, {0, 8, 4, {0, 4, 8}}, {5, 5, 3, {5}}, {0, 10, 0, {}},
        {0, 10, -4, {}},           {10, 0, 4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsbScanLineYs(c.y1, c.y2, c.pitch), c.ys)
            << c.y1 << ".." << c.y2 << " pitch " << c.pitch;
}

TEST(UsbZUpper, SevenMillimetresAboveTheReachedHeightCut) {
    EXPECT_EQ(ZUpperLimitAt(3000, 1000, 5000), 2725); // 275.59 steps, cut
    EXPECT_EQ(ZUpperLimitAt(3000, 1000, 2000), 2000); // the travel top is lower
    EXPECT_EQ(ZUpperLimitAt(3000, 254, 5000), 2930);  // 70 steps exactly
}

TEST_F(Kb90HeadTest, MoveSafeGoesUpAcrossAndDown) {
    m_fake->SetPosition({120, 220, 100}); // logical (10, 10, 100)
    const int target[3] = {50, 60, 20};
    ASSERT_TRUE(MoveSafe(*m_head, target, 300));
    auto moves = m_fake->MoveTargets();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].x, 120);
    EXPECT_EQ(moves[0].z, 300);
    EXPECT_EQ(moves[1].x, 200);
    EXPECT_EQ(moves[1].y, 320);
    EXPECT_EQ(moves[1].z, 300);
    EXPECT_EQ(moves[2].z, 20);

    m_fake->ClearRequests();
    const int atLift[3] = {0, 0, 300};
    ASSERT_TRUE(MoveSafe(*m_head, atLift, 300));
    // Up from the last target, across; the target is at the lift height.
    moves = m_fake->MoveTargets();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].x, 200);
    EXPECT_EQ(moves[0].z, 300);
    EXPECT_EQ(moves[1].x, 100);
    EXPECT_EQ(moves[1].y, 200);
}

TEST_F(Kb90HeadTest, WaitHeadIdleEndsWithoutADevice) {
    ASSERT_TRUE(m_head->Close());
    const DWORD start = GetTickCount();
    EXPECT_FALSE(WaitHeadIdle(*m_head, FALSE));
    EXPECT_LT(GetTickCount() - start, 1000u);
    const int target[3] = {1, 1, 1};
    EXPECT_FALSE(MoveSafe(*m_head, target, 5));
}

TEST_F(Kb90HeadTest, WaitHeadIdleGivesUpOnAHeadThatNeverRests) {
    m_head->SetWaitLimits(300, 300);
    m_fake->SetStateOverride(0x80); // held by its VIEW key: counts as moving
    const DWORD start = GetTickCount();
    EXPECT_FALSE(WaitHeadIdle(*m_head, FALSE));
    EXPECT_LT(GetTickCount() - start, 3000u);

    m_head->SetWaitLimits(300, 60000);
    ScanAbortFlag() = TRUE;
    EXPECT_FALSE(WaitHeadIdle(*m_head, TRUE));
    ScanAbortFlag() = FALSE;

    m_fake->SetStateOverride(KB90_STATE_FAILED);
    EXPECT_FALSE(WaitHeadIdle(*m_head, FALSE));
    m_fake->SetStateOverride(KB90_STATE_FINISHED);
    EXPECT_TRUE(WaitHeadIdle(*m_head, FALSE));
}

} // namespace
