// The radix sort must leave records exactly as std::stable_sort by the same
// order does: equal keys in their old order, every digit of the key used;
// on a worker pool too, where the ranges' records must be merged in range
// order.
#include "meshlib/support/StableRadixSort.h"
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>
#include <utility>
#include <vector>

namespace {

template <typename Key, typename Less, typename KeyOf>
void ExpectSortsAsStableSort(const std::vector<Key>& aKeys, Less less, KeyOf keyOf,
                             CParallelRanges* pPool = nullptr) {
    // Each key is tagged with its position, so that a change in the order
    // of equal keys shows.
    std::vector<std::pair<Key, int>> aRecords;
    for (std::size_t i = 0; i < aKeys.size(); ++i)
        aRecords.emplace_back(aKeys[i], static_cast<int>(i));
    std::vector<std::pair<Key, int>> aExpected = aRecords;
    std::stable_sort(aExpected.begin(), aExpected.end(),
                     [&](const auto& l, const auto& r) { return less(l.first, r.first); });
    std::vector<std::pair<Key, int>> aBuffer;
    auto recordKey = [&](const auto& record) { return keyOf(record.first); };
    if (pPool != nullptr)
        StableRadixSort(aRecords, aBuffer, recordKey, pPool, 64); // many small ranges
    else
        StableRadixSort(aRecords, aBuffer, recordKey);
    ASSERT_EQ(aRecords.size(), aExpected.size());
    for (std::size_t i = 0; i < aRecords.size(); ++i)
        EXPECT_EQ(aRecords[i].second, aExpected[i].second) << "at " << i;
}

// 5000 keys drawn from the given values and 40 more from the distribution:
// few distinct keys, so many ties.
template <typename Key, typename Distribution>
std::vector<Key> KeysWithTies(std::vector<Key> aValues, Distribution any, unsigned nSeed) {
    std::mt19937 random(nSeed);
    for (int i = 0; i < 40; ++i)
        aValues.push_back(any(random));
    std::uniform_int_distribution<std::size_t> pick(0, aValues.size() - 1);
    std::vector<Key> aKeys(5000);
    for (Key& key : aKeys)
        key = aValues[pick(random)];
    return aKeys;
}

} // namespace

TEST(StableRadixSort, IntsAscendingWithNegativesAndEveryDigit) {
    // Values spread over all 32 bits.
    const std::vector<int> aKeys =
        KeysWithTies<int>({0, -1, 1, INT32_MIN, INT32_MAX, 2047, 2048, 1 << 22, -(1 << 22)},
                          std::uniform_int_distribution<int>(INT32_MIN, INT32_MAX), 5);
    ExpectSortsAsStableSort(aKeys, std::less<int>(), AscendingKey);
    ExpectSortsAsStableSort(std::vector<int>{}, std::less<int>(), AscendingKey);
    ExpectSortsAsStableSort(std::vector<int>{7}, std::less<int>(), AscendingKey);
    // One value only: every pass is skipped, the order stays.
    ExpectSortsAsStableSort(std::vector<int>(100, 3), std::less<int>(), AscendingKey);
}

TEST(StableRadixSort, FloatsDescendingWithSignedZeros) {
    const std::vector<float> aKeys =
        KeysWithTies<float>({0.0f, -0.0f, 1.0f, -1.0f, FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX, 1e-30f,
                             3.5f, 3.5000002f, 1e30f},
                            std::uniform_real_distribution<float>(-1e6f, 1e6f), 9);
    ExpectSortsAsStableSort(aKeys, std::greater<float>(), DescendingKey);
}

TEST(StableRadixSort, RangesOnAPoolMergeInRangeOrder) {
    CParallelRanges pool(3);
    const std::vector<int> aKeys =
        KeysWithTies<int>({0, -1, 1, INT32_MIN, INT32_MAX, 2047, 2048, 1 << 22, -(1 << 22)},
                          std::uniform_int_distribution<int>(INT32_MIN, INT32_MAX), 11);
    ASSERT_GT(pool.RangeCount(aKeys.size(), 64), 8);
    ExpectSortsAsStableSort(aKeys, std::less<int>(), AscendingKey, &pool);
    // Keys already in order, and one value only (every pass skipped).
    std::vector<int> aSorted = aKeys;
    std::sort(aSorted.begin(), aSorted.end());
    ExpectSortsAsStableSort(aSorted, std::less<int>(), AscendingKey, &pool);
    ExpectSortsAsStableSort(std::vector<int>(3000, 3), std::less<int>(), AscendingKey, &pool);
    ExpectSortsAsStableSort(std::vector<int>{}, std::less<int>(), AscendingKey, &pool);
}
