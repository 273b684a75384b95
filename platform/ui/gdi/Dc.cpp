// The device context's life, its attached surface, the selection of pens,
// brushes, fonts and bitmaps, its attributes, single pixels and device
// capabilities. The drawing areas are in DcLines.cpp, DcShapes.cpp,
// DcFills.cpp, DcText.cpp, DcClip.cpp and DcBlits.cpp.
#include "platform/ui/gdi/RasterWork.h"
#include "platform/ui/qt/DcDrawing.h"
#include "platform/ui/qt/FontMapping.h"

namespace {

// This is a per-thread count of pixels drawn, so adding to it needs no lock;
// RasterWorkOnThisThread only reads the calling thread's count.
thread_local uint64_t t_rasterWork = 0;

} // namespace

uint64_t ui::RasterWorkOnThisThread() {
    return t_rasterWork;
}

namespace ui::dc {

void AddRasterWork(uint64_t pixels) {
    t_rasterWork += pixels;
}

CPen& StockPen(int index) {
    // These pens are built on first use and shared by every DC. Any index other than WHITE_PEN or
    // NULL_PEN gives the black pen.
    static CPen white(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen none(PS_NULL, 0, 0);
    return index == WHITE_PEN ? white : index == NULL_PEN ? none : black;
}

CBrush& StockBrush(int index) {
    static CBrush brushes[5] = {CBrush(RGB(255, 255, 255)), CBrush(RGB(192, 192, 192)),
                                CBrush(RGB(128, 128, 128)), CBrush(RGB(64, 64, 64)),
                                CBrush(RGB(0, 0, 0))};
    static CBrush hollow = [] {
        CBrush b;
        b.CreateStockBrush(BS_NULL, 0);
        return b;
    }();
    // Indices 0 to 4 run from white through the greys to black (2 gives RGB(128,128,128)); any
    // other index, such as -1 or 5, gives the hollow brush.
    return index >= 0 && index < 5 ? brushes[index] : hollow;
}

CFont& StockFont() {
    // The font is built once from the default LOGFONT and shared by every DC that has not selected
    // a font of its own.
    static CFont font = [] {
        CFont f;
        LOGFONT lf = ui::DefaultLogFont();
        f.CreateFontIndirect(&lf);
        return f;
    }();
    return font;
}

} // namespace ui::dc

using namespace ui::dc;

namespace {

// Makes the object (when given) the selected one of its kind, with a copy of
// it as the drawing state; the one selected before.
template <typename Object> Object* Reselect(Object*& selected, Object& state, Object* object) {
    // A null object changes nothing and returns the current selection, so SelectObject(nullptr)
    // works as a query. Otherwise the drawing state is assigned from the object at the moment of
    // selection.
    Object* previous = selected;
    if (object != nullptr) {
        selected = object;
        state = *object;
    }
    return previous;
}

} // namespace

// A new DC starts with the stock black pen, the white brush and the default font selected, and it
// has neither a surface nor a bitmap until one is attached or selected.
CDC::CDC()
    : m_impl(std::make_unique<Impl>()), m_pPen(&StockPen(BLACK_PEN)),
      m_pBrush(&StockBrush(WHITE_BRUSH)), m_pFont(&StockFont()) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    // The argument is ignored. The DC loses its window surface and bitmap pixels and has nothing
    // to draw on until a bitmap is selected; m_pBitmap is kept.
    m_impl->DetachSurface();
    m_impl->bitmap.reset();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    m_impl->DetachSurface();
    m_impl->bitmap.reset();
    // Unlike CreateCompatibleDC, this also forgets the selected bitmap, so the next
    // SelectObject(CBitmap*) returns null.
    m_pBitmap = nullptr;
    return TRUE;
}

namespace ui {

void DcAccess::Attach(CDC& dc, std::shared_ptr<WindowSurface> surface,
                      const std::optional<QRegion>& systemClip) {
    // Attaching a window surface drops any bitmap pixels, so only one drawing target is active at
    // a time.
    dc.m_impl->bitmap.reset();
    dc.m_impl->surface = std::move(surface);
    dc.m_impl->systemClip = systemClip;
}

void DcAccess::SetPixelsPerInch(CDC& dc, int pixelsPerInch) {
    dc.m_impl->pixelsPerInch = pixelsPerInch;
}

} // namespace ui

CPen* CDC::SelectObject(CPen* pen) {
    return Reselect(m_pPen, m_impl->pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return Reselect(m_pBrush, m_impl->brush, brush);
}

CFont* CDC::SelectObject(CFont* font) {
    return Reselect(m_pFont, m_impl->font, font);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = m_pBitmap;
    if (bitmap != nullptr) {
        m_pBitmap = bitmap;
        m_impl->DetachSurface();
        // The window surface is detached first, so drawing goes to the bitmap's pixel store from
        // now on.
        m_impl->bitmap = bitmap->m_pixels;
    }
    return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    // The object is dispatched by its dynamic type; an object of any other kind selects nothing
    // and returns null.
    if (auto* pen = dynamic_cast<CPen*>(object)) {
        return SelectObject(pen);
    }
    if (auto* brush = dynamic_cast<CBrush*>(object)) {
        return SelectObject(brush);
    }
    if (auto* font = dynamic_cast<CFont*>(object)) {
        return SelectObject(font);
    }
    if (auto* bitmap = dynamic_cast<CBitmap*>(object)) {
        return SelectObject(bitmap);
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    // Indices between WHITE_PEN and NULL_PEN select a pen and those between WHITE_BRUSH and
    // NULL_BRUSH select a brush; every other index selects the stock font.
    if (index >= WHITE_PEN && index <= NULL_PEN) {
        return SelectObject(&StockPen(index));
    }
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) {
        return SelectObject(&StockBrush(index));
    }
    return SelectObject(&StockFont());
}

int CDC::SetROP2(int mode) {
    const int previous = m_nRop2;
    // A mode outside R2_BLACK to R2_WHITE is ignored, but the current mode is still returned.
    if (mode >= R2_BLACK && mode <= R2_WHITE) {
        m_nRop2 = mode;
    }
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    // The high byte is masked off, so the stored colour is always a plain RGB value (as in
    // SetBkColor).
    return std::exchange(m_textColor, color & 0x00FFFFFF);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color & 0x00FFFFFF);
}

int CDC::SetBkMode(int mode) {
    return std::exchange(m_nBkMode, mode);
}

UINT CDC::SetTextAlign(UINT flags) {
    return std::exchange(m_nTextAlign, flags);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    const ui::PixelSurface s = m_impl->Surface();
    // Writing gives CLR_INVALID when the surface is read-only or the point lies outside the area
    // that can be drawn.
    if (!s.Writable() || !m_impl->Drawable(s, x, y)) {
        return CLR_INVALID;
    }
    s.Set(x, y, color & 0x00FFFFFF);
    m_impl->Changed();
    // The pixel is read back after the write, so the caller gets the value the surface actually
    // holds.
    return s.Get(x, y);
}

COLORREF CDC::GetPixel(int x, int y) const {
    const ui::PixelSurface s = m_impl->Surface();
    if (!m_impl->Drawable(s, x, y)) {
        return CLR_INVALID;
    }
    return s.Get(x, y);
}

int CDC::GetDeviceCaps(int index) const {
    const int pixelsPerInch = m_impl->pixelsPerInch;
    const ui::PixelSurface s = m_impl->Surface();
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pixelsPerInch;
    case HORZRES:
        return s.width;
    case VERTRES:
        return s.height;
    case HORZSIZE:
        // Millimetres are pixels * 25.4 / dpi, done in integers: 960 pixels at 96 dpi give 960 *
        // 254 / 960 = 254.
        return s.width * 254 / (pixelsPerInch * 10);
    case VERTSIZE:
        return s.height * 254 / (pixelsPerInch * 10);
    case BITSPIXEL:
        // A DC without pixel memory reports 32 bits.
        return s.bits != nullptr ? s.bitCount : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return 0x0001 | 0x0080 | 0x0800 | 0x2000; // blits, DIBs, stretching
    default:
        return 0;
    }
}

int GetDIBits(CDC*, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT) {
    if (bitmap == nullptr || !bitmap->m_pixels || info == nullptr) {
        return 0;
    }
    const BitmapPixels& p = *bitmap->m_pixels;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // With no bits buffer, only the header is filled in, as a 32-bit bottom-up DIB: a 10x5 bitmap
    // gives a stride of 40 and a biSizeImage of 200. The return value is the height.
    if (bits == nullptr) {
        h.biWidth = p.width;
        h.biHeight = p.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DibStride(p.width, 32) * static_cast<DWORD>(p.height);
        return p.height;
    }
    // A copy needs a 24- or 32-bit header whose width and absolute height match the bitmap, and it
    // must start at scan 0.
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth != p.width ||
        std::abs(h.biHeight) != p.height || startScan != 0) {
        return 0;
    }
    const ui::PixelSurface src = ui::SurfaceOfBitmap(p);
    ui::PixelSurface dst;
    dst.bits = static_cast<BYTE*>(bits);
    dst.width = p.width;
    dst.height = p.height;
    dst.stride = static_cast<int>(DibStride(p.width, h.biBitCount));
    dst.bitCount = h.biBitCount;
    dst.bottomUp = h.biHeight > 0;
    // Scan lines count from the bottom row of the picture.
    const UINT lines = std::min<UINT>(scanLines, static_cast<UINT>(p.height));
    dst.bottomUp = true;
    for (UINT i = 0; i < lines; ++i) {
        const int y = p.height - 1 - static_cast<int>(i);
        for (int x = 0; x < p.width; ++x) {
            dst.Set(x, y, src.Get(x, y));
        }
    }
    return static_cast<int>(lines);
}
