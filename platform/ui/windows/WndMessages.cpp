// Message decoding of CWnd: the standard messages turned into calls of the
// On... handlers, and the handlers' default behaviour (the message's default
// processing, through Default()).
#include "platform/ui/windows/Wnd.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndImpl.h"

#include <QDateTime>
#include <QWidget>

// Handlers registered in the window's handler table take precedence over the On... decoding below;
// a message that neither of them takes falls to Default().
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = m_impl->handlers.find(message);
    if (it != m_impl->handlers.end()) {
        // A copy: the handler may destroy the window and delete this object.
        const auto handler = it->second;
        return handler(wParam, lParam);
    }
    bool handled = false;
    // handled comes back false only from the switch's default branch, so a message with an On...
    // handler never reaches Default() here; that handler decides for itself whether to call it.
    const LRESULT result = DispatchStandardMessage(message, wParam, lParam, handled);
    if (!handled) {
        return Default();
    }
    return result;
}

// Decodes wParam and lParam the usual way for each listed message and returns the value that
// message expects: TRUE for WM_SETTEXT and WM_DRAWITEM, and the handler's own answer for
// WM_ERASEBKGND, WM_MOUSEWHEEL, WM_SETCURSOR, WM_HELP and WM_COMMAND.
LRESULT CWnd::DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    // Both are computed for every message, but they only mean a position and key or button flags
    // in the mouse, key and context-menu cases that pass them on.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize(flags, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETTEXT:
        ApplyText(reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_TIMER:
        // A nonzero lParam is a timer callback, called directly with the current time in
        // milliseconds cut to 32 bits; OnTimer only sees timers that have no callback.
        if (lParam != 0) {
            reinterpret_cast<TIMERPROC>(lParam)(
                m_hWnd, WM_TIMER, wParam, static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch()));
        } else {
            OnTimer(wParam);
        }
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, point);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, point);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, point);
        return 0;
    case WM_MOUSEWHEEL:
        // The high word is cast to short so that a downward turn keeps its sign: a delta word of
        // 0xFF88 becomes -120.
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                           HIWORD(lParam));
    case WM_KEYDOWN:
        OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CHAR:
        OnChar(flags, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_CAPTURECHANGED:
        // Unlike the focus messages, this message carries the window taking the capture in lParam.
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point);
        return 0;
    case WM_HELP:
        return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    // The reply comes from the result that OnNotify writes, not from its BOOL; it stays 0 when
    // nothing writes it.
    case WM_NOTIFY: {
        LRESULT result = 0;
        OnNotify(wParam, lParam, &result);
        return result;
    }
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Default handlers: let the widget's own processing run.
int CWnd::OnCreate() {
    return 0;
}
void CWnd::OnDestroy() {}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
// Returns TRUE even when there is no device context or widget and nothing was painted, so the
// background counts as erased either way.
BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    // The background of the window's class: the widget's palette.
    if (QWidget* widget = ui::WidgetOf(this); dc != nullptr && widget != nullptr) {
        const QColor background = widget->palette().color(widget->backgroundRole());
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(background.red(), background.green(), background.blue()));
    }
    return TRUE;
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
// Closing destroys the window at once; an override that skips this call leaves the window open.
void CWnd::OnClose() {
    DestroyWindow();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
// Default() runs, but its result is dropped, so the message always answers FALSE here.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    Default();
    return FALSE;
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    Default();
    return FALSE;
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}
// A command from a control goes first to that control as a reflected message, and only when the
// control declines does it go to this window's map under the control's id and notification code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const auto hControl = reinterpret_cast<HWND>(lParam);
    if (hControl == nullptr) {
        // A menu (code 0) or accelerator (code 1) command.
        return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    }
    // FromHandle may find no window object for the handle; in that case the command goes straight
    // to this window's map.
    if (CWnd* control = FromHandle(hControl);
        control != nullptr && control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) {
        return TRUE;
    }
    return OnCmdMsg(nID, HIWORD(wParam), nullptr, nullptr);
}
// Runs on the child and looks up the child's own map under its dialog id and a reflected code:
// kReflectedCommandBase plus the notification code for commands, or kReflectedNotifyBase plus the
// low 16 bits of the header's code for notifications. Any other message answers FALSE.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        return DispatchMapEntry(GetDlgCtrlID(), kReflectedCommandBase + HIWORD(wParam), nullptr,
                                nullptr);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        CNotifyArgs args{header, result};
        return DispatchMapEntry(GetDlgCtrlID(),
                                kReflectedNotifyBase + static_cast<int>(header->code & 0xFFFF),
                                &args, nullptr);
    }
    return FALSE;
}
// Only children that FromHandle maps to a CButton are drawn; for any other child nothing happens,
// yet WM_DRAWITEM still answers TRUE.
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* drawItem) {
    // Not drawn here: the control draws itself.
    if (auto* button = dynamic_cast<CButton*>(FromHandle(drawItem->hwndItem))) {
        button->DrawItem(drawItem);
    }
}
// Follows the same order as OnCommand: the sending control gets the reflected notification first,
// then this window's map is tried under idFrom and the code that NotifyCode gives. A null header
// answers FALSE before either step.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    if (CWnd* control = FromHandle(static_cast<HWND>(header->hwndFrom));
        control != nullptr && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) {
        return TRUE;
    }
    CNotifyArgs args{header, result};
    return OnCmdMsg(static_cast<UINT>(header->idFrom), NotifyCode(header->code), &args, nullptr);
}
void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd*) {
    Default();
}
