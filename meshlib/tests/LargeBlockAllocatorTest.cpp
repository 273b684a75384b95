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

// Vectors of every size from one record to blocks past the huge page
// sizes, made at once and grown one record at a time (the heap's blocks of
// every size); the records' numbers survive the moves. Number is the
// record's int field.
template <typename T> void ExpectAlignedAtEverySize(int T::*Number) {
    for (std::size_t n = 1; n < 50000; n = n * 3 + 1) {
        const CLargeVector<T> aRecords(n);
        EXPECT_TRUE(StartsAligned(aRecords)) << n << " records";
    }
    constexpr int GROWN = 3000;
    CLargeVector<T> aGrowing;
    for (int i = 0; i < GROWN; ++i) {
        aGrowing.emplace_back().*Number = i;
        ASSERT_TRUE(StartsAligned(aGrowing)) << aGrowing.size() << " records";
    }
    for (int i = 0; i < GROWN; ++i)
        ASSERT_EQ(aGrowing[static_cast<std::size_t>(i)].*Number, i);
}

// A record aligned beyond what any heap gives unasked.
struct alignas(256) tagWIDE_RECORD {
    int nValue = 0;
};

TEST(LargeBlockAllocatorTest, RecordsStartAlignedAtEverySize) {
    ExpectAlignedAtEverySize(&tagWIDE_RECORD::nValue);
    ExpectAlignedAtEverySize(&CMeshVertex::nIndex);
    ExpectAlignedAtEverySize(&CMeshFace::nId);
}

} // namespace
