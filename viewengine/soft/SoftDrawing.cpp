/*
 * Implements the dot, colour and draw-mode helpers and the pen and brush scopes. In copy mode,
 * dots up to kLargestStampedDot pixels are stamped as horizontal spans. The spans come from a
 * white ellipse drawn once per size into a memory bitmap, kept in a mutex-guarded cache that all
 * callers share. Other dots are drawn as filled ellipses each time.
 */
#include "viewengine/soft/SoftDrawing.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

// One row of a dot's pixels, relative to the top-left of its box.
struct DotSpan {
    int row;
    int left;
    int width;
};

void DrawEllipseDot(CDC* dc, int left, int top, int size, COLORREF colour) {
    // The pen and brush live only for this call and are deselected before they are destroyed.
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(left, top, left + size, top + size);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// The rows of the ellipse a dot of the size covers, drawn once into a small
// bitmap and kept, so that many dots are stamped as spans.
const std::vector<DotSpan>& DotSpans(int size) {
    // The lock covers both the lookup and the filling of the cache. Map entries never move, so the
    // references returned stay valid.
    static std::mutex mutex;
    static std::map<int, std::vector<DotSpan>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(size);
    if (it != cache.end()) {
        return it->second;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    std::vector<DotSpan> spans;
    if (bitmap.CreateCompatibleBitmap(&dc, size, size)) {
        dc.SelectObject(&bitmap);
        DrawEllipseDot(&dc, 0, 0, size, RGB(255, 255, 255));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size;) {
                // Pixels reading 0 lie outside the ellipse; each run of non-zero pixels in a row
                // becomes one span.
                if (dc.GetPixel(x, y) == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < size && dc.GetPixel(x, y) != 0) {
                    ++x;
                }
                spans.push_back({y, start, x - start});
            }
        }
    }
    // If the bitmap can't be created, the empty list is cached, and dots of that size stamp no
    // pixels from then on.
    return cache.emplace(size, std::move(spans)).first->second;
}

// Dots larger than this are drawn as ellipses each time.
constexpr int kLargestStampedDot = 64;

} // namespace

void DrawPoint(CDC* dc, const POINT* at, int size, COLORREF colour) {
    if (size <= 1) {
        dc->SetPixel(at->x, at->y, colour);
        return;
    }
    // A dot of size 4 at x = 10 gets a box starting at x = 8.
    const int left = at->x - size / 2;
    const int top = at->y - size / 2;
    // The stamp fills pixels directly, which only the copy mode may do.
    if (dc->GetROP2() != R2_COPYPEN || size > kLargestStampedDot) {
        DrawEllipseDot(dc, left, top, size, colour);
        return;
    }
    for (const DotSpan& span : DotSpans(size)) {
        dc->FillSolidRect(left + span.left, top + span.row, span.width, 1, colour);
    }
}

COLORREF BlendColour(const tagGLVIEW_MATERIAL* material, COLORREF background) {
    const float a = material->colour[3];
    const BYTE back[3] = {GetRValue(background), GetGValue(background), GetBValue(background)};
    BYTE mixed[3];
    for (int c = 0; c < 3; ++c) {
        // Material channels are on a 0 to 1 scale and background channels on 0 to 255. With a =
        // 0.5 over white, a black material gives (0.5 x 1 + 0) x 255 = 127.5, stored as 127.
        const float value = ((1.0f - a) * back[c] / 255.0f + a * material->colour[c]) * 255.0f;
        const int channel = static_cast<int>(value);
        // Clamps the channel to 0..255 for results outside the byte range.
        mixed[c] = static_cast<BYTE>(channel < 0 ? 0 : channel > 255 ? 255 : channel);
    }
    return RGB(mixed[0], mixed[1], mixed[2]);
}

int GLViewDrawModeToRop2(int mode) {
    static const int kRop2[16] = {R2_BLACK,      R2_WHITE,       R2_COPYPEN,     R2_NOTCOPYPEN,
                                  R2_NOP,        R2_NOT,         R2_MASKPEN,     R2_NOTMASKPEN,
                                  R2_MERGEPEN,   R2_NOTMERGEPEN, R2_XORPEN,      R2_NOTXORPEN,
                                  R2_MASKPENNOT, R2_MASKNOTPEN,  R2_MERGEPENNOT, R2_MERGENOTPEN};
    // Mode 10, for example, gives R2_XORPEN.
    return mode >= 0 && mode < 16 ? kRop2[mode] : R2_COPYPEN;
}

// Members are set up in declaration order, so m_pen exists before it is selected and m_pOld
// receives the pen it replaced.
CSoftPenScope::CSoftPenScope(CDC* dc, int style, int width, COLORREF colour)
    : m_pDC(dc), m_pen(style, width, colour), m_pOld(dc->SelectObject(&m_pen)) {}

CSoftPenScope::~CSoftPenScope() {
    // The old pen is put back in the destructor body, before m_pen is destroyed, so the pen is
    // never deleted while selected.
    m_pDC->SelectObject(m_pOld);
}

// The current brush is read before the stock null brush replaces it.
CSoftNullBrushScope::CSoftNullBrushScope(CDC* dc) : m_pDC(dc), m_pOld(dc->GetCurrentBrush()) {
    dc->SelectStockObject(NULL_BRUSH);
}

CSoftNullBrushScope::~CSoftNullBrushScope() {
    m_pDC->SelectObject(m_pOld);
}
