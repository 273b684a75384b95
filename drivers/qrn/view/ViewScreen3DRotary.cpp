/*
 * Draws the rotary view: only the first area gets its 3D drawing and outline before the base's
 * area drawing, and the guide circles skip the last radius.
 */
#include "drivers/qrn/view/ViewScreen3DRotary.h"

#include "drivers/qrn/view/AreaObject3DRotary.h"

CAreaObjectBase* CViewScreen3DRotary::CreateAreaObject() {
    return new CAreaObject3DRotary(m_pDlg, GetTransform(), m_pModeInfo);
}

void CViewScreen3DRotary::DrawAreas(CDC* dc) {
    if (GetAreaCount() > 0) {
        if (CAreaObject3D* first = Area3D(0)) {
            first->Draw3D(dc, m_pModeInfo);
            first->DrawOutline(dc);
        }
    }
    CViewScreen3DQRN::DrawAreas(dc);
}

void CViewScreen3DRotary::DrawGuideCircles(CDC* dc) {
    const std::span<const int> radii = GuideRadii();
    // An empty span is passed on unchanged, since size() - 1 would wrap.
    DrawCircles(dc, radii.empty() ? radii : radii.first(radii.size() - 1));
}
