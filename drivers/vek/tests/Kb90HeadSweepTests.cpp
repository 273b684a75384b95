// Moves and sweeps of the USB scanning head against the fake head: refusals,
// run-up, pitch limits, grid points of the reported segments, bounds on what
// the head may make the driver do, and cancelling.
#include "Kb90HeadFixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Compares only x, y and z, with no tolerance.
bool Same(const _tagKB90POINT& a, const _tagKB90POINT& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void ExpectPoints(const std::vector<_tagKB90POINT>& got, const std::vector<_tagKB90POINT>& want) {
    // ASSERT returns on a size mismatch, so the loop never indexes want out of range.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(Same(got[i], want[i]))
            << "point " << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
}

// A move or scan to where the head already stands completes at once, starts no worker and sends
// only requests that do not set anything.
TEST_F(Kb90HeadTest, ATargetAtTheCurrentPositionSendsNothing) {
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->ClearRequests();
    // The fake stands at logical (0, 0, 3000).
    EXPECT_TRUE(m_head->MoveToAsync(0, 0, 3000));
    EXPECT_FALSE(m_head->IsWorkerRunning());
    EXPECT_TRUE(m_head->ScanToAsync(0, 0, 3000));
    EXPECT_FALSE(m_head->IsWorkerRunning());
    for (const auto& r : m_fake->Requests())
        EXPECT_FALSE(r.set) << "request " << int(r.request);
}

TEST_F(Kb90HeadTest, SweepsThatAreNotOneStraightDescentAreRefused) {
    // A scan is refused until a pitch has been set.
    EXPECT_FALSE(m_head->ScanToAsync(30, 0, 2900)) << "no pitch yet";
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    // With the pitch of 2, device x is 2 * logical + 100 and device y is 2 * logical + 200 here,
    // so 140 gives 20 and 240 gives 20.
    m_fake->SetPosition({140, 240, 2000}); // logical (20, 20, 2000)
    struct Case {
        const char* what;
        int x, y, z;
    };
    const Case refused[] = {
        {"diagonal", 30, 30, 1900},
        {"upward", 30, 20, 2100},
        {"zero length", 20, 20, 1900},
        {"outside the travel", 500, 20, 1900},
    };
    // None of the refused cases may reach the head, so no window or sweep request may be recorded
    // after this point.
    m_fake->ClearRequests();
    for (const Case& c : refused) {
        EXPECT_FALSE(m_head->ScanToAsync(c.x, c.y, c.z)) << c.what;
        EXPECT_FALSE(m_head->IsWorkerRunning()) << c.what;
    }
    EXPECT_TRUE(m_fake->RequestsOf(KB90_SCAN_WINDOW).empty());
    EXPECT_TRUE(m_fake->RequestsOf(KB90_SWEEP).empty());

    // The only case accepted: y and z stay put or go down, x changes, and the target is within the
    // travel. Logical 30 maps to device 160.
    EXPECT_TRUE(m_head->ScanToAsync(30, 20, 1900)) << "along x, downward";
    EXPECT_TRUE(WaitForWorker());
    auto window = m_fake->RequestsOf(KB90_SCAN_WINDOW);
    ASSERT_EQ(window.size(), 1u);
    // Lower corner first: (140, 240, 2000) to (160, 240, 1900).
    EXPECT_EQ(window[0].data, (Bytes{0, 0, 0, 140, 0, 0, 0, 240, 0, 0, 7, 208,
                                     0, 0, 0, 160, 0, 0, 0, 240, 0, 0, 7, 108}));
}

TEST(Kb90RunUp, SmallPitchesRunUpAtLeastTenUnits) {
    // Pitches 1 to 10 get the smallest multiple of the pitch that is at least 10 (3 gives 12, 7
    // gives 14). Pitches above 10 and pitch 0 get no run-up.
    const int cases[][2] = {{1, 10}, {3, 12}, {4, 12}, {7, 14}, {10, 10}, {11, 0}, {12, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CKb90VekUsb::RunUpMargin(c[0]), c[1]) << "pitch " << c[0];
}

TEST_F(Kb90HeadTest, AContactIsSweptAgainWithARunUpOf12AtPitch4) {
    // With the zero origin, device x is twice logical x, which is why the expected points use x /
    // 2.
    UseZeroOrigin();
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE)); // 4 device units
    m_fake->SetPosition({0, 40, 2000});
    // The first sweep finds a flat contact above the bottom, which is swept
    // again at its height; that sweep reaches the bottom.
    m_fake->QueueSweep({{40, 40, 1900, 60, 40, 1900}});
    // The re-sweep spans 28..72, which is the contact 40..60 widened by the run-up of 12 on each
    // side. It ends at 1800, the bottom, so no third sweep follows.
    m_fake->QueueSweep({{28, 40, 1900, 72, 40, 1800}});
    ASSERT_TRUE(m_head->ScanToAsync(50, 20, 1800));
    ASSERT_TRUE(WaitForWorker());

    auto sweeps = m_fake->SweepTargets();
    ASSERT_EQ(sweeps.size(), 2u);
    EXPECT_TRUE(Same(sweeps[0], {100, 40, 1800}));
    EXPECT_TRUE(Same(sweeps[1], {72, 40, 1800})) << "60 + 12";
    auto moves = m_fake->MoveTargets();
    // The first move rises to the start's z over the target, the second moves to the run-up start,
    // and the third moves down to the contact height before the re-sweep.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_TRUE(Same(moves[0], {100, 40, 2000})) << "up to the highest z";
    EXPECT_TRUE(Same(moves[1], {28, 40, 2000})) << "40 - 12";
    EXPECT_TRUE(Same(moves[2], {28, 40, 1900})) << "down to the contact";

    std::vector<_tagKB90POINT> points;
    ASSERT_TRUE(m_head->CollectPoints(points));
    std::vector<_tagKB90POINT> want;
    // Every device x on the pitch-4 grid from 28 to 72 gives 12 points, each at logical x / 2 and
    // the contact height of 1900.
    for (int x = 28; x <= 72; x += 4)
        want.push_back({x / 2, 20, 1900});
    ExpectPoints(points, want);
}

TEST_F(Kb90HeadTest, PitchAndZStepLimits) {
    m_fake->ClearRequests();
    // A z step of 501 is refused, while 500 is accepted below.
    EXPECT_FALSE(m_head->SetPitch(2, 501, FALSE));
    EXPECT_FALSE(m_head->SetPitch(0, 1, FALSE));
    EXPECT_FALSE(m_head->SetPitch(-3, 1, FALSE));
    // The pitch is doubled into device units, and 16384 * 2 = 32768 does not fit.
    EXPECT_FALSE(m_head->SetPitch(16384, 1, FALSE)) << "32768 device units do not fit";
    EXPECT_TRUE(m_fake->Requests().empty()) << "refused before anything is sent";

    // 16383 is the largest pitch accepted, since 16383 * 2 = 32766 still fits.
    EXPECT_TRUE(m_head->SetPitch(16383, 500, FALSE));
    auto pitch = m_fake->RequestsOf(KB90_PITCH);
    ASSERT_EQ(pitch.size(), 1u);
    EXPECT_EQ(pitch[0].data, (Bytes{0x7F, 0xFE, 0x01, 0xF4, 0x00, 0x00}));
}

TEST_F(Kb90HeadTest, ADownwardSegmentGivesItsGridPointsInSweepOrder) {
    UseZeroOrigin();
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->SetPosition({20, 0, 2000});
    // The segment runs from x 10 down to x 3, and the grid multiples of 4 inside it are 8 and 4,
    // taken in the segment's own order.
    m_fake->QueueSweep({{10, 0, 1850, 3, 0, 1800}});
    ASSERT_TRUE(m_head->ScanToAsync(0, 0, 1800)); // window x 0..20
    ASSERT_TRUE(WaitForWorker());
    std::vector<_tagKB90POINT> points;
    ASSERT_TRUE(m_head->CollectPoints(points));
    ExpectPoints(points, {{4, 0, 1850}, {2, 0, 1850}}); // device x 8, then 4
}

TEST_F(Kb90HeadTest, OnePointPerGridPlaceKeepsTheLargestZ) {
    UseZeroOrigin();
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->SetPosition({0, 0, 2000});
    // Each grid place keeps the highest z reported there.
    m_fake->QueueSweep({
        {0, 0, 1900, 12, 0, 1800},  // 0, 4, 8, 12
        {8, 0, 1950, 20, 0, 1800},  // 8 and 12 again, higher; 16, 20 new
        {0, 0, 1850, 4, 0, 1800},   // 0 and 4 again, lower: no change
        {22, 0, 1700, 22, 0, 1700}, // a contact off the grid: nothing
    });
    ASSERT_TRUE(m_head->ScanToAsync(10, 0, 1800)); // window x 0..20
    ASSERT_TRUE(WaitForWorker());
    std::vector<_tagKB90POINT> points;
    ASSERT_TRUE(m_head->CollectPoints(points));
    ExpectPoints(
        points,
        {{0, 0, 1900}, {2, 0, 1900}, {4, 0, 1950}, {6, 0, 1950}, {8, 0, 1950}, {10, 0, 1950}});
}

TEST_F(Kb90HeadTest, AHeadThatKeepsReportingContactsIsFollowedOnlySoDeep) {
    UseZeroOrigin();
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->SetPosition({0, 0, 2000});
    // Every sweep, the re-sweeps included, reports the same contact above the bottom, so the
    // driver would re-sweep without end.
    m_fake->SetSweepModel([](const _tagKB90POINT&, const _tagKB90POINT&) {
        return std::vector<_tagKB90LINE>{{20, 0, 1900, 40, 0, 1900}};
    });
    ASSERT_TRUE(m_head->ScanToAsync(50, 0, 1000));
    ASSERT_TRUE(WaitForWorker());
    // One first sweep plus MAX_SWEEP_DEPTH re-sweeps, and no more.
    EXPECT_EQ(m_fake->SweepTargets().size(), size_t(CKb90VekUsb::MAX_SWEEP_DEPTH + 1));
    int state = 0, state2 = 0;
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_EQ(state, KB90_STATE_FAILED) << "the unfinished sweep is not reported as done";
}

TEST_F(Kb90HeadTest, ASegmentBeyondTheCoordinateLimitFailsTheSweep) {
    UseZeroOrigin();
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->SetPosition({0, 0, 2000});
    // A good segment, then one whose end no head can report.
    m_fake->QueueSweep({{0, 0, 1900, 12, 0, 1800}, {0, 0, 1900, KB90_MAX_COORDINATE + 1, 0, 1800}});
    ASSERT_TRUE(m_head->ScanToAsync(10, 0, 1800));
    ASSERT_TRUE(WaitForWorker());
    int state = 0, state2 = 0;
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_EQ(state, KB90_STATE_FAILED) << "not a sweep that ended with its first segment";
}

TEST_F(Kb90HeadTest, AMotionThatNeverEndsFailsWithinTheLimit) {
    // Short limits keep the test quick while the fake never stops moving.
    m_head->SetWaitLimits(300, 400);
    m_fake->SetStuckMoving(true);
    ASSERT_TRUE(m_head->MoveToAsync(10, 10, 10));
    int state = 0, state2 = 0;
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    // While the worker waits, the state comes from the head, which still reports moving.
    EXPECT_EQ(state, KB90_STATE_MOVING);
    ASSERT_TRUE(WaitForWorker());
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_EQ(state, KB90_STATE_FAILED);
    // The failure is told once; then the head's own state.
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_EQ(state, KB90_STATE_MOVING);
}

TEST_F(Kb90HeadTest, AHeadThatStopsAnsweringEndsTheSweepAsFailed) {
    ASSERT_TRUE(m_head->SetPitch(2, 1, FALSE));
    m_fake->SetStuckMoving(true);
    m_fake->ClearRequests();
    ASSERT_TRUE(m_head->ScanToAsync(40, 0, 2000));
    // Silent from the worker's wait for the motion on.
    ASSERT_TRUE(m_fake->WaitForRequest(KB90_MACHINE_STATE, kWaitLimitMs));
    m_fake->SetSilent(true);
    ASSERT_TRUE(WaitForWorker());
    int state = 0, state2 = 0;
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_EQ(state, KB90_STATE_FAILED);
    // Close still succeeds on a head that no longer answers.
    EXPECT_TRUE(m_head->Close());
}

TEST_F(Kb90HeadTest, CancelStopsTheMotionAndResetsTheHead) {
    m_fake->SetStuckMoving(true);
    ASSERT_TRUE(m_head->MoveToAsync(10, 10, 10));
    // Clearing here leaves only the requests that Cancel causes.
    m_fake->ClearRequests();
    EXPECT_TRUE(m_head->Cancel());
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(m_fake->RequestsOf(KB90_RESET_STATUS).size(), 1u);
    auto pulse = m_fake->RequestsOf(KB90_CONTROL);
    // The control request is a pulse: value 1 with data 0x20, then value 0.
    ASSERT_EQ(pulse.size(), 2u);
    EXPECT_EQ(pulse[0].value, 1);
    EXPECT_EQ(pulse[1].value, 0);
    EXPECT_EQ(pulse[0].data, Bytes{0x20});
    // A new Open starts afresh.
    ASSERT_TRUE(m_head->Close());
    m_fake->SetStuckMoving(false);
    // After Close and Open, the earlier cancelled motion is no longer reported as a failure.
    ASSERT_TRUE(m_head->Open(CFakeKb90Head::kName));
    int state = 0, state2 = 0;
    ASSERT_TRUE(m_head->GetState(&state, &state2));
    EXPECT_NE(state, KB90_STATE_FAILED);
}

} // namespace
