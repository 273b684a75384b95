// The heights of a fixed set of vertices, kept in order while single heights
// change: their count, their sum and the middle pair of their ascending order
// without sorting them again.
//
// The heights are held in two halves, the lower one with the first count / 2
// of the ascending order and the upper one with the rest, so the middle pair
// are the greatest of the lower half and the least of the upper half (both
// the upper half's least with an odd count). A change moves one node from
// half to half at most and costs O(log count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class CHeightSummary {
public:
    // The two heights in the middle of the ascending order: positions
    // (count - 1) / 2 and count / 2, one height twice when the count is odd.
    struct MiddlePair {
        int32_t lower;
        int32_t upper;
    };

    // Takes the heights in any order; there is at least one.
    explicit CHeightSummary(std::vector<int32_t> heights);

    // One of the heights from was changes to z.
    void Replace(int32_t from, int32_t z);

    size_t Count() const { return m_lower.size() + m_upper.size(); }
    int64_t Sum() const { return m_sum; }
    MiddlePair Middle() const;

private:
    std::multiset<int32_t> m_lower;
    std::multiset<int32_t> m_upper;
    int64_t m_sum = 0;
};
