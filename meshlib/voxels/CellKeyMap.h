// Hash map from 64-bit cell keys to int32 values (open addressing, linear
// probing). Holds only the occupied cells of a grid, so its memory grows with
// the number of keys and not with the grid's volume.
#pragma once

#include <cstdint>
#include <vector>

class CCellKeyMap {
public:
    static constexpr std::int32_t NOT_FOUND = -1;

    // Empties the map and sizes it for about nExpected keys.
    void Reset(std::size_t nExpected);
    // Returns the value stored for the key; stores nValue first when the key is new.
    std::int32_t Insert(std::uint64_t nKey, std::int32_t nValue);
    std::int32_t Find(std::uint64_t nKey) const;
    std::size_t GetCount() const { return m_nCount; }
    void Free();

private:
    static constexpr std::uint64_t EMPTY_KEY = ~std::uint64_t{0};

    std::size_t SlotOf(std::uint64_t nKey) const;
    void Grow();

    std::vector<std::uint64_t> m_aKeys;
    std::vector<std::int32_t> m_aValues;
    std::size_t m_nCount = 0;
};
