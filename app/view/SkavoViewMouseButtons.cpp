// The main view's mouse buttons and moves: the guard, the effective mode a
// held key makes, the press that fixes that mode for the whole drag, the
// right button that ends selecting, and the rotate, move and zoom drags.
#include "app/selection/CameraAngles.h"
#include "app/selection/Select.h"
#include "app/shell/CommandTable.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "model/Progress.h"
#include "platform/ui/windows/Messages.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

BOOL CSkavoView::HasViewData() const {
    const CSkavoDoc* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->HasData();
}

BOOL CSkavoView::AcceptsMouse() const {
    // The right-button handlers check only HasViewData, so they still run while the view is busy
    // or progress is active.
    return HasViewData() && !m_bBusy && g_bProgressActive == 0;
}

// A held key overrides the stored mode. The zoom key does so only when ShiftZooms holds, so during
// rectangle, ellipse or polygon selecting it leaves the mode as it is.
int CSkavoView::EffectiveMouseMode() const {
    switch (m_nKeyMode) {
    case KEY_MODE_ROTATE:
        return MOUSE_MODE_ROTATE;
    case KEY_MODE_MOVE:
        return MOUSE_MODE_MOVE;
    case KEY_MODE_ZOOM:
        return ShiftZooms() ? MOUSE_MODE_ZOOM : m_nMouseMode;
    default:
        return m_nMouseMode;
    }
}

int CSkavoView::EffectiveSelectMode() const {
    // Mirrors EffectiveMouseMode: whenever a key overrides the mouse mode, the select mode reads
    // as none.
    if (m_nKeyMode == KEY_MODE_ROTATE || m_nKeyMode == KEY_MODE_MOVE ||
        (m_nKeyMode == KEY_MODE_ZOOM && ShiftZooms())) {
        return SELECT_MODE_NONE;
    }
    return m_nSelectMode;
}

BOOL CSkavoView::ShiftZooms() const {
    return m_nSelectMode == SELECT_MODE_NONE || m_nSelectMode == SELECT_MODE_AREA;
}

BOOL CSkavoView::HoldsCapture() const {
    return CWnd::GetCapture() == this;
}

void CSkavoView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!AcceptsMouse()) {
        return;
    }
    C3DGLView::OnLButtonDown(nFlags, point);
    // The stored modes are saved, then the effective ones are written into the members. The drag,
    // move and release handlers therefore see one fixed mode for the whole press even if the key
    // is let go. OnLButtonUp restores the saved modes.
    m_nHeldMouseMode = m_nMouseMode;
    m_nHeldSelectMode = m_nSelectMode;
    m_bPressHeld = TRUE;
    const int mouseMode = EffectiveMouseMode();
    const int selectMode = EffectiveSelectMode();
    m_nMouseMode = mouseMode;
    m_nSelectMode = selectMode;
    switch (m_nMouseMode) {
    case MOUSE_MODE_ROTATE:
    case MOUSE_MODE_MOVE:
    case MOUSE_MODE_ZOOM:
        // Only the camera modes take capture; RotateDrag and CameraDrag do nothing without it, so
        // a plain hover never moves the camera.
        SetCapture();
        break;
    case MOUSE_MODE_COORDINATES:
        CoordPress(point.x, point.y);
        break;
    case MOUSE_MODE_SELECT:
        // While scanning, a select press starts no rubber band.
        if (!IsScanning()) {
            SelectPress(point.x, point.y);
        }
        break;
    default:
        break;
    }
    // Set after the press handlers, so the first drag delta counts from the press point.
    m_ptAnchor = m_ptLast = point;
}

void CSkavoView::SelectPress(int x, int y) {
    switch (m_nSelectMode) {
    case SELECT_MODE_RECT:
        RectPress(x, y);
        break;
    case SELECT_MODE_ELLIPSE:
        EllipsePress(x, y);
        break;
    case SELECT_MODE_POLYGON:
        PolyPress(x, y);
        break;
    case SELECT_MODE_AREA:
        AreaPress(x, y);
        break;
    default:
        break;
    }
}

void CSkavoView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!AcceptsMouse()) {
        return;
    }
    C3DGLView::OnLButtonUp(nFlags, point);
    m_ptLast = point;
    switch (m_nMouseMode) {
    case MOUSE_MODE_ROTATE:
    case MOUSE_MODE_MOVE:
    case MOUSE_MODE_ZOOM:
        ReleaseCapture();
        // The drags draw with the quick hint; the release draws the full picture once.
        UpdateViews(GLVIEW_UPDATE_REDRAW); // the full drawing after the quick ones
        break;
    case MOUSE_MODE_SELECT:
        if (m_nSelectMode == SELECT_MODE_RECT) {
            RectRelease();
        } else if (m_nSelectMode == SELECT_MODE_ELLIPSE) {
            EllipseRelease();
        } else if (m_nSelectMode == SELECT_MODE_AREA) {
            AreaRelease(point.x, point.y);
        }
        break;
    default:
        break;
    }
    // Only a press this view saw fixed a mode to give back: a release alone
    // (its press ignored while busy, or made in another window) keeps the
    // modes chosen since.
    if (m_bPressHeld) {
        m_nMouseMode = m_nHeldMouseMode;
        m_nSelectMode = m_nHeldSelectMode;
        m_bPressHeld = FALSE;
    }
}

void CSkavoView::OnLButtonDblClk(UINT, CPoint) {
    if (!AcceptsMouse()) {
        return;
    }
    if (m_nSelectMode == SELECT_MODE_POLYGON) {
        PolyClose();
    } else if (m_nSelectMode == SELECT_MODE_AREA) {
        AreaDblClk();
    }
    UpdateViews(GLVIEW_UPDATE_REPAINT);
}

void CSkavoView::OnRButtonDown(UINT nFlags, CPoint point) {
    if (!HasViewData()) {
        return;
    }
    m_bRButton = TRUE;
    CWnd::OnRButtonDown(nFlags, point);
    // The rotate key or rotate mode captures, and RotateDrag then receives m_bRButton, so the
    // right button turns the camera in a different way.
    if (m_nKeyMode == KEY_MODE_ROTATE) {
        SetCapture();
    } else if (m_nKeyMode == KEY_MODE_MOVE || (m_nKeyMode == KEY_MODE_ZOOM && ShiftZooms())) {
        // the held key's mode has no right-button drag
    } else if (m_nMouseMode == MOUSE_MODE_ROTATE) {
        SetCapture();
    }
    m_ptAnchor = m_ptLast = point;
}

void CSkavoView::OnRButtonUp(UINT nFlags, CPoint point) {
    if (!HasViewData()) {
        return;
    }
    CWnd::OnRButtonUp(nFlags, point);
    m_ptLast = point;
    m_bRButton = FALSE;
    // The modes come from the key state at release. In coordinates mode the right button returns
    // the view to rotating. With a select sub-mode, the scan areas are reset only in area mode.
    // The cancel command is sent synchronously, so the modes are rotate and none before the tools
    // are dropped.
    const int mouseMode = EffectiveMouseMode();
    const int selectMode = EffectiveSelectMode();
    if (mouseMode == MOUSE_MODE_ROTATE) {
        ReleaseCapture();
        UpdateViews(GLVIEW_UPDATE_REDRAW);
    } else if (mouseMode == MOUSE_MODE_COORDINATES) {
        ResetSelection(FALSE);
        DropSelectTools();
        SetMouseMode(MOUSE_MODE_ROTATE);
    } else if (mouseMode == MOUSE_MODE_SELECT && selectMode != SELECT_MODE_NONE) {
        ResetSelection(selectMode == SELECT_MODE_AREA);
        SendMessage(WM_COMMAND, ID_CANCEL_AREA_MODE, 0);
        DropSelectTools();
        UpdateViews(GLVIEW_UPDATE_REPAINT);
    }
    // Called in every case, including when this view never took capture.
    ReleaseCapture();
}

void CSkavoView::OnMouseMove(UINT nFlags, CPoint point) {
    if (!AcceptsMouse()) {
        return;
    }
    C3DGLView::OnMouseMove(nFlags, point);
    // The left press has already fixed the members for a drag. With no button down, a held key
    // still changes what hovering does.
    switch (EffectiveMouseMode()) {
    case MOUSE_MODE_ROTATE:
        RotateDrag(point);
        break;
    case MOUSE_MODE_MOVE:
        MoveDrag(point);
        break;
    case MOUSE_MODE_ZOOM:
        ZoomDrag(point);
        break;
    case MOUSE_MODE_COORDINATES:
        CoordHover(point.x, point.y);
        break;
    case MOUSE_MODE_SELECT:
        SelectDrag(point.x, point.y);
        break;
    default:
        break;
    }
}

void CSkavoView::SelectDrag(int x, int y) {
    switch (EffectiveSelectMode()) {
    case SELECT_MODE_RECT:
        RectDrag(x, y);
        break;
    case SELECT_MODE_ELLIPSE:
        EllipseDrag(x, y);
        break;
    case SELECT_MODE_POLYGON:
        PolyDrag(x, y);
        break;
    case SELECT_MODE_AREA:
        AreaDrag(x, y);
        break;
    default:
        break;
    }
}

void CSkavoView::RotateDrag(CPoint point) {
    if (!HoldsCapture()) {
        return;
    }
    float angles[3];
    GetCameraAngles(&angles[0], &angles[1], &angles[2]);
    // Each move turns by its own step from the last point. For example, a move from (100,50) to
    // (104,47) gives a step of 4 and -3.
    TurnByDrag(angles, point.x - m_ptLast.x, point.y - m_ptLast.y, m_bRButton, PlanarGuide());
    SetCameraAngles(angles[0], angles[1], angles[2]);
    // The guided surface follows the angles that were just set.
    UpdateGuidedSurface();
    m_ptLast = point;
    UpdateViews(GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW);
}

void CSkavoView::MoveDrag(CPoint point) {
    CameraDrag(point, &IGLViewScreen::Pan);
}

void CSkavoView::ZoomDrag(CPoint point) {
    CameraDrag(point, &IGLViewScreen::ZoomDrag);
}

// Pan and zoom share this helper through a member-function pointer. m_ptLast advances even without
// a screen, so a later screen gets no jump.
void CSkavoView::CameraDrag(CPoint point, void (IGLViewScreen::*drag)(const POINT*, const POINT*)) {
    if (!HoldsCapture()) {
        return;
    }
    if (IGLViewScreen* pScreen = ActiveScreen()) {
        const POINT from = m_ptLast;
        const POINT to = point;
        (pScreen->*drag)(&from, &to);
    }
    m_ptLast = point;
    UpdateViews(GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW);
}
