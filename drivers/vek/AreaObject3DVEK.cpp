/*
 * Keeps one Z-upper handle per area in the 3D preview and routes mouse, cursor, transform and
 * drawing calls to it. CreateZMark makes the handle once. A move without a button sets its hover
 * flag through HoverZMark. A press on the hovered handle starts a drag, DragZMark moves it, and
 * the release ends the drag. A double-click on the selected area's handle goes to
 * StartZUpperQuery, which starts one measurement job on the screen's VEK driver. TransformVertices
 * recomputes the handle after the base lists, and Draw3D draws it only while ZMarkShown holds.
 */
#include "drivers/vek/AreaObject3DVEK.h"

#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/VEKDrv.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"
#include "stringids/VEKDrvStringIds.h"

#include <algorithm>

CAreaObject3DVEK::~CAreaObject3DVEK() = default;

void CAreaObject3DVEK::CreateZMark(const int pt[3], const float model[16]) {
    // Later calls are ignored, so a handle that already exists keeps its point and matrix.
    if (m_pZMark != nullptr) {
        return;
    }
    m_pZMark = std::make_unique<CZUpperMark>(m_pCamera, m_pMode);
    if (model != nullptr) {
        std::copy(model, model + 16, m_pZMark->m_matModel);
    }
    m_pZMark->m_nSize = ZMARK_SIZE;
    m_pZMark->m_nAnchor = 4;
    m_pZMark->m_nIconNormal = IDI_ZMARK;
    m_pZMark->m_nIconBlink = IDI_ZMARK_BLINK;
    m_pZMark->m_nIconHover = IDI_ZMARK_HOVER;
    m_pZMark->SetPoint(pt);
}

int CAreaObject3DVEK::HitTest(int x, int y) const {
    // Also HIT_NONE while no handle exists.
    return m_pZMark != nullptr && m_pZMark->HitTest(POINT{x, y}) ? HIT_ZMARK : HIT_NONE;
}

int CAreaObject3DVEK::OnLButtonDown(UINT, const POINT& pt, int*) {
    // The hover flag must already be set by HoverZMark from an earlier move, so a press without a
    // prior hover never starts a drag.
    if (m_pZMark != nullptr && m_pZMark->m_bHover && m_pZMark->HitTest(pt)) {
        m_pZMark->m_bDrag = 1;
        m_ptLast = pt;
        return 1;
    }
    return 0;
}

void CAreaObject3DVEK::OnLButtonUp(UINT, const POINT&, CScanParamUIBase*, int*) {
    if (m_pZMark != nullptr && m_pZMark->m_bDrag) {
        m_pZMark->m_bDrag = 0;
        // Hover is cleared as well, so the next drag needs a fresh hover from a move first.
        m_pZMark->m_bHover = 0;
    }
}

void CAreaObject3DVEK::OnLButtonDblClk(UINT, const POINT& pt, CViewScreenBase* screen) {
    if (IsSelected() && m_pZMark != nullptr && m_pZMark->HitTest(pt)) {
        StartZUpperQuery(screen);
    }
}

int CAreaObject3DVEK::OnSetCursor(const POINT& pt, int) {
    if (!IsSelected() || HitTest(pt.x, pt.y) != HIT_ZMARK) {
        return 0;
    }
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return 1;
}

void CAreaObject3DVEK::TransformVertices(C3DTransform* camera) {
    // The base transform runs first, then the handle recomputes its screen point on every camera
    // change.
    CAreaObject3DMachine::TransformVertices(camera);
    if (m_pZMark != nullptr) {
        m_pZMark->Recalc();
    }
}

void CAreaObject3DVEK::Draw3D(CDC* dc, const tagSCANMODEINFO*) {
    if (m_pZMark != nullptr && ZMarkShown()) {
        m_pZMark->Draw(dc);
    }
}

int CAreaObject3DVEK::DragZMark(const POINT& pt, int dx, int dy) {
    if (m_pZMark == nullptr || !m_pZMark->m_bDrag) {
        return 0;
    }
    m_pZMark->MoveBy(dx, dy);
    m_ptLast = pt;
    return 1;
}

int CAreaObject3DVEK::HoverZMark(int hit) {
    if (m_pZMark == nullptr) {
        return 0;
    }
    // Any hit code other than HIT_ZMARK clears the hover flag.
    m_pZMark->m_bHover = hit == HIT_ZMARK;
    return m_pZMark->m_bHover;
}

void CAreaObject3DVEK::SetZUpperPoint(const int pt[2]) {
    if (m_pZMark == nullptr || m_pArea == nullptr) {
        return;
    }
    // The caller supplies only x and y; z always comes from the area's z2.
    const int point[3] = {pt[0], pt[1], m_pArea->z2};
    m_pZMark->SetPoint(point);
}

BOOL CAreaObject3DVEK::GetZUpperPoint(int out[2]) const {
    if (m_pZMark == nullptr) {
        return 0;
    }
    out[0] = m_pZMark->m_pt[0];
    out[1] = m_pZMark->m_pt[1];
    return 1;
}

BOOL CAreaObject3DVEK::StartZUpperQuery(CViewScreenBase* screen) {
    // Only one Z-upper job may run at a time. While one runs, the call shows the busy message and
    // starts nothing, yet still returns 1.
    if (g_pZUpperJob.load() != nullptr) {
        AfxMessageBox(IDS_MACHINE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    // The cast yields null for screens whose driver is not a VEK driver, and then nothing is
    // measured.
    auto* driver = screen != nullptr ? dynamic_cast<CVEKDrv*>(screen->GetDriver()) : nullptr;
    if (driver == nullptr || m_pZMark == nullptr || m_pArea == nullptr) {
        return 1; // a preview without a machine measures nothing
    }
    m_pZMark->Blink(screen);
    // Without an owner window, the job gets a null dialog handle.
    const HWND dialog = m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr;
    // The handle's x and y are used with the area's z1, while SetZUpperPoint places the handle at
    // z2.
    StartZUpperJob(*driver, dialog, screen->GetMode(), m_pZMark->m_pt[0], m_pZMark->m_pt[1],
                   m_pArea->z1);
    return 1;
}
