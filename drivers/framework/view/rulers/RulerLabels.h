// CRulerLabels: draws the lines and places the labels of a scan-area view's
// rulers. Lines and ticks are drawn with the device context's pen and kept;
// each label of a tick inside the view is offered one or more places beside
// its tick and goes to the first one where it lies whole inside the view,
// a gap away from every ruler line and tick, on no pixel of a rectangle to
// avoid (a handle the view draws) and apart from the labels placed before
// it. A
// place that reaches out of the view is first moved back inside. The labels
// at the two ends of a ruler (the labels of one side of it, by their ticks'
// places along it) are placed before the others, so that a crowded ruler
// loses a label in its middle rather than at an end. Labels are written
// with XOR through a text layer (CXorTextLayer), so drawing the same rulers
// twice leaves the picture as it was. What was drawn is recorded in a
// RulerLayout.
#pragma once

#include "drivers/framework/view/rulers/RulerLayout.h"
#include "drivers/framework/view/rulers/XorTextLayer.h"

#include <string>
#include <vector>

class CDC;
class CFont;

// The text of a ruler value: as few digits as it needs ("%g"), in the
// decimal mark of the dialog's language.
std::string RulerValueText(double value);

// A place for a label beside its tick: the side of the label's rectangle
// nearest the ruler touches anchor, and the rectangle lies on from there in
// the direction (dx, dy) (away from the ruler, of length 1), centred across
// it. (0, 1) puts the label's top edge at anchor, centred horizontally;
// (-1, 0) its right edge, centred vertically.
struct RulerLabelPlace {
    POINT anchor;
    double dx;
    double dy;
};

class CRulerLabels {
public:
    // Pixels kept free between two labels.
    static constexpr int LABEL_SPACING = 2;
    // Pixels kept free between a label and every ruler line and tick: a
    // tick that touched a label would read as part of its text, a minus
    // sign before a number.
    static constexpr int LINE_GAP = 3;

    // The place of a label beside a pixel of a line (a tick's end, a point
    // of the ruler), on the side the direction (dx, dy) points to, LINE_GAP
    // pixels away from it.
    static RulerLabelPlace Beside(POINT pixel, double dx, double dy);

    // Labels of a view of the given size; the record is emptied and its
    // bounds become the view's rectangle.
    CRulerLabels(RulerLayout& record, int width, int height);
    CRulerLabels(const CRulerLabels&) = delete;
    CRulerLabels& operator=(const CRulerLabels&) = delete;

    // The text layer in the font and colour; FALSE (no labels will be drawn)
    // when it cannot be made.
    BOOL Create(CDC* dc, CFont* font, COLORREF colour);
    // The size of a label's text; empty without a layer.
    CSize Measure(const std::string& text) const;

    // Draws a line or tick with the device context's pen and mode and keeps
    // it for the labels to keep clear of. Every line comes before DrawLabels.
    void Line(CDC* dc, POINT from, POINT to);
    // A rectangle the view draws over or beside the rulers (a handle, a
    // mark) that the labels keep clear of, as of a line.
    void Avoid(const CRect& rect);
    // The label of the tick at the pixel, with the places to try in order
    // (their first direction names the side of the ruler it belongs to); a
    // tick outside the view gets no label.
    void Add(const std::string& text, POINT tick, std::vector<RulerLabelPlace> places);
    // Places and writes the labels added; those that find no place are left
    // out.
    void DrawLabels(CDC* dc);

    // The rectangle of a label of that size at the place, moved inside the
    // bounds where it reaches out (along either axis); false when it is
    // larger than the bounds.
    static bool PlaceInside(const RulerLabelPlace& place, CSize size, const CRect& bounds,
                            CRect& rect);
    // Whether a line covers a pixel of the rectangle.
    static bool Touches(const RulerLine& line, const CRect& rect);
    // Whether the rectangle keeps LINE_GAP pixels from every pixel of the line.
    static bool KeepsGap(const RulerLine& line, const CRect& rect);

private:
    struct Pending {
        std::string text;
        POINT tick;
        std::vector<RulerLabelPlace> places;
    };
    // Whether each pending label is at an end of its side of a ruler.
    std::vector<bool> FindEnds() const;
    // Whether the rectangle keeps clear of every line and placed label.
    bool IsFree(const CRect& rect) const;

    RulerLayout& m_record;
    CXorTextLayer m_layer;
    BOOL m_bLayer = FALSE;
    std::vector<Pending> m_pending;
    std::vector<CRect> m_avoided;
};
