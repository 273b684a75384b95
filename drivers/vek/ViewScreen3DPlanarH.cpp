/*
 * Planar preview on the rotary axis: creates planar area objects, rebuilds each area's table and
 * extra vertex lists on update, and draws the selected surface after the others.
 */
#include "drivers/vek/ViewScreen3DPlanarH.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/vek/AreaObject3DPlanarH.h"

#include <algorithm>

CAreaObjectBase* CViewScreen3DPlanarH::CreateAreaObject() {
    return new CAreaObject3DPlanarH(m_pDlg, GetTransform(), m_pModeInfo);
}

BOOL CViewScreen3DPlanarH::UpdateAreas(CScanParam* param, int selected) {
    if (param != nullptr) {
        // Only indices both lists have are rebuilt; a missing object or area is skipped, and the
        // first failed build returns 0 before the base update runs.
        const int count = std::min(GetAreaCount(), param->GetAreaCount());
        for (int i = 0; i < count; ++i) {
            CAreaObject3D* object = Area3D(i);
            const tagSCAN_AREA* area = param->GetArea(i);
            if (object == nullptr || area == nullptr) {
                continue;
            }
            if (!object->BuildTableVertices(m_pModeInfo, area) ||
                !object->BuildExtraVertices(m_pModeInfo, area)) {
                return 0;
            }
        }
    }
    return CViewScreen3DVEK::UpdateAreas(param, selected);
}

void CViewScreen3DPlanarH::DrawAreas(CDC* dc) {
    PrepareHandles();
    int selected = -1;
    for (int i = 0; i < GetAreaCount(); ++i) {
        CAreaObject3D* object = Area3D(i);
        if (object == nullptr) {
            continue;
        }
        if (object->IsSelected()) {
            // Only the first selected area is kept; it is drawn after every unselected one so it
            // lies on top.
            selected = selected < 0 ? i : selected;
        } else {
            object->Draw3D(dc, m_pModeInfo);
        }
    }
    if (selected >= 0) {
        Area3D(selected)->Draw3D(dc, m_pModeInfo);
    }
    CViewScreen3DVEK::DrawAreas(dc);
}
