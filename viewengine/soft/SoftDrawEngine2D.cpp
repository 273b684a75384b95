/*
 * GDI primitives of the software engine: each call takes the engine's current DC through DC() and
 * draws on it directly, so it follows whatever target the engine holds. Pens and brushes are MFC
 * objects made on the heap here and freed by DeletePen and DeleteBrush. The Select calls report
 * what they replaced, so callers select that back before deleting their own object.
 */
#include "viewengine/soft/SoftDrawEngine2D.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/soft/SoftDrawing.h"

#include <new>

CDC* CGLViewSoftDrawEngine2D::DC() const {
    return m_pEngine->GetDC();
}

int CGLViewSoftDrawEngine2D::SetDrawMode(int mode) {
    const int previous = m_pEngine->SetDrawMode(mode);
    // The engine's mode changes even without a DC; only the raster operation needs one.
    if (CDC* dc = DC()) {
        dc->SetROP2(GLViewDrawModeToRop2(mode));
    }
    return previous;
}

void CGLViewSoftDrawEngine2D::Dot(int x, int y, COLORREF colour, int size) {
    const POINT at{x, y};
    DrawPoint(DC(), &at, size, colour);
}

BOOL CGLViewSoftDrawEngine2D::CreatePen(int width, COLORREF colour, tagGLVIEW_PEN* out) {
    // out is cleared first, so a failed creation leaves a null pen rather than a stale one.
    out->pen = nullptr;
    CPen* pen = new (std::nothrow) CPen;
    if (pen == nullptr || !pen->CreatePen(PS_SOLID, width, colour)) {
        delete pen;
        return FALSE;
    }
    out->pen = pen;
    out->width = static_cast<float>(width);
    ColourToFloats(colour, out->colour);
    return TRUE;
}

void CGLViewSoftDrawEngine2D::DeletePen(tagGLVIEW_PEN* pen) {
    delete pen->pen;
    pen->pen = nullptr;
}

void CGLViewSoftDrawEngine2D::SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) {
    CPen* replaced = DC()->SelectObject(pen->pen);
    if (old == nullptr) {
        return;
    }
    old->pen = replaced;
    // When nothing was replaced, old keeps its previous width and colour.
    if (replaced != nullptr) {
        old->width = static_cast<float>(replaced->m_nWidth);
        ColourToFloats(replaced->m_color, old->colour);
    }
}

BOOL CGLViewSoftDrawEngine2D::CreateBrush(BOOL solid, COLORREF colour, tagGLVIEW_BRUSH* out) {
    out->brush = nullptr;
    CBrush* brush = new (std::nothrow) CBrush;
    // A hollow brush stays an empty CBrush with no GDI brush; SelectBrush selects the stock
    // NULL_BRUSH for it.
    if (brush == nullptr || (solid && !brush->CreateSolidBrush(colour))) {
        delete brush;
        return FALSE;
    }
    out->brush = brush;
    out->solid = solid ? 1 : 0;
    ColourToFloats(colour, out->colour);
    return TRUE;
}

void CGLViewSoftDrawEngine2D::DeleteBrush(tagGLVIEW_BRUSH* brush) {
    delete brush->brush;
    brush->brush = nullptr;
}

void CGLViewSoftDrawEngine2D::SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* old) {
    CDC* dc = DC();
    CBrush* replaced = nullptr;
    if (brush->solid != 0 && brush->brush != nullptr) {
        replaced = dc->SelectObject(brush->brush);
    } else {
        replaced = dynamic_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    }
    if (old == nullptr) {
        return;
    }
    old->brush = replaced;
    // A hollow replaced brush reports 0, while a null one reports solid with its colour left
    // unchanged.
    old->solid = replaced != nullptr && replaced->m_nStyle == BS_HOLLOW ? 0 : 1;
    if (replaced != nullptr) {
        ColourToFloats(replaced->m_color, old->colour);
    }
}

void CGLViewSoftDrawEngine2D::Line(int x1, int y1, int x2, int y2) {
    CDC* dc = DC();
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void CGLViewSoftDrawEngine2D::Rectangle(const RECT* rect) {
    DC()->Rectangle(rect);
}

void CGLViewSoftDrawEngine2D::Ellipse(const RECT* rect) {
    DC()->Ellipse(rect);
}

void CGLViewSoftDrawEngine2D::Polygon(const POINT* points, int count) {
    DC()->Polygon(points, count);
}

void CGLViewSoftDrawEngine2D::SelectFont(const tagGLVIEW_FONT_INFO* font) {
    // A null or unrealised font leaves the DC's current font selected.
    if (font != nullptr && font->font != nullptr) {
        DC()->SelectObject(font->font);
    }
}

void CGLViewSoftDrawEngine2D::SetTextStyle(const tagGLVIEW_TEXT_STYLE* style,
                                           tagGLVIEW_TEXT_STYLE* old) {
    CGLViewBaseDrawEngine2D::SetTextStyle(style, old);
    CDC* dc = DC();
    // Only the low 16 bits are used, and the high byte is folded onto the low one: 0x1800 becomes
    // 0x1818.
    const UINT align = style->align & 0xFFFF;
    dc->SetTextColor(style->textColour);
    dc->SetBkColor(style->backColour);
    dc->SetTextAlign(align | (align >> 8));
    dc->SetBkMode(style->backMode);
}

void CGLViewSoftDrawEngine2D::DrawText(int x, int y, const char* text) {
    // Null text is drawn as an empty string.
    DC()->TextOut(x, y, text != nullptr ? text : "");
}
