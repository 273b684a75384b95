/*
 * Creates and reads back the pens, brushes, fonts and bitmaps a device context draws with. Pens,
 * brushes and fonts only store their creation values and set m_bCreated, with colours masked to
 * their low 24 bits. Each bitmap holds its pixels in a shared BitmapPixels block.
 * CreateCompatibleBitmap fills that block with 32-bit pixels, and CreateDIBSection with 1, 8, 24
 * or 32-bit pixels in the header's row order, plus a palette. GetBitmap and GetSize read the block
 * back and report nothing when none exists.
 */
#include "platform/ui/gdi/GdiObjects.h"

#include "platform/ui/gdi/Dc.h"

#include <algorithm>
#include <cstring>

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    m_nStyle = style;
    // A negative width is stored as 0.
    m_nWidth = std::max(width, 0);
    m_color = color & 0x00FFFFFF;
    m_bCreated = true;
    return TRUE;
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    *logPen = LOGPEN{static_cast<UINT>(m_nStyle), POINT{m_nWidth, 0}, m_color};
    return sizeof(LOGPEN);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return CreateStockBrush(BS_SOLID, color);
}

BOOL CBrush::CreateStockBrush(UINT style, COLORREF color) {
    m_nStyle = style;
    m_color = color & 0x00FFFFFF;
    m_bCreated = true;
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    *logBrush = LOGBRUSH{m_nStyle, m_color, 0};
    return sizeof(LOGBRUSH);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    m_logFont = *logFont;
    m_logFont.lfFaceName[sizeof(m_logFont.lfFaceName) - 1] = '\0';
    m_bCreated = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    // The trailing {} zero-fills the face name, and strncpy copies at most one byte less than its
    // size, so the name stays terminated.
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    if (faceName != nullptr) {
        std::strncpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName) - 1);
    }
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
    // Tenths of a point in pixels of the DC the font is for (a printer's
    // pixels are much smaller than the screen's).
    constexpr int kScreenPixelsPerInch = 96;
    const int perInch = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenPixelsPerInch;
    // Tenths of a point become pixels, rounded to the nearest: 100 at 96 per inch is (9600 + 360)
    // / 720 = 13. The negative height asks for a character height rather than a cell height.
    const int pixels = (pointSize * perInch + 360) / 720;
    return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, faceName);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    *logFont = m_logFont;
    return sizeof(LOGFONT);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    // Each side must lie between 1 and 32767; otherwise FALSE is returned and any existing pixels
    // are kept.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        return FALSE;
    }
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->bitCount = 32;
    pixels->stride = width * 4;
    pixels->memory.assign(static_cast<size_t>(pixels->stride) * height, 0);
    // The fourth byte of each 4-byte pixel is set to 0xFF, so a new bitmap starts with every other
    // byte zero.
    for (size_t i = 3; i < pixels->memory.size(); i += 4) {
        pixels->memory[i] = 0xFF;
    }
    m_pixels = std::move(pixels);
    return TRUE;
}

BOOL CBitmap::CreateDIBSection(const BITMAPINFO* info, void** bits) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bitCount = h.biBitCount;
    const bool supported = bitCount == 1 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    // A negative biHeight means rows run top-down; a positive one sets bottomUp.
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (!supported || h.biCompression != BI_RGB || h.biWidth <= 0 || height <= 0 ||
        h.biWidth > 32767 || height > 32767) {
        // On failure the caller's bits pointer is cleared and the previous pixels stay.
        if (bits != nullptr) {
            *bits = nullptr;
        }
        return FALSE;
    }
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = h.biWidth;
    pixels->height = height;
    pixels->bitCount = bitCount;
    pixels->stride = static_cast<int>(DibStride(h.biWidth, h.biBitCount));
    pixels->bottomUp = h.biHeight > 0;
    pixels->memory.assign(static_cast<size_t>(pixels->stride) * height, 0);
    if (bitCount <= 8) {
        const DWORD maxColours = 1u << bitCount;
        // A biClrUsed of zero means the full 2^bitCount entries, and larger counts are capped: 8
        // bits with 300 declared reads 256 entries from bmiColors.
        const DWORD colours = h.biClrUsed == 0 ? maxColours : std::min(h.biClrUsed, maxColours);
        for (DWORD i = 0; i < colours; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            pixels->palette.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    }
    m_pixels = std::move(pixels);
    // bits points into the shared pixel memory and is valid only while that block lives.
    if (bits != nullptr) {
        *bits = m_pixels->memory.data();
    }
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    if (!m_pixels) {
        return 0;
    }
    *bitmap = BITMAP{0,
                     m_pixels->width,
                     m_pixels->height,
                     m_pixels->stride,
                     1,
                     static_cast<WORD>(m_pixels->bitCount),
                     const_cast<BYTE*>(m_pixels->memory.data())};
    return sizeof(BITMAP);
}

CSize CBitmap::GetSize() const {
    // A bitmap with no pixels reports a zero size.
    return m_pixels ? CSize(m_pixels->width, m_pixels->height) : CSize();
}
