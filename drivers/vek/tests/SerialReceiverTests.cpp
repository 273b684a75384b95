// The serial receiver: words into scan lines, queued and reported.
#include "drivers/framework/IOPortException.h"
#include "drivers/framework/ScanContext.h"
#include "drivers/vek/SerialReceiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace {

// Words from a list; an exhausted list reads as a port whose reading ended.
class WordList : public IScanWordSource {
public:
    explicit WordList(std::vector<uint32_t> words) : m_words(words.begin(), words.end()) {}
    // An exhausted list throws a pointer to a new CAbortIOPortException, as a port whose read was
    // aborted would. The receiver reports this as 1.
    uint32_t ReadWord() override {
        if (m_words.empty())
            throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
        uint32_t word = m_words.front();
        m_words.pop_front();
        return word;
    }
    // The receiver polls IsCancelled while it waits for the line start.
    bool IsCancelled() override { return m_bCancelled; }
    bool m_bCancelled = false;

private:
    std::deque<uint32_t> m_words;
};

// These are globals because RecordLine is passed as a plain function pointer without context.
// SetUp resets them before each test.
std::vector<int> g_lineCounts;
int g_answerAtLine = -1;

// Receives the point count of each finished line. It answers 7 for the line at index
// g_answerAtLine and 0 otherwise, and a nonzero answer stops the receiver, which returns it.
int RecordLine(intptr_t count) {
    g_lineCounts.push_back(static_cast<int>(count));
    return static_cast<int>(g_lineCounts.size()) - 1 == g_answerAtLine ? 7 : 0;
}

class Receiver : public ::testing::Test {
protected:
    // The data queue and the abort flag are shared by all tests, so both are reset here. Line mode
    // 1 keys lines by y, and z1 = 1000 is added to every height.
    void SetUp() override {
        g_lineCounts.clear();
        g_answerAtLine = -1;
        GetScanDataQueue().Clear();
        ScanAbortFlag() = FALSE;
        m_area.nSize = sizeof(tagSCAN_AREA);
        m_area.nLineMode = 1;
        m_area.x1 = 0, m_area.y1 = 100, m_area.z1 = 1000;
        m_area.x2 = 20, m_area.y2 = 120, m_area.z2 = 2000;
    }
    void TearDown() override { GetScanDataQueue().Clear(); }

    // Each point takes four words: x, y, z and a trailing 1.
    static void Point(std::vector<uint32_t>& words, int x, int y, int z) {
        words.insert(words.end(), {static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                   static_cast<uint32_t>(z), 1u});
    }
    // Returns an empty line when the queue has nothing left.
    std::vector<tagSCAN_POINT> TakeLine() {
        std::unique_ptr<CScanDataBlock> block = GetScanDataQueue().TakeOldest();
        return block ? block->points : std::vector<tagSCAN_POINT>{};
    }

    tagSCAN_AREA m_area = {};
};

// Words before WORD_LINE_START are skipped, as is the word right after it. The status word is
// ignored. The points with y 100 form a line of 3 and those with y 120 a line of 2. The second
// line starts at x2 = 20, so it is queued as x 10 then 20.
TEST_F(Receiver, LinesSplitWhereTheKeyChangesAndFarSideLinesAreReversed) {
    std::vector<uint32_t> words = {0x12345678u, WORD_LINE_START, 99};
    Point(words, 0, 100, 5);
    Point(words, 10, 100, 6);
    words.push_back(WORD_STATUS);
    Point(words, 20, 100, 7);
    Point(words, 20, 120, 8);                             // starts at x2: queued reversed
    words.insert(words.end(), {WORD_PAUSE, 0x45202020u}); // the word after P is dropped
    Point(words, 10, 120, 9);
    words.push_back(WORD_LINE_END);
    WordList source(words);
    EXPECT_EQ(ReceiveSerialArea(source, m_area, &RecordLine), 0);
    EXPECT_EQ(g_lineCounts, (std::vector<int>{3, 2}));
    ASSERT_EQ(GetScanDataQueue().GetSize(), 2);
    std::vector<tagSCAN_POINT> first = TakeLine();
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[2].z, 1007) << "z1 of the area is added";
    std::vector<tagSCAN_POINT> second = TakeLine();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].x, 10);
    EXPECT_EQ(second[1].x, 20);
    EXPECT_EQ(second[1].z, 1008);
}

TEST_F(Receiver, HeightsCarriedPastTheIntRangeByZ1WrapRound) {
    // Heights at the ends of the range, as a damaged packet can give them:
    // the area's z1 is added in 32-bit words, as every height is, without
    // overflowing.
    const struct {
        int32_t z1;
        uint32_t z;
        int32_t queued;
    } cases[] = {{1000, 0x7fffffffu, INT32_MIN + 999}, {-1000, 0x80000000u, INT32_MAX - 999}};
    for (const auto& c : cases) {
        m_area.z1 = c.z1;
        WordList source({WORD_LINE_START, 0, 0, 100, c.z, 1, WORD_LINE_END});
        EXPECT_EQ(ReceiveSerialArea(source, m_area, &RecordLine), 0);
        const std::vector<tagSCAN_POINT> line = TakeLine();
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].z, c.queued) << c.z1;
    }
}

// Even with no points, the callback is still called once with 0.
TEST_F(Receiver, AnEmptyAreaReportsZeroAndQueuesNothing) {
    WordList source({WORD_LINE_START, 5, WORD_STATUS, WORD_PAUSE, 3, WORD_LINE_END});
    EXPECT_EQ(ReceiveSerialArea(source, m_area, &RecordLine), 0);
    EXPECT_EQ(g_lineCounts, std::vector<int>{0});
    EXPECT_EQ(GetScanDataQueue().GetSize(), 0);
}

// Mode 0x10 keys lines by x. The line at x 0 starts at y2 = 120, so it is queued reversed and
// begins at y 100.
TEST_F(Receiver, LinesAlongYAreKeyedByX) {
    m_area.nLineMode = 0x10;
    std::vector<uint32_t> words = {WORD_LINE_START, 0};
    Point(words, 0, 120, 1); // starts at y2: reversed
    Point(words, 0, 100, 2);
    Point(words, 10, 100, 3);
    words.push_back(WORD_LINE_END);
    WordList source(words);
    EXPECT_EQ(ReceiveSerialArea(source, m_area, &RecordLine), 0);
    EXPECT_EQ(g_lineCounts, (std::vector<int>{2, 1}));
    EXPECT_EQ(TakeLine()[0].y, 100);
}

TEST_F(Receiver, StopsWithTheCallbacksAnswerOrOnAFailedRead) {
    std::vector<uint32_t> words = {WORD_LINE_START, 0};
    Point(words, 0, 100, 1);
    Point(words, 0, 110, 1);
    Point(words, 0, 120, 1);
    words.push_back(WORD_LINE_END);
    g_answerAtLine = 0;
    WordList answered(words);
    EXPECT_EQ(ReceiveSerialArea(answered, m_area, &RecordLine), 7);
    EXPECT_EQ(g_lineCounts.size(), 1u);

    g_lineCounts.clear();
    g_answerAtLine = -1;
    // Dropping WORD_LINE_END makes the list run out mid-line, so ReadWord throws.
    words.pop_back();
    WordList cut(words);
    EXPECT_EQ(ReceiveSerialArea(cut, m_area, &RecordLine), 1) << "the port's exception";
}

// Neither list contains WORD_LINE_START. Cancelling ends the wait with 0 and the abort flag ends
// it with 1, and no line is reported either way.
TEST_F(Receiver, CancelAndAbortEndTheWaitForTheStart) {
    WordList cancelled({1, 2, 3});
    cancelled.m_bCancelled = true;
    EXPECT_EQ(ReceiveSerialArea(cancelled, m_area, &RecordLine), 0);
    WordList aborted({1, 2, 3});
    ScanAbortFlag() = TRUE;
    EXPECT_EQ(ReceiveSerialArea(aborted, m_area, &RecordLine), 1);
    ScanAbortFlag() = FALSE;
    EXPECT_TRUE(g_lineCounts.empty());
}

} // namespace
