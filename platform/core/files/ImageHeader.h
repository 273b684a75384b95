// The headers of the image files that resources hold (BMP and PNG): format,
// size and colour depth, read and checked without decoding the pixels, so
// that a resource whose picture the windowing layer could not draw is found
// by the resource checks. The pixels are decoded where they are drawn.
#pragma once

#include "platform/core/Types.h"

#include <cstddef>
#include <string>

enum class ImageFormat { Bmp, Png };

struct ImageInfo {
    ImageFormat format = ImageFormat::Bmp;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // per pixel as stored: palette index bits, or all channels
};

// Largest width or height a resource image may have.
inline constexpr int kMaxResourceImageExtent = 16384;

// Reads and checks the image's header and layout: for BMP the file and info
// headers, palette and pixel rows lying inside the data; for PNG the
// signature, the header chunk with its check sum, and a chunk sequence that
// stays inside the data and ends in IEND with image data before it. False with
// a reason when the data is no such image or is damaged.
bool ReadImageHeader(const BYTE* data, std::size_t size, ImageInfo& info, std::string& error);
