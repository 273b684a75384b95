// A draw engine and a 2D drawer that record what the device and the screens ask
// of them, for tests of the parts above the engines.
#pragma once

#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <string>
#include <vector>

// Declared only so that font token addresses can be cast to CFont*.
class CFont;

class CFakeEngine : public IGLViewDrawEngine {
public:
    // Font objects handed out are addresses inside this array, never dereferenced.
    char fontTokens[16] = {};
    // Each counter is raised once for each call of its method and is never reset.
    int createdFonts = 0;
    int deletedFonts = 0;
    int prepared = 0;
    int started = 0;
    // GetTransparency returns whatever SetTransparency last stored, TRUE until then.
    BOOL transparency = TRUE;
    // When TRUE, CreateFont fails without touching its output.
    BOOL failFonts = FALSE;
    // SetViewport copies the rectangle here, which lets tests check what the device passed on, for
    // example after an engine change.
    RECT viewport{};

    void SetTarget(CDC*) override {}
    BOOL GetTransparency() override { return transparency; }
    void SetTransparency(BOOL t) override { transparency = t; }
    CDC* GetDC() override { return nullptr; }
    const RECT* GetViewport() override { return &viewport; }
    void SetViewport(const RECT* r) override { viewport = *r; }
    void SetClip(const RECT*) override {}
    // Every world point maps to (0, 0), so pixel positions never come from this engine.
    void WorldToPixel(const float*, const float*, IGLViewScreen*, POINT* out) override {
        *out = POINT{0, 0};
    }
    // Returning the incremented count makes the result equal to the number of calls so far.
    int PrepareBuffers(IGLViewVertexBufferCtrl*) override { return ++prepared; }
    int StartDraw(CDrawThreadCtrl*) override { return ++started; }
    BOOL Present(CDC*, CView*, IGLViewVertexBufferCtrl*, IGLViewScreenCtrl*, tagGLVIEW_LIGHTS*,
                 const RECT*) override {
        return TRUE;
    }
    // The mode is fixed at 2, and SetDrawMode ignores its argument.
    int GetDrawMode() override { return 2; }
    int SetDrawMode(int) override { return 2; }
    BOOL CreateFont(CDC*, const tagGLVIEW_FONT_INFO* description,
                    tagGLVIEW_FONT_INFO* out) override {
        if (failFonts) {
            return FALSE;
        }
        // Copying is skipped for a null description and when description and out are the same
        // record, as when an existing font is realised again.
        if (description != nullptr && description != out) {
            *out = *description;
        }
        // Tokens cycle modulo 16, so the 17th font created receives the same address as the first.
        out->font = reinterpret_cast<CFont*>(&fontTokens[createdFonts % 16]);
        ++createdFonts;
        return TRUE;
    }
    // Only records holding a font are counted, and the handle is cleared, so deleting the same
    // record twice counts once.
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override {
        if (font->font != nullptr) {
            ++deletedFonts;
            font->font = nullptr;
        }
    }
    int Snapshot(CDC*, void**) override { return 0; }
    // Returns 0 at once, so no drawing waits on an abort.
    int Draw3D(CDrawThreadCtrl*) override { return 0; }
};

// Records the lines and text it is asked to draw, keeping each text together with the style in
// force when it was drawn.
class CRecordingDrawer : public IGLViewDrawEngine2D {
public:
    struct Text {
        int x, y;
        std::string text;
        tagGLVIEW_TEXT_STYLE style;
    };
    std::vector<Text> texts;
    std::vector<std::pair<POINT, POINT>> lines;
    // Starting style reported by GetTextStyle until SetTextStyle or a styled TextOut replaces it.
    tagGLVIEW_TEXT_STYLE style{0, 0xA0A0A0, 0, 1};

    int GetDrawMode() override { return 2; }
    int SetDrawMode(int) override { return 2; }
    void SetClip(const RECT*) override {}
    void DotAt(const POINT*, COLORREF, int) override {}
    void Dot(int, int, COLORREF, int) override {}
    BOOL CreatePen(int, COLORREF, tagGLVIEW_PEN*) override { return TRUE; }
    void DeletePen(tagGLVIEW_PEN*) override {}
    void SelectPen(const tagGLVIEW_PEN*, tagGLVIEW_PEN*) override {}
    BOOL CreateBrush(BOOL, COLORREF, tagGLVIEW_BRUSH*) override { return TRUE; }
    void DeleteBrush(tagGLVIEW_BRUSH*) override {}
    void SelectBrush(const tagGLVIEW_BRUSH*, tagGLVIEW_BRUSH*) override {}
    // Both line forms append to the same list, in call order.
    void LineP(const POINT* a, const POINT* b) override { lines.push_back({*a, *b}); }
    void Line(int x1, int y1, int x2, int y2) override {
        lines.push_back({POINT{x1, y1}, POINT{x2, y2}});
    }
    void Rectangle(const RECT*) override {}
    void Ellipse(const RECT*) override {}
    void Polygon(const POINT*, int) override {}
    // Always fails, so no font is ever realised through this drawer.
    BOOL CreateFont(CDC*, const tagGLVIEW_FONT_INFO*, tagGLVIEW_FONT_INFO*) override {
        return FALSE;
    }
    void DeleteFont(tagGLVIEW_FONT_INFO*) override {}
    void SelectFont(const tagGLVIEW_FONT_INFO*) override {}
    void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) override { *out = style; }
    // The previous style is saved before it is overwritten, so a caller can restore it later.
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* s, tagGLVIEW_TEXT_STYLE* old) override {
        if (old != nullptr) {
            *old = style;
        }
        style = *s;
    }
    // A given style is applied first and stays in force for later calls. The text is copied into a
    // std::string, so it must not be null.
    void TextOut(int x, int y, const char* text, const tagGLVIEW_TEXT_STYLE* s,
                 tagGLVIEW_TEXT_STYLE* old) override {
        if (s != nullptr) {
            SetTextStyle(s, old);
        }
        texts.push_back({x, y, text, style});
    }
};
