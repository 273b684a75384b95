/*
 * Rotary preview: makes rotary area objects and draws only area 0, then the shared rulers and axis
 * line.
 */
#include "drivers/vek/ViewScreen3DRotaryH.h"

#include "drivers/vek/AreaObject3DRotaryH.h"

CAreaObjectBase* CViewScreen3DRotaryH::CreateAreaObject() {
    return new CAreaObject3DRotaryH(m_pDlg, GetTransform(), m_pModeInfo);
}

void CViewScreen3DRotaryH::DrawAreas(CDC* dc) {
    PrepareHandles();
    if (GetAreaCount() > 0) {
        if (CAreaObject3D* first = Area3D(0)) {
            first->Draw3D(dc, m_pModeInfo);
        }
    }
    CViewScreen3DVEK::DrawAreas(dc);
}
