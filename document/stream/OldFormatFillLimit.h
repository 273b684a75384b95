// The most points the rows of one old-format stream may hold once the gaps
// between their points are filled.
//
// The program generation that wrote this format ran in a 32-bit address
// space of 2 GB, where a meshed point with its facets and display took some
// 200 bytes: four million points already filled half of it, so no file of
// that generation holds more. A few kilobytes of far-apart points could
// otherwise ask for many millions, gigabytes once meshed.
#pragma once

#include <cstdint>

constexpr int64_t OLD_FORMAT_FILL_LIMIT = int64_t{1} << 22;
