// A 2D overlay engine that writes down, as short texts, what the selection
// tools draw and which pens and brushes they make, select and release.
#pragma once

#include "viewengine/engine/IDrawEngine2D.h"

#include <cstdio>
#include <string>
#include <vector>

class CRecordingOverlay : public IGLViewDrawEngine2D {
public:
    // Every drawing, pen and brush call, in order, each as a short text such as "dot 10,20 0000FF
    // 3".
    std::vector<std::string> calls;
    // Goes up on each select that asks for the old pen back and down on each put-back (old null),
    // so a drawing that restores all it selects ends at 0; brushes are counted the same way.
    int selectedPens = 0; // pens selected and not yet put back
    int selectedBrushes = 0;

    // The drawing calls only (no pen or brush handling).
    std::vector<std::string> Shapes() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            // rfind from position 0 tests only the start of the text, so "pen 1 ...", "pen
            // deleted" and every brush text are dropped.
            if (c.rfind("pen", 0) != 0 && c.rfind("brush", 0) != 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    // Always reports copy mode; setting another mode is accepted but not kept.
    int GetDrawMode() override { return GLVIEW_DRAWMODE_COPY; }
    int SetDrawMode(int) override { return GLVIEW_DRAWMODE_COPY; }
    void SetClip(const RECT*) override {}
    void DotAt(const POINT* p, COLORREF c, int size) override {
        Note("dot " + Pt(*p) + " " + Hex(c) + " " + std::to_string(size));
    }
    // Dot goes through DotAt, so both forms leave the same record.
    void Dot(int x, int y, COLORREF c, int size) override {
        const POINT p{x, y};
        DotAt(&p, c, size);
    }
    BOOL CreatePen(int width, COLORREF c, tagGLVIEW_PEN* out) override {
        *out = tagGLVIEW_PEN{};
        out->width = static_cast<float>(width);
        Note("pen " + std::to_string(width) + " " + Hex(c));
        return TRUE;
    }
    void DeletePen(tagGLVIEW_PEN*) override { Note("pen deleted"); }
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) override {
        if (old != nullptr) {
            *old = tagGLVIEW_PEN{};
            ++selectedPens;
        } else {
            --selectedPens;
        }
        (void)pen;
    }
    BOOL CreateBrush(BOOL solid, COLORREF, tagGLVIEW_BRUSH* out) override {
        *out = tagGLVIEW_BRUSH{};
        out->solid = solid;
        Note(solid ? "brush solid" : "brush hollow");
        return TRUE;
    }
    void DeleteBrush(tagGLVIEW_BRUSH*) override { Note("brush deleted"); }
    void SelectBrush(const tagGLVIEW_BRUSH*, tagGLVIEW_BRUSH* old) override {
        if (old != nullptr) {
            *old = tagGLVIEW_BRUSH{};
            ++selectedBrushes;
        } else {
            --selectedBrushes;
        }
    }
    void LineP(const POINT* a, const POINT* b) override { Line(a->x, a->y, b->x, b->y); }
    void Line(int x1, int y1, int x2, int y2) override {
        Note("line " + Pt({x1, y1}) + "-" + Pt({x2, y2}));
    }
    void Rectangle(const RECT* r) override { Note("rectangle " + Box(*r)); }
    void Ellipse(const RECT* r) override { Note("ellipse " + Box(*r)); }
    void Polygon(const POINT*, int n) override { Note("polygon " + std::to_string(n)); }
    // Font creation always reports failure; text still reaches TextOut and is recorded.
    BOOL CreateFont(CDC*, const tagGLVIEW_FONT_INFO*, tagGLVIEW_FONT_INFO*) override {
        return FALSE;
    }
    void DeleteFont(tagGLVIEW_FONT_INFO*) override {}
    void SelectFont(const tagGLVIEW_FONT_INFO*) override {}
    void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) override { *out = tagGLVIEW_TEXT_STYLE{}; }
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE*, tagGLVIEW_TEXT_STYLE* old) override {
        if (old != nullptr) {
            *old = tagGLVIEW_TEXT_STYLE{};
        }
    }
    void TextOut(int, int, const char* text, const tagGLVIEW_TEXT_STYLE*,
                 tagGLVIEW_TEXT_STYLE*) override {
        Note(std::string("text ") + text);
    }

private:
    void Note(const std::string& s) { calls.push_back(s); }
    static std::string Pt(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string Box(const RECT& r) {
        return Pt({r.left, r.top}) + "," + Pt({r.right, r.bottom});
    }
    // COLORREF keeps red in its lowest byte, so pure red, 0x0000FF, prints as "0000FF".
    static std::string Hex(COLORREF c) {
        // 16 characters hold the eight hex digits of any 32-bit value plus the terminator; %06X
        // pads smaller values to six.
        char text[16];
        std::snprintf(text, sizeof(text), "%06X", static_cast<unsigned>(c));
        return text;
    }
};
