// Block transfers to a device context: BitBlt and StretchBlt between DCs
// with raster operations, and device-independent bitmaps drawn onto it.
#include "platform/ui/qt/DcDrawing.h"

using namespace ui::dc;

namespace {

// Colours combine bitwise over the 24 RGB bits, and any operation not listed acts as SRCCOPY. For
// example, SRCINVERT with a source of 0xFF0000 and a destination of 0x00FF00 gives 0xFFFF00.
COLORREF BlitPixel(DWORD rop, COLORREF src, COLORREF dst, COLORREF brush) {
    switch (rop) {
    case SRCPAINT:
        return src | dst;
    case SRCAND:
        return src & dst;
    case SRCINVERT:
        return src ^ dst;
    case NOTSRCCOPY:
        return ~src & 0xFFFFFF;
    case DSTINVERT:
        return ~dst & 0xFFFFFF;
    case PATCOPY:
        return brush;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return 0xFFFFFF;
    default:
        return src;
    }
}

// These four operations never read the source, so StretchBlt accepts a null source or a zero
// source size for them.
bool UsesSource(DWORD rop) {
    return rop != DSTINVERT && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS;
}

} // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop) {
    const ui::PixelSurface dst = m_impl->Surface();
    if (!dst.Writable() || width == 0 || height == 0) {
        return FALSE;
    }
    ui::PixelSurface src;
    if (UsesSource(rop)) {
        if (source == nullptr || srcWidth == 0 || srcHeight == 0) {
            return FALSE;
        }
        src = source->m_impl->Surface();
    }
    // The target rectangle uses absolute sizes. With a negative width, (px - x) stays
    // non-negative, but dividing by the negative width walks the source leftwards from xSrc.
    const QRect target = QRect(x, y, std::abs(width), std::abs(height));
    const COLORREF brush = m_impl->brush.m_color;
    // Only the visible parts of the target are visited. QRect's right() and bottom() are
    // inclusive, hence the <= in the loops.
    for (const QRect& r : m_impl->Visible(dst, target)) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            for (int px = r.left(); px <= r.right(); ++px) {
                COLORREF s = 0;
                if (UsesSource(rop)) {
                    // This is nearest-pixel scaling: with width 20 and srcWidth 10, px - x = 7
                    // maps to 70 / 20 = 3. The long long keeps the product from overflowing.
                    const int sx =
                        xSrc + static_cast<int>(static_cast<long long>(px - x) * srcWidth / width);
                    const int sy = ySrc + static_cast<int>(static_cast<long long>(py - y) *
                                                           srcHeight / height);
                    // A destination pixel whose source falls outside the source surface is skipped
                    // and keeps its colour.
                    if (!src.Contains(sx, sy)) {
                        continue;
                    }
                    s = src.Get(sx, sy);
                }
                dst.Set(px, py, BlitPixel(rop, s, dst.Get(px, py), brush));
            }
        }
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    // Equal source and destination sizes make the scaling an identity mapping.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

namespace {

// A read-only surface over DIB rows given by the caller, or nothing when the
// header is not one this layer reads.
std::optional<ui::PixelSurface> DibSurface(const void* bits, const BITMAPINFO* info) {
    if (bits == nullptr || info == nullptr) {
        return std::nullopt;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bitCount = h.biBitCount;
    // Only uncompressed DIBs with a positive width, a non-zero height and 1, 8, 24 or 32 bits per
    // pixel are accepted.
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        (bitCount != 1 && bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        return std::nullopt;
    }
    ui::PixelSurface s;
    s.bits = static_cast<BYTE*>(const_cast<void*>(bits));
    s.width = h.biWidth;
    // A negative height marks top-down rows; the height is stored as its magnitude.
    s.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    s.bottomUp = h.biHeight > 0;
    s.bitCount = bitCount;
    s.stride = static_cast<int>(DibStride(h.biWidth, h.biBitCount));
    if (bitCount <= 8) {
        const DWORD max = 1u << bitCount;
        // The palette size is biClrUsed capped at 2^bitCount, with 0 meaning the full size: an
        // 8-bit DIB with biClrUsed 16 reads 16 entries, and a 1-bit DIB with 0 reads 2. The
        // entries are read from the caller's memory beyond bmiColors[0].
        const DWORD colours = h.biClrUsed == 0 ? max : std::min(h.biClrUsed, max);
        for (DWORD i = 0; i < colours; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            s.palette.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    }
    return s;
}

} // namespace

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    const std::optional<ui::PixelSurface> src = DibSurface(bits, info);
    const ui::PixelSurface dst = m_impl->Surface();
    // Unlike StretchBlt, a non-positive size on either side draws nothing and returns 0, so there
    // is no mirroring here.
    if (!src || !dst.Writable() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        return 0;
    }
    // Source coordinates count rows from the top of the picture.
    const COLORREF brush = m_impl->brush.m_color;
    for (const QRect& r : m_impl->Visible(dst, QRect(x, y, width, height))) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            // The source row depends only on py, so it is computed once per destination row.
            const int sy =
                ySrc + static_cast<int>(static_cast<long long>(py - y) * srcHeight / height);
            for (int px = r.left(); px <= r.right(); ++px) {
                const int sx =
                    xSrc + static_cast<int>(static_cast<long long>(px - x) * srcWidth / width);
                if (src->Contains(sx, sy)) {
                    dst.Set(px, py, BlitPixel(rop, src->Get(sx, sy), dst.Get(px, py), brush));
                }
            }
        }
    }
    m_impl->Changed();
    // The return value is the destination height, not a count of rows copied.
    return height;
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                           UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                           UINT usage) {
    // Only a call covering every row from scan 0 draws; a partial band returns 0.
    if (info == nullptr || startScan != 0 ||
        scanLines < static_cast<UINT>(std::abs(info->bmiHeader.biHeight))) {
        return 0; // only whole bitmaps are drawn
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // The bitmap is drawn at 1:1 with SRCCOPY, and scanLines is reported on success.
    return StretchDIBits(x, y, w, h, xSrc, ySrc, w, h, bits, info, usage, SRCCOPY) != 0
               ? static_cast<int>(scanLines)
               : 0;
}
