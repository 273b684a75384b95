// CPictCtrl: the picture control of a scan-area dialog. It passes the mouse
// on to the dialog: button and move messages with the point in the dialog's
// client coordinates, the wheel with its screen point, so that the dialog
// hands everything to its view screen.
#pragma once

#include "platform/ui/controls/Controls.h"

class CPictCtrl : public CStatic {
protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint) override;

private:
    // Sends the message to the parent with the point made the parent's.
    void ForwardToParent(UINT message, UINT nFlags, CPoint point);
};
