/*
 * Specializes the virtual DC to draw into a DIB section. CreateDIB builds a dword-aligned
 * BITMAPINFO in m_header, with a colour table for palette depths, and makes the section, which
 * m_pDib owns. Create reuses a same-size bitmap as the base class does; otherwise it makes a
 * 24-bit DIB, or one of the reference's depth, and lets m_bitmap share its pixels before selecting
 * it. BlitTo sends the bits through the DIB transfer calls using the stored header.
 */
#include "platform/ui/virtualdc/VirtualDibDC.h"

namespace {

constexpr int kInfoHeaderSize = static_cast<int>(sizeof(BITMAPINFOHEADER));

RGBQUAD Quad(BYTE red, BYTE green, BYTE blue) {
    return RGBQUAD{blue, green, red, 0};
}

// Colours of a 4-bit device: the sixteen standard display colours.
RGBQUAD SixteenColour(int i) {
    static const BYTE kTable[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    return Quad(kTable[i][0], kTable[i][1], kTable[i][2]);
}

// Colours of an 8-bit device: this platform has no system palette, so the
// table is the 3-3-2 colour cube (red in the low bits) palette displays use.
RGBQUAD CubeColour(int i) {
    // Spreads value evenly over 0..255: with 8 levels, 5 gives 5 * 255 / 7 = 182; with 4 levels, 3
    // gives 255.
    const auto expand = [](int value, int levels) {
        return static_cast<BYTE>(value * 255 / (levels - 1));
    };
    return Quad(expand(i & 7, 8), expand((i >> 3) & 7, 8), expand((i >> 6) & 3, 4));
}

} // namespace

CVirtualDibDC::~CVirtualDibDC() {
    m_header.clear();
    DeleteMemoryDC();
    // m_bitmap only shares the DIB's pixels (see Create), so it is detached before the DIB itself
    // is released.
    m_bitmap.m_pixels.reset();
    m_pDib.reset();
}

void CVirtualDibDC::FillColourTable(int bits) {
    RGBQUAD* table = reinterpret_cast<BITMAPINFO*>(m_header.data())->bmiColors;
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) {
        switch (bits) {
        case 1:
            table[i] = i == 0 ? Quad(0, 0, 0) : Quad(255, 255, 255);
            break;
        case 4:
            table[i] = SixteenColour(i);
            break;
        case 8:
            table[i] = CubeColour(i);
            break;
        // Reached for depths 2, 3, 5, 6 and 7, whose tables stay black.
        default:
            table[i] = Quad(0, 0, 0);
            break;
        }
    }
}

CBitmap* CVirtualDibDC::CreateDIB(int width, int height, CDC* /*reference*/, int bits) {
    // Cleared first, so a rejected size or depth leaves GetInfo and GetBits returning null.
    m_header.clear();
    m_pBits = nullptr;
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) {
        return nullptr;
    }
    // Only palette depths carry a colour table.
    const int tableEntries = bits <= 8 ? (1 << bits) : 0;
    const size_t bytes = kInfoHeaderSize + sizeof(RGBQUAD) * static_cast<size_t>(tableEntries);
    // The header plus four bytes per table entry, rounded up to whole DWORDs; an 8-bit DIB adds
    // 256 entries, that is 1024 bytes.
    m_header.assign((bytes + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    BITMAPINFOHEADER& h = reinterpret_cast<BITMAPINFO*>(m_header.data())->bmiHeader;
    h.biSize = kInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    if (tableEntries > 0) {
        FillColourTable(bits);
    }
    auto dib = std::make_unique<CBitmap>();
    void* memory = nullptr;
    // On failure the header stays filled; Create clears it when its last attempt fails.
    if (!dib->CreateDIBSection(reinterpret_cast<BITMAPINFO*>(m_header.data()), &memory)) {
        return nullptr;
    }
    m_pBits = memory;
    m_pDib = std::move(dib);
    return m_pDib.get();
}

void CVirtualDibDC::DeleteDIB() {
    m_bitmap.m_pixels.reset(); // detach the handle without deleting the DIB
    m_pDib.reset();
    m_pBits = nullptr;
}

BOOL CVirtualDibDC::Create(CDC* reference, const RECT* rect) {
    if (reference == nullptr || rect == nullptr) {
        return FALSE;
    }
    if (KeepOrReleaseBitmap(rect)) {
        return TRUE;
    }
    DeleteDIB();
    const int width = RectWidth(m_rect);
    const int height = RectHeight(m_rect);
    // For example, when 24 bits are refused on an 8-bit device, the second try makes an 8-bit DIB
    // with the colour-cube table.
    if (CreateDIB(width, height, reference, 24) == nullptr) {
        int deviceBits = reference->GetDeviceCaps(BITSPIXEL);
        if (deviceBits == 16 || deviceBits == 32) {
            deviceBits = 24;
        }
        if (CreateDIB(width, height, reference, deviceBits) == nullptr) {
            m_header.clear();
            return FALSE;
        }
    }
    // m_bitmap shares the DIB's pixels so that HasBitmap and the base class's selection see it,
    // while m_pDib keeps ownership.
    m_bitmap.m_pixels = m_pDib->m_pixels;
    SelectBitmapIntoDC(reference);
    return TRUE;
}

void CVirtualDibDC::Destroy() {
    DeleteMemoryDC();
    DeleteDIB();
    m_header.clear();
}

BOOL CVirtualDibDC::BlitTo(CDC* target, const RECT* rect, DWORD rop) {
    if (!HasBitmap() || !m_pDib || m_pBits == nullptr || target == nullptr) {
        return FALSE;
    }
    const RECT& r = rect != nullptr ? *rect : m_rect;
    const BITMAPINFO* info = GetInfo();
    const int width = info->bmiHeader.biWidth;
    const int height = info->bmiHeader.biHeight;
    // The DIB's own size from its header, not the rectangle's extent, is what gets sent 1:1.
    const int sent = target->StretchDIBits(r.left, r.top, width, height, 0, 0, width, height,
                                           m_pBits, info, DIB_RGB_COLORS, rop);
    // When StretchDIBits transfers nothing, SetDIBitsToDevice sends all rows from row 0, without
    // the raster operation.
    if (sent != 0) {
        return TRUE;
    }
    return target->SetDIBitsToDevice(r.left, r.top, static_cast<DWORD>(width),
                                     static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height),
                                     m_pBits, info, DIB_RGB_COLORS) != 0
               ? TRUE
               : FALSE;
}
