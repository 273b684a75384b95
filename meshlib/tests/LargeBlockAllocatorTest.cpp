// Arrays of the meshing steps' large vectors start where their records'
// alignment asks, small or large: the mesh records are laid out to take
// whole cache lines and must start on one.
#include "meshlib/support/LargeBlockAllocator.h"
#include "meshlib/polymesh/MeshRecords.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

template <typename T> bool StartsAligned(const CLargeVector<T>& v) {
    return reinterpret_cast<std::uintptr_t>(v.data()) % alignof(T) == 0;
}

// A record aligned beyond what any heap gives unasked.
struct alignas(256) tagWIDE_RECORD {
    int nValue = 0;
};

TEST(LargeBlockAllocatorTest, WideRecordsStartAlignedAtEverySize) {
    for (std::size_t n = 1; n < 20000; n = n * 3 + 1) {
        CLargeVector<tagWIDE_RECORD> aRecords(n);
        EXPECT_TRUE(StartsAligned(aRecords)) << n << " records";
    }
    CLargeVector<tagWIDE_RECORD> aGrowing;
    for (int i = 0; i < 3000; ++i) {
        aGrowing.emplace_back().nValue = i;
        ASSERT_TRUE(StartsAligned(aGrowing)) << aGrowing.size() << " records";
    }
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(aGrowing[static_cast<std::size_t>(i)].nValue, i);
}

TEST(LargeBlockAllocatorTest, MeshRecordsStartOnACacheLineAtEverySize) {
    // From one record to blocks past the huge page sizes, and while a
    // vector grows one record at a time (the heap's blocks of every size).
    for (const std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{1000},
                                std::size_t{20000}, std::size_t{40000}}) {
        CLargeVector<CMeshVertex> aVertices(n);
        CLargeVector<CMeshFace> aFaces(n);
        EXPECT_TRUE(StartsAligned(aVertices)) << n << " vertices";
        EXPECT_TRUE(StartsAligned(aFaces)) << n << " faces";
    }
    CLargeVector<CMeshVertex> aGrowing;
    for (int i = 0; i < 5000; ++i) {
        aGrowing.emplace_back().nIndex = i;
        ASSERT_TRUE(StartsAligned(aGrowing)) << aGrowing.size() << " vertices";
    }
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(aGrowing[static_cast<std::size_t>(i)].nIndex, i);
}

} // namespace
