// WAV sound files (RIFF WAVE): the layout of their sample data, read from the
// chunk headers without reading the samples. Formats played: integer PCM of
// 8 (unsigned), 16, 24 or 32 bits and 32-bit floating point, 1 to 8 channels,
// 1000 to 384000 frames a second, also when written in the extensible format.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <functional>
#include <string>

constexpr WORD WAVE_FORMAT_PCM = 0x0001;
constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 0x0003;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

struct WaveFormat {
    WORD formatTag = WAVE_FORMAT_PCM; // PCM or IEEE_FLOAT (an extensible file gives its subformat)
    WORD channels = 0;
    DWORD samplesPerSec = 0;
    WORD bitsPerSample = 0;
    WORD blockAlign = 0; // bytes of one frame: all channels of one sample time
};

struct WaveLayout {
    WaveFormat format;
    std::uint64_t dataOffset = 0; // of the first frame, from the start of the file
    std::uint64_t frameCount = 0; // whole frames present in the file
};

// Reads count bytes at offset into buffer; returns how many it could read.
using WaveReader =
    std::function<std::size_t(std::uint64_t offset, BYTE* buffer, std::size_t count)>;

// Walks the chunks of a WAV file of size bytes to its format and data chunks.
// A data chunk said to be longer than the file (as streaming writers leave it)
// ends with the file; a partial last frame is not counted. False with a
// reason for anything else that is not a playable WAV file.
bool ReadWaveLayout(const WaveReader& read, std::uint64_t size, WaveLayout& layout,
                    std::string& error);
// The same for a WAV file held in memory.
bool ReadWaveLayout(const BYTE* data, std::size_t size, WaveLayout& layout, std::string& error);
