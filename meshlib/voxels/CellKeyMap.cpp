/*
 * Maps keys to values by open addressing with linear probing, using two parallel arrays. Capacity
 * is always a power of two, so a slot is the hash masked by capacity minus one. The count is kept
 * at or below half the capacity, so every probe reaches an empty slot and both lookups end. The
 * all-ones key marks an empty slot.
 */
#include "meshlib/voxels/CellKeyMap.h"

#include <utility>

namespace {
std::size_t CapacityFor(std::size_t nKeys) {
    // This gives the smallest power of two that is at least 16 and at least twice the keys: 20
    // keys give 16, then 32, then 64.
    std::size_t nCapacity = 16;
    while (nCapacity < nKeys * 2)
        nCapacity *= 2;
    return nCapacity;
}
} // namespace

void CCellKeyMap::Reset(std::size_t nExpected) {
    const std::size_t nCapacity = CapacityFor(nExpected);
    m_aKeys.assign(nCapacity, EMPTY_KEY);
    m_aValues.assign(nCapacity, NOT_FOUND);
    m_nCount = 0;
}

void CCellKeyMap::Free() {
    std::vector<std::uint64_t>().swap(m_aKeys);
    std::vector<std::int32_t>().swap(m_aValues);
    m_nCount = 0;
}

std::size_t CCellKeyMap::SlotOf(std::uint64_t nKey) const {
    // Fibonacci hashing spreads the structured cell keys over the table.
    const std::uint64_t nHash = nKey * 0x9E3779B97F4A7C15ull;
    // The product's bits from 20 upward are taken, then masked to the table size.
    return static_cast<std::size_t>(nHash >> 20) & (m_aKeys.size() - 1);
}

std::int32_t CCellKeyMap::Insert(std::uint64_t nKey, std::int32_t nValue) {
    // Growth happens before the probe whenever one more key would fill more than half the table.
    // For example, with 8 keys in 16 slots, (9)*2 = 18 > 16, so the table grows.
    if (m_aKeys.empty() || (m_nCount + 1) * 2 > m_aKeys.size())
        Grow();
    const std::size_t nMask = m_aKeys.size() - 1;
    for (std::size_t nSlot = SlotOf(nKey);; nSlot = (nSlot + 1) & nMask) {
        if (m_aKeys[nSlot] == nKey)
            return m_aValues[nSlot];
        if (m_aKeys[nSlot] == EMPTY_KEY) {
            m_aKeys[nSlot] = nKey;
            m_aValues[nSlot] = nValue;
            ++m_nCount;
            return nValue;
        }
    }
}

std::int32_t CCellKeyMap::Find(std::uint64_t nKey) const {
    if (m_aKeys.empty())
        return NOT_FOUND;
    const std::size_t nMask = m_aKeys.size() - 1;
    for (std::size_t nSlot = SlotOf(nKey);; nSlot = (nSlot + 1) & nMask) {
        if (m_aKeys[nSlot] == nKey)
            return m_aValues[nSlot];
        if (m_aKeys[nSlot] == EMPTY_KEY)
            return NOT_FOUND;
    }
}

void CCellKeyMap::Grow() {
    std::vector<std::uint64_t> aOldKeys;
    std::vector<std::int32_t> aOldValues;
    aOldKeys.swap(m_aKeys);
    aOldValues.swap(m_aValues);
    // Resetting with the old capacity doubles it (16 slots become 32), and an empty map starts at
    // 16. The re-inserts stay within half the new size, so they never grow the table again.
    Reset(aOldKeys.empty() ? 8 : aOldKeys.size());
    for (std::size_t n = 0; n < aOldKeys.size(); ++n) {
        if (aOldKeys[n] != EMPTY_KEY)
            Insert(aOldKeys[n], aOldValues[n]);
    }
}
