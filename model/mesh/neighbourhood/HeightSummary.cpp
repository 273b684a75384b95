#include "model/mesh/neighbourhood/HeightSummary.h"

#include <algorithm>
#include <cassert>
#include <iterator>

CHeightSummary::CHeightSummary(std::vector<int32_t> heights) {
    assert(!heights.empty());
    std::sort(heights.begin(), heights.end());
    const auto half = static_cast<std::ptrdiff_t>(heights.size() / 2);
    // Sorted input appended at the end of each half: constant time a height.
    for (auto it = heights.begin(); it != heights.end(); ++it) {
        m_sum += *it;
        auto& into = it - heights.begin() < half ? m_lower : m_upper;
        into.insert(into.end(), *it);
    }
}

void CHeightSummary::Replace(int32_t from, int32_t z) {
    if (from == z) {
        return;
    }
    m_sum += int64_t{z} - from;
    // A height not above the lower half's greatest has a copy in the lower
    // half: every height of the upper half is at least that greatest.
    const bool fromLower = !m_lower.empty() && from <= *m_lower.rbegin();
    auto& source = fromLower ? m_lower : m_upper;
    const auto found = source.find(from);
    assert(found != source.end());
    // The node is moved, not freed and allocated again.
    auto node = source.extract(found);
    node.value() = z;
    const bool toLower = !m_lower.empty() && z <= *m_lower.rbegin();
    (toLower ? m_lower : m_upper).insert(std::move(node));
    // Back to count / 2 heights in the lower half.
    const size_t wanted = Count() / 2;
    if (m_lower.size() > wanted) {
        m_upper.insert(m_upper.begin(), m_lower.extract(std::prev(m_lower.end())));
    } else if (m_lower.size() < wanted) {
        m_lower.insert(m_lower.end(), m_upper.extract(m_upper.begin()));
    }
}

CHeightSummary::MiddlePair CHeightSummary::Middle() const {
    const int32_t upper = *m_upper.begin();
    return {Count() % 2 == 1 ? upper : *m_lower.rbegin(), upper};
}
