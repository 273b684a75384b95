// CGLViewOpenGLDrawEngine2D: the 2D overlay engine of the OpenGL engine. Built
// on the stack for one overlay pass, it sets up a pixel projection (y down,
// integer coordinates at pixel centres) over the engine's viewport and
// restores the 3D viewport and matrices when it is destroyed.
#pragma once

#include "viewengine/engine/BaseDrawEngine2D.h"
#include "viewengine/engine/Records.h"

class CGLViewOpenGLDrawEngine2D : public CGLViewBaseDrawEngine2D {
public:
    explicit CGLViewOpenGLDrawEngine2D(IGLViewDrawEngine* engine);
    ~CGLViewOpenGLDrawEngine2D() override;
    CGLViewOpenGLDrawEngine2D(const CGLViewOpenGLDrawEngine2D&) = delete;
    CGLViewOpenGLDrawEngine2D& operator=(const CGLViewOpenGLDrawEngine2D&) = delete;

    int SetDrawMode(int mode) override;
    void Dot(int x, int y, COLORREF colour, int size) override;
    BOOL CreatePen(int width, COLORREF colour, tagGLVIEW_PEN* out) override;
    void DeletePen(tagGLVIEW_PEN*) override {}
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) override;
    BOOL CreateBrush(BOOL solid, COLORREF colour, tagGLVIEW_BRUSH* out) override;
    void DeleteBrush(tagGLVIEW_BRUSH*) override {}
    void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* old) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Rectangle(const RECT* rect) override;
    void Ellipse(const RECT* rect) override;
    void Polygon(const POINT* points, int count) override;
    void SelectFont(const tagGLVIEW_FONT_INFO* font) override;

protected:
    void DrawText(int x, int y, const char* text) override;

private:
    tagGLVIEW_PEN m_pen{};
    tagGLVIEW_BRUSH m_brush{};
    tagGLVIEW_FONT_INFO m_font{};
    double m_savedModelView[16]{};
    double m_savedProjection[16]{};
    int m_savedViewport[4]{};
};

// The OpenGL logic operation of a drawing mode; 0 for copy (logic operation off).
unsigned GLViewLogicOp(int mode);
