// The receiver of a family-QRN scan pass over scripted FIFO words: lines cut
// by the line direction, the pass end, the line callback's answer, and the
// ways a reading ends.
#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/qrn/QRNPassPoints.h"
#include "drivers/qrn/QRNReceiver.h"
#include "drivers/qrn/QRNRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Word source for ReceiveQRNPass that hands out its queued words in order and then throws. Tests
// build a pass with Header, Point and End, or by inserting raw words. They read purged afterwards
// to see whether the receiver flushed the source.
class ScriptedWords : public IQRNWordSource {
public:
    std::deque<uint32_t> words;
    int throwCode = 0; // thrown once the words run out (0: READ_ABORTED)
    bool purged = false;

    uint32_t ReadWord() override {
        if (words.empty()) {
            // Running out of words is how these tests end a reading without an End record. With
            // throwCode left at 0 the code is READ_ABORTED, which the tests expect to give
            // QRN_PASS_FAILED; USER_ABORT is expected to give QRN_PASS_USER_ABORT.
            throw new CAbortIOPortException(throwCode != 0 ? throwCode
                                                           : CAbortIOPortException::READ_ABORTED);
        }
        uint32_t w = words.front();
        words.pop_front();
        return w;
    }
    bool IsCancelled() override { return false; }
    void Purge() override { purged = true; }

    // Four words per pass header. The last is the scale, which ConvertRotaryLine divides
    // coordinates by in the Y-direction test.
    void Header(int scale = 1) {
        words.insert(words.end(),
                     {0x12345678, QRN_RECORD_PASS_HEADER, 99, static_cast<uint32_t>(scale)});
    }
    // Four words per point in the order x, y, z, valid; valid defaults to 1 so a point counts
    // unless a test says otherwise.
    void Point(int x, int y, int z = 0, int valid = 1) {
        words.insert(words.end(), {static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                   static_cast<uint32_t>(z), static_cast<uint32_t>(valid)});
    }
    void End() { words.push_back(QRN_RECORD_PASS_END); }
};

// One entry per OnLine call, holding the point count the receiver passed for that line. It is
// global because the callback is a plain function pointer, so SetUp must clear it.
std::vector<int> g_lineCounts;
int g_answerAt = -1;

int OnLine(intptr_t count) {
    g_lineCounts.push_back(static_cast<int>(count));
    // Answers 5 on the call whose zero-based index equals g_answerAt and 0 otherwise. With
    // g_answerAt 0 the first line gets 5; -1 never matches.
    return static_cast<int>(g_lineCounts.size()) - 1 == g_answerAt ? 5 : 0;
}

class ReceiverTest : public ::testing::Test {
protected:
    // The queue, the abort flag and the callback globals outlive a test, so each is reset here or
    // in TearDown. The area starts zeroed, which gives a box from 0,0 to 100,100 with line
    // direction 1.
    void SetUp() override {
        g_lineCounts.clear();
        g_answerAt = -1;
        GetScanDataQueue().Clear();
        m_area.nSize = sizeof m_area;
        m_area.nKind = SCAN_AREA_BOX;
        m_area.nDirection = 1;
        m_area.x2 = 100;
        m_area.y2 = 100;
        m_pass.pArea = &m_area;
        m_pass.pfnLine = &OnLine;
    }
    void TearDown() override {
        GetScanDataQueue().Clear();
        // AbortFlagEndsThePass sets this global flag, and later tests would fail at once if it
        // stayed TRUE.
        ScanAbortFlag() = FALSE;
    }
    // The x of the queued lines, oldest first.
    std::vector<std::vector<int>> QueuedXs() {
        std::vector<std::vector<int>> lines;
        // Taking blocks drains the queue, so a second call returns no lines.
        while (auto block = GetScanDataQueue().TakeOldest()) {
            lines.emplace_back();
            for (const tagSCAN_POINT& p : block->points)
                lines.back().push_back(p.x);
        }
        return lines;
    }

    ScriptedWords m_words;
    tagSCAN_AREA m_area = {};
    CQRNPassLines m_pass;
};

TEST_F(ReceiverTest, LinesAlongXEndWhereYChanges) {
    m_words.Header();
    m_words.Point(0, 0);
    m_words.Point(1, 0);
    m_words.words.insert(m_words.words.end(), {QRN_RECORD_PAUSE, 77}); // understood, skipped
    m_words.Point(0, 10);
    m_words.Point(1, 10);
    m_words.Point(2, 10);
    m_words.End();
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_DONE);
    // With direction 1 a line ends where y changes. The two points at y 0 make a line of 2, and
    // the three at y 10 make a line of 3, closed by the pass end.
    EXPECT_EQ(g_lineCounts, (std::vector<int>{2, 3}));
    EXPECT_EQ(QueuedXs(), (std::vector<std::vector<int>>{{0, 1}, {0, 1, 2}}));
    EXPECT_FALSE(m_words.purged);
}

TEST_F(ReceiverTest, LinesAlongYEndWhereXChangesAndTheConverterRuns) {
    // Direction 16 cuts lines where x changes: x 10, 10 then 20 gives lines of 2 and 1. With scale
    // 10 the converter turns 10 into 1 and 20 into 2.
    m_area.nDirection = 16;
    m_pass.pfnConvert = &ConvertRotaryLine; // divides by the pass's scale
    m_words.Header(10);
    m_words.Point(10, 0);
    m_words.Point(10, 10);
    m_words.Point(20, 10);
    m_words.End();
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_DONE);
    EXPECT_EQ(g_lineCounts, (std::vector<int>{2, 1}));
    EXPECT_EQ(QueuedXs(), (std::vector<std::vector<int>>{{1, 1}, {2}}));
}

TEST_F(ReceiverTest, HelicalLinesAreTurnsCutAtTheTop) {
    m_area.nDirection = 4;
    m_area.y2 = 25;
    m_pass.nTurnPoints = 4;
    m_words.Header();
    for (int x = 0; x <= 10; ++x)
        m_words.Point(x, 3 * x);
    m_words.End();
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_DONE);
    // Turns of four points; the last ends with its first point at or above
    // y2 (27 at x 9), dropping the rest.
    EXPECT_EQ(QueuedXs(), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9}}));
    // One callback per turn, with the count of points the turn kept.
    EXPECT_EQ(g_lineCounts, (std::vector<int>{4, 4, 2}));
}

TEST_F(ReceiverTest, NonZeroLineAnswerEndsThePassWithIt) {
    g_answerAt = 0;
    m_words.Header();
    m_words.Point(0, 0);
    m_words.Point(0, 10);
    m_words.Point(0, 20);
    m_words.End();
    // The pass returns the callback's non-zero answer itself. No second line is delivered, and the
    // source is expected to be purged.
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), 5);
    EXPECT_EQ(g_lineCounts, std::vector<int>{1});
    EXPECT_TRUE(m_words.purged);
}

TEST_F(ReceiverTest, ReadingEndsGiveErrorOrUserAbort) {
    m_words.Header();
    m_words.Point(0, 0);
    // A header and one point with no End: the words run out with READ_ABORTED, giving a failure
    // and a purge.
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_FAILED);
    EXPECT_TRUE(m_words.purged);
    EXPECT_TRUE(g_lineCounts.empty()) << "an unfinished line is not delivered";

    // A second source holding only a header, whose exhaustion reports a user abort instead.
    ScriptedWords silent;
    silent.throwCode = CAbortIOPortException::USER_ABORT;
    silent.Header();
    EXPECT_EQ(ReceiveQRNPass(silent, m_pass), QRN_PASS_USER_ABORT);
    EXPECT_TRUE(silent.purged);
}

TEST_F(ReceiverTest, AbortFlagEndsThePass) {
    // The flag is set before the pass starts. The pass fails without delivering a line even though
    // a complete point and End follow.
    ScanAbortFlag() = TRUE;
    m_words.Header();
    m_words.Point(0, 0);
    m_words.End();
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_FAILED);
    EXPECT_TRUE(g_lineCounts.empty());
}

TEST_F(ReceiverTest, PassWithoutPointsQueuesNothing) {
    m_words.Header();
    m_words.End();
    // A header straight followed by End still completes. The callback is never called and nothing
    // is queued.
    EXPECT_EQ(ReceiveQRNPass(m_words, m_pass), QRN_PASS_DONE);
    EXPECT_TRUE(g_lineCounts.empty());
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
}

} // namespace
