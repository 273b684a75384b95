// Pixel helpers of the software engine's GDI drawing: dots, material colours
// pre-mixed with the background, and the overlay drawing modes as ROP2 codes.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

class CDC;

// size <= 1: one pixel; otherwise a filled ellipse in a box size pixels wide
// centred on the point (one pixel more right and bottom for an odd size).
void DrawPoint(CDC* dc, const POINT* at, int size, COLORREF colour);

// The material colour over the background by its alpha: each channel
// trunc(((1 - a) x background / 255 + a x colour) x 255).
COLORREF BlendColour(const tagGLVIEW_MATERIAL* material, COLORREF background);

// The ROP2 code of one of the 16 drawing modes; other values give copy.
int GLViewDrawModeToRop2(int mode);

#include "platform/ui/gdi/GdiObjects.h"

// Selects a pen into a DC for one scope and puts the previous pen back.
class CSoftPenScope {
public:
    CSoftPenScope(CDC* dc, int style, int width, COLORREF colour);
    ~CSoftPenScope();
    CSoftPenScope(const CSoftPenScope&) = delete;
    CSoftPenScope& operator=(const CSoftPenScope&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld;
};

// Selects the stock null brush for one scope and puts the previous brush back.
class CSoftNullBrushScope {
public:
    explicit CSoftNullBrushScope(CDC* dc);
    ~CSoftNullBrushScope();
    CSoftNullBrushScope(const CSoftNullBrushScope&) = delete;
    CSoftNullBrushScope& operator=(const CSoftNullBrushScope&) = delete;

private:
    CDC* m_pDC;
    CBrush* m_pOld;
};
