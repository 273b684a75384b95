/*
 * Builds planar area objects and draws the planar dialog's scene. An update first rebuilds each
 * object's table and extra vertices from its area, then runs the base update. Drawing puts the
 * unselected areas first, the selected one over them, then the first object's outline, then the
 * base's rulers and axis.
 */
#include "drivers/qrn/view/ViewScreen3DPlanar.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/view/AreaObject3DPlanar.h"

CAreaObjectBase* CViewScreen3DPlanar::CreateAreaObject() {
    return new CAreaObject3DPlanar(m_pDlg, GetTransform(), m_pModeInfo);
}

BOOL CViewScreen3DPlanar::UpdateAreas(CScanParam* param, int selected) {
    if (param != nullptr) {
        // Bounded by both counts, so objects beyond the parameters' area count keep their old
        // vertices.
        for (int i = 0; i < GetAreaCount() && i < param->GetAreaCount(); ++i) {
            CAreaObject3D* object = Area3D(i);
            if (object == nullptr) {
                continue;
            }
            const tagSCAN_AREA* area = param->GetArea(i);
            if (!object->BuildTableVertices(m_pModeInfo, area) ||
                !object->BuildExtraVertices(m_pModeInfo, area)) {
                // A failed build leaves the later objects unrebuilt, but the base update below
                // still runs.
                break;
            }
        }
    }
    return CViewScreen3DQRN::UpdateAreas(param, selected);
}

void CViewScreen3DPlanar::DrawAreas(CDC* dc) {
    CAreaObject3D* selected = nullptr;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CAreaObject3D* object = Area3D(i);
        if (object == nullptr) {
            continue;
        }
        if (object->IsSelected()) {
            // Only the first selected object is kept for last; any later selected object is
            // skipped here and not drawn.
            if (selected == nullptr) {
                selected = object;
            }
            continue;
        }
        object->Draw3D(dc, m_pModeInfo);
    }
    if (selected != nullptr) {
        selected->Draw3D(dc, m_pModeInfo);
    }
    if (GetAreaCount() > 0) {
        if (CAreaObject3D* first = Area3D(0)) {
            // The first object carries the preview points, so its outline is drawn once, over
            // every area.
            first->DrawOutline(dc);
        }
    }
    CViewScreen3DQRN::DrawAreas(dc);
}

void CViewScreen3DPlanar::DrawGuideCircles(CDC* dc) {
    DrawCircles(dc, GuideRadii());
}
