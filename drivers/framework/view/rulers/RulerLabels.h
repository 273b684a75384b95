// CRulerLabels: draws the lines and places the labels of a scan-area view's
// rulers. Lines and ticks are drawn with the device context's pen and kept;
// each label of a tick inside the view is offered one or more places beside
// its tick and goes to the first one where it lies whole inside the view,
// a gap away from every ruler line and tick and from every line drawn after
// it (AvoidLine), on no pixel of a rectangle to avoid (a handle the view
// draws), on a part of the picture that shows one colour (KeepClearOfPicture:
// nothing drawn before crosses it) and apart from the labels placed before
// it: side by side by a digit's width, so that two numbers never read as
// one. A place that reaches out of the view is first moved back inside. The labels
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

// The text of a ruler value rounded to as many decimals as the ruler's step
// has (a step of 0.2 gives one, of 5 none), without trailing zeros ("%g":
// 4 for 4.0), in the decimal mark of the dialog's language; a value that
// rounds to zero reads "0".
std::string RulerValueText(double value, double step);

// A place for a label beside its tick: the side of the label's rectangle
// nearest the ruler touches anchor, and the rectangle lies on from there in
// the direction (dx, dy) (away from the ruler, of length 1), centred across
// it. (0, 1) puts the label's top edge at anchor, centred horizontally;
// (-1, 0) its right edge, centred vertically. A shift of 1 or -1 moves the
// label across the direction, towards (-dy, dx) or (dy, -dx), until its
// edge keeps LINE_GAP free pixels from the anchor's line across: beside
// its tick still, but clear of a line that runs along the tick.
struct RulerLabelPlace {
    POINT anchor;
    double dx;
    double dy;
    int shift = 0;
};

class CRulerLabels {
public:
    // Pixels kept free between two labels one above the other; labels side
    // by side keep the width of a digit free.
    static constexpr int LABEL_SPACING = 2;
    // Pixels kept free between a label and every ruler line and tick: a
    // tick that touched a label would read as part of its text, a minus
    // sign before a number.
    static constexpr int LINE_GAP = 3;

    // The place of a label beside a pixel of a line (a tick's end, a point
    // of the ruler), on the side the direction (dx, dy) points to, LINE_GAP
    // pixels away from it.
    static RulerLabelPlace Beside(POINT pixel, double dx, double dy);
    // The places beside a pixel on the side (dx, dy): centred, then moved
    // off a line along the tick to either side (shift 1, then -1).
    static std::vector<RulerLabelPlace> BesideOrShifted(POINT pixel, double dx, double dy);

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
    // The pixels between neighbouring ticks that labels of these texts need
    // on a ruler in the direction (ux, uy) (of length 1): the longest text
    // along it and the free pixels between two labels; 0 without a layer.
    double RoomAlong(const std::vector<std::string>& texts, double ux, double uy) const;

    // Draws a line or tick with the device context's pen and mode and keeps
    // it for the labels to keep clear of. Every line comes before DrawLabels.
    void Line(CDC* dc, POINT from, POINT to);
    // A rectangle the view draws over or beside the rulers (a handle, a
    // mark) that the labels keep clear of, as of a line.
    void Avoid(const CRect& rect);
    // A line the view draws after the labels, which they keep LINE_GAP
    // pixels from as from a ruler line.
    void AvoidLine(POINT from, POINT to);
    // Labels go only where what dc shows inside area (the view's picture
    // under its frame) has one colour, LINE_GAP pixels around the label:
    // no line, circle or handle drawn before crosses or nears them.
    void KeepClearOfPicture(const CDC* dc, const CRect& area);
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
    // Whether the picture shows one colour around the rectangle.
    bool PictureIsPlainAround(const CRect& rect) const;

    RulerLayout& m_record;
    CXorTextLayer m_layer;
    BOOL m_bLayer = FALSE;
    std::vector<Pending> m_pending;
    std::vector<CRect> m_avoided;
    std::vector<RulerLine> m_avoidedLines;
    const CDC* m_pPicture = nullptr;
    CRect m_rcPicture;
    // Free pixels between labels side by side: a digit's width.
    int m_nGapAcross = LABEL_SPACING;
};
