// Walking the areas of a scan-parameter block by each item's own size.
#include "contracts/driver/DrvRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A block of a header and areas of the given sizes, each area tagged in nPitchX with its index.
std::vector<int32_t> MakeBlock(const std::vector<int32_t>& areaSizes) {
    // The header starts as 32 / 4 = 8 zero words. Each area's size must be a multiple of 4 and at
    // least 8, because word 0 holds its nSize and word 1, the nPitchX at offset 4, holds the tag
    // 100 + i.
    std::vector<int32_t> words(sizeof(tagSCAN_PARAM) / 4, 0);
    for (size_t i = 0; i < areaSizes.size(); ++i) {
        std::vector<int32_t> area(areaSizes[i] / 4, 0);
        area[0] = areaSizes[i];
        area[1] = static_cast<int32_t>(100 + i);
        words.insert(words.end(), area.begin(), area.end());
    }
    // Word 0 is the header's nSize, the whole block in bytes, and word 7 is nAreas at offset 28.
    // For {56, 44, 56, 44} that is 232 bytes and 4 areas.
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[7] = static_cast<int32_t>(areaSizes.size());
    return words;
}

const tagSCAN_PARAM* Header(const std::vector<int32_t>& block) {
    return reinterpret_cast<const tagSCAN_PARAM*>(block.data());
}

TEST(ScanParamAreaAt, WalksItemsOfDifferentSizes) {
    auto block = MakeBlock({56, 44, 56, 44});
    const int32_t bytes = Header(block)->nSize;
    ASSERT_EQ(bytes, 32 + 56 + 44 + 56 + 44);
    // Each offset is the previous one plus that item's own size: 32, 32 + 56 = 88, 88 + 44 = 132,
    // 132 + 56 = 188.
    const int32_t expectedOffsets[] = {32, 88, 132, 188};
    for (int32_t i = 0; i < 4; ++i) {
        const tagSCAN_AREA* area = ScanParamAreaAt(Header(block), bytes, i);
        ASSERT_NE(area, nullptr) << i;
        EXPECT_EQ(reinterpret_cast<const char*>(area) - reinterpret_cast<const char*>(block.data()),
                  expectedOffsets[i]);
        EXPECT_EQ(area->nPitchX, 100 + i);
    }
    // An index equal to the count, or below zero, yields no area.
    EXPECT_EQ(ScanParamAreaAt(Header(block), bytes, 4), nullptr);
    EXPECT_EQ(ScanParamAreaAt(Header(block), bytes, -1), nullptr);
}

TEST(ScanParamAreaAt, RefusesSizesOutsideTheBlock) {
    struct Case {
        const char* what;
        int itemToBreak; // -1: header
        int32_t badSize;
    };
    // Index 2 is asked for in every case, so breaking item 0 or 1 stops the walk before it gets
    // there.
    const Case cases[] = {
        {"item smaller than a point area", 1, 40},      {"item running past the block", 1, 1000},
        {"item size zero (would never advance)", 0, 0}, {"negative item size", 0, -56},
        {"block size beyond the buffer", -1, 10000},    {"block size below its header", -1, 16},
    };
    for (const Case& c : cases) {
        auto block = MakeBlock({56, 44, 56});
        // bytes keeps the block's true length even when a case then overwrites the header's own
        // nSize.
        const int32_t bytes = Header(block)->nSize;
        if (c.itemToBreak < 0) {
            block[0] = c.badSize;
        } else {
            const int32_t offsets[] = {32, 88, 132};
            // Dividing by 4 turns the item's byte offset into the word that holds its nSize.
            block[offsets[c.itemToBreak] / 4] = c.badSize;
        }
        EXPECT_EQ(ScanParamAreaAt(Header(block), bytes, 2), nullptr) << c.what;
    }
}

TEST(ScanParamAreaAt, CountLargerThanTheItemsPresent) {
    auto block = MakeBlock({56});
    // nAreas claims 5 while only one 56-byte item is present, so index 1 would start at the
    // block's end.
    block[7] = 5;
    const int32_t bytes = Header(block)->nSize;
    EXPECT_NE(ScanParamAreaAt(Header(block), bytes, 0), nullptr);
    EXPECT_EQ(ScanParamAreaAt(Header(block), bytes, 1), nullptr);
}

} // namespace
