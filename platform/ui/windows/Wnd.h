// CWnd: a window, addressed by a handle that other threads and other modules
// (the driver libraries) may hold. Messages reach the window through
// WindowProc, which turns the standard ones into calls of the virtual On...
// handlers; other messages go to handlers registered by number
// (SetMessageHandler) or to an override of WindowProc. A handler lets the
// message's default processing run by calling Default(). All window
// operations run on the GUI thread; only SendMessage, PostMessage and
// IsWindow may be called from any thread.
//
// Lifetime follows the original framework: DestroyWindow sends WM_DESTROY
// (OnDestroy) and calls PostNcDestroy before it returns, so a window object
// that deletes itself there (frames, modeless dialogs) may do so from any of
// its handlers; the window's widget disappears at once and is freed once no
// handler can still be using it.
//
// Every window kind draws the same way: device contexts on the window (a
// paint DC inside OnPaint, a client DC anywhere) draw on the window's
// surface. A window kind asks for the surface it needs by overriding
// GetSurfaceRequest (OpenGL with a pixel format instead of pixels).
#pragma once

#include "platform/core/CmdTarget.h"
#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/gl/GlContext.h"
#include "platform/ui/windows/Handles.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Styles.h"

#include <functional>
#include <memory>
#include <string>

class CDC;
class CFont;
struct DRAWITEMSTRUCT;

namespace ui {
struct WindowInternals;
// The class of widget behind a window (layer-internal; see qt/WindowWidgets.h).
enum class WidgetClass : int;
} // namespace ui

// What a window draws on.
struct WindowSurfaceRequest {
    enum Kind { Pixels, OpenGL };
    Kind kind = Pixels;
    GLPixelFormat glFormat; // for OpenGL: the format of the window's context
};

// Placement of a top-level window: its normal (restored) rectangle, frame
// included, and how it shows.
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition{0, 0};
    POINT ptMaxPosition{0, 0};
    RECT rcNormalPosition{0, 0, 0, 0};
};

using TIMERPROC = void (*)(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD time);

// A message before it is dispatched (PreTranslateMessage).
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
using LPMSG = MSG*;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window of a handle (of any module); nullptr for a destroyed window.
    // GUI thread only.
    static CWnd* FromHandle(HWND hWnd);

    // Creates a window: a child of parent when style has WS_CHILD, else a
    // top-level window owned by parent's top-level window (it stays above
    // its owner and is destroyed with it).
    virtual BOOL Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    virtual BOOL DestroyWindow();
    // Takes over the dialog's control of the id: this object becomes that
    // window (same handle) and receives its messages.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Handler for one message number; it wins over the built-in decoding.
    void SetMessageHandler(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    // Lets the widget's own processing of the current message run (controls).
    LRESULT Default();

    // An input message (key press, mouse-button press) for this window or
    // one of its children, before the window it is for sees it. TRUE when it
    // was used up: the window it is for never gets it. By default nothing.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Gives the message to the PreTranslateMessage of its window, then of
    // each parent in turn up to the window's top-level window (a window
    // owned by another is top-level: its owner is not asked), until one uses
    // it up. TRUE when one did.
    static BOOL WalkPreTranslateTree(MSG* pMsg);

    // Timers: WM_TIMER with idEvent every elapseMs, or proc when given.
    UINT_PTR SetTimer(UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR idEvent);

    // Mouse capture: all mouse messages go to this window until released.
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Painting. GetDC gives a DC on the window's surface; what is drawn shows
    // at the next repaint. ReleaseDC deletes it.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL bErase = TRUE);
    void UpdateWindow();
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // State and geometry.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    // A top-level window's placement; FALSE for a window without a widget.
    // SetWindowPlacement also refuses (FALSE, nothing changes) a normal
    // rectangle that cannot be a window's (IsWindowRect, Desktop.h).
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void SetWindowText(LPCTSTR text);
    std::string GetWindowText() const;
    // The font the window shows its text in. SetFont does not take the font
    // over: it must live as long as the window uses it. GetFont gives the
    // font set, else the window's own (a dialog's controls: the dialog's
    // font), kept by the window; null for a window without a widget.
    void SetFont(CFont* font, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    // The parent of a child window, the owner of a top-level one.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    // The top-level window that holds this one (itself when top-level).
    CWnd* GetTopLevelParent() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* WindowFromPoint(POINT screenPoint);

    // Children by control id.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    void SetDlgItemText(int id, LPCTSTR text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);

    // Style bits given at creation or in the dialog template.
    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style) { m_dwStyle = style; }

protected:
    virtual int OnCreate();
    virtual void OnDestroy();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR idEvent);
    virtual void OnClose();
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint screenPoint);
    virtual BOOL OnSetCursor(CWnd* wnd, UINT nHitTest, UINT message);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnCaptureChanged(CWnd* wnd);
    // wnd: the window right-clicked (a child's request reaches its parent
    // unless the child handles it); screenPoint (-1, -1) for the keyboard.
    virtual void OnContextMenu(CWnd* wnd, CPoint screenPoint);
    // F1: info names the window that had the focus (hItemHandle).
    virtual BOOL OnHelpInfo(HELPINFO* info);
    // WM_COMMAND: a control's notification is first reflected to the control
    // (OnChildNotify), then it and every menu or accelerator command go
    // through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflected to the control first, then through OnCmdMsg.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification of this control to its parent (WM_COMMAND, WM_NOTIFY):
    // TRUE when the control handled it itself (its reflected entries).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Message-map entries of a control for its own reflected notifications.
    template <class T> void MapReflectedCommand(UINT code, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        AddEntry(kReflectedCommandBase + static_cast<int>(code & 0xFFFF), 0, ~0u,
                 [self, handler](UINT, void*) { (self->*handler)(); });
    }
    template <class T> void MapReflectedNotify(UINT code, void (T::*handler)(NMHDR*, LRESULT*)) {
        T* self = static_cast<T*>(this);
        AddEntry(kReflectedNotifyBase + static_cast<int>(code & 0xFFFF), 0, ~0u,
                 [self, handler](UINT, void* extra) {
                     auto* args = static_cast<CNotifyArgs*>(extra);
                     (self->*handler)(args->pHeader, args->pResult);
                 });
    }
    static constexpr int kReflectedCommandBase = 0x20000;
    static constexpr int kReflectedNotifyBase = 0x30000;
    // WM_DRAWITEM: by default the owner-drawn control draws itself (CButton::DrawItem).
    virtual void OnDrawItem(int idCtl, DRAWITEMSTRUCT* drawItem);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* scrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* scrollBar);
    // Called last while the window is destroyed; a self-deleting window
    // deletes itself here.
    virtual void PostNcDestroy() {}

    // The surface the window draws on, asked once when the window is made.
    virtual WindowSurfaceRequest GetSurfaceRequest() const { return {}; }

    // Create with the layer's widget class of a window kind (dialogs, frames).
    BOOL CreateWindowOf(ui::WidgetClass widgetClass, LPCTSTR title, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);

    DWORD m_dwStyle = 0;

public:
    // The window's state on the toolkit side, known only inside the layer.
    struct Impl;

private:
    friend struct ui::WindowInternals;
    LRESULT DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void ApplyText(LPCTSTR text);

    std::unique_ptr<Impl> m_impl;
};

// Handle-based calls, usable from any thread and with handles of any module.
// A cross-thread SendMessage runs the handler on the GUI thread and returns
// its result; it returns 0 for a handle whose window is gone. IsWindow
// answers at once, from the table of windows.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);
