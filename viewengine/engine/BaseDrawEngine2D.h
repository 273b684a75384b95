// CGLViewBaseDrawEngine2D: the part of the 2D overlay engines both forms
// share: bound to the 3D engine it draws for, it forwards the drawing mode,
// the clip and fonts to it, draws DotAt and LineP through Dot and Line, and
// keeps the text style (text 0, background 0xA0A0A0, left/top, transparent).
#pragma once

#include "viewengine/engine/IDrawEngine2D.h"

class IGLViewDrawEngine;

class CGLViewBaseDrawEngine2D : public IGLViewDrawEngine2D {
public:
    explicit CGLViewBaseDrawEngine2D(IGLViewDrawEngine* engine) : m_pEngine(engine) {}

    int GetDrawMode() override;
    int SetDrawMode(int mode) override;
    void SetClip(const RECT* rect) override;
    void DotAt(const POINT* pt, COLORREF colour, int size) override;
    void LineP(const POINT* from, const POINT* to) override;
    BOOL CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                    tagGLVIEW_FONT_INFO* out) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;
    void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) override { *out = m_textStyle; }
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* old) override;
    // Sets a given style first (returning the old one), then draws the text.
    void TextOut(int x, int y, const char* text, const tagGLVIEW_TEXT_STYLE* style,
                 tagGLVIEW_TEXT_STYLE* old) override;

    IGLViewDrawEngine* GetEngine() const { return m_pEngine; }

protected:
    // Draws the text in the current style.
    virtual void DrawText(int x, int y, const char* text) = 0;
    // The colour as red, green and blue from 0 to 1, and alpha 1.
    static void ColourToFloats(COLORREF colour, float out[4]);

    IGLViewDrawEngine* m_pEngine;
    tagGLVIEW_TEXT_STYLE m_textStyle{0, 0xA0A0A0, 0, 1};
};
