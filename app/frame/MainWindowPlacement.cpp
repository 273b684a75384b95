/*
 * Stores the main frame's normal rectangle and its show state in the profile section "Window", and
 * restores them. A saved rectangle is used only when all four sides are present and form a window
 * rectangle. It is then fitted into the work area.
 */
#include "app/frame/MainWindowPlacement.h"

#include "platform/ui/windows/WinApp.h"

namespace {

constexpr LPCTSTR kSection = "Window";

} // namespace

void RestoreWindowPlacement(CFrameWnd& frame) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return;
    }
    // A -1 default marks a value the profile does not have.
    const int left = static_cast<int>(app->GetProfileInt(kSection, "Left", -1));
    const int right = static_cast<int>(app->GetProfileInt(kSection, "Right", -1));
    const int top = static_cast<int>(app->GetProfileInt(kSection, "Top", -1));
    const int bottom = static_cast<int>(app->GetProfileInt(kSection, "Bottom", -1));
    const RECT saved{left, top, right, bottom};
    // A rectangle that cannot be a window's (a damaged settings file) leaves
    // the default placement, as missing values do.
    if (left != -1 && right != -1 && top != -1 && bottom != -1 && IsWindowRect(saved)) {
        WINDOWPLACEMENT placement;
        // The rectangle is fitted into the current work area before it is applied.
        placement.rcNormalPosition = FitRectToWorkArea(saved, CFrameWnd::GetWorkArea());
        frame.SetWindowPlacement(&placement);
    }
    // The show command is read even when the rectangle was not used; a missing entry gives
    // SW_SHOWNORMAL.
    app->m_nCmdShow = static_cast<int>(app->GetProfileInt(kSection, "Show", SW_SHOWNORMAL));
}

void SaveWindowPlacement(const CFrameWnd& frame) {
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement;
    if (app == nullptr || !frame.GetWindowPlacement(&placement)) {
        return;
    }
    const RECT& r = placement.rcNormalPosition;
    app->WriteProfileInt(kSection, "Left", r.left);
    app->WriteProfileInt(kSection, "Right", r.right);
    app->WriteProfileInt(kSection, "Top", r.top);
    app->WriteProfileInt(kSection, "Bottom", r.bottom);
    // Any state other than maximised, minimised included, is stored as SW_SHOWNORMAL.
    app->WriteProfileInt(kSection, "Show",
                         placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}
