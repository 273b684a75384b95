/*
 * Software drawing helpers for a device context: points drawn as single pixels or filled circles,
 * material colours alpha-blended over a background, view draw modes mapped to raster operations,
 * and scope objects that select a pen or the null brush and restore the previous selection on
 * destruction.
 */
#include "viewengine/GLViewSoftDrawing.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiObjects.h"

void DrawPoint(CDC* dc, const POINT* at, int size, COLORREF colour) {
    if (size <= 1) {
        dc->SetPixel(at->x, at->y, colour);
        return;
    }
    // Pen and brush share one colour so the circle's outline and fill match.
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // An odd size is split unevenly: size 5 gives half 2 and extra 1, so the box runs from x-2 to
    // x+3.
    const int half = size / 2;
    const int extra = size % 2;
    dc->Ellipse(at->x - half, at->y - half, at->x + half + extra, at->y + half + extra);
    // The old objects are restored in reverse order, so the local pen and brush are no longer
    // selected when they are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

COLORREF BlendColour(const tagGLVIEW_MATERIAL* material, COLORREF background) {
    const float a = material->colour[3];
    const BYTE back[3] = {GetRValue(background), GetGValue(background), GetBValue(background)};
    BYTE mixed[3];
    for (int c = 0; c < 3; ++c) {
        // Alpha weights the material channel (0..1) against the background channel scaled to 0..1.
        // For example, a=0.5, material 1.0 and background 0 give 127.5, which truncates to 127.
        const float value = ((1.0f - a) * back[c] / 255.0f + a * material->colour[c]) * 255.0f;
        const int channel = static_cast<int>(value);
        mixed[c] = static_cast<BYTE>(channel < 0 ? 0 : channel > 255 ? 255 : channel);
    }
    return RGB(mixed[0], mixed[1], mixed[2]);
}

int GLViewDrawModeToRop2(int mode) {
    static const int kRop2[16] = {R2_BLACK,      R2_WHITE,       R2_COPYPEN,     R2_NOTCOPYPEN,
                                  R2_NOP,        R2_NOT,         R2_MASKPEN,     R2_NOTMASKPEN,
                                  R2_MERGEPEN,   R2_NOTMERGEPEN, R2_XORPEN,      R2_NOTXORPEN,
                                  R2_MASKPENNOT, R2_MASKNOTPEN,  R2_MERGEPENNOT, R2_MERGENOTPEN};
    // Modes outside 0..15 fall back to copying the pen.
    return mode >= 0 && mode < 16 ? kRop2[mode] : R2_COPYPEN;
}

// The initialiser of m_pOld selects m_pen, so m_pen must be declared before m_pOld.
CSoftPenScope::CSoftPenScope(CDC* dc, int style, int width, COLORREF colour)
    : m_pDC(dc), m_pen(style, width, colour), m_pOld(dc->SelectObject(&m_pen)) {}

CSoftPenScope::~CSoftPenScope() {
    m_pDC->SelectObject(m_pOld);
}

// The current brush is saved before the stock null brush replaces it, so shapes drawn in the
// meantime get no fill.
CSoftNullBrushScope::CSoftNullBrushScope(CDC* dc) : m_pDC(dc), m_pOld(dc->GetCurrentBrush()) {
    dc->SelectStockObject(NULL_BRUSH);
}

CSoftNullBrushScope::~CSoftNullBrushScope() {
    m_pDC->SelectObject(m_pOld);
}
