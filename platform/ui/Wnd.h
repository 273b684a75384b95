// CWnd: a window over a Qt widget, addressed by a handle that other threads
// may hold. Messages reach the window through WindowProc, which turns the
// standard ones into calls of the virtual On... handlers; other messages go
// to handlers registered by number (SetMessageHandler) or to an override of
// WindowProc. All window operations run on the GUI thread; only SendMessage
// and PostMessage (and IsWindow) may be called from any thread.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

#include <functional>
#include <memory>
#include <string>

class CDC;
class QWidget;
struct DRAWITEMSTRUCT;

using TIMERPROC = void (*)(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD time);

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window of a handle; nullptr for a destroyed window. GUI thread only.
    static CWnd* FromHandle(HWND hWnd);
    // The window a Qt widget belongs to, if any.
    static CWnd* FromWidget(const QWidget* widget);

    // Creates a plain window (child when parent is given and style has
    // WS_CHILD, top-level otherwise) with its own drawing surface.
    virtual BOOL Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    virtual BOOL DestroyWindow();
    // Makes this object the window of an existing widget (controls of dialogs).
    void Attach(QWidget* widget);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    QWidget* GetWidget() const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Handler for one message number; it wins over the built-in decoding.
    void SetMessageHandler(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    // Lets the widget's own processing of the current message run (controls).
    LRESULT Default();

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
    void SetWindowText(LPCTSTR text);
    std::string GetWindowText() const;
    CWnd* GetParent() const;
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
    virtual void OnContextMenu(CWnd* wnd, CPoint screenPoint);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_DRAWITEM: by default the owner-drawn control draws itself (CButton::DrawItem).
    virtual void OnDrawItem(int idCtl, DRAWITEMSTRUCT* drawItem);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* scrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* scrollBar);
    // Called after the window is gone; a self-deleting window deletes itself here.
    virtual void PostNcDestroy() {}

    // Builds the widget Create makes; subclasses (dialogs, GL views) supply their own.
    virtual QWidget* CreateWidget(QWidget* parent);

    DWORD m_dwStyle = 0;

private:
    friend class WndBridge;
    LRESULT DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void ApplyText(LPCTSTR text);
    void WidgetDestroyed();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Handle-based calls, usable from any thread. A cross-thread SendMessage runs
// the handler on the GUI thread and returns its result; it returns 0 for a
// handle whose window is gone.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);
