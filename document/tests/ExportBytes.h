// Little-endian values read back from the bytes of a written file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace exporttest {

inline std::int32_t I32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(value);
}

inline float F32At(const std::string& bytes, std::size_t offset) {
    return std::bit_cast<float>(I32At(bytes, offset));
}

} // namespace exporttest
