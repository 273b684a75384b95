// Pixel access to bitmap memory in the layouts the device contexts draw on:
// 32-bit (B,G,R,X) and 24-bit (B,G,R) rows, top-down or bottom-up, plus
// reading of 1- and 8-bit rows through a colour table. Coordinates are
// logical (row 0 at the top) whatever the storage order.
#pragma once

#include "platform/core/Types.h"

#include <vector>

struct BitmapPixels;

namespace ui {

// Raster operation of a pen or brush (R2_* code minus one: a 4-bit truth
// table over pen and destination bits) applied to 24-bit colours.
DWORD ApplyRop2(int rop2, DWORD pen, DWORD destination);

struct PixelSurface {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int bitCount = 32;
    bool bottomUp = false;
    std::vector<COLORREF> palette; // for 1- and 8-bit surfaces

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Writable() const { return bitCount == 24 || bitCount == 32; }
    BYTE* Row(int y) const {
        return bits + static_cast<long>(bottomUp ? height - 1 - y : y) * stride;
    }
    // Colour as 0x00BBGGRR. The point must be inside.
    COLORREF Get(int x, int y) const;
    void Set(int x, int y, COLORREF color) const;
    // Sets the pixels x in [left, right), y in [top, bottom) to the colour,
    // as Set does each of them; the rectangle must be inside.
    void FillRect(int left, int top, int right, int bottom, COLORREF color) const;
};

// The surface over a bitmap's pixel memory.
PixelSurface SurfaceOfBitmap(const BitmapPixels& pixels);

} // namespace ui
