/*
 * Holds the shared 2D overlay engine. The drawing mode, the clip and fonts pass straight to the
 * bound 3D engine. The point-based helpers unpack into the coordinate forms, and the text style is
 * kept here before the subclass's DrawText runs.
 */
#include "viewengine/engine/BaseDrawEngine2D.h"

#include "viewengine/engine/IDrawEngine.h"

void CGLViewBaseDrawEngine2D::ColourToFloats(COLORREF colour, float out[4]) {
    // Each channel byte is scaled to 0..1, so 0xA0 (160) becomes about 0.627; alpha is always
    // opaque.
    out[0] = GetRValue(colour) / 255.0f;
    out[1] = GetGValue(colour) / 255.0f;
    out[2] = GetBValue(colour) / 255.0f;
    out[3] = 1.0f;
}

int CGLViewBaseDrawEngine2D::GetDrawMode() {
    return m_pEngine->GetDrawMode();
}

int CGLViewBaseDrawEngine2D::SetDrawMode(int mode) {
    return m_pEngine->SetDrawMode(mode);
}

void CGLViewBaseDrawEngine2D::SetClip(const RECT* rect) {
    m_pEngine->SetClip(rect);
}

void CGLViewBaseDrawEngine2D::DotAt(const POINT* pt, COLORREF colour, int size) {
    Dot(pt->x, pt->y, colour, size);
}

void CGLViewBaseDrawEngine2D::LineP(const POINT* from, const POINT* to) {
    Line(from->x, from->y, to->x, to->y);
}

BOOL CGLViewBaseDrawEngine2D::CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                                         tagGLVIEW_FONT_INFO* out) {
    return m_pEngine->CreateFont(dc, description, out);
}

void CGLViewBaseDrawEngine2D::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    m_pEngine->DeleteFont(font);
}

void CGLViewBaseDrawEngine2D::SetTextStyle(const tagGLVIEW_TEXT_STYLE* style,
                                           tagGLVIEW_TEXT_STYLE* old) {
    // old may be null when the caller does not want the previous style back.
    if (old != nullptr) {
        *old = m_textStyle;
    }
    m_textStyle = *style;
}

void CGLViewBaseDrawEngine2D::TextOut(int x, int y, const char* text,
                                      const tagGLVIEW_TEXT_STYLE* style,
                                      tagGLVIEW_TEXT_STYLE* old) {
    // A null style draws in the current style and leaves old untouched.
    if (style != nullptr) {
        SetTextStyle(style, old);
    }
    DrawText(x, y, text);
}
