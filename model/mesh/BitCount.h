// The number of set bits of a word. The baseline x86-64 target has no
// population-count instruction, and std::popcount then calls a library
// function: too slow for a count per facet.
#pragma once

#include <cstdint>

constexpr int BitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}
static_assert(BitCount(0) == 0 && BitCount(0xF0u) == 4 && BitCount(~std::uint64_t{0}) == 64);
