// CAreaObject3DVEK: what the family-VEK areas of the 3D head preview share:
// the screen's camera and the mode record they are drawn with, the colours
// of the machine and of the areas, and drawing of closed polygons through
// vertices' pixels. The planar and rotary areas derive from it.
#pragma once

#include "drivers/framework/view/AreaObject3D.h"
#include "platform/ui/Geometry.h"

#include <vector>

class C3DTransform;

class CAreaObject3DVEK : public CAreaObject3D {
public:
    // Colours (0x00BBGGRR) of the machine's outlines, its filled faces, the
    // areas and the outlines of the areas.
    static constexpr COLORREF GREY = 0x808080;
    static constexpr COLORREF LIGHT_GREY = 0xC0C0C0;
    static constexpr COLORREF PALE_YELLOW = 0xA0FFFF;
    static constexpr COLORREF BLACK = 0;

    // owner: the set-area dialog; camera: the screen's main camera; mode:
    // the dialog's mode record. None of them is owned.
    CAreaObject3DVEK(CWnd* owner, C3DTransform* camera, const tagSCANMODEINFO* mode)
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

protected:
    static POINT PixelOf(const CVertex& v) { return POINT{v.screen[0], v.screen[1]}; }
    // One closed polygon through the points with the DC's pen and brush;
    // nothing for no points.
    static void DrawClosed(CDC* dc, const std::vector<POINT>& points);

    C3DTransform* m_pCamera;
    const tagSCANMODEINFO* m_pMode;
};
