// The receive FIFO shared by a port's reader thread and one consumer.
#include "drivers/framework/FIFOBuf.h"
#include "platform/core/tests/BlockedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Each byte is derived from its position, so the consumer can check order without sharing a copy
// with the producer. The i/251 term keeps the pattern from repeating every 256 bytes, so losing a
// whole 256-byte block would still show. For example, i=1 gives 7, and i=251 gives (1757+1)%256 =
// 222.
BYTE PatternByte(long i) {
    return static_cast<BYTE>((i * 7 + i / 251) % 256);
}

// A producer appending chunks of varying size while the consumer takes bytes
// one by one and in blocks: every byte arrives once and in order, across many
// wrap-arounds of the ring.
TEST(FIFOBuf, ConcurrentProducerAndConsumerLoseNothing) {
    CFIFOBuf fifo;
    const long total = 1 << 20;
    std::thread producer([&] {
        std::vector<BYTE> chunk;
        long sent = 0;
        int size = 1;
        while (sent < total) {
            // Starting from 1, the chunk sizes run 2, 3, … 300, then 1 again. Chunks of every size
            // from 1 to 300 therefore meet the ring's wrap point at shifting offsets.
            size = size % 300 + 1;
            // The last chunk is clipped to what remains, so exactly `total` bytes are sent.
            int n = static_cast<int>(std::min<long>(size, total - sent));
            chunk.resize(n);
            for (int k = 0; k < n; ++k)
                chunk[k] = PatternByte(sent + k);
            ASSERT_TRUE(fifo.Append(chunk.data(), n));
            sent += n;
        }
    });
    long received = 0;
    long mismatches = 0;
    BYTE block[97];
    while (received < total) {
        // Only an abort fails the test. A timeout result is not WAIT_ABORTED, so the loop just
        // goes round and waits again.
        ASSERT_NE(fifo.WaitForData(5000), CFIFOBuf::WAIT_ABORTED);
        // The parity of the count received picks the kind of read. Block reads advance the count
        // by varying amounts, so byte reads and block reads mix irregularly across wrap-arounds.
        if (received % 2 == 0) {
            int c = fifo.TakeByte();
            // TakeByte gives -1 on an empty FIFO, as EdgeCases shows, so nothing is counted then.
            if (c < 0)
                continue;
            // The bool adds 0 or 1. Mismatches are tallied into one expectation at the end instead
            // of failing once per byte.
            mismatches += c != PatternByte(received);
            ++received;
        } else {
            // Take copies at most the 97 bytes of the block and returns how many it gave, which
            // may be fewer.
            int n = fifo.Take(block, sizeof block);
            for (int k = 0; k < n; ++k)
                mismatches += block[k] != PatternByte(received + k);
            received += n;
        }
    }
    producer.join();
    EXPECT_EQ(received, total);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(fifo.GetCount(), 0);
}

TEST(FIFOBuf, FullFifoMakesTheProducerWaitForRoom) {
    CFIFOBuf fifo;
    // Exactly FIFO_SIZE bytes are accepted, while FIFO_SIZE + 1 is refused in EdgeCases.
    std::vector<BYTE> full(CFIFOBuf::FIFO_SIZE, 0xAA);
    ASSERT_TRUE(fifo.Append(full.data(), CFIFOBuf::FIFO_SIZE));
    std::atomic<bool> appended{false};
    BlockedThread producer([&] {
        const BYTE tail[2] = {1, 2};
        appended = fifo.Append(tail, 2) != FALSE;
    });
    EXPECT_TRUE(producer.WaitUntilBlocked()) << "the producer waits for room";
    EXPECT_FALSE(appended);
    // Woken by the room made, the producer goes back to waiting.
    EXPECT_EQ(fifo.TakeByte(), 0xAA);
    EXPECT_TRUE(producer.WaitUntilBlocked())
        << "one byte of room is not enough for a 2-byte record";
    EXPECT_FALSE(appended);
    EXPECT_EQ(fifo.TakeByte(), 0xAA);
    producer.Join();
    EXPECT_TRUE(appended);
    // One 0xAA byte taken twice, plus the 2-byte record appended, brings the count back to
    // FIFO_SIZE.
    EXPECT_EQ(fifo.GetCount(), CFIFOBuf::FIFO_SIZE);
    EXPECT_EQ(fifo.GetLastRecordSize(), 2);
}

TEST(FIFOBuf, AbortWakesBothSidesAndRefusesAppends) {
    CFIFOBuf fifo;
    std::vector<BYTE> full(CFIFOBuf::FIFO_SIZE, 1);
    ASSERT_TRUE(fifo.Append(full.data(), CFIFOBuf::FIFO_SIZE));
    BOOL producerResult = TRUE;
    BlockedThread producer([&] { producerResult = fifo.Append(full.data(), 1); });

    CFIFOBuf empty;
    int consumerResult = 1;
    BlockedThread consumer([&] { consumerResult = empty.WaitForData(60000); });
    EXPECT_TRUE(producer.WaitUntilBlocked());
    EXPECT_TRUE(consumer.WaitUntilBlocked());
    // Aborting both FIFOs must release both blocked threads. The full FIFO makes Append fail, and
    // the empty one makes WaitForData return WAIT_ABORTED.
    fifo.SetAborted(true);
    empty.SetAborted(true);
    producer.Join();
    consumer.Join();
    EXPECT_FALSE(producerResult);
    EXPECT_EQ(consumerResult, CFIFOBuf::WAIT_ABORTED);
    EXPECT_FALSE(empty.Append(full.data(), 1));

    // Clearing the abort makes the FIFO usable again. WaitForData(0) still reports queued data as
    // 1 without waiting.
    empty.SetAborted(false);
    EXPECT_TRUE(empty.Append(full.data(), 1));
    EXPECT_EQ(empty.WaitForData(0), 1);
}

// A line that hangs up aborts the FIFO while bytes are still queued: the
// consumer gets every one of them first, and only then the abort.
TEST(FIFOBuf, AbortedFifoGivesWhatIsQueuedBeforeTheAbort) {
    CFIFOBuf fifo;
    const BYTE record[5] = {10, 20, 30, 40, 50};
    ASSERT_TRUE(fifo.Append(record, 5));
    fifo.SetAborted(true);
    EXPECT_FALSE(fifo.Append(record, 1));
    EXPECT_EQ(fifo.WaitForData(20000), 1);
    EXPECT_EQ(fifo.TakeByte(), 10);
    BYTE rest[8] = {};
    EXPECT_EQ(fifo.WaitForData(20000), 1);
    EXPECT_EQ(fifo.Take(rest, sizeof rest), 4);
    EXPECT_EQ(std::vector<BYTE>(rest, rest + 4), (std::vector<BYTE>{20, 30, 40, 50}));
    // Once the queue is emptied, an aborted FIFO returns WAIT_ABORTED at once instead of waiting
    // the 20000 ms.
    EXPECT_EQ(fifo.WaitForData(20000), CFIFOBuf::WAIT_ABORTED) << "emptied: at once";

    // Cleared (a purge) it has nothing more to give.
    fifo.SetAborted(false);
    ASSERT_TRUE(fifo.Append(record, 5));
    fifo.SetAborted(true);
    // Clear drops the 5 queued bytes, so the aborted wait has nothing to give and reports the
    // abort.
    fifo.Clear();
    EXPECT_EQ(fifo.WaitForData(20000), CFIFOBuf::WAIT_ABORTED);
}

TEST(FIFOBuf, EdgeCases) {
    CFIFOBuf fifo;
    std::vector<BYTE> big(CFIFOBuf::FIFO_SIZE + 1, 0);
    // A record larger than the whole ring is refused, as is a negative length.
    EXPECT_FALSE(fifo.Append(big.data(), CFIFOBuf::FIFO_SIZE + 1));
    EXPECT_FALSE(fifo.Append(big.data(), -1));
    EXPECT_EQ(fifo.TakeByte(), -1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fifo.WaitForData(60), CFIFOBuf::WAIT_TIMEOUT_EMPTY);
    // The elapsed time must be at least 50 ms of the 60 ms timeout. This shows the empty wait
    // really waited, while leaving room for clock granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    const BYTE data[3] = {9, 8, 7};
    ASSERT_TRUE(fifo.Append(data, 3));
    fifo.Clear();
    EXPECT_EQ(fifo.GetCount(), 0);
    EXPECT_EQ(fifo.TakeByte(), -1);
}

} // namespace
