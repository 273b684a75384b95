/*
 * Gives the "%e" text of a vertex position from a direct-mapped table of 2^13 entries indexed by a
 * hash of the three coordinates' bit patterns; the three numbers are formatted only when the entry
 * holds another position or none, and each slot keeps just the last position written to it.
 */
#include "document/export/ExportStlVertexText.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace {

// Remembered positions: 2^13 entries of 64 bytes, about the triangles of a
// few thousand mesh rows' worth of neighbours, small enough for the cache.
constexpr int SLOT_BITS = 13;

// Keeps the top SLOT_BITS bits of the mixed 64-bit hash, so the index is always below 2^13.
std::size_t Slot(const std::uint32_t (&bits)[3]) {
    const std::uint64_t hash = bits[0] * 0x9E3779B97F4A7C15ull ^ bits[1] * 0xC2B2AE3D27D4EB4Full ^
                               bits[2] * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(hash >> (64 - SLOT_BITS));
}

} // namespace

CExportStlVertexText::CExportStlVertexText() : m_entries(std::size_t{1} << SLOT_BITS) {}

std::string_view CExportStlVertexText::Of(const VECTORF& position) {
    const std::uint32_t bits[3] = {std::bit_cast<std::uint32_t>(position.x),
                                   std::bit_cast<std::uint32_t>(position.y),
                                   std::bit_cast<std::uint32_t>(position.z)};
    Entry& entry = m_entries[Slot(bits)];
    // Bits rather than values are compared: 0.0 and -0.0 print differently, so they must not share
    // text.
    if (entry.length == 0 || entry.bits[0] != bits[0] || entry.bits[1] != bits[1] ||
        entry.bits[2] != bits[2]) {
        char* out = PutExponent6(entry.text, position.x);
        *out++ = ' ';
        out = PutExponent6(out, position.y);
        *out++ = ' ';
        out = PutExponent6(out, position.z);
        entry.length = static_cast<std::uint8_t>(out - entry.text);
        std::copy(std::begin(bits), std::end(bits), entry.bits);
    }
    return {entry.text, entry.length};
}
