/*
 * Finds where a WAV file's sample frames lie and how they are laid out, reading only the RIFF
 * header and the chunk headers through a reader callback supplied by the caller. ReadWaveLayout
 * walks the chunks from offset 12 and gives the first fmt chunk's body, at most 40 bytes of it, to
 * ParseFormat. It stops at the data chunk, where it records the data's offset and its count of
 * whole frames. The in-memory overload wraps a byte buffer as such a reader. Every failure resets
 * layout, leaves a reason in error through Fail and returns false.
 */
#include "platform/core/files/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kBasicFormatSize = 16;
// The full extensible fmt body is the 16 basic bytes, a 2-byte extension size of at least 22, and
// then 22 more bytes, which end with the 16-byte subformat GUID at offset 24.
constexpr std::size_t kExtensibleFormatSize = 40;
// Chunks looked at before the data chunk; WAV files carry a handful.
constexpr int kMaxChunks = 64;

// The GUID of an extensible file's subformat after its first two bytes, which
// hold the format tag.
constexpr std::array<BYTE, 14> kSubformatGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Bytes are assembled little-endian by hand, so the result does not depend on the host's byte
// order.
DWORD Le32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

WORD Le16(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

bool Fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// Needs at least 16 readable bytes at body, which ReadWaveLayout ensures by refusing shorter fmt
// chunks; an extensible body needs all 40.
bool ParseFormat(const BYTE* body, std::size_t size, WaveFormat& format, std::string& error) {
    format.formatTag = Le16(body);
    format.channels = Le16(body + 2);
    format.samplesPerSec = Le32(body + 4);
    format.blockAlign = Le16(body + 12);
    format.bitsPerSample = Le16(body + 14);
    if (format.formatTag == WAVE_FORMAT_EXTENSIBLE) {
        if (size < kExtensibleFormatSize || Le16(body + 16) < 22) {
            return Fail(error, "extensible format chunk too short");
        }
        if (std::memcmp(body + 26, kSubformatGuidTail.data(), kSubformatGuidTail.size()) != 0) {
            return Fail(error, "unknown extensible subformat");
        }
        // The subformat's own tag replaces 0xFFFE, so the checks below treat extensible PCM or
        // float exactly like the plain formats.
        format.formatTag = Le16(body + 24);
    }
    const WORD bits = format.bitsPerSample;
    const bool pcm = format.formatTag == WAVE_FORMAT_PCM &&
                     (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format.formatTag == WAVE_FORMAT_IEEE_FLOAT && bits == 32;
    if (!pcm && !floating) {
        return Fail(error, "sample format not played (compressed, or an unusual sample size)");
    }
    if (format.channels < 1 || format.channels > 8 || format.samplesPerSec < 1000 ||
        format.samplesPerSec > 384000) {
        return Fail(error, "channel count or sample rate out of range");
    }
    // For example, 2 channels of 24 bits need a blockAlign of 6; since channels is at least 1 and
    // bits at least 8, a passing blockAlign is never 0, which the frame count divides by.
    if (format.blockAlign != format.channels * (bits / 8)) {
        return Fail(error, "frame size does not match channels and sample size");
    }
    return true;
}

} // namespace

bool ReadWaveLayout(const WaveReader& read, std::uint64_t size, WaveLayout& layout,
                    std::string& error) {
    // Reset first, so a failure never leaves values from an earlier call.
    layout = WaveLayout{};
    std::array<BYTE, kExtensibleFormatSize> buffer{};
    if (size < kRiffHeaderSize || read(0, buffer.data(), kRiffHeaderSize) != kRiffHeaderSize ||
        std::memcmp(buffer.data(), "RIFF", 4) != 0 ||
        std::memcmp(buffer.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF WAVE file");
    }
    bool sawFormat = false;
    std::uint64_t offset = kRiffHeaderSize;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        // Here offset never exceeds size (it starts at 12 after the size check, and the check
        // after each chunk keeps it in range), so size - offset cannot wrap.
        if (size - offset < kChunkHeaderSize ||
            read(offset, buffer.data(), kChunkHeaderSize) != kChunkHeaderSize) {
            return Fail(error, sawFormat ? "no data chunk" : "no format chunk");
        }
        const bool isFormat = std::memcmp(buffer.data(), "fmt ", 4) == 0;
        const bool isData = std::memcmp(buffer.data(), "data", 4) == 0;
        const std::uint64_t length = Le32(buffer.data() + 4);
        const std::uint64_t body = offset + kChunkHeaderSize;
        if (isData) {
            if (!sawFormat) {
                return Fail(error, "data chunk before the format chunk");
            }
            // A data length larger than the file is cut at the file's end: with size 1044, body 44
            // and length 0xFFFFFFFF, present is 1000, and a blockAlign of 6 gives 166 frames,
            // dropping the 4-byte partial frame.
            const std::uint64_t present = std::min(length, size - body);
            layout.dataOffset = body;
            layout.frameCount = present / layout.format.blockAlign;
            return true;
        }
        // Only chunks before the data chunk must fit inside the file; the data chunk was already
        // handled above, where it may run past the end.
        if (length > size - body) {
            return Fail(error, "chunk runs past the end of the file");
        }
        if (isFormat) {
            if (sawFormat) {
                return Fail(error, "two format chunks");
            }
            if (length < kBasicFormatSize) {
                return Fail(error, "format chunk too short");
            }
            // Reads at most 40 bytes; any further bytes of a longer fmt chunk are skipped along
            // with the chunk.
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
            if (read(body, buffer.data(), wanted) != wanted) {
                return Fail(error, "format chunk cannot be read");
            }
            if (!ParseFormat(buffer.data(), wanted, layout.format, error)) {
                return false;
            }
            sawFormat = true;
        }
        // Chunks are padded to an even length.
        offset = body + length + (length & 1);
        if (offset > size) {
            return Fail(error, sawFormat ? "no data chunk" : "no format chunk");
        }
    }
    return Fail(error, "too many chunks before the data");
}

bool ReadWaveLayout(const BYTE* data, std::size_t size, WaveLayout& layout, std::string& error) {
    const WaveReader read = [data, size](std::uint64_t offset, BYTE* buffer, std::size_t count) {
        if (offset >= size) {
            return std::size_t{0};
        }
        const std::size_t available = std::min<std::size_t>(count, size - offset);
        std::memcpy(buffer, data + offset, available);
        return available;
    };
    // A null pointer is treated as an empty file, so the reader returns 0 and the RIFF check fails
    // instead of copying from it.
    return ReadWaveLayout(read, data != nullptr ? size : 0, layout, error);
}
