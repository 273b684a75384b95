// Tests of the prefaulted blocks: blocks of every size class are aligned,
// writable and keep their contents while others come and go (also from
// several threads at once); the pages ahead of the carving point and those
// of a large block are present before anyone touches them; blocks given
// back while their pages are being made present do no harm; large blocks
// lie whole in their own pages (nothing of the pool's in front of them), are
// found by their address, and shrink in place, their tails unmapped.
#include "platform/core/system/PrefaultedBlocks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t KB = size_t{1} << 10;
constexpr size_t MB = size_t{1} << 20;

// Small (C heap), carved from a region (up to 4 MB) and mapped on their own.
const size_t kSizes[] = {0,  1,           100,    16 * KB - 65, 16 * KB, 100 * KB,
                         MB, 4 * MB - 64, 4 * MB, 5 * MB,       40 * MB};

void Fill(void* block, size_t bytes, uint8_t seed) {
    auto* p = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < bytes; i += 997) {
        p[i] = static_cast<uint8_t>(seed + i);
    }
    if (bytes > 0) {
        p[bytes - 1] = seed;
    }
}

bool Holds(const void* block, size_t bytes, uint8_t seed) {
    const auto* p = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < bytes; i += 997) {
        if (i != bytes - 1 && p[i] != static_cast<uint8_t>(seed + i)) {
            return false;
        }
    }
    return bytes == 0 || p[bytes - 1] == seed;
}

// Whether every page of [block, block + bytes) is present.
bool AllPresent(const void* block, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
    const size_t length = reinterpret_cast<uintptr_t>(block) + bytes - start;
    std::vector<unsigned char> present((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), length, present.data()) != 0) {
        return false;
    }
    for (unsigned char p : present) {
        if ((p & 1) == 0) {
            return false;
        }
    }
    return true;
}

TEST(PrefaultedBlocks, BlocksAreAlignedWritableAndKeepTheirContents) {
    std::vector<void*> blocks;
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        void* block = prefaulted::Allocate(kSizes[i], kSizes[i] / 2);
        ASSERT_NE(block, nullptr) << kSizes[i];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << kSizes[i];
        Fill(block, kSizes[i], static_cast<uint8_t>(i));
        blocks.push_back(block);
    }
    // Every other one given back, and as many new ones: the rest stay intact.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        prefaulted::Free(blocks[i]);
        blocks[i] = prefaulted::Allocate(kSizes[i], kSizes[i] / 2);
        Fill(blocks[i], kSizes[i], static_cast<uint8_t>(i + 100));
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const uint8_t seed = static_cast<uint8_t>(i % 2 == 0 ? i + 100 : i);
        EXPECT_TRUE(Holds(blocks[i], kSizes[i], seed)) << kSizes[i];
        prefaulted::Free(blocks[i]);
    }
    prefaulted::Free(nullptr);
}

TEST(PrefaultedBlocks, PagesArePresentBeforeTheirFirstUse) {
    // More than a region's worth of line-sized blocks, as a scan's display
    // asks for them; the first one may open the first region.
    std::vector<void*> blocks{prefaulted::Allocate(100 * KB, 0)};
    int absent = 0;
    for (int i = 0; i < 400; ++i) {
        prefaulted::WaitIdle();
        void* block = prefaulted::Allocate(100 * KB, 0);
        ASSERT_NE(block, nullptr);
        absent += AllPresent(block, 100 * KB) ? 0 : 1;
        blocks.push_back(block);
    }
    EXPECT_EQ(absent, 0);
    for (void* block : blocks) {
        prefaulted::Free(block);
    }

    // A large block, whatever part of it its caller fills at once.
    for (size_t filledAtOnce : {size_t{0}, 5 * MB, 24 * MB - 1}) {
        auto* large = static_cast<char*>(prefaulted::Allocate(24 * MB, filledAtOnce));
        ASSERT_NE(large, nullptr);
        prefaulted::WaitIdle();
        EXPECT_TRUE(AllPresent(large, 24 * MB)) << filledAtOnce;
        prefaulted::Free(large);
    }
}

TEST(PrefaultedBlocks, BlocksGivenBackWhileBeingPopulatedDoNoHarm) {
    for (int i = 0; i < 20; ++i) {
        void* large = prefaulted::Allocate(64 * MB, 0);
        ASSERT_NE(large, nullptr);
        Fill(large, MB, static_cast<uint8_t>(i));
        EXPECT_TRUE(Holds(large, MB, static_cast<uint8_t>(i)));
        prefaulted::Free(large);
    }
    prefaulted::WaitIdle();
    void* after = prefaulted::Allocate(MB, MB);
    ASSERT_NE(after, nullptr);
    Fill(after, MB, 7);
    EXPECT_TRUE(Holds(after, MB, 7));
    prefaulted::Free(after);
}

TEST(PrefaultedBlocks, ThreadsAllocateAndFreeAtOnce) {
    constexpr int kThreads = 4;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            struct Held {
                void* block;
                size_t bytes;
                uint8_t seed;
            };
            std::vector<Held> held;
            const auto release = [&](const Held& h) {
                failures[t] += Holds(h.block, h.bytes, h.seed) ? 0 : 1;
                prefaulted::Free(h.block);
            };
            for (int i = 0; i < 150; ++i) {
                const size_t bytes = kSizes[(i * 7 + t) % (std::size(kSizes) - 1)];
                void* block = prefaulted::Allocate(bytes, bytes / 4);
                if (block == nullptr) {
                    ++failures[t];
                    continue;
                }
                const auto seed = static_cast<uint8_t>(t * 31 + i);
                Fill(block, bytes, seed);
                held.push_back({block, bytes, seed});
                if (i % 3 == 2) {
                    release(held.front());
                    held.erase(held.begin());
                }
            }
            for (const Held& h : held) {
                release(h);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << t;
    }
}

// Whether [block, block + bytes) is mapped at all.
bool RangeMapped(const void* block, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> present((bytes + page - 1) / page);
    return mincore(const_cast<void*>(block), bytes, present.data()) == 0 || errno != ENOMEM;
}

TEST(PrefaultedBlocks, LargeBlocksStartTheirPagesAndAreFoundByTheirAddress) {
    constexpr size_t HUGE_PAGE = 2 * MB;
    for (size_t bytes : {prefaulted::LARGE_BLOCK_BYTES, 5 * MB + 3, 40 * MB}) {
        auto* block = static_cast<uint8_t*>(prefaulted::Allocate(bytes, 0));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % HUGE_PAGE, 0u) << bytes;
        EXPECT_EQ(prefaulted::LargeBlockBytes(block), bytes);
        // Its first bytes are the caller's: writing them spoils nothing.
        Fill(block, bytes, 9);
        for (size_t i = 0; i < 64; ++i) {
            block[i] = 0xFF;
        }
        prefaulted::Free(block);
        EXPECT_EQ(prefaulted::LargeBlockBytes(block), 0u) << bytes;
    }
    for (size_t bytes : kSizes) {
        if (bytes >= prefaulted::LARGE_BLOCK_BYTES) {
            continue;
        }
        void* block = prefaulted::Allocate(bytes, 0);
        EXPECT_EQ(prefaulted::LargeBlockBytes(block), 0u) << bytes;
        prefaulted::Free(block);
    }
    // Memory of the C heap on a huge page boundary is not taken for one.
    void* heap = std::aligned_alloc(HUGE_PAGE, HUGE_PAGE);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(prefaulted::LargeBlockBytes(heap), 0u);
    std::free(heap);
    EXPECT_EQ(prefaulted::LargeBlockBytes(nullptr), 0u);
    prefaulted::WaitIdle();
}

TEST(PrefaultedBlocks, ShrunkLargeBlockKeepsItsStartAndGivesBackItsTail) {
    auto* block = static_cast<uint8_t*>(prefaulted::Allocate(40 * MB, 0));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < 40 * MB; i += 4096) {
        block[i] = static_cast<uint8_t>(i >> 12);
    }
    const size_t kept = 5 * MB + 1;
    prefaulted::ShrinkLarge(block, kept);
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), kept);
    prefaulted::WaitIdle();
    // The huge pages that hold the kept bytes stay; those after are gone.
    EXPECT_TRUE(RangeMapped(block, 6 * MB));
    EXPECT_FALSE(RangeMapped(block + 6 * MB, 34 * MB));
    bool same = true;
    for (size_t i = 0; i < kept; i += 4096) {
        same = same && block[i] == static_cast<uint8_t>(i >> 12);
    }
    EXPECT_TRUE(same);
    // Shrinking to its own size or within its last huge page changes nothing.
    prefaulted::ShrinkLarge(block, kept);
    prefaulted::ShrinkLarge(block, 5 * MB);
    prefaulted::WaitIdle();
    EXPECT_TRUE(RangeMapped(block, 6 * MB));
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), 5 * MB);
    prefaulted::Free(block);
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), 0u);

    // Shrunk while its pages are being made present, then given back.
    for (int i = 0; i < 10; ++i) {
        auto* large = static_cast<uint8_t*>(prefaulted::Allocate(64 * MB, 0));
        ASSERT_NE(large, nullptr);
        Fill(large, MB, static_cast<uint8_t>(i));
        prefaulted::ShrinkLarge(large, MB);
        EXPECT_TRUE(Holds(large, MB, static_cast<uint8_t>(i)));
        prefaulted::Free(large);
    }
    prefaulted::WaitIdle();
}

// The first page of a new large block, where its caller writes first, is
// present at once: the pool keeps pages made present for it.
TEST(PrefaultedBlocks, LargeBlocksFirstPageIsPresentAtOnce) {
    for (int i = 0; i < 4; ++i) {
        prefaulted::WaitIdle();
        auto* block = static_cast<uint8_t*>(prefaulted::Allocate(8 * MB + 1, 0));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(AllPresent(block, 2 * MB)) << i;
        Fill(block, 8 * MB + 1, static_cast<uint8_t>(i));
        EXPECT_TRUE(Holds(block, 8 * MB + 1, static_cast<uint8_t>(i)));
        prefaulted::Free(block);
    }
    prefaulted::WaitIdle();
}

} // namespace

TEST(PrefaultedBlocks, PopulatingKeepsWhatTheOwnerWritesMeanwhile) {
    // The background thread makes the block present while its owner writes
    // every word of it, twice over: each word keeps the owner's last value.
    constexpr size_t bytes = 48 * MB;
    auto* words = static_cast<uint32_t*>(prefaulted::Allocate(bytes, 0));
    ASSERT_NE(words, nullptr);
    const size_t count = bytes / sizeof(uint32_t);
    for (uint32_t pass = 1; pass <= 2; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            words[i] = static_cast<uint32_t>(i) * 2654435761u + pass;
        }
    }
    prefaulted::WaitIdle();
    size_t wrong = 0;
    for (size_t i = 0; i < count; ++i) {
        wrong += words[i] == static_cast<uint32_t>(i) * 2654435761u + 2 ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(AllPresent(words, bytes));
    prefaulted::Free(words);
}
