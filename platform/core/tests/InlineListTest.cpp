// The inline small list, checked against std::vector
// through random edits that cross the inline length both ways, and through
// reserve and shrink_to_fit, and through copies and moves of inline and heap
// lists.
#include "platform/core/collections/InlineList.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using CList = CInlineList<int, 3>;

// The size is asserted first, so the element comparison never runs on lists of different lengths.
// The capacity must always cover the size.
void ExpectSame(const CList& list, const std::vector<int>& reference) {
    ASSERT_EQ(list.size(), reference.size());
    EXPECT_TRUE(list == reference);
    EXPECT_EQ(list.empty(), reference.empty());
    EXPECT_GE(list.capacity(), list.size());
}

TEST(InlineListTest, RandomEditsMatchAVector) {
    // A fixed seed makes the 4000 steps the same on every run, so a failing step number can be
    // replayed.
    std::mt19937 random(11);
    CList list;
    std::vector<int> reference;
    for (int nStep = 0; nStep < 4000; ++nStep) {
        const int nValue = static_cast<int>(random() % 100);
        // Three of the eight cases append, against one that erases, so the list keeps crossing its
        // inline length of 3 in both directions.
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            list.push_back(nValue);
            reference.push_back(nValue);
            break;
        case 3:
            if (!reference.empty()) {
                const std::size_t nAt = random() % reference.size();
                list.erase(list.begin() + nAt);
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(nAt));
            }
            break;
        case 4: {
            // Between 0 and 4 copies, so an empty range is inserted too.
            const std::vector<int> aMore(random() % 5, nValue);
            // The position may equal the size, which inserts at the end.
            const std::size_t nAt = reference.empty() ? 0 : random() % (reference.size() + 1);
            list.insert(list.begin() + nAt, aMore.begin(), aMore.end());
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(nAt), aMore.begin(),
                             aMore.end());
            break;
        }
        case 5: {
            // Sizes 0 to 7 shrink and grow across the inline length of 3.
            const std::size_t nSize = random() % 8;
            list.resize(nSize);
            reference.resize(nSize);
            break;
        }
        case 6: // storage changes keep the entries
            if (random() % 2 == 0)
                list.reserve(random() % 10);
            else
                list.shrink_to_fit();
            break;
        default: {
            const std::vector<int> aNew(random() % 7, nValue);
            list.assign(aNew.begin(), aNew.end());
            reference = aNew;
            break;
        }
        }
        // ASSERT_NO_FATAL_FAILURE ends the loop at the first mismatch and reports that step.
        ASSERT_NO_FATAL_FAILURE(ExpectSame(list, reference)) << "step " << nStep;
    }
}

TEST(InlineListTest, CopiesAndMovesOfInlineAndHeapLists) {
    // Two values fit in the three inline places, and five need heap storage, so each copy and move
    // is tried on both kinds.
    for (const std::vector<int>& values :
         {std::vector<int>{4, 5}, std::vector<int>{1, 2, 3, 4, 5}}) {
        CList source;
        source.assign(values.begin(), values.end());
        CList copy(source);
        ExpectSame(copy, values);
        copy.push_back(9); // the copy owns its entries
        ExpectSame(source, values);

        CList moved(std::move(source));
        ExpectSame(moved, values);
        EXPECT_TRUE(source.empty());
        source.push_back(7); // a moved-from list is usable
        ExpectSame(source, {7});

        // Four values give the target heap storage before the move replaces it.
        CList target{8, 8, 8, 8};
        target = std::move(moved);
        ExpectSame(target, values);
        target = target; // self-assignment keeps the entries
        ExpectSame(target, values);
        // Assigning a braced list replaces the five values with a single one.
        target = {6};
        ExpectSame(target, {6});
    }
}

} // namespace
