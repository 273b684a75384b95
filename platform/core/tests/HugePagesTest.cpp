// Large blocks of the C heap advised for huge pages stay one mapping with
// their heap header, so that realloc can grow them by moving their pages.
#include "platform/core/system/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The start of the mapping of this process that holds the address, or 0.
uintptr_t MappingStartOf(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        uintptr_t start = 0;
        uintptr_t end = 0;
        char dash = 0;
        fields >> std::hex >> start >> dash >> end;
        if (at >= start && at < end)
            return start;
    }
    return 0;
}

TEST(HugePages, AnAdvisedBlockStaysOneMappingAsItGrows) {
    for (const size_t bytes : {huge_pages::ADVISED_BLOCK_BYTES, size_t{9} << 20}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<char*>(huge_pages::Allocate(bytes));
        ASSERT_NE(block, nullptr);
        // The heap's header just before the block, the block's first and
        // its last byte: one mapping.
        EXPECT_NE(MappingStartOf(block - 1), 0u);
        EXPECT_EQ(MappingStartOf(block - 1), MappingStartOf(block));
        EXPECT_EQ(MappingStartOf(block), MappingStartOf(block + bytes - 1));
        // Grown and advised again, as an array's storage is.
        const size_t grown = bytes * 2;
        block = static_cast<char*>(std::realloc(block, grown));
        ASSERT_NE(block, nullptr);
        huge_pages::AdviseHeapBlock(block);
        EXPECT_EQ(MappingStartOf(block - 1), MappingStartOf(block + grown - 1));
        std::free(block);
    }
}

} // namespace
