// CAreaObject3DMachine: an area object of a 3D preview drawn inside the
// machine's working volume. It keeps the screen's camera and the mode record
// it is drawn with, gives the colours of the machine and of the areas, turns
// step values into model inches and draws the closed faces of the machine
// and the areas, filled faces seen from behind at half brightness. The
// planar and rotary areas of both families derive from it.
#pragma once

#include "drivers/framework/view/AreaObject3D.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <vector>

class C3DTransform;

class CAreaObject3DMachine : public CAreaObject3D {
public:
    // Colours (0x00BBGGRR) of the machine's outlines, its filled faces, the
    // areas and the outlines of the areas.
    static constexpr COLORREF GREY = 0x808080;
    static constexpr COLORREF LIGHT_GREY = 0xC0C0C0;
    static constexpr COLORREF PALE_YELLOW = 0xA0FFFF;
    static constexpr COLORREF BLACK = 0;

    // Which coordinates the facing test of a filled face reads: the pixels
    // (y grows downwards) or the normalised view coordinates (y upwards).
    enum class Facing { Pixels, View };

    // owner: the set-area dialog; camera: the screen's main camera; mode:
    // the dialog's mode record. None of them is owned.
    CAreaObject3DMachine(CWnd* owner, C3DTransform* camera, const tagSCANMODEINFO* mode)
        : CAreaObject3D(owner), m_pCamera(camera), m_pMode(mode) {}

    // The area becomes the whole hard clip (SetPoint of both corners), then
    // Recalc. Nothing before the first Attach.
    void Reset() override;

    // The fill of an area: grey for an area picked in the program's view
    // (rescan), else pale yellow.
    COLORREF AreaFillColour() const { return m_bRescanArea ? GREY : PALE_YELLOW; }

    // Steps on an axis of the given resolution (steps per inch) as model
    // inches; a resolution below 1 counts as 1.
    static float ToModel(int steps, int resolution) {
        return static_cast<float>(steps) / static_cast<float>(resolution > 0 ? resolution : 1);
    }

    // Draws the list as one closed polygon with a solid pen of the colour and
    // width, filled with brush when given (else hollow). A filled face is seen
    // from behind when its first three points A, B, C turn negatively,
    // (B - A) x (C - B) < 0, in the coordinates facing names: each colour
    // byte of its fill is then halved.
    static void DrawPolygon(CDC* dc, const CVertexArray& list, COLORREF pen, int penWidth,
                            const COLORREF* brush, Facing facing = Facing::Pixels);
    // The colour a filled face of the list is drawn with (see DrawPolygon).
    static COLORREF FacingColour(const CVertexArray& list, COLORREF colour,
                                 Facing facing = Facing::Pixels);

protected:
    // The brush of a fill colour selected for the scope, or the stock hollow
    // brush without one.
    class CFillBrush {
    public:
        CFillBrush(CDC* dc, const COLORREF* colour);
        ~CFillBrush();
        CFillBrush(const CFillBrush&) = delete;
        CFillBrush& operator=(const CFillBrush&) = delete;

    private:
        CDC* m_dc;
        CBrush m_brush;
        CGdiObject* m_old;
    };

    static POINT PixelOf(const CVertex& v) { return POINT{v.screen[0], v.screen[1]}; }
    // One closed polygon through the points with the DC's pen and brush;
    // nothing for no points.
    static void DrawClosed(CDC* dc, const std::vector<POINT>& points);
    // The pixels of the quadrilateral between two rectangles of the same
    // corners: corner i of a and of b, then corner j of b and of a.
    static std::vector<POINT> SideFace(const CVertexArray& a, const CVertexArray& b, int i, int j);

    C3DTransform* m_pCamera;
    const tagSCANMODEINFO* m_pMode;
};
