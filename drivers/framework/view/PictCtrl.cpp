/*
 * Passes the picture control's mouse input on to its parent dialog. Each button and move handler
 * goes through ForwardToParent, which turns the point into the parent's client coordinates by way
 * of the screen and sends the same message. The wheel goes on with its screen point unchanged.
 */
#include "drivers/framework/view/PictCtrl.h"

#include "platform/ui/windows/Messages.h"

void CPictCtrl::ForwardToParent(UINT message, UINT nFlags, CPoint point) {
    CWnd* parent = GetParent();
    if (parent != nullptr) {
        POINT p = point;
        ClientToScreen(&p);
        parent->ScreenToClient(&p);
        // The cast to WORD keeps the low 16 bits of each coordinate, so a point left of or above
        // the parent's client area arrives as a negative value that GET_X_LPARAM and GET_Y_LPARAM
        // recover. SendMessage returns only after the parent has handled the message.
        parent->SendMessage(message, nFlags,
                            MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    // The control's default processing still runs after the parent has handled the message.
    Default();
}

void CPictCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    ForwardToParent(WM_LBUTTONDOWN, nFlags, point);
}

void CPictCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    ForwardToParent(WM_LBUTTONUP, nFlags, point);
}

void CPictCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    ForwardToParent(WM_LBUTTONDBLCLK, nFlags, point);
}

void CPictCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    ForwardToParent(WM_RBUTTONDOWN, nFlags, point);
}

void CPictCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    ForwardToParent(WM_RBUTTONUP, nFlags, point);
}

void CPictCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    ForwardToParent(WM_MOUSEMOVE, nFlags, point);
}

BOOL CPictCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint) {
    CWnd* parent = GetParent();
    if (parent != nullptr) {
        parent->SendMessage(
            WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(nFlags), static_cast<WORD>(zDelta)),
            MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y)));
    }
    // No default processing: it would hand the wheel to the parent a second time.
    return TRUE;
}
