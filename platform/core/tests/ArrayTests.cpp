#include "platform/core/collections/PtrArray.h"
#include "platform/core/collections/ValueArrays.h"
#include "platform/core/system/PrefaultedBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// An element that counts its life-cycle events and remembers its own
// address, so that a relocation through a copy or move would show.
struct Tracked {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    static inline int copied = 0;
    static inline std::vector<int> destroyedValues;

    int value = 0;
    int zeroed; // left to the array's zero fill

    Tracked() { ++constructed; }
    Tracked(const Tracked& other) : value(other.value), zeroed(other.zeroed) { ++copied; }
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() {
        ++destroyed;
        destroyedValues.push_back(value);
    }
    static void Reset() {
        constructed = destroyed = copied = 0;
        destroyedValues.clear();
    }
};

class ArrayLifetime : public ::testing::Test {
protected:
    void SetUp() override { Tracked::Reset(); }
    static void Fill(CArray<Tracked>& a, int n) {
        a.SetSize(n);
        for (int i = 0; i < n; ++i)
            a[i].value = i;
        Tracked::Reset();
    }
    static std::vector<int> Values(const CArray<Tracked>& a) {
        std::vector<int> v;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            v.push_back(a[i].value);
        return v;
    }
};

TEST_F(ArrayLifetime, GrowthConstructsExactlyTheNewElementsZeroed) {
    CArray<Tracked> a;
    a.SetSize(3);
    EXPECT_EQ(Tracked::constructed, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i].zeroed, 0);
    a.SetSize(1000); // relocates the first three
    EXPECT_EQ(Tracked::constructed, 1000);
    EXPECT_EQ(Tracked::destroyed, 0);
    EXPECT_EQ(Tracked::copied, 0);
    a.SetSize(10);
    EXPECT_EQ(Tracked::destroyed, 990);
    a.FreeExtra();
    EXPECT_EQ(Tracked::destroyed, 990);
    EXPECT_EQ(Tracked::copied, 0);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a.GetUpperBound(), 9);
}

TEST_F(ArrayLifetime, RemoveAtDestroysExactlyTheRemovedElements) {
    CArray<Tracked> a;
    Fill(a, 6);
    a.RemoveAt(1);
    EXPECT_EQ(Tracked::destroyedValues, std::vector<int>{1});
    a.RemoveAt(2, 2);
    EXPECT_EQ(Tracked::destroyedValues, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(Tracked::constructed, 0);
    EXPECT_EQ(Tracked::copied, 0);
    a.RemoveAll();
    EXPECT_EQ(Tracked::destroyed, 6);
}

TEST_F(ArrayLifetime, InsertAtConstructsOnlyTheInsertedElements) {
    CArray<Tracked> a;
    Fill(a, 4);
    Tracked seven;
    seven.value = 7;
    Tracked::Reset();
    a.InsertAt(1, seven, 2);
    EXPECT_EQ(Tracked::constructed, 2);
    EXPECT_EQ(Tracked::destroyed, 0);
    EXPECT_EQ(Tracked::copied, 0);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 7, 7, 1, 2, 3}));
    a.InsertAt(8, seven); // past the end: grows with default elements between
    EXPECT_EQ(Values(a), (std::vector<int>{0, 7, 7, 1, 2, 3, 0, 0, 7}));
    a.InsertAt(0, a[8]); // an element of the array itself, which is about to move
    EXPECT_EQ(a[0].value, 7);
    EXPECT_EQ(a[1].value, 0);
}

TEST_F(ArrayLifetime, AddAppendCopyAndSetAtGrow) {
    CArray<Tracked> a;
    Tracked t;
    for (int i = 0; i < 50; ++i) {
        t.value = i;
        EXPECT_EQ(a.Add(t), i);
    }
    a.Add(a[0]); // aliasing argument across a relocation
    Tracked::Reset();
    EXPECT_EQ(a[50].value, 0);
    CArray<Tracked> b;
    b.Copy(a);
    EXPECT_EQ(Values(b), Values(a));
    EXPECT_EQ(b.Append(a), 51);
    EXPECT_EQ(b.GetSize(), 102);
    EXPECT_EQ(b[101].value, 0);
    b.SetAtGrow(110, t);
    EXPECT_EQ(b.GetSize(), 111);
    EXPECT_EQ(b[110].value, 49);
    EXPECT_EQ(b[105].value, 0);
    EXPECT_EQ(Tracked::copied, 0);
}

TEST_F(ArrayLifetime, AddDefaultConstructsOneElementInItsGrowthStep) {
    CArray<Tracked> a;
    a.SetSize(0, 8);
    for (int i = 0; i < 20; ++i) // two relocations on the way
        a.AddDefault().value = i;
    EXPECT_EQ(Tracked::constructed, 20);
    EXPECT_EQ(Tracked::copied, 0);
    EXPECT_EQ(Tracked::destroyed, 0);
    EXPECT_EQ(a.GetSize(), 20);
    EXPECT_EQ(a[0].value, 0);
    EXPECT_EQ(a[19].value, 19);
    a.SetSize(3);
    EXPECT_EQ(Tracked::destroyed, 17);
}

// Appending n elements one at a time without a step of the caller's moves
// each element a bounded number of times on average, for every n; a step the
// caller set still holds.
TEST(ArrayGrowth, AppendingMovesEachElementABoundedNumberOfTimes) {
    for (const INT_PTR n : {INT_PTR{100}, INT_PTR{1} << 20, INT_PTR{1} << 24}) {
        INT_PTR capacity = 0;
        INT_PTR moved = 0;
        int relocations = 0;
        for (INT_PTR size = 0; size < n; ++size) {
            if (size + 1 > capacity) {
                moved += size;
                ++relocations;
                capacity = array_storage::GrownCapacity(size, capacity, 0, size + 1);
                // A growth never leaves more than about a quarter unused.
                EXPECT_LE(capacity, std::max<INT_PTR>(size + 1, (size * 5) / 4 + 4));
            }
        }
        EXPECT_LE(moved, 5 * n) << n;
        EXPECT_LE(relocations, 100) << n;
    }
    EXPECT_EQ(array_storage::GrownCapacity(100, 100, 7, 101), 107);
    EXPECT_EQ(array_storage::GrownCapacity(100, 100, 7, 150), 150);
    EXPECT_EQ(array_storage::GrownCapacity(0, 0, 7, 1), 7);
}

TEST_F(ArrayLifetime, ArraysSharingABlockKeepTheirElementsApart) {
    auto* block = array_storage::CSharedBlock::Create(6 * sizeof(Tracked));
    auto* slots = static_cast<Tracked*>(block->GetData());
    for (int i = 0; i < 6; ++i) {
        ::new (static_cast<void*>(slots + i)) Tracked;
        slots[i].value = i;
    }
    auto first = std::make_unique<CArray<Tracked>>();
    auto second = std::make_unique<CArray<Tracked>>();
    first->AdoptShared(block, slots, 2);
    second->AdoptShared(block, slots + 2, 4);
    block->ReleaseShare(); // the arrays keep the block
    Tracked::Reset();

    // Growing past its part moves the first array out, bitwise.
    first->AddDefault().value = 9;
    EXPECT_EQ(Values(*first), (std::vector<int>{0, 1, 9}));
    EXPECT_EQ(Tracked::copied, 0);
    // The second array's part is untouched, and shrinking keeps it in place.
    second->RemoveAt(0);
    second->SetSize(2);
    EXPECT_EQ(Values(*second), (std::vector<int>{3, 4}));
    EXPECT_EQ(second->GetData(), slots + 2);
    first.reset();
    EXPECT_EQ(Values(*second), (std::vector<int>{3, 4}));
    second.reset(); // frees the block (the sanitizers see a leak or a double free)
    EXPECT_EQ(Tracked::destroyedValues, (std::vector<int>{2, 5, 0, 1, 9, 3, 4}));
    EXPECT_EQ(Tracked::constructed, 1);
}

// A large array's storage is a prefaulted block (its pages made present in
// the background): it shrinks in place, and when it outgrows the block its
// elements move, once, to storage of the C heap.
TEST_F(ArrayLifetime, LargeStorageShrinksInPlaceAndMovesWhenOutgrown) {
    prefaulted::Free(prefaulted::Allocate(1, 0)); // this module's pool runs
    const INT_PTR large = static_cast<INT_PTR>(prefaulted::LARGE_BLOCK_BYTES / sizeof(Tracked));
    CArray<Tracked> a;
    a.SetSize(0, 3 * large); // a reserve, as a scan's facets take it
    a.SetSize(10);
    const Tracked* block = a.GetData();
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), 3 * large * sizeof(Tracked));
    a.SetSize(2 * large);
    EXPECT_EQ(a.GetData(), block);
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        a[i].value = static_cast<int>(i);
    a.SetSize(large + 1);
    a.FreeExtra();
    EXPECT_EQ(a.GetData(), block);
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), (large + 1) * sizeof(Tracked));
    Tracked::Reset();
    a.SetSize(4 * large, 0);
    EXPECT_NE(a.GetData(), block);
    EXPECT_EQ(prefaulted::LargeBlockBytes(a.GetData()), 0u);
    EXPECT_EQ(prefaulted::LargeBlockBytes(block), 0u);
    EXPECT_EQ(Tracked::copied, 0);
    EXPECT_EQ(Tracked::constructed, 3 * large - 1);
    bool kept = true;
    for (INT_PTR i = 0; i <= large; ++i)
        kept = kept && a[i].value == static_cast<int>(i);
    EXPECT_TRUE(kept);
    EXPECT_EQ(a[large + 1].value, 0);
    a.Add(a[5]); // grows on the C heap
    EXPECT_EQ(a[4 * large].value, 5);
    a.RemoveAll();
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ValueArrays, StringsSurviveRelocation) {
    CStringArray names;
    for (int i = 0; i < 200; ++i) {
        CString s;
        s.Format("name %d with a text longer than a small buffer", i);
        names.Add(s);
    }
    names.InsertAt(0, "first");
    names.RemoveAt(100);
    EXPECT_EQ(names.GetSize(), 200);
    EXPECT_EQ(names[0], "first");
    EXPECT_EQ(names[1], "name 0 with a text longer than a small buffer");
    EXPECT_EQ(names[199], "name 199 with a text longer than a small buffer");

    CDWordArray facets;
    facets.SetSize(3, 16);
    EXPECT_EQ(facets[2], 0u);
    facets.Add(0xDEADBEEF);
    EXPECT_EQ(facets.GetAt(3), 0xDEADBEEFu);
    EXPECT_EQ(facets.GetData()[3], 0xDEADBEEFu);
}

TEST(TypedPtrArray, TypedAccessOverPointerArray) {
    int values[3] = {10, 20, 30};
    CTypedPtrArray<CPtrArray, int*> ptrs;
    ptrs.Add(&values[0]);
    ptrs.Add(&values[2]);
    ptrs.InsertAt(1, &values[1]);
    EXPECT_EQ(*ptrs[1], 20);
    ptrs[1] = &values[2];
    EXPECT_EQ(ptrs.GetAt(1), &values[2]);
    ptrs.ElementAt(0) = nullptr;
    EXPECT_EQ(ptrs.GetAt(0), nullptr);
    CPtrArray& untyped = ptrs;
    EXPECT_EQ(untyped.GetSize(), 3);
}

} // namespace
