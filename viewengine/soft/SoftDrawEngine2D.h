// CGLViewSoftDrawEngine2D: the 2D overlay engine of the software engine; it
// draws with GDI on the engine's current target DC. Pens and brushes made
// through it belong to the caller until DeletePen / DeleteBrush.
#pragma once

#include "viewengine/engine/BaseDrawEngine2D.h"

class CGLViewSoftDrawEngine2D : public CGLViewBaseDrawEngine2D {
public:
    explicit CGLViewSoftDrawEngine2D(IGLViewDrawEngine* engine) : CGLViewBaseDrawEngine2D(engine) {}

    // Stores the mode in the engine and sets the DC's ROP2 from it.
    int SetDrawMode(int mode) override;
    void Dot(int x, int y, COLORREF colour, int size) override;
    BOOL CreatePen(int width, COLORREF colour, tagGLVIEW_PEN* out) override;
    void DeletePen(tagGLVIEW_PEN* pen) override;
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) override;
    BOOL CreateBrush(BOOL solid, COLORREF colour, tagGLVIEW_BRUSH* out) override;
    void DeleteBrush(tagGLVIEW_BRUSH* brush) override;
    void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* old) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(const RECT* rect) override;
    void Ellipse(const RECT* rect) override;
    void Polygon(const POINT* points, int count) override;
    void SelectFont(const tagGLVIEW_FONT_INFO* font) override;
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* old) override;

protected:
    void DrawText(int x, int y, const char* text) override;

private:
    CDC* DC() const;
};
