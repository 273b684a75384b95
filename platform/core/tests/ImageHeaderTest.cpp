/*
 * Builds small BMP and PNG files in memory, then checks what ReadImageHeader reports about them.
 * It checks the format, the width, the height and the bits per pixel, or else the reason it gives
 * for refusing damaged or foreign data. MakeBmp lays out the 14-byte file header, the 40-byte info
 * header, the palette and the padded rows. MakePng writes the signature and then chunks, each with
 * its length and check sum, so a damaged copy differs from a good file by one known field.
 * ExpectRefused requires only that the reason appears somewhere in the error.
 */
#include "platform/core/files/ImageHeader.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Writes the low `size` bytes of value, least significant first. The caller keeps `at + size`
// within bytes.
void PutLe(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
    }
}

// Writes four bytes, most significant first, as PNG lengths, sizes and check sums are stored.
void PutBe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<BYTE>(value >> (24 - 8 * i));
    }
}

// A BMP with a 40-byte info header, a full palette below 16 bits, and rows
// padded to four bytes.
Bytes MakeBmp(int width, int height, int bits) {
    // Each palette entry takes four bytes, and there are 2^bits entries up to 8 bits. For example,
    // 8 bits give 256 * 4 = 1024 bytes, and 24 bits give none.
    const std::uint32_t palette = bits <= 8 ? (1u << bits) * 4 : 0;
    // A row's bits are rounded up to whole 32-bit words. For example, width 7 at 24 bits gives
    // (168 + 31) / 32 * 4 = 24 bytes.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
    // 14 bytes of file header plus 40 bytes of info header come before the palette.
    const std::uint32_t offset = 54 + palette;
    // A negative height marks rows stored top-down, so the pixel bytes use its absolute value.
    Bytes bmp(offset + row * static_cast<std::uint32_t>(height < 0 ? -height : height));
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The fields are at fixed offsets: 2 holds the file size, 10 the pixel offset, 14 the info
    // header size, 18 the width, 22 the height, 26 the planes and 28 the bit count. The
    // compression field at 30 and the colour count at 46 stay zero.
    PutLe(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
    PutLe(bmp, 10, offset, 4);
    PutLe(bmp, 14, 40, 4);
    PutLe(bmp, 18, static_cast<std::uint32_t>(width), 4);
    PutLe(bmp, 22, static_cast<std::uint32_t>(height), 4);
    PutLe(bmp, 26, 1, 2);
    PutLe(bmp, 28, static_cast<std::uint32_t>(bits), 2);
    return bmp;
}

// The PNG check sum, computed bit by bit.
std::uint32_t Crc(const BYTE* data, std::size_t size) {
    // Starts from all ones. Each byte is XORed into the low bits and shifted out one bit at a
    // time, and the fixed constant is XORed in whenever the bit shifted out was 1. The result is
    // inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
        }
    }
    return ~crc;
}

// A chunk is a 4-byte big-endian length, a 4-byte type, the body and a 4-byte check sum, which is
// 12 bytes beyond the body. The check sum covers the type and the body but not the length.
void AddChunk(Bytes& png, const char* type, const Bytes& body) {
    const std::size_t start = png.size();
    png.resize(start + 12 + body.size());
    PutBe32(png, start, static_cast<std::uint32_t>(body.size()));
    std::copy(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(start + 4));
    std::copy(body.begin(), body.end(), png.begin() + static_cast<std::ptrdiff_t>(start + 8));
    PutBe32(png, start + 8 + body.size(), Crc(png.data() + start + 4, body.size() + 4));
}

// The header body is 13 bytes. Bytes 10 to 12 (compression, filter and interlace) stay zero.
Bytes PngHeader(std::uint32_t width, std::uint32_t height, BYTE depth, BYTE colourType) {
    Bytes header(13);
    PutBe32(header, 0, width);
    PutBe32(header, 4, height);
    header[8] = depth;
    header[9] = colourType;
    return header;
}

// A PNG of the chunks; the image data need not decode, only its chunks are read.
Bytes MakePng(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    // The 8-byte PNG signature comes before the first chunk.
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const auto& [type, body] : chunks) {
        AddChunk(png, type, body);
    }
    return png;
}

Bytes RgbaPng(std::uint32_t width, std::uint32_t height) {
    // Depth 8 with colour type 6 is four channels of 8 bits each, reported as 32 bits per pixel.
    // The layout is the 8-byte signature, the header chunk up to byte 33, then the IDAT chunk with
    // its length at 33, its data at 41..47 and its check sum at 48, then 12 bytes of IEND.
    return MakePng({{"IHDR", PngHeader(width, height, 8, 6)}, {"IDAT", Bytes(7, 1)}, {"IEND", {}}});
}

struct Expect {
    ImageFormat format;
    int width;
    int height;
    int bits;
};

void ExpectImage(const Bytes& bytes, const Expect& expected) {
    ImageInfo info;
    std::string error;
    // ASSERT stops this helper alone on a refusal, so the size checks are skipped for that image
    // only.
    ASSERT_TRUE(ReadImageHeader(bytes.data(), bytes.size(), info, error)) << error;
    EXPECT_EQ(info.format, expected.format);
    EXPECT_EQ(info.width, expected.width);
    EXPECT_EQ(info.height, expected.height);
    EXPECT_EQ(info.bitsPerPixel, expected.bits);
}

void ExpectRefused(const Bytes& bytes, const char* reason) {
    ImageInfo info;
    std::string error;
    EXPECT_FALSE(ReadImageHeader(bytes.data(), bytes.size(), info, error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
}

TEST(ImageHeader, ReadsBmpsOfEveryDepthAndDirection) {
    // The odd widths at 1, 4 and 24 bits make rows that need padding.
    ExpectImage(MakeBmp(13, 65, 1), {ImageFormat::Bmp, 13, 65, 1});
    ExpectImage(MakeBmp(5, 3, 4), {ImageFormat::Bmp, 5, 3, 4});
    ExpectImage(MakeBmp(64, 15, 8), {ImageFormat::Bmp, 64, 15, 8});
    ExpectImage(MakeBmp(7, 2, 24), {ImageFormat::Bmp, 7, 2, 24});
    // A height of -32 (rows top-down) is reported as 32.
    ExpectImage(MakeBmp(32, -32, 32), {ImageFormat::Bmp, 32, 32, 32});
    // A palette of the colours used only.
    Bytes small = MakeBmp(4, 4, 8);
    // Offset 46 is the count of colours used. With 2 colours the palette is 8 bytes, so the rest
    // of the 1024-byte palette is cut out and the pixel offset moved to 62.
    PutLe(small, 46, 2, 4);
    small.erase(small.begin() + 54 + 8, small.begin() + 54 + 1024);
    PutLe(small, 10, 54 + 8, 4);
    ExpectImage(small, {ImageFormat::Bmp, 4, 4, 8});
}

TEST(ImageHeader, RefusesDamagedBmps) {
    const struct {
        std::function<void(Bytes&)> damage;
        const char* reason;
    } cases[] = {
        {[](Bytes& b) { b.resize(16); }, "shorter than its headers"},
        {[](Bytes& b) { PutLe(b, 14, 41, 4); }, "info header of unknown size"},
        {[](Bytes& b) { PutLe(b, 26, 2, 2); }, "plane count"},
        {[](Bytes& b) { PutLe(b, 22, 0, 4); }, "size out of range"},
        {[](Bytes& b) { PutLe(b, 18, 0xFFFFFFFFu, 4); }, "size out of range"},
        {[](Bytes& b) { PutLe(b, 18, 20000, 4); }, "size out of range"},
        {[](Bytes& b) { PutLe(b, 22, 0x80000000u, 4); }, "size out of range"},
        {[](Bytes& b) { PutLe(b, 28, 12, 2); }, "unknown bit count"},
        {[](Bytes& b) { PutLe(b, 30, 4, 4); }, "compression unknown"},
        {[](Bytes& b) { PutLe(b, 30, 1, 4); }, "compression unknown"}, // run-length 8 on 24 bits
        {[](Bytes& b) { b.pop_back(); }, "pixels run past the end"},
        {[](Bytes& b) { PutLe(b, 10, 40, 4); }, "inside its headers or palette"},
        {[](Bytes& b) { PutLe(b, 10, 0xFFFFFFF0u, 4); }, "pixels run past the end"},
    };
    // Each damage is applied to a fresh 7 by 3, 24-bit BMP of 54 + 3 * 24 = 126 bytes. Dropping
    // its last byte therefore leaves the rows one byte short.
    for (const auto& c : cases) {
        Bytes bmp = MakeBmp(7, 3, 24);
        c.damage(bmp);
        ExpectRefused(bmp, c.reason);
    }
    // A 4-bit image allows at most 16 colours, and 17 are claimed.
    Bytes palette = MakeBmp(4, 4, 4);
    PutLe(palette, 46, 17, 4);
    ExpectRefused(palette, "palette larger than its bit count allows");
    Bytes cut = MakeBmp(4, 4, 8);
    // The pixel offset 54 + 512 falls inside the 1024-byte palette of an 8-bit image.
    PutLe(cut, 10, 54 + 512, 4);
    ExpectRefused(cut, "inside its headers or palette");
}

TEST(ImageHeader, ReadsPngsAndTheirDepths) {
    ExpectImage(RgbaPng(32, 16), {ImageFormat::Png, 32, 16, 32});
    // Colour type 2 has three channels, so a depth of 16 gives 48 bits per pixel.
    ExpectImage(MakePng({{"IHDR", PngHeader(3, 2, 16, 2)}, {"IDAT", Bytes(3)}, {"IEND", {}}}),
                {ImageFormat::Png, 3, 2, 48});
    // An indexed image reports its depth, 4 here. A tEXt chunk and image data split over two IDAT
    // chunks are both accepted.
    ExpectImage(MakePng({{"IHDR", PngHeader(9, 9, 4, 3)},
                         {"PLTE", Bytes(6)},
                         {"tEXt", Bytes(4, 'a')},
                         {"IDAT", Bytes(3)},
                         {"IDAT", Bytes(3)},
                         {"IEND", {}}}),
                {ImageFormat::Png, 9, 9, 4});
}

TEST(ImageHeader, RefusesDamagedPngs) {
    const Bytes good = RgbaPng(8, 8);
    Bytes flipped = good;
    // Byte 42 lies in the IDAT data at 41..47, so that chunk's stored check sum no longer matches.
    flipped[42] ^= 1; // inside the image data
    ExpectRefused(flipped, "wrong check sum");
    // Dropping the last 12 bytes removes the whole IEND chunk.
    ExpectRefused(Bytes(good.begin(), good.end() - 12), "ends without its IEND chunk");
    // 45 bytes end inside the IDAT data.
    ExpectRefused(Bytes(good.begin(), good.begin() + 45), "runs past the end");
    Bytes huge = good;
    PutBe32(huge, 33, 0xFFFFFFF0u); // the length of the IDAT chunk
    ExpectRefused(huge, "runs past the end");

    const struct {
        std::vector<std::pair<const char*, Bytes>> chunks;
        const char* reason;
    } cases[] = {
        {{{"IDAT", Bytes(3)}, {"IEND", {}}}, "does not start with its header"},
        {{{"IHDR", Bytes(12)}, {"IEND", {}}}, "does not start with its header"},
        {{{"IHDR", PngHeader(0, 5, 8, 6)}, {"IEND", {}}}, "size out of range"},
        {{{"IHDR", PngHeader(5, 0x80000000u, 8, 6)}, {"IEND", {}}}, "size out of range"},
        {{{"IHDR", PngHeader(5, 5, 4, 2)}, {"IEND", {}}}, "unknown colour type"},
        {{{"IHDR", PngHeader(5, 5, 8, 5)}, {"IEND", {}}}, "unknown colour type"},
        {{{"IHDR", PngHeader(5, 5, 16, 3)}, {"IEND", {}}}, "unknown colour type"},
        {{{"IHDR", PngHeader(5, 5, 8, 6)}, {"IEND", {}}}, "without image data"},
        {{{"IHDR", PngHeader(5, 5, 8, 3)}, {"IDAT", Bytes(2)}, {"IEND", {}}}, "before its palette"},
        {{{"IHDR", PngHeader(5, 5, 8, 6)}, {"IHDR", PngHeader(5, 5, 8, 6)}, {"IEND", {}}},
         "second header"},
    };
    for (const auto& c : cases) {
        ExpectRefused(MakePng(c.chunks), c.reason);
    }
    Bytes interlace = MakePng({{"IHDR", PngHeader(5, 5, 8, 6)}, {"IDAT", Bytes(2)}, {"IEND", {}}});
    // The header body starts at byte 16, and its byte 12, the interlace method, is at 28.
    interlace[28] = 2; // interlace method
    // The header's check sum is recomputed over its type and body (17 bytes from offset 12) and
    // stored at 29. The interlace value is then the only fault.
    PutBe32(interlace, 29, Crc(interlace.data() + 12, 17));
    ExpectRefused(interlace, "unknown colour type, depth or method");
}

TEST(ImageHeader, RefusesOtherData) {
    // A GIF signature and empty data both fail the format check.
    ExpectRefused(Bytes{'G', 'I', 'F', '8', '9', 'a'}, "neither a BMP nor a PNG");
    ExpectRefused(Bytes{}, "neither a BMP nor a PNG");
    ImageInfo info;
    std::string error;
    // A null pointer with no bytes is refused as well.
    EXPECT_FALSE(ReadImageHeader(nullptr, 0, info, error));
}

} // namespace
