/*
 * Sets up the family's 3D preview camera and draws its axis line and handles. Init adds the ruler
 * font to the framework's setup, then fits the view. Rotate sums vertical mouse turns into
 * m_fTableAngle; SetTopView resets the camera and reapplies that angle, so the table's turn
 * survives a view switch. DrawAreas orders the axis line, ruler band, rulers and areas per view.
 * The selection helpers route Z-upper handle calls to the family areas.
 */
#include "drivers/vek/ViewScreen3DVEK.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/vek/AreaObject3DVEK.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Dc.h"

#include <algorithm>

namespace {

// Height of the ruler labels' characters.
constexpr int kRulerFontHeight = -12;

} // namespace

BOOL CViewScreen3DVEK::Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                            LPCTSTR firmware, BOOL metric) {
    if (!CViewScreen3D::Init(picture, modeInfo, param, firmware, metric)) {
        return 0;
    }
    m_RulerFont.CreateFont(kRulerFontHeight, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, VARIABLE_PITCH | FF_SWISS, nullptr);
    FitView();
    return 1;
}

void CViewScreen3DVEK::SetTopView(BOOL top) {
    CViewScreen3D::SetTopView(top);
    C3DTransform* camera = GetTransform();
    // Only 0 and 1 rebuild the camera, in this order: level angles, then for the top view 90
    // degrees about Y and then about X, and the table angle last.
    if (camera != nullptr && (top == 0 || top == 1)) {
        const float level[3] = {0, 0, 0};
        camera->SetAngles(level);
        camera->ResetExtraRotation();
        camera->UpdateFromAngles();
        float m[16];
        if (top == 1) {
            MakeRotationY(m, 90.0f * GLVIEW_DEG_TO_RAD);
            camera->ApplyRotation(m);
            MakeRotationX(m, 90.0f * GLVIEW_DEG_TO_RAD);
            camera->ApplyRotation(m);
        }
        MakeRotationX(m, m_fTableAngle * GLVIEW_DEG_TO_RAD);
        camera->ApplyRotation(m);
    }
    FitView();
    Invalidate();
}

void CViewScreen3DVEK::Rotate(C3DTransform* transform, const POINT* last, const POINT* now) {
    if (now->y == last->y) {
        return;
    }
    // Only the sign of the vertical move counts: a move up (smaller y) adds 3 degrees, so three
    // such moves leave m_fTableAngle at 9.
    const float step = now->y < last->y ? ROTATE_STEP : -ROTATE_STEP;
    float m[16];
    MakeRotationX(m, step * GLVIEW_DEG_TO_RAD);
    transform->ApplyRotation(m);
    m_fTableAngle += step;
}

void CViewScreen3DVEK::DrawAreas(CDC* dc) {
    if (m_bTopView == 0 && GetTransform() != nullptr) {
        // The axis line, then the ruler's band cleared to the view's white:
        // nothing the view drew crosses the labels there.
        DrawAxisLine(dc);
        // With a view 300 pixels high and base 283, the white band covers rows 284 to 299.
        const int base = XRulerBase();
        dc->FillSolidRect(0, base + 1, m_rcView.Width(), m_rcView.Height() - base - 1,
                          RGB(255, 255, 255));
        DrawXRuler(dc, true);
        CViewScreen3D::DrawAreas(dc);
        return;
    }
    // The top view draws the Z ruler under the areas and the axis line over them. Any other view
    // value gets no ruler, and its axis line draws nothing.
    if (m_bTopView == 1) {
        DrawZRuler(dc, true);
    }
    CViewScreen3D::DrawAreas(dc);
    DrawAxisLine(dc);
}

bool CViewScreen3DVEK::AxisLinePixels(POINT ends[2]) const {
    if (GetTransform() == nullptr || (m_bTopView != 0 && m_bTopView != 1)) {
        return false;
    }
    const int* clip = m_pModeInfo->HardClip;
    // Steps become inches by dividing by the resolution, taken as at least 1: HardClip 0 to 8000
    // at 400 runs from 0 to 20 inches. The front line runs along X at height z2; the top line runs
    // from the origin to height z2.
    const float x1 = static_cast<float>(clip[0]) / std::max(m_pModeInfo->Resolution[0], 1);
    const float x2 = static_cast<float>(clip[3]) / std::max(m_pModeInfo->Resolution[0], 1);
    const float z2 = static_cast<float>(clip[5]) / std::max(m_pModeInfo->Resolution[2], 1);
    const float front[2][3] = {{x1, 0, z2}, {x2, 0, z2}};
    const float top[2][3] = {{0, 0, 0}, {0, 0, z2}};
    const auto& line = m_bTopView == 0 ? front : top;
    ends[0] = ProjectModel(line[0]);
    ends[1] = ProjectModel(line[1]);
    return true;
}

void CViewScreen3DVEK::DrawAxisLine(CDC* dc) {
    POINT ends[2];
    if (!AxisLinePixels(ends)) {
        return;
    }
    CPen red(PS_SOLID, 0, AXIS_COLOUR);
    CPen* oldPen = dc->SelectObject(&red);
    dc->MoveTo(ends[0]);
    dc->LineTo(ends[1]);
    dc->SelectObject(oldPen);
}

POINT CViewScreen3DVEK::ProjectModel(const float model[3]) const {
    float ndc[3];
    // The transform must not be null; every caller checks it first.
    GetTransform()->WorldToNDC(model, ndc, nullptr);
    POINT pixel;
    GetTransform()->NDCToPixel(ndc, &pixel);
    return pixel;
}

CAreaObject3DVEK* CViewScreen3DVEK::AreaVEK(int index) const {
    // dynamic_cast turns other kinds of area object into null.
    return dynamic_cast<CAreaObject3DVEK*>(m_aAreas.GetAt(index));
}

CAreaObject3DVEK* CViewScreen3DVEK::FirstSelectedVEK() const {
    for (int i = 0; i < GetAreaCount(); ++i) {
        CAreaObject3DVEK* area = AreaVEK(i);
        if (area != nullptr && area->IsSelected()) {
            return area;
        }
    }
    return nullptr;
}

void CViewScreen3DVEK::PrepareHandles() {
    const tagSCAN_PARAM* header = m_pParam != nullptr ? m_pParam->GetParam() : nullptr;
    // A missing scan parameter counts as the Z-upper limit being off.
    const BOOL zUpperOn = header != nullptr && header->bZUpper != 0;
    for (int i = 0; i < GetAreaCount(); ++i) {
        if (CAreaObject3DVEK* area = AreaVEK(i)) {
            area->SetViewState(m_bTopView == 0, zUpperOn);
        }
    }
}

void CViewScreen3DVEK::SetZUpperPoint(const int pt[2]) {
    // Every selected area takes the point, while StartZUpperQuery and GetZUpperPoint use only the
    // first selected one.
    for (int i = 0; i < GetAreaCount(); ++i) {
        CAreaObject3DVEK* area = AreaVEK(i);
        if (area != nullptr && area->IsSelected()) {
            area->SetZUpperPoint(pt);
        }
    }
    Invalidate();
}

BOOL CViewScreen3DVEK::StartZUpperQuery() {
    CAreaObject3DVEK* area = FirstSelectedVEK();
    return area != nullptr ? area->StartZUpperQuery(this) : 0;
}

BOOL CViewScreen3DVEK::GetZUpperPoint(int out[2]) const {
    const CAreaObject3DVEK* area = FirstSelectedVEK();
    return area != nullptr ? area->GetZUpperPoint(out) : 0;
}
