// The 2D overlay of a screen: its caption and its axis gizmo.
#include "viewengine/screen/Screen.h"

#include "platform/core/MulDiv.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/engine/IDrawEngine2D.h"
#include "viewengine/screen/ScreenResolution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Gizmo inset from the screen corner and axis length, in tenths of a millimetre.
constexpr int GIZMO_INSET_MM = 8;
constexpr int GIZMO_LENGTH_MM = 5;
// World length of the axis used to find its direction on the screen, at
// most a tenth of the origin's distance in front of the eye: an axis that
// reached past the eye would project pointing the other way.
constexpr float GIZMO_PROBE = 200.0f;
constexpr float GIZMO_PROBE_PART_OF_DEPTH = 0.1f;

// The probe's length for the origin; 0 when the origin lies at or behind
// the eye, where only the view's rotation can tell the axes' directions.
float ProbeLength(const C3DTransform* t, const float origin[3]) {
    const float v[4] = {origin[0], origin[1], origin[2], 1.0f};
    float eye[4];
    TransformVector4(t->GetViewMatrix(), v, eye);
    const float depth = -eye[2];
    return depth > 0.0f ? std::min(GIZMO_PROBE, depth * GIZMO_PROBE_PART_OF_DEPTH) : 0.0f;
}

POINT ProjectToPixel(C3DTransform* t, const float world[3]) {
    float ndc[3];
    POINT p;
    t->WorldToNDC(world, ndc, nullptr);
    t->NDCToPixel(ndc, &p);
    return p;
}

} // namespace

void CGLViewScreen::Clip(IGLViewDrawEngine2D* drawer, BOOL on) {
    drawer->SetClip(on ? GetScreenRect() : nullptr);
}

void CGLViewScreen::Draw2D(IGLViewDrawEngine2D* drawer, CDC* dc, tagGLVIEW_VIEW_STATE* state) {
    DrawCaption(drawer, dc, state);
    DrawAxisGizmo(drawer, dc, state);
}

void CGLViewScreen::DrawCaption(IGLViewDrawEngine2D* drawer, CDC* /*dc*/,
                                tagGLVIEW_VIEW_STATE* state) {
    const size_t length = strnlen(m_settings.caption, GLVIEW_CAPTION_SIZE);
    if (length == 0) {
        return;
    }
    drawer->SelectFont(&state->font1);
    tagGLVIEW_TEXT_STYLE old;
    drawer->GetTextStyle(&old);
    tagGLVIEW_TEXT_STYLE style = old;
    const tagGLVIEW_CAPTION_STYLE& colours =
        m_bActive ? state->activeCaption : state->inactiveCaption;
    style.textColour = colours.textColour;
    style.backColour = colours.backColour;
    style.backMode = colours.transparent ? GLVIEW_BK_TRANSPARENT : GLVIEW_BK_OPAQUE;
    drawer->SetTextStyle(&style, nullptr);
    const std::string text = " " + std::string(m_settings.caption, length) + " ";
    const RECT* r = GetScreenRect();
    drawer->TextOut(r->left, r->top, text.c_str(), nullptr, nullptr);
    drawer->SetTextStyle(&old, nullptr);
}

void CGLViewScreen::DrawAxisGizmo(IGLViewDrawEngine2D* drawer, CDC* dc,
                                  tagGLVIEW_VIEW_STATE* state) {
    if (m_settings.gizmoMode == GLVIEW_GIZMO_NONE) {
        return;
    }
    const int dpi = GLViewLogPixelsX(dc);
    const int inset = MulDiv(GIZMO_INSET_MM, dpi * 10, 254);
    const int length = MulDiv(GIZMO_LENGTH_MM, dpi * 10, 254);
    C3DTransform* t = m_pTransform.get();
    float origin[3] = {0.0f, 0.0f, 0.0f};
    if (m_settings.gizmoMode == GLVIEW_GIZMO_ORIGIN) {
        Copy3(origin, m_settings.gizmoOrigin);
    }
    POINT o = ProjectToPixel(t, origin);
    POINT offset{0, 0};
    if (m_settings.gizmoMode == GLVIEW_GIZMO_CORNER) {
        const RECT* r = GetScreenRect();
        offset = POINT{r->left + inset - o.x, r->bottom - inset - o.y};
        o = POINT{o.x + offset.x, o.y + offset.y};
    }
    drawer->SelectFont(&state->font2);
    const COLORREF colours[3] = {state->axisColourX, state->axisColourY, state->axisColourZ};
    static const char* const LABELS[3] = {"X", "Y", "Z"};
    const float probe = ProbeLength(t, origin);
    const float* view = t->GetViewMatrix();
    for (int axis = 0; axis < 3; ++axis) {
        double dx, dy;
        POINT e;
        if (probe > 0.0f) {
            float tip[3];
            Copy3(tip, origin);
            tip[axis] += probe;
            e = ProjectToPixel(t, tip);
            dx = e.x + offset.x - o.x;
            dy = e.y + offset.y - o.y;
        } else {
            // The axis in eye space (the view matrix's column), y up.
            dx = view[axis * 4 + 0];
            dy = -view[axis * 4 + 1];
        }
        const double l = std::hypot(dx, dy);
        if (!PassesZeroTest(l)) {
            continue;
        }
        e = POINT{o.x + static_cast<LONG>(dx * length / l),
                  o.y + static_cast<LONG>(dy * length / l)};
        tagGLVIEW_TEXT_STYLE style, old;
        drawer->GetTextStyle(&style);
        style.textColour = colours[axis];
        style.align = GLVIEW_TA_BOTTOM_CENTER;
        style.backMode = GLVIEW_BK_TRANSPARENT;
        drawer->TextOut(e.x, e.y, LABELS[axis], &style, &old);
        drawer->SetTextStyle(&old, nullptr);
        tagGLVIEW_PEN pen{}, oldPen{};
        if (drawer->CreatePen(1, colours[axis], &pen)) {
            drawer->SelectPen(&pen, &oldPen);
            drawer->LineP(&o, &e);
            drawer->SelectPen(&oldPen, nullptr);
            drawer->DeletePen(&pen);
        }
    }
}
