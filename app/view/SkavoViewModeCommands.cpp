// The main view's mode commands: rotate, move and zoom (32790-32792), the
// coordinates mode (32793), the three rubber bands (32796-32798), leaving the
// scan-area mode (32799) and the four display modes (32820-32823), with the
// update handlers that enable and check them.
#include "app/selection/Select.h"
#include "app/shell/CommandTable.h"
#include "app/view/SkavoView.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "platform/core/CmdTarget.h"

void CSkavoView::MapModeCommands() {
    // The ranges rely on the command IDs being contiguous: every ID from ID_ROTATE_VIEW to
    // ID_VIEW_COORDINATES reaches OnViewMode, and the select and display ranges work the same way.
    MapCommandRange<CSkavoView>(ID_ROTATE_VIEW, ID_VIEW_COORDINATES, &CSkavoView::OnViewMode);
    MapUpdateCommandUIRange<CSkavoView>(ID_ROTATE_VIEW, ID_VIEW_COORDINATES,
                                        &CSkavoView::OnUpdateViewMode);
    MapCommandRange<CSkavoView>(ID_SELECT_RECT, ID_SELECT_POLYGON, &CSkavoView::OnSelectMode);
    MapUpdateCommandUIRange<CSkavoView>(ID_SELECT_RECT, ID_SELECT_POLYGON,
                                        &CSkavoView::OnUpdateSelectMode);
    MapCommand<CSkavoView>(ID_CANCEL_AREA_MODE, &CSkavoView::OnCancelAreaMode);
    MapCommandRange<CSkavoView>(ID_VIEW_POINT_CLOUD, ID_VIEW_RENDERING, &CSkavoView::OnDisplayMode);
    MapUpdateCommandUIRange<CSkavoView>(ID_VIEW_POINT_CLOUD, ID_VIEW_RENDERING,
                                        &CSkavoView::OnUpdateDisplayMode);
}

// Any ID in the range other than move, zoom and coordinates falls to the default case and sets
// rotating. The coordinates command toggles, so a second click leaves that mode.
void CSkavoView::OnViewMode(UINT nID) {
    switch (nID) {
    case ID_MOVE_VIEW:
        SetMouseMode(MOUSE_MODE_MOVE);
        break;
    case ID_ZOOM_VIEW:
        SetMouseMode(MOUSE_MODE_ZOOM);
        break;
    case ID_VIEW_COORDINATES:
        ToggleCoordinateMode();
        break;
    default:
        SetMouseMode(MOUSE_MODE_ROTATE);
        break;
    }
}

void CSkavoView::OnUpdateViewMode(CCmdUI* pCmdUI) {
    const UINT nID = pCmdUI->m_nID;
    // The check compares the current mouse mode with the mode this ID would set. The coordinates
    // item is therefore checked only while m_nMouseMode is MOUSE_MODE_COORDINATES.
    const int mode = nID == ID_VIEW_COORDINATES ? MOUSE_MODE_COORDINATES
                     : nID == ID_MOVE_VIEW      ? MOUSE_MODE_MOVE
                     : nID == ID_ZOOM_VIEW      ? MOUSE_MODE_ZOOM
                                                : MOUSE_MODE_ROTATE;
    pCmdUI->Enable(IsCommandEnabled(nID, GetCommandState()));
    pCmdUI->SetCheck(m_nMouseMode == mode ? 1 : 0);
}

void CSkavoView::OnSelectMode(UINT nID) {
    // The ID's offset becomes the sub-mode's offset, so the select IDs must stay in the same order
    // as the select modes. For example, ID_SELECT_RECT + 2 gives SELECT_MODE_RECT + 2.
    // SetSelectMode returns early on the current sub-mode, so clicking it again keeps the
    // selection.
    SetSelectMode(static_cast<int>(nID - ID_SELECT_RECT) + SELECT_MODE_RECT);
}

void CSkavoView::OnUpdateSelectMode(CCmdUI* pCmdUI) {
    // Uses the same offset as OnSelectMode, so the checked item is the one that command set.
    const int sub = static_cast<int>(pCmdUI->m_nID - ID_SELECT_RECT) + SELECT_MODE_RECT;
    pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID, GetCommandState()));
    pCmdUI->SetCheck(m_nSelectMode == sub ? 1 : 0);
}

void CSkavoView::OnCancelAreaMode() {
    // The fields are written directly, so the previous modes are not recorded, no repaint is asked
    // for here and the coordinate bar is left alone.
    m_nMouseMode = MOUSE_MODE_ROTATE;
    m_nSelectMode = SELECT_MODE_NONE;
    HideScanToolGuides(); // the tools stay
}

// The display mode of a display command; Rendering follows "RendBackFace".
int CSkavoView::DisplayModeOf(UINT nID) const {
    switch (nID) {
    case ID_VIEW_POINT_CLOUD:
        return 0;
    case ID_VIEW_HIDE_LINES:
        return 2;
    case ID_VIEW_RENDERING:
        // The preference is read on each call, so the value picked depends on the setting at the
        // moment the command runs.
        return RendersBackFaces() ? 3 : 4;
    default:
        return 1;
    }
}

void CSkavoView::OnDisplayMode(UINT nID) {
    // SetDisplayMode changes nothing and redraws nothing when the active screen already has this
    // render mode.
    SetDisplayMode(DisplayModeOf(nID));
}

void CSkavoView::OnUpdateDisplayMode(CCmdUI* pCmdUI) {
    const UINT nID = pCmdUI->m_nID;
    // Rendering counts as shown under either of its two values, so its radio stays on even if the
    // back-face preference changed after it was chosen.
    const BOOL shown = nID == ID_VIEW_RENDERING ? (m_nDisplayMode == 3 || m_nDisplayMode == 4)
                                                : m_nDisplayMode == DisplayModeOf(nID);
    pCmdUI->Enable(IsCommandEnabled(nID, GetCommandState()));
    pCmdUI->SetRadio(shown);
}
