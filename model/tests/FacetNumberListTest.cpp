// The facet-number list: spilling from its inline numbers to the heap and
// back, copies between the two storages, and bitwise relocation.
#include "model/mesh/FacetNumberList.h"
#include "model/mesh/Vertex.h"
#include "platform/core/collections/Array.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Copies through begin and end, so the comparison is on the contents alone.
std::vector<DWORD> Numbers(const CFacetNumberList& list) {
    return std::vector<DWORD>(list.begin(), list.end());
}

std::vector<DWORD> Sequence(INT_PTR count) {
    std::vector<DWORD> out(static_cast<size_t>(count));
    // The numbers start at 100 so they never equal their own indexes. An off-by-one then shows as
    // a wrong value.
    std::iota(out.begin(), out.end(), 100u);
    return out;
}

CFacetNumberList ListOf(INT_PTR count) {
    CFacetNumberList list;
    for (DWORD n : Sequence(count)) {
        list.Add(n);
    }
    return list;
}

TEST(FacetNumberList, GrowsPastTheInlineNumbersAndShrinksBack) {
    // Exactly full inline storage and one past it bracket the spill to the heap. Zero and 40 cover
    // the empty list and a long one.
    for (INT_PTR count : {INT_PTR{0}, CFacetNumberList::INLINE_COUNT,
                          CFacetNumberList::INLINE_COUNT + 1, INT_PTR{40}}) {
        CFacetNumberList list = ListOf(count);
        ASSERT_EQ(Numbers(list), Sequence(count)) << count;
        // Removing from the front crosses every capacity on the way down.
        for (INT_PTR left = count; left > 0; --left) {
            list.RemoveAt(0);
            const std::vector<DWORD> all = Sequence(count);
            // After the first removal, left - 1 numbers remain and they are the tail. For count 3,
            // that is {101, 102}.
            ASSERT_EQ(Numbers(list), std::vector<DWORD>(all.end() - (left - 1), all.end()))
                << count << " " << left;
        }
    }
}

TEST(FacetNumberList, RemovesRangesAcrossTheInlineBoundary) {
    CFacetNumberList list = ListOf(20);
    list.RemoveAt(2, 15); // heap to inline in one step
    EXPECT_EQ(Numbers(list), (std::vector<DWORD>{100, 101, 117, 118, 119}));
    // An Add after the shrink lands at index 5, after the five numbers that survived.
    list.Add(7);
    EXPECT_EQ(list[5], 7u);
    list = ListOf(20);
    // The list was refilled by assignment first, so it is emptied from a filled state.
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.Add(3);
    EXPECT_EQ(Numbers(list), (std::vector<DWORD>{3}));
}

TEST(FacetNumberList, CopiesBetweenInlineAndHeapStorage) {
    // Every source size is paired with every target size, so assignment meets targets that were
    // empty, short or long beforehand.
    for (INT_PTR from : {INT_PTR{2}, INT_PTR{12}, INT_PTR{33}}) {
        for (INT_PTR to : {INT_PTR{0}, INT_PTR{5}, INT_PTR{17}}) {
            const CFacetNumberList source = ListOf(from);
            CFacetNumberList target;
            for (DWORD n = 0; n < static_cast<DWORD>(to); ++n) {
                target.Add(n);
            }
            target = source;
            EXPECT_EQ(Numbers(target), Sequence(from)) << from << " over " << to;
            const CFacetNumberList copy(target);
            // Changing the target after the copy must leave the copy's numbers as they were.
            target.RemoveAt(0);
            EXPECT_EQ(Numbers(copy), Sequence(from)) << "a copy owns its numbers";
        }
    }
    CFacetNumberList self = ListOf(10);
    const CFacetNumberList& alias = self;
    // Self-assignment through a reference must keep all 10 numbers.
    self = alias;
    EXPECT_EQ(Numbers(self), Sequence(10));
}

TEST(FacetNumberList, VerticesKeepTheirListsWhenTheirArrayMovesThem) {
    CArray<CVertex, const CVertex&> vertices;
    for (int i = 0; i < 200; ++i) { // growth relocates the vertices bitwise
        vertices.SetSize(i + 1);
        // Vertex i gets i % 12 + 1 numbers, i through i + i % 12, so list lengths from 1 to 12 are
        // all relocated.
        for (int k = 0; k <= i % 12; ++k) {
            vertices[i].AddFacet(static_cast<DWORD>(i + k));
        }
    }
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(vertices[i].m_arFacets.GetSize(), i % 12 + 1);
        // The last entry checks that the list's contents survived the moves. For i = 13 the list
        // holds 13 and 14.
        EXPECT_EQ(vertices[i].m_arFacets[i % 12], static_cast<DWORD>(i + i % 12));
    }
}

} // namespace
