/*
 * Checks the wave file layout reader on RIFF WAVE files built in memory. Each chunk states a
 * length that may differ from its body, so the tests can produce padding, overlong data,
 * extensible formats and every refusal reason. Files that should be read go through Layout;
 * refused files are checked against their error text.
 */
#include "platform/core/files/WaveFile.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void Append(Bytes& bytes, const void* data, std::size_t size) {
    const auto* begin = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

// Writes the lowest byte first, as RIFF stores numbers: 0x012C with size 2 gives 0x2C then 0x01.
void AppendLe(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
}

// The stated length is passed separately from the body, so a test can make a chunk header lie
// about its body.
void AppendChunk(Bytes& bytes, const char* id, const Bytes& body, std::uint32_t declared) {
    Append(bytes, id, 4);
    AppendLe(bytes, declared, 4);
    Append(bytes, body.data(), body.size());
}

// Builds the 16-byte format body with the byte rate and block align derived from the other fields.
// For example, 2 channels of 16 bits at 44100 give a byte rate of 176400 and a block align of 4.
Bytes FormatBody(WORD tag, WORD channels, DWORD rate, WORD bits) {
    Bytes body;
    AppendLe(body, tag, 2);
    AppendLe(body, channels, 2);
    AppendLe(body, rate, 4);
    AppendLe(body, rate * channels * bits / 8, 4);
    AppendLe(body, channels * bits / 8, 2);
    AppendLe(body, bits, 2);
    return body;
}

struct Chunk {
    const char* id;
    Bytes body;
    std::uint32_t declared; // the length the header states
};

// The RIFF size field stays zero, and the tests that expect success still read files built this
// way.
Bytes MakeWave(const std::vector<Chunk>& chunks) {
    Bytes wave;
    Append(wave, "RIFF", 4);
    AppendLe(wave, 0, 4);
    Append(wave, "WAVE", 4);
    for (const Chunk& chunk : chunks) {
        AppendChunk(wave, chunk.id, chunk.body, chunk.declared);
    }
    return wave;
}

Chunk Format(WORD tag, WORD channels, DWORD rate, WORD bits) {
    Bytes body = FormatBody(tag, channels, rate, bits);
    return {"fmt ", body, static_cast<std::uint32_t>(body.size())};
}

Chunk Data(std::size_t size) {
    return {"data", Bytes(size, 0x55), static_cast<std::uint32_t>(size)};
}

// Uses EXPECT rather than ASSERT, so a failed read lets the test go on with a default layout, and
// its later checks fail as well.
WaveLayout Layout(const Bytes& wave) {
    WaveLayout layout;
    std::string error;
    EXPECT_TRUE(ReadWaveLayout(wave.data(), wave.size(), layout, error)) << error;
    return layout;
}

TEST(WaveFile, FindsFormatAndDataPastOtherChunks) {
    // The odd-sized chunk before the format is followed by its pad byte.
    const Bytes wave = MakeWave({{"LIST", Bytes{'x', 'y', 'z', 0}, 3},
                                 Format(WAVE_FORMAT_PCM, 2, 44100, 16),
                                 {"fact", Bytes(4), 4},
                                 Data(400)});
    const WaveLayout layout = Layout(wave);
    EXPECT_EQ(layout.format.formatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(layout.format.channels, 2);
    EXPECT_EQ(layout.format.samplesPerSec, 44100u);
    EXPECT_EQ(layout.format.bitsPerSample, 16);
    EXPECT_EQ(layout.format.blockAlign, 4);
    // The data starts at 68 of 468 bytes. The 12-byte header, LIST (8 + 4), fmt (8 + 16), fact (8
    // + 4) and the data header (8) add up to 68. 400 bytes of 4-byte frames give 100 frames.
    EXPECT_EQ(layout.frameCount, 100u);
    EXPECT_EQ(layout.dataOffset, wave.size() - 400);
}

TEST(WaveFile, DataLongerThanTheFileEndsWithTheFileInWholeFrames) {
    // The data header states 0xFFFFFFFF bytes, but only ten bytes follow.
    Bytes wave = MakeWave({Format(WAVE_FORMAT_PCM, 1, 8000, 24), {"data", Bytes(10), 0xFFFFFFFFu}});
    EXPECT_EQ(Layout(wave).frameCount, 3u); // ten bytes of three-byte frames
}

// The body grows to the stated 40 bytes: the 16-byte base, then 2 + 2 + 4 bytes, then a 2-byte tag
// and 14 more bytes. Two channels of 32 bits make 8-byte frames, so 16 data bytes hold 2 frames.
TEST(WaveFile, ExtensibleFilesGiveTheirSubformat) {
    Bytes body = FormatBody(WAVE_FORMAT_EXTENSIBLE, 2, 48000, 32);
    AppendLe(body, 22, 2); // size of the extension
    AppendLe(body, 32, 2); // valid bits
    AppendLe(body, 3, 4);  // channel mask
    AppendLe(body, WAVE_FORMAT_IEEE_FLOAT, 2);
    const BYTE tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    Append(body, tail, sizeof tail);
    const Bytes wave = MakeWave({{"fmt ", body, 40}, Data(16)});
    const WaveLayout layout = Layout(wave);
    EXPECT_EQ(layout.format.formatTag, WAVE_FORMAT_IEEE_FLOAT);
    EXPECT_EQ(layout.frameCount, 2u);

    Bytes other = body;
    // Index 26 is the first byte after the 2-byte tag at offsets 24 and 25.
    other[26] = 0x01; // another GUID
    WaveLayout refused;
    std::string error;
    const Bytes unknown = MakeWave({{"fmt ", other, 40}, Data(16)});
    EXPECT_FALSE(ReadWaveLayout(unknown.data(), unknown.size(), refused, error));
    EXPECT_EQ(error, "unknown extensible subformat");
}

TEST(WaveFile, RefusesWhatCannotBePlayed) {
    const auto withFormat = [](WORD tag, WORD channels, DWORD rate, WORD bits) {
        return MakeWave({Format(tag, channels, rate, bits), Data(8)});
    };
    Bytes badAlign = withFormat(WAVE_FORMAT_PCM, 2, 8000, 16);
    // Byte 32 is the block align: 12 header bytes plus 8 chunk header bytes, then 12 bytes into
    // the body. Its right value here is 2 × 16 / 8 = 4.
    badAlign[32] = 3; // block align
    Bytes twoFormats = MakeWave(
        {Format(WAVE_FORMAT_PCM, 1, 8000, 8), Format(WAVE_FORMAT_PCM, 1, 8000, 8), Data(8)});
    Bytes notWave = withFormat(WAVE_FORMAT_PCM, 1, 8000, 8);
    // Offset 8 holds the form type, which follows "RIFF" and its size field.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    const struct {
        Bytes wave;
        const char* reason;
    } cases[] = {
        {Bytes{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        {notWave, "not a RIFF WAVE file"},
        {MakeWave({}), "no format chunk"},
        {MakeWave({Format(WAVE_FORMAT_PCM, 1, 8000, 8)}), "no data chunk"},
        {MakeWave({Data(8), Format(WAVE_FORMAT_PCM, 1, 8000, 8)}), "data chunk before the format"},
        {MakeWave({{"fmt ", Bytes(14), 14}, Data(8)}), "format chunk too short"},
        {MakeWave({{"LIST", Bytes(4), 400}, Data(8)}), "chunk runs past the end"},
        {twoFormats, "two format chunks"},
        {withFormat(2, 1, 8000, 4), "sample format not played"}, // ADPCM
        {withFormat(WAVE_FORMAT_PCM, 1, 8000, 12), "sample format not played"},
        {withFormat(WAVE_FORMAT_IEEE_FLOAT, 1, 8000, 64), "sample format not played"},
        {withFormat(WAVE_FORMAT_PCM, 0, 8000, 16), "channel count or sample rate"},
        {withFormat(WAVE_FORMAT_PCM, 9, 8000, 16), "channel count or sample rate"},
        {withFormat(WAVE_FORMAT_PCM, 1, 999, 16), "channel count or sample rate"},
        {withFormat(WAVE_FORMAT_PCM, 1, 400000, 16), "channel count or sample rate"},
        {badAlign, "frame size does not match"},
    };
    for (const auto& c : cases) {
        WaveLayout layout;
        std::string error;
        EXPECT_FALSE(ReadWaveLayout(c.wave.data(), c.wave.size(), layout, error)) << c.reason;
        // The error need only contain the reason; it does not have to equal it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << ": " << error;
    }
}

TEST(WaveFile, ManyChunksBeforeTheDataAreRefused) {
    std::vector<Chunk> chunks = {Format(WAVE_FORMAT_PCM, 1, 8000, 8)};
    // A hundred zero-length chunks, each only an 8-byte header, sit between the format and the
    // data; the file is refused even though it is otherwise well formed.
    for (int i = 0; i < 100; ++i) {
        chunks.push_back({"junk", {}, 0});
    }
    chunks.push_back(Data(8));
    const Bytes wave = MakeWave(chunks);
    WaveLayout layout;
    std::string error;
    EXPECT_FALSE(ReadWaveLayout(wave.data(), wave.size(), layout, error));
    EXPECT_EQ(error, "too many chunks before the data");
}

} // namespace
