// IGLViewDrawEngine2D: the 2D drawing interface of the overlays, in pixel
// coordinates, on top of the 3D image of either engine.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

// CDC appears only as a pointer, for font creation, so a forward declaration is enough.
class CDC;

// Drawing modes: the 16 raster logic operations in OpenGL's order; other values act as copy.
constexpr int GLVIEW_DRAWMODE_CLEAR = 0;
constexpr int GLVIEW_DRAWMODE_SET = 1;
constexpr int GLVIEW_DRAWMODE_COPY = 2;
constexpr int GLVIEW_DRAWMODE_COPY_INVERTED = 3;
constexpr int GLVIEW_DRAWMODE_NOOP = 4;
constexpr int GLVIEW_DRAWMODE_INVERT = 5;
constexpr int GLVIEW_DRAWMODE_AND = 6;
constexpr int GLVIEW_DRAWMODE_NAND = 7;
constexpr int GLVIEW_DRAWMODE_OR = 8;
constexpr int GLVIEW_DRAWMODE_NOR = 9;
constexpr int GLVIEW_DRAWMODE_XOR = 10;
constexpr int GLVIEW_DRAWMODE_EQUIV = 11;
constexpr int GLVIEW_DRAWMODE_AND_REVERSE = 12;
constexpr int GLVIEW_DRAWMODE_AND_INVERTED = 13;
constexpr int GLVIEW_DRAWMODE_OR_REVERSE = 14;
constexpr int GLVIEW_DRAWMODE_OR_INVERTED = 15;

// DrawSelection in the OpenGL engine shows the usual order: create and select a pen, switch the
// draw mode, draw, then restore the mode and delete the pen.
class IGLViewDrawEngine2D {
public:
    virtual ~IGLViewDrawEngine2D() = default;
    virtual int GetDrawMode() = 0;
    virtual int SetDrawMode(int mode) = 0; // returns the previous mode
    virtual void SetClip(const RECT* rect) = 0;
    virtual void DotAt(const POINT* pt, COLORREF colour, int size) = 0;
    virtual void Dot(int x, int y, COLORREF colour, int size) = 0;
    // Fills out with a GDI pen for the software engine, plus width and colour; pair each call with
    // DeletePen.
    virtual BOOL CreatePen(int width, COLORREF colour, tagGLVIEW_PEN* out) = 0;
    virtual void DeletePen(tagGLVIEW_PEN* pen) = 0;
    // old receives the previously selected pen; DrawSelection passes null when it does not need
    // it.
    virtual void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) = 0;
    // solid chooses a filled or a hollow brush, stored as 1 or 0 in the record.
    virtual BOOL CreateBrush(BOOL solid, COLORREF colour, tagGLVIEW_BRUSH* out) = 0;
    virtual void DeleteBrush(tagGLVIEW_BRUSH* brush) = 0;
    virtual void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* old) = 0;
    // Both line calls draw with the selected pen; DrawSelectedEdges uses LineP with vertex pixels.
    virtual void LineP(const POINT* from, const POINT* to) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Rectangle(const RECT* rect) = 0;
    virtual void Ellipse(const RECT* rect) = 0;
    virtual void Polygon(const POINT* points, int count) = 0;
    virtual BOOL CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                            tagGLVIEW_FONT_INFO* out) = 0;
    virtual void DeleteFont(tagGLVIEW_FONT_INFO* font) = 0;
    virtual void SelectFont(const tagGLVIEW_FONT_INFO* font) = 0;
    virtual void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) = 0;
    virtual void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* old) = 0;
    virtual void TextOut(int x, int y, const char* text, const tagGLVIEW_TEXT_STYLE* style,
                         tagGLVIEW_TEXT_STYLE* old) = 0;
};
