/*
 * Reads and writes single pixels and fills rectangles in bitmap memory through a PixelSurface, and
 * combines colours with two-operand raster operations. Reads cover 1-, 8-, 24- and 32-bit layouts;
 * writes only 24- and 32-bit ones. SurfaceOfBitmap builds a surface that points into a bitmap's
 * own memory.
 */
#include "platform/ui/gdi/PixelSurface.h"

#include "platform/ui/gdi/GdiObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ui {

// Each bit of code enables one minterm, applied bitwise per colour bit. For rop2 13, code 12 sets
// bits 8 and 4, giving pen & dst | pen & ~dst, which is pen. For rop2 1, code 0 gives black.
DWORD ApplyRop2(int rop2, DWORD pen, DWORD destination) {
    const DWORD code = static_cast<DWORD>(rop2 - 1) & 0xF;
    DWORD result = 0;
    if (code & 8) {
        result |= pen & destination;
    }
    if (code & 4) {
        result |= pen & ~destination;
    }
    if (code & 2) {
        result |= ~pen & destination;
    }
    if (code & 1) {
        result |= ~pen & ~destination;
    }
    // The complements set the high byte, so it is masked off to keep a 24-bit colour.
    return result & 0x00FFFFFF;
}

COLORREF PixelSurface::Get(int x, int y) const {
    const BYTE* row = Row(y);
    switch (bitCount) {
    case 32:
    case 24: {
        // Both depths store B, G, R first and differ only in pixel size.
        const BYTE* p = row + x * (bitCount / 8);
        return RGB(p[2], p[1], p[0]);
    }
    case 8: {
        const BYTE index = row[x];
        // An index past the colour table reads as black.
        return index < palette.size() ? palette[index] : 0;
    }
    case 1: {
        const unsigned index = (row[x / 8] >> (7 - x % 8)) & 1;
        // Bits are read most significant first. Without a table entry, 1 reads as white and 0 as
        // black.
        return index < palette.size() ? palette[index] : (index ? 0xFFFFFF : 0);
    }
    default:
        return 0;
    }
}

void PixelSurface::Set(int x, int y, COLORREF color) const {
    // Writes to 1- and 8-bit surfaces are ignored.
    if (!Writable()) {
        return;
    }
    BYTE* p = Row(y) + x * (bitCount / 8);
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
    if (bitCount == 32) {
        p[3] = 0xFF;
    }
}

void PixelSurface::FillRect(int left, int top, int right, int bottom, COLORREF color) const {
    // An empty row range needs no check, since the loop simply does not run.
    if (!Writable() || left >= right) {
        return;
    }
    const BYTE b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
    for (int y = top; y < bottom; ++y) {
        BYTE* p = Row(y) + left * (bitCount / 8);
        if (bitCount == 32) {
            // B, G, R, 0xFF in memory, whatever the machine's byte order.
            const BYTE pixel[4] = {b, g, r, 0xFF};
            uint32_t value;
            std::memcpy(&value, pixel, sizeof(value));
            std::fill_n(reinterpret_cast<uint32_t*>(p), right - left, value);
        } else {
            for (int x = left; x < right; ++x, p += 3) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        }
    }
}

// The surface aliases the bitmap's memory and stays usable only while that memory is neither freed
// nor reallocated. The colour table is copied.
PixelSurface SurfaceOfBitmap(const BitmapPixels& pixels) {
    PixelSurface s;
    s.bits = const_cast<BYTE*>(pixels.memory.data());
    s.width = pixels.width;
    s.height = pixels.height;
    s.stride = pixels.stride;
    s.bitCount = pixels.bitCount;
    s.bottomUp = pixels.bottomUp;
    s.palette = pixels.palette;
    return s;
}

} // namespace ui
