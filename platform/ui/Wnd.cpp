/*
 * Implements CWnd on a QWidget. Create makes the widget (a SurfaceWidget by default), and Attach
 * registers it for an HWND, installs an event-filter bridge and watches its destroyed signal.
 * Messages reach WindowProc through SendMessage, run on the GUI thread, or PostMessage, queued
 * there; a handler from SetMessageHandler wins, else a switch calls the On* virtuals, many of
 * whose defaults just call Default. Teardown goes through WidgetDestroyed, whether the widget dies
 * first or DestroyWindow is called. Mouse capture is one process-wide pointer shared by all
 * windows.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/Controls.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/WndImpl.h"
#include "platform/ui/WndRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

// The window holding mouse capture, or null; the destructor and WidgetDestroyed both clear it when
// it points at their window.
CWnd* g_capture = nullptr;

// Dynamic property holding each widget's control id, which GetDlgItem searches.
constexpr const char* kControlIdProperty = "skavo.ctrlId";

// RECT stores edges while QRect takes width and height; e.g. {10,20,110,70} becomes 100x50 at
// (10,20).
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) {}

CWnd::~CWnd() {
    // A window destroyed while it still has a registered widget tears that widget down first.
    if (m_impl->widget != nullptr && m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_hWnd != nullptr) {
        ui::UnregisterWindow(m_hWnd);
    }
    if (g_capture == this) {
        g_capture = nullptr;
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return ui::LookupWindow(hWnd);
}

CWnd* CWnd::FromWidget(const QWidget* widget) {
    return ui::WindowOfWidget(widget);
}

QWidget* CWnd::GetWidget() const {
    return m_impl->widget;
}

// Overridable factory; the default gives a plain window its own drawing surface.
QWidget* CWnd::CreateWidget(QWidget* parent) {
    return new SurfaceWidget(parent);
}

BOOL CWnd::Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // A CWnd holds at most one window, so creating again fails.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_dwStyle = style;
    QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
    // Only a WS_CHILD window is placed inside its parent's widget; others start without a parent.
    QWidget* widget = CreateWidget((style & WS_CHILD) ? parentWidget : nullptr);
    if ((style & WS_CHILD) == 0 && parentWidget != nullptr) {
        // An owned top-level window stays above its owner.
        widget->setParent(parentWidget, widget->windowFlags() | Qt::Window);
    }
    widget->setGeometry(ToQRect(rect));
    if (title != nullptr) {
        widget->setWindowTitle(QString::fromUtf8(title));
    }
    // Set before OnCreate so that a failing OnCreate's DestroyWindow runs OnDestroy and
    // PostNcDestroy and deletes the widget.
    m_impl->ownsWidget = true;
    Attach(widget);
    // Needs the widget attached, as it also stamps the id property that GetDlgItem reads.
    SetDlgCtrlID(static_cast<int>(id));
    widget->setEnabled((style & WS_DISABLED) == 0);
    // A return of -1 destroys the new window and Create fails; any other value accepts it.
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    // Shown only after OnCreate, so the window's own setup is done before it first appears.
    if (style & WS_VISIBLE) {
        widget->show();
    }
    return TRUE;
}

void CWnd::Attach(QWidget* widget) {
    m_impl->widget = widget;
    // The registry hands out the HWND for this pair; FromHandle and FromWidget look it up later.
    m_hWnd = ui::RegisterWindow(this, widget);
    m_impl->bridge = std::make_unique<WndBridge>(this);
    widget->installEventFilter(m_impl->bridge.get());
    // The connection is kept so WidgetDestroyed can disconnect it; when DestroyWindow then deletes
    // the widget, the destroyed signal does not come back into the teardown.
    m_impl->destroyedConnection =
        QObject::connect(widget, &QObject::destroyed, [this] { WidgetDestroyed(); });
}

// Moves an existing control's widget from its placeholder CWnd to this object. Fails when the
// parent has no child with that id or when it is already this object.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* existing = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (existing == nullptr || existing == this) {
        return FALSE;
    }
    QWidget* widget = existing->GetWidget();
    const DWORD style = existing->m_dwStyle;
    // Clearing ownership first makes the placeholder's teardown skip OnDestroy and PostNcDestroy
    // and leave the widget alive.
    existing->m_impl->ownsWidget = false;
    existing->WidgetDestroyed(); // the placeholder lets go of the widget
    widget->setProperty("skavo.cwnd", {});
    m_dwStyle = style;
    Attach(widget);
    m_impl->controlId = static_cast<int>(id);
    return TRUE;
}

void CWnd::WidgetDestroyed() {
    // A second call, after the handle is cleared, returns at once.
    if (m_hWnd == nullptr) {
        return;
    }
    QObject::disconnect(m_impl->destroyedConnection);
    // Dropping the QTimer objects stops all of the window's timers.
    m_impl->timers.clear();
    if (g_capture == this) {
        g_capture = nullptr;
    }
    if (m_impl->widget != nullptr) {
        m_impl->widget->removeEventFilter(m_impl->bridge.get());
    }
    const HWND old = m_hWnd;
    // OnDestroy and PostNcDestroy run only for widgets this object owns; a placeholder giving up a
    // subclassed control skips both.
    if (m_impl->ownsWidget) {
        OnDestroy();
    }
    // Unregistered after OnDestroy, so the handler can still send messages to its own window.
    ui::UnregisterWindow(old);
    m_hWnd = nullptr;
    m_impl->widget = nullptr;
    // DCs from GetDC that were not released are freed here, and pointers to them become invalid.
    m_impl->dcs.clear();
    if (m_impl->ownsWidget) {
        m_impl->ownsWidget = false;
        PostNcDestroy(); // may delete this
    }
}

BOOL CWnd::DestroyWindow() {
    QWidget* widget = m_impl->widget;
    if (widget == nullptr) {
        return FALSE;
    }
    // Read before WidgetDestroyed, which clears it and may delete this object.
    const bool owned = m_impl->ownsWidget;
    WidgetDestroyed(); // may delete this; only locals below
    if (owned) {
        delete widget;
    }
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes through the global SendMessage, so it runs on the GUI thread and reaches whatever
    // window holds the handle then.
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetMessageHandler(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_impl->handlers[message] = std::move(handler);
}

LRESULT CWnd::Default() {
    // Only records in defaultCalled that default processing was asked for, and returns 0.
    m_impl->defaultCalled = true;
    return 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered handler replaces the standard dispatch for that message entirely, On* call
    // included.
    auto it = m_impl->handlers.find(message);
    if (it != m_impl->handlers.end()) {
        return it->second(wParam, lParam);
    }
    bool handled = false;
    const LRESULT result = DispatchStandardMessage(message, wParam, lParam, handled);
    if (!handled) {
        return Default();
    }
    return result;
}

LRESULT CWnd::DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    // Mouse messages pack signed client coordinates in lParam. They are decoded for every message,
    // though only mouse and context-menu cases use them.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Mouse messages carry key and button flags in wParam; key messages carry the key code.
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        // Width is in the low word and height in the high word of lParam.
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
        // A timer made with a callback passes it in lParam, and the callback gets the handle, the
        // id and the current time in milliseconds cut to 32 bits. Without one, OnTimer gets the
        // id.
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
        // The delta is the signed high word of wParam, e.g. 0xFF88 gives -120; the low word holds
        // the key flags.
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
        // Here the other window comes in lParam; ReleaseCapture sends 0 there.
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point);
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // TRUE is returned even when no button drew the item.
        return TRUE;
    case WM_NOTIFY: {
        LRESULT result = 0;
        // The handler's result comes back through the pointer, and its BOOL return is ignored.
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
    // 0 lets Create go on; -1 makes it fail.
    return 0;
}
void CWnd::OnDestroy() {}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
// Fills the client area with the widget's palette background. Returns TRUE, meaning erased, even
// without a DC or widget.
BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    if (dc != nullptr && GetWidget() != nullptr) {
        const QColor background = GetWidget()->palette().color(GetWidget()->backgroundRole());
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(background.red(), background.green(), background.blue()));
    }
    return TRUE;
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
// Closing destroys the window by default; an override that skips the base keeps it open.
void CWnd::OnClose() {
    Default();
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
// FALSE: the command was not handled here.
BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}
// Only button controls draw their items; an item of any other class is left undrawn.
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* drawItem) {
    // Not drawn here: the control draws itself.
    if (auto* button = dynamic_cast<CButton*>(FromHandle(drawItem->hwndItem))) {
        button->DrawItem(drawItem);
    }
}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}
void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd*) {
    Default();
}

// Each timer is a QTimer owned by the window, and its timeout looks the window up by handle, so a
// window gone meanwhile gets nothing. Returns 0 when there is no widget.
UINT_PTR CWnd::SetTimer(UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc) {
    if (GetWidget() == nullptr) {
        return 0;
    }
    auto timer = std::make_unique<QTimer>();
    // Intervals above INT_MAX are clamped, e.g. 0xFFFFFFFF ms becomes 0x7FFFFFFF; an interval of 0
    // fires whenever the event loop is idle.
    timer->setInterval(static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
    const HWND hWnd = m_hWnd;
    QObject::connect(timer.get(), &QTimer::timeout, [hWnd, idEvent, proc] {
        if (CWnd* wnd = CWnd::FromHandle(hWnd)) {
            wnd->WindowProc(WM_TIMER, idEvent, reinterpret_cast<LPARAM>(proc));
        }
    });
    timer->start();
    m_impl->timers[idEvent] = std::move(timer); // replaces a timer of the same id
    return idEvent;
}

BOOL CWnd::KillTimer(UINT_PTR idEvent) {
    // TRUE only when a timer with that id existed; erasing it deletes and so stops it.
    return m_impl->timers.erase(idEvent) != 0;
}

// Returns the window that held capture before. Taking capture from another window first releases
// it, which sends that window WM_CAPTURECHANGED.
CWnd* CWnd::SetCapture() {
    CWnd* previous = g_capture;
    if (previous == this) {
        return previous;
    }
    if (previous != nullptr) {
        ReleaseCapture();
    }
    g_capture = this;
    // A hidden window, or one without a widget, holds capture only as the pointer, with no Qt
    // mouse grab.
    if (GetWidget() != nullptr && GetWidget()->isVisible()) {
        GetWidget()->grabMouse();
    }
    return previous;
}

CWnd* CWnd::GetCapture() {
    return g_capture;
}

BOOL ReleaseCapture() {
    // Releasing when no window holds capture still reports TRUE.
    CWnd* previous = g_capture;
    if (previous == nullptr) {
        return TRUE;
    }
    // Cleared before the message is sent, so its handler sees no capture.
    g_capture = nullptr;
    if (QWidget* widget = previous->GetWidget()) {
        // Only a grab this widget still holds is released.
        if (QWidget::mouseGrabber() == widget) {
            widget->releaseMouse();
        }
    }
    previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return g_capture != nullptr ? g_capture->m_hWnd : nullptr;
}

void CWnd::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL bErase) {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return;
    }
    if (bErase) {
        // Only surface widgets have an erase step; for other widgets bErase has no effect.
        if (auto* surface = dynamic_cast<SurfaceWidget*>(widget)) {
            surface->RequestErase();
        }
    }
    // A null rectangle means the whole client area.
    if (rect == nullptr) {
        widget->update();
    } else {
        widget->update(ToQRect(*rect));
    }
}

void CWnd::UpdateWindow() {
    if (GetWidget() != nullptr) {
        // repaint paints at once, where update only queues a paint.
        GetWidget()->repaint();
    }
}

// Each call makes a new DC, owned by the window, that draws into the surface and asks for a
// repaint through the guarded callback. Returns null for widgets without a surface. Unreleased DCs
// live until the window's teardown.
CDC* CWnd::GetDC() {
    auto* surface = dynamic_cast<SurfaceWidget*>(GetWidget());
    if (surface == nullptr) {
        return nullptr;
    }
    auto dc = std::make_unique<CDC>();
    QPointer<QWidget> guard(surface);
    dc->AttachImage(&surface->Surface(), false, [guard] {
        if (guard != nullptr) {
            guard->update();
        }
    });
    m_impl->dcs.push_back(std::move(dc));
    return m_impl->dcs.back().get();
}

int CWnd::ReleaseDC(CDC* dc) {
    auto& dcs = m_impl->dcs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
    // A DC not made by this window's GetDC, or one already released, gives 0.
    if (it == dcs.end()) {
        return 0;
    }
    dcs.erase(it);
    return 1;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return FALSE;
    }
    // The result says whether the window was disabled before the call: nonzero when it was.
    const BOOL wasDisabled = !widget->isEnabled();
    widget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return GetWidget() != nullptr && GetWidget()->isEnabled();
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return FALSE;
    }
    // The result is whether the window was visible before the call.
    const BOOL wasVisible = widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        break;
    // Any other command only shows the widget, without changing its maximised or minimised state.
    default:
        widget->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return GetWidget() != nullptr && GetWidget()->isVisible();
}

BOOL CWnd::IsIconic() const {
    return GetWidget() != nullptr && GetWidget()->isMinimized();
}

void CWnd::GetClientRect(LPRECT rect) const {
    // The client rectangle starts at 0,0 and spans the widget's size.
    const QSize size = GetWidget() != nullptr ? GetWidget()->size() : QSize();
    *rect = RECT{0, 0, size.width(), size.height()};
}

void CWnd::GetWindowRect(LPRECT rect) const {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        *rect = RECT{};
        return;
    }
    // The widget's own area in screen coordinates, without any frame the window manager adds.
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    *rect =
        RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (GetWidget() != nullptr) {
        const QPoint p = GetWidget()->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ClientToScreen(LPRECT rect) const {
    // A RECT is read as two POINTs, top-left then bottom-right, so both corners are converted in
    // place.
    auto* corners = reinterpret_cast<POINT*>(rect);
    ClientToScreen(&corners[0]);
    ClientToScreen(&corners[1]);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (GetWidget() != nullptr) {
        const QPoint p = GetWidget()->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(LPRECT rect) const {
    auto* corners = reinterpret_cast<POINT*>(rect);
    ScreenToClient(&corners[0]);
    ScreenToClient(&corners[1]);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint) {
    if (GetWidget() != nullptr) {
        // Coordinates are relative to the parent widget, or to the screen for a top-level window.
        GetWidget()->setGeometry(x, y, width, height);
        if (bRepaint) {
            GetWidget()->update();
        }
    }
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

// Skips ancestor widgets that have no CWnd and returns the nearest one that has one, or null.
CWnd* CWnd::GetParent() const {
    QWidget* widget = GetWidget();
    for (QWidget* p = widget != nullptr ? widget->parentWidget() : nullptr; p != nullptr;
         p = p->parentWidget()) {
        if (CWnd* wnd = FromWidget(p)) {
            return wnd;
        }
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    QWidget* widget = GetWidget();
    // Null when the top-level widget has no CWnd.
    return widget != nullptr ? FromWidget(widget->window()) : nullptr;
}

CWnd* CWnd::SetFocus() {
    // Returns the window that had focus before, which may be null.
    CWnd* previous = GetFocus();
    if (GetWidget() != nullptr) {
        GetWidget()->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

CWnd* CWnd::GetFocus() {
    return FromWidget(QApplication::focusWidget());
}

CWnd* CWnd::WindowFromPoint(POINT screenPoint) {
    // The innermost widget at the point is tried first, then its ancestors, until one has a CWnd.
    for (QWidget* w = QApplication::widgetAt(screenPoint.x, screenPoint.y); w != nullptr;
         w = w->parentWidget()) {
        if (CWnd* wnd = FromWidget(w)) {
            return wnd;
        }
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return nullptr;
    }
    // Searches all descendants, not just direct children, and returns the first with the id that
    // has a CWnd. A widget without the property reads as id 0.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->property(kControlIdProperty).toInt() == id) {
            if (CWnd* wnd = FromWidget(child)) {
                return wnd;
            }
        }
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return m_impl->controlId;
}

void CWnd::SetDlgCtrlID(int id) {
    m_impl->controlId = id;
    if (GetWidget() != nullptr) {
        GetWidget()->setProperty(kControlIdProperty, id);
    }
}

void CWnd::ApplyText(LPCTSTR text) {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return;
    }
    const QString value = QString::fromUtf8(text != nullptr ? text : "");
    // A widget with a text property takes the text, a child with a title property takes that, and
    // anything else gets the window title.
    if (widget->property("text").isValid()) {
        widget->setProperty("text", value);
    } else if (widget->property("title").isValid() && !widget->isWindow()) {
        widget->setProperty("title", value);
    } else {
        widget->setWindowTitle(value);
    }
}

void CWnd::SetWindowText(LPCTSTR text) {
    // Routed through WM_SETTEXT so a handler can intercept it; null becomes empty.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

std::string CWnd::GetWindowText() const {
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return {};
    }
    // Reads back in nearly the order ApplyText writes, except that a window's title comes before a
    // title property.
    const QVariant text = widget->property("text");
    if (text.isValid()) {
        return text.toString().toStdString();
    }
    if (widget->isWindow()) {
        return widget->windowTitle().toStdString();
    }
    return widget->property("title").toString().toStdString();
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

std::string CWnd::GetDlgItemText(int id) const {
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? item->GetWindowText() : std::string();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL bSigned) {
    // Signed mode reinterprets the bits, e.g. 0xFFFFFFFF is written as -1.
    const std::string text =
        bSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(id, text.c_str());
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL bSigned) const {
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Valid only when digits were read and nothing follows them, and unsigned mode also rejects
    // negatives. E.g. "12a" fails, and "-5" succeeds only when signed. Invalid text returns 0.
    const bool ok = end != text.c_str() && *end == '\0' && (bSigned || value >= 0);
    if (translated != nullptr) {
        *translated = ok;
    }
    // A signed value comes back as its bit pattern, e.g. -5 as 0xFFFFFFFB.
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (CWnd* item = GetDlgItem(id); item != nullptr && item->GetWidget() != nullptr) {
        // Any nonzero state counts as checked; a widget without a checked property gets it as a
        // new dynamic property.
        item->GetWidget()->setProperty("checked", check != 0);
    }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    CWnd* item = GetDlgItem(id);
    return item != nullptr && item->GetWidget() != nullptr &&
                   item->GetWidget()->property("checked").toBool()
               ? 1
               : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // Every id in the inclusive range is set, checked only for checkId; ids without a control are
    // skipped by CheckDlgButton.
    for (int id = firstId; id <= lastId; ++id) {
        CheckDlgButton(id, id == checkId ? 1 : 0);
    }
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The handle is looked up when the call runs on the GUI thread, so a window already gone gives
    // 0.
    ui::RunOnGuiThread([&] {
        if (CWnd* wnd = ui::LookupWindow(hWnd)) {
            result = wnd->WindowProc(message, wParam, lParam);
        }
    });
    return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handle that cannot be a window fails at once; one that passes but is gone when the message
    // runs is dropped.
    if (!ui::MayBeWindow(hWnd)) {
        return FALSE;
    }
    ui::PostToGuiThread([=] {
        if (CWnd* wnd = ui::LookupWindow(hWnd)) {
            wnd->WindowProc(message, wParam, lParam);
        }
    });
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    BOOL alive = FALSE;
    // Checks on the GUI thread whether the handle is still registered.
    ui::RunOnGuiThread([&] { alive = ui::LookupWindow(hWnd) != nullptr; });
    return alive;
}

BOOL GetCursorPos(LPPOINT point) {
    // The cursor position in global screen coordinates; the call always succeeds.
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}
