// The main view's keyboard and cursor: Space, Ctrl and Shift held down make
// a temporary rotate, move or zoom mode; the arrow keys turn the camera; the
// cursor shows the mode, and the status bar the hint of the scan-area mode.
#include "app/frame/MainFrame.h"
#include "app/selection/CameraAngles.h"
#include "app/selection/ScanToolSetup.h"
#include "app/view/SkavoView.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/KeyState.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/windows/Messages.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/engine/Constants.h"

namespace {

// Cursor resources of the program.
constexpr UINT IDC_ROTATE_VIEW = 111;
constexpr UINT IDC_MOVE_VIEW = 112;
constexpr UINT IDC_ZOOM_VIEW = 113;
constexpr UINT IDC_SELECT_AREA = 207;
// Bit of a key message's flags: the key was already down (auto-repeat).
constexpr UINT KEY_PREVIOUSLY_DOWN = 0x4000;

bool IsArrowKey(UINT nChar) {
    return nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
}

// The temporary mode of a mode key, 0 for any other key.
int KeyModeOf(UINT nChar) {
    switch (nChar) {
    case VK_SPACE:
        return CSkavoView::KEY_MODE_ROTATE;
    case VK_CONTROL:
        return CSkavoView::KEY_MODE_MOVE;
    case VK_SHIFT:
        return CSkavoView::KEY_MODE_ZOOM;
    default:
        return CSkavoView::KEY_MODE_NONE;
    }
}

HCURSOR ModeCursor(int mouseMode) {
    switch (mouseMode) {
    case CSkavoView::MOUSE_MODE_ROTATE:
        return LoadCursor(IDC_ROTATE_VIEW);
    case CSkavoView::MOUSE_MODE_MOVE:
        return LoadCursor(IDC_MOVE_VIEW);
    case CSkavoView::MOUSE_MODE_ZOOM:
        return LoadCursor(IDC_ZOOM_VIEW);
    case CSkavoView::MOUSE_MODE_SELECT:
        return LoadCursor(IDC_SELECT_AREA);
    default:
        return nullptr;
    }
}

} // namespace

BOOL CSkavoView::IsBandSelectMode() const {
    return m_nSelectMode == SELECT_MODE_RECT || m_nSelectMode == SELECT_MODE_ELLIPSE ||
           m_nSelectMode == SELECT_MODE_POLYGON;
}

void CSkavoView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!HasViewData()) {
        return;
    }
    if (const int keyMode = KeyModeOf(nChar); keyMode != KEY_MODE_NONE) {
        if ((nFlags & KEY_PREVIOUSLY_DOWN) == 0) {
            m_nKeyMode = keyMode;
            RefreshCursor();
        }
    } else if (IsArrowKey(nChar)) {
        TurnByArrow(nChar);
    } else {
        m_nKeyMode = KEY_MODE_NONE;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSkavoView::TurnByArrow(UINT nChar) {
    if (IsBandSelectMode()) {
        return;
    }
    const EGuideAxis guide = PlanarGuide();
    if (guide != EGuideAxis::NONE && HoldsCapture()) {
        return;
    }
    float angles[3];
    GetCameraAngles(&angles[0], &angles[1], &angles[2]);
    TurnByArrowKey(angles, nChar, guide);
    SetCameraAngles(angles[0], angles[1], angles[2]);
    UpdateViews(GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW);
}

void CSkavoView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!HasViewData()) {
        return;
    }
    if (KeyModeOf(nChar) != KEY_MODE_NONE) {
        m_nKeyMode = KEY_MODE_NONE;
        RefreshCursor();
    } else if (IsArrowKey(nChar)) {
        if (!IsBandSelectMode()) {
            UpdateViews(GLVIEW_UPDATE_REDRAW);
        }
    } else {
        m_nKeyMode = KEY_MODE_NONE;
    }
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CSkavoView::RefreshCursor() {
    OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

HCURSOR CSkavoView::ChooseCursor() const {
    if (!HasViewData()) {
        return LoadStandardCursor(IDC_ARROW);
    }
    if (m_bBusy) {
        return LoadStandardCursor(IDC_WAIT);
    }
    int shown = m_nMouseMode;
    if (m_nKeyMode != KEY_MODE_NONE) {
        // Shift over a rubber band adds to the selection: the arrow.
        shown = m_nKeyMode == KEY_MODE_ZOOM && !ShiftZooms() ? 0 : EffectiveMouseMode();
    }
    HCURSOR cursor = ModeCursor(shown);
    return cursor != nullptr ? cursor : LoadStandardCursor(IDC_ARROW);
}

BOOL CSkavoView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest != HTCLIENT) {
        return FALSE;
    }
    if (C3DGLView::OnSetCursor(pWnd, nHitTest, message)) {
        return TRUE;
    }
    SetCursor(ChooseCursor());
    ShowAreaModeHint();
    return TRUE;
}

namespace {

// The gesture the scan-area tool of the kind wants: a box dragged over the
// data, a line dragged along it or a point clicked on it.
UINT AreaModeHintOf(int nToolKind) {
    switch (nToolKind) {
    case SCAN_TOOL_LINE_ROTARY:
    case SCAN_TOOL_LINE_PLANAR:
        return IDS_AREA_MODE_HINT_LINE;
    case SCAN_TOOL_POINT:
        return IDS_AREA_MODE_HINT_POINT;
    default:
        return IDS_AREA_MODE_HINT;
    }
}

} // namespace

void CSkavoView::ShowAreaModeHint() {
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr) {
        return;
    }
    if (m_nSelectMode == SELECT_MODE_AREA) {
        pFrame->LockStatusText(TRUE);
        CString text;
        text.LoadString(AreaModeHintOf(m_nToolKind));
        pFrame->SetStatusText(text);
        m_bAreaHintShown = TRUE;
    } else if (m_bAreaHintShown && !m_bBusy) {
        // Only the lock taken for the hint is released: a busy view keeps
        // its "Working..." text.
        pFrame->LockStatusText(FALSE);
        m_bAreaHintShown = FALSE;
    }
}
