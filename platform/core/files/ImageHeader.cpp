/*
 * Recognizes a BMP or PNG image by its first bytes and checks its headers and layout without
 * touching the pixel data. It fills ImageInfo with the format, the size and the stored bits per
 * pixel. ReadImageHeader resets info, tests for the PNG signature and then for the "BM" mark, and
 * passes the whole buffer to ReadPng or ReadBmp. Every failure goes through Fail, which stores a
 * reason in error and returns false. Multi-byte fields are read through the byte-order helpers, so
 * results do not depend on the host's byte order or alignment. After a PNG fails past its header
 * chunk, info keeps the header's values.
 */
#include "platform/core/files/ImageHeader.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Puts four bytes together, least significant first, as BMP stores its fields; the caller must
// already have checked that p has four readable bytes.
std::uint32_t ReadLe32(const BYTE* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadLe16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Most significant byte first, as PNG stores chunk lengths, image sizes and check sums.
std::uint32_t ReadBe32(const BYTE* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Lets each check fail in one statement, as "return Fail(error, reason)".
bool Fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// ---- BMP ----

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpCoreHeaderSize = 12;
constexpr std::size_t kBmpInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Only these header sizes are accepted. Every size other than 12 is read with the 40-byte field
// layout, and all the fields it reads lie within the first 40 bytes.
bool IsBmpHeaderSize(std::uint32_t size) {
    return size == kBmpCoreHeaderSize || size == kBmpInfoHeaderSize || size == 52 || size == 56 ||
           size == 108 || size == 124;
}

// Needs 18 bytes to read the file header and the info header's size field. It then checks, in
// order: a known header size that is present in the data, one plane, the extent, the bit count,
// compression that matches the bit count, a palette that ends before the pixels, and pixel bytes
// that lie inside the data.
bool ReadBmp(const BYTE* data, std::size_t size, ImageInfo& info, std::string& error) {
    if (size < kBmpFileHeaderSize + 4) {
        return Fail(error, "BMP shorter than its headers");
    }
    // Widened to 64 bits so that adding the pixel byte count below cannot overflow.
    const std::uint64_t pixelOffset = ReadLe32(data + 10);
    const std::uint32_t headerSize = ReadLe32(data + kBmpFileHeaderSize);
    if (!IsBmpHeaderSize(headerSize)) {
        return Fail(error, "BMP info header of unknown size");
    }
    if (kBmpFileHeaderSize + headerSize > size) {
        return Fail(error, "BMP shorter than its headers");
    }
    const BYTE* header = data + kBmpFileHeaderSize;
    const bool core = headerSize == kBmpCoreHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    // The core header stores width and height as unsigned 16-bit fields, so here they are never
    // negative.
    if (core) {
        width = ReadLe16(header + 4);
        height = ReadLe16(header + 6);
        planes = ReadLe16(header + 8);
        bits = ReadLe16(header + 10);
    } else {
        width = static_cast<std::int32_t>(ReadLe32(header + 4));
        height = static_cast<std::int32_t>(ReadLe32(header + 8));
        planes = ReadLe16(header + 12);
        bits = ReadLe16(header + 14);
        compression = ReadLe32(header + 16);
        imageSize = ReadLe32(header + 20);
        coloursUsed = ReadLe32(header + 32);
    }
    // A negative height in a 40-byte or larger header marks rows stored top to bottom, and its
    // magnitude is the row count: -100 gives 100 rows. Holding the value in 64 bits lets even the
    // lowest 32-bit value be negated.
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (planes != 1) {
        return Fail(error, "BMP with a plane count other than 1");
    }
    if (width <= 0 || height == 0 || width > kMaxResourceImageExtent ||
        height > kMaxResourceImageExtent) {
        return Fail(error, "BMP size out of range");
    }
    // 16 and 32 bits need a header larger than the core one; the core header allows only 1, 4, 8
    // and 24.
    const bool knownBits =
        bits == 1 || bits == 4 || bits == 8 || bits == 24 || (!core && (bits == 16 || bits == 32));
    if (!knownBits) {
        return Fail(error, "BMP with an unknown bit count");
    }
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    // Besides uncompressed data, only RLE8 at 8 bits, RLE4 at 4 bits and bitfields at 16 or 32
    // bits pass.
    if (compression != kBiRgb && !(compression == kBiRle8 && bits == 8) &&
        !(compression == kBiRle4 && bits == 4) &&
        !(compression == kBiBitfields && (bits == 16 || bits == 32))) {
        return Fail(error, "BMP compression unknown or not matching its bit count");
    }
    if (rle && topDown) {
        return Fail(error, "run-length coded BMP stored top-down");
    }
    // Colour masks follow a 40-byte header; larger headers hold them inside.
    std::uint64_t paletteStart = kBmpFileHeaderSize + headerSize;
    // With a 40-byte header the three 4-byte masks sit between header and palette, so the palette
    // starts at 14 + 40 + 12 = 66.
    if (compression == kBiBitfields && headerSize == kBmpInfoHeaderSize) {
        paletteStart += 12;
    }
    std::uint64_t paletteEntries = 0;
    // Up to 8 bits the pixels index a palette of at most 2^bits entries, and a colours-used count
    // of 0 means the full count. At 8 bits that is 256 four-byte entries, 1024 bytes, so after a
    // 40-byte header the pixels may start no earlier than 54 + 1024 = 1078.
    if (bits <= 8) {
        const std::uint64_t most = 1u << bits;
        if (coloursUsed > most) {
            return Fail(error, "BMP palette larger than its bit count allows");
        }
        paletteEntries = coloursUsed != 0 ? coloursUsed : most;
    } else if (coloursUsed > 256) {
        return Fail(error, "BMP colour table too large");
    } else {
        paletteEntries = coloursUsed;
    }
    // Core-header palette entries are 3 bytes each; all others are 4.
    const std::uint64_t paletteEnd = paletteStart + paletteEntries * (core ? 3 : 4);
    if (pixelOffset < paletteEnd) {
        return Fail(error, "BMP pixels start inside its headers or palette");
    }
    // Each row is padded to whole 32-bit words. Width 10 at 24 bits is 240 bits, and (240 + 31) /
    // 32 * 4 = 32 bytes per row. Both extents are already bounded by kMaxResourceImageExtent, so
    // the product stays far from overflow.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    // Run-length data has no fixed row size, so its length comes from the header's image size
    // field, which must then be nonzero.
    const std::uint64_t pixelBytes =
        rle ? imageSize : rowBytes * static_cast<std::uint64_t>(height);
    if (rle && imageSize == 0) {
        return Fail(error, "run-length coded BMP without its data size");
    }
    if (pixelOffset + pixelBytes > size) {
        return Fail(error, "BMP pixels run past the end of the file");
    }
    info.format = ImageFormat::Bmp;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitsPerPixel = static_cast<int>(bits);
    return true;
}

// ---- PNG ----

constexpr std::array<BYTE, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The CRC-32 that PNG chunks carry: it starts at all ones and is inverted at the end, and the byte
// table is built once on the first call.
std::uint32_t Crc32(const BYTE* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            values[n] = c;
        }
        return values;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Channels of a PNG colour type with its allowed bit depths, or 0 when the
// combination is not allowed.
int PngChannels(int colourType, int depth) {
    // PNG colour types: 0 grey, 2 RGB, 3 palette index, 4 grey with alpha, 6 RGB with alpha.
    // Depths below 8 are allowed only for grey and palette, and 16 is not allowed for palette.
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 2:
        return depth == 8 || depth == 16 ? 3 : 0;
    case 4:
        return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
        return depth == 8 || depth == 16 ? 4 : 0;
    default:
        return 0;
    }
}

// Walks the chunks starting right after the 8-byte signature. Each chunk is a 4-byte length, a
// 4-byte type, the body and a 4-byte CRC, and the CRC of every chunk is checked. IHDR must come
// first and only once, and a palette image needs PLTE before any IDAT. IEND ends the walk, and it
// succeeds only after some IDAT; bytes after IEND are never looked at.
bool ReadPng(const BYTE* data, std::size_t size, ImageInfo& info, std::string& error) {
    std::size_t offset = kPngSignature.size();
    bool sawHeader = false;
    bool sawPalette = false;
    bool sawData = false;
    int colourType = 0;
    while (true) {
        // offset never passes size, because each step adds only a length already checked to fit,
        // so this subtraction cannot wrap. Fewer than 12 bytes left cannot hold another chunk.
        if (size - offset < 12) {
            return Fail(error, "PNG ends without its IEND chunk");
        }
        const std::uint32_t length = ReadBe32(data + offset);
        const BYTE* type = data + offset + 4;
        // PNG caps chunk lengths at 2^31 - 1. The second test keeps the body and its CRC inside
        // the data.
        if (length > 0x7FFFFFFFu || length > size - offset - 12) {
            return Fail(error, "PNG chunk runs past the end of the file");
        }
        const BYTE* body = type + 4;
        // The check sum covers the type and the body, not the length field.
        if (Crc32(type, length + 4) != ReadBe32(body + length)) {
            return Fail(error, "PNG chunk with a wrong check sum");
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!sawHeader) {
            if (name != "IHDR" || length != 13) {
                return Fail(error, "PNG does not start with its header chunk");
            }
            const std::uint32_t width = ReadBe32(body);
            const std::uint32_t height = ReadBe32(body + 4);
            const int depth = body[8];
            colourType = body[9];
            const int channels = PngChannels(colourType, depth);
            if (width == 0 || height == 0 || width > kMaxResourceImageExtent ||
                height > kMaxResourceImageExtent) {
                return Fail(error, "PNG size out of range");
            }
            // Bytes 10 and 11 are the compression and filter methods, which must be 0; byte 12 is
            // interlacing, 0 or 1.
            if (channels == 0 || body[10] != 0 || body[11] != 0 || body[12] > 1) {
                return Fail(error, "PNG header with unknown colour type, depth or method");
            }
            info.format = ImageFormat::Png;
            info.width = static_cast<int>(width);
            info.height = static_cast<int>(height);
            // For example, colour type 6 at depth 8 gives 4 × 8 = 32 bits; a palette image gives
            // its index depth.
            info.bitsPerPixel = depth * channels;
            sawHeader = true;
        } else if (name == "IHDR") {
            return Fail(error, "PNG with a second header chunk");
        } else if (name == "PLTE") {
            sawPalette = true;
        } else if (name == "IDAT") {
            if (colourType == 3 && !sawPalette) {
                return Fail(error, "palette PNG with image data before its palette");
            }
            sawData = true;
        } else if (name == "IEND") {
            return sawData ? true : Fail(error, "PNG without image data");
        }
        // Chunks of any other type are passed over once their CRC has checked out.
        offset += 12 + length;
    }
}

} // namespace

// A null pointer, or data too short for either mark, falls through to the final failure.
bool ReadImageHeader(const BYTE* data, std::size_t size, ImageInfo& info, std::string& error) {
    info = ImageInfo{};
    if (data != nullptr && size >= kPngSignature.size() &&
        std::memcmp(data, kPngSignature.data(), kPngSignature.size()) == 0) {
        return ReadPng(data, size, info, error);
    }
    if (data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return ReadBmp(data, size, info, error);
    }
    return Fail(error, "neither a BMP nor a PNG image");
}
