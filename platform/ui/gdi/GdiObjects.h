// Pens, brushes, fonts and bitmaps that device contexts draw with. A device
// context copies a pen's, brush's or font's attributes when it is selected;
// a selected bitmap is shared, so its pixels stay alive while selected.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/gdi/BitmapInfo.h"

#include <memory>
#include <string>
#include <vector>

class CDC;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Font weights and character sets.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;

// Pitch (low two bits) and family (high four bits) of a logical font; a
// font without a face name is chosen by its family.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int GetLogPen(LOGPEN* logPen) const;

    int m_nStyle = PS_SOLID;
    int m_nWidth = 0;
    COLORREF m_color = 0;
    bool m_bCreated = false;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateStockBrush(UINT style, COLORREF color);
    int GetLogBrush(LOGBRUSH* logBrush) const;

    UINT m_nStyle = BS_SOLID;
    COLORREF m_color = 0;
    bool m_bCreated = false;
};

struct LOGFONT {
    LONG lfHeight; // negative: character height in pixels; positive: cell height
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // pointSize in tenths of a point, in pixels of the DC's resolution (a
    // printer's), or of the screen's 96 pixels per inch without a DC.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

    LOGFONT m_logFont{};
    bool m_bCreated = false;
};

// Pixels of a bitmap: either owned 32-bit rows (compatible bitmaps) or a DIB
// section's memory, which the caller may write directly.
struct BitmapPixels {
    std::vector<BYTE> memory;
    int width = 0;
    int height = 0;
    int bitCount = 32;
    int stride = 0;
    bool bottomUp = false;
    std::vector<COLORREF> palette;
};

class CBitmap : public CGdiObject {
public:
    // A 32-bit bitmap of the given size, cleared to black.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A DIB section: 1, 8, 24 or 32 bits per pixel as the header says, rows
    // bottom-up for a positive height. *bits receives the pixel memory, which
    // stays valid while this object lives. Drawing is possible on 24/32 bits.
    BOOL CreateDIBSection(const BITMAPINFO* info, void** bits);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetSize() const;
    void DeleteObject() { m_pixels.reset(); }

    std::shared_ptr<BitmapPixels> m_pixels;
};
