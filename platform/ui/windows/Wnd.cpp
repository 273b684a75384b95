/*
 * Implements the window object on top of Qt widgets. Each CWnd is tied to one QWidget by the ui
 * layer (AttachWindow), and nearly every method finds that widget through ui::WidgetOf, returning
 * FALSE, null, 0 or an empty value when there is none. Messages travel by handle: SendMessage runs
 * on the GUI thread, looks the window up and hands the message to ui::Deliver. The shared
 * ui::ProcessState holds the mouse-capture handle and the stack of dispatch records that Default
 * reads. Control ids live in m_impl and also as a widget property, so GetDlgItem can search the
 * widget tree.
 */
#include "platform/ui/windows/Wnd.h"

#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/FontMapping.h"
#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowWidgets.h"
#include "platform/ui/qt/WndImpl.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/GuiThread.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QSignalBlocker>
#include <QSize>

#include <algorithm>
#include <cstdlib>

namespace {

// Dynamic widget property that holds a control id; SetDlgCtrlID writes it and GetDlgItem matches
// children against it.
constexpr const char* kControlIdProperty = "skavo.ctrlId";

// Turns edge coordinates into Qt's origin-plus-size form, e.g. {10, 20, 110, 70} becomes QRect(10,
// 20, 100, 50); reversed edges pass through as a negative size.
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) {}

// An object deleted while it still has a handle first destroys its window, so no handle outlives
// the object.
CWnd::~CWnd() {
    if (m_hWnd != nullptr && !ui::DestroyWindowOf(*this)) {
        ui::AbandonWindow(*this); // destroyed by its own OnDestroy: leave no stale entry
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return ui::LookupWindow(hWnd);
}

BOOL CWnd::Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateWindowOf(ui::WidgetClass::Plain, title, style, rect, parent, id);
}

// Fails if this object already has a window. Order matters: AttachWindow gives the handle, and
// SetDlgCtrlID runs after it so the id reaches the widget. OnCreate runs before WS_VISIBLE is
// honoured, so a failed window is never shown.
BOOL CWnd::CreateWindowOf(ui::WidgetClass widgetClass, LPCTSTR title, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_dwStyle = style;
    QWidget* parentWidget = ui::WidgetOf(parent);
    // WS_CHILD without a parent widget still yields a top-level window.
    const bool child = (style & WS_CHILD) != 0 && parentWidget != nullptr;
    // The virtual surface request is read only here, once per window; it picks both the widget and
    // the surface mode.
    const WindowSurfaceRequest request = GetSurfaceRequest();
    QWidget* widget = ui::CreateWindowWidget(widgetClass, request, child ? parentWidget : nullptr);
    ui::AttachOptions options;
    options.surface = ui::SurfaceModeFor(widgetClass, request);
    if (!child && widgetClass == ui::WidgetClass::Plain && (style & WS_POPUP) != 0 &&
        (style & WS_CAPTION) == 0) {
        // A pop-up without a caption has no frame from the window manager.
        widget->setWindowFlag(Qt::FramelessWindowHint);
    }
    // A child's rectangle is taken as its position and size inside the parent's widget.
    if (child) {
        widget->setGeometry(ToQRect(rect));
    } else {
        // A top-level window's position is its frame's: the title bar starts
        // at the rectangle's top left, on the screen, and the client area
        // below it has the rectangle's size. Placed before the platform's
        // window exists, the window keeps placing itself by its frame.
        widget->resize(rect.right - rect.left, rect.bottom - rect.top);
        widget->move(rect.left, rect.top);
    }
    if (!child && parentWidget != nullptr) {
        // A top-level window with a parent is owned by the parent's top-level window.
        QWidget* owner = parentWidget->window();
        ui::SetWindowOwner(widget, owner);
        // The owner's handle is passed to the attach step, which records it; GetOwner later reads
        // it back through ui::OwnerOf.
        options.owner = ui::HandleOfWidget(owner);
    }
    if (title != nullptr) {
        // Titles are read as UTF-8.
        widget->setWindowTitle(QString::fromUtf8(title));
    }
    ui::AttachWindow(*this, widget, options);
    SetDlgCtrlID(static_cast<int>(id));
    widget->setEnabled((style & WS_DISABLED) == 0);
    // Returning -1 from OnCreate cancels creation: the new window is destroyed at once and Create
    // reports FALSE.
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE) {
        widget->show();
    }
    return TRUE;
}

// Fails when parent is null, no control has the id, the control is already this object, or this
// object already has a window; otherwise the control's window and handle move to this object.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* existing = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (existing == nullptr || existing == this || m_hWnd != nullptr) {
        return FALSE;
    }
    ui::TransferWindow(*existing, *this);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    return ui::DestroyWindowOf(*this);
}

// Forwards to the handle-based SendMessage, so it runs on the GUI thread and gives 0 once the
// window is gone.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// A second handler for the same number replaces the first.
void CWnd::SetMessageHandler(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_impl->handlers[message] = std::move(handler);
}

// Walks the dispatch stack from the newest record, so it finds the innermost message being
// dispatched to this window. Default processing runs at most once per message; later calls, calls
// off the GUI thread and calls while this window is not dispatching all return 0.
LRESULT CWnd::Default() {
    ui::ProcessState* state = ui::SharedState();
    if (state == nullptr || !ui::IsGuiThread()) {
        return 0;
    }
    for (auto it = state->dispatches.rbegin(); it != state->dispatches.rend(); ++it) {
        ui::DispatchRecord& record = **it;
        if (record.wnd == this) {
            if (record.defaultCalled) {
                return 0; // the default processing has run for this message
            }
            record.defaultCalled = true;
            return ui::DefaultWindowProcessing(this, record);
        }
    }
    return 0;
}

// Returns 0 without a widget, else idEvent. The QTimer is a child of the widget, so it goes away
// with it.
UINT_PTR CWnd::SetTimer(UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return 0;
    }
    KillTimer(idEvent); // a timer of the same id is replaced
    auto* timer = new QTimer(widget);
    // QTimer takes an int, so the interval is capped: 0xFFFFFFFF ms becomes 0x7FFFFFFF ms.
    timer->setInterval(static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
    // The tick captures the handle, not this: after the window is destroyed FromHandle gives null
    // and late ticks are dropped.
    const HWND hWnd = m_hWnd;
    QObject::connect(timer, &QTimer::timeout, [hWnd, idEvent, proc] {
        if (CWnd* wnd = CWnd::FromHandle(hWnd)) {
            // The callback, if any, travels in the WM_TIMER lParam.
            ui::Deliver(wnd, WM_TIMER, idEvent, reinterpret_cast<LPARAM>(proc));
        }
    });
    timer->start();
    m_impl->timers[idEvent] = timer;
    return idEvent;
}

// Returns FALSE for an id with no running timer.
BOOL CWnd::KillTimer(UINT_PTR idEvent) {
    auto it = m_impl->timers.find(idEvent);
    if (it == m_impl->timers.end()) {
        return FALSE;
    }
    if (QTimer* timer = it->second) {
        timer->stop();
        ui::DeleteLater(timer); // may be the timer whose tick is being handled
    }
    m_impl->timers.erase(it);
    return TRUE;
}

// Returns the previous capture window. Asking again for the current one changes nothing. A
// different holder is released first, so it gets WM_CAPTURECHANGED before this window takes over.
// A hidden window is recorded as the capture holder without a Qt mouse grab.
CWnd* CWnd::SetCapture() {
    ui::ProcessState& state = ui::GuiState();
    CWnd* previous = FromHandle(state.capture);
    if (previous == this) {
        return previous;
    }
    if (previous != nullptr) {
        ReleaseCapture();
    }
    state.capture = m_hWnd;
    if (QWidget* widget = ui::WidgetOf(this); widget != nullptr && widget->isVisible()) {
        widget->grabMouse();
    }
    return previous;
}

CWnd* CWnd::GetCapture() {
    ui::ProcessState* state = ui::SharedState();
    return state != nullptr ? FromHandle(state->capture) : nullptr;
}

// Always TRUE. The recorded capture is cleared before WM_CAPTURECHANGED is sent, so its handler
// already sees no capture; a holder whose window is gone gets no message.
BOOL ReleaseCapture() {
    ui::ProcessState* state = ui::SharedState();
    if (state == nullptr || state->capture == nullptr) {
        return TRUE;
    }
    CWnd* previous = CWnd::FromHandle(state->capture);
    state->capture = nullptr;
    if (QWidget* widget = ui::WidgetOf(previous)) {
        // Only release a grab this widget really holds; a window hidden at SetCapture never
        // grabbed.
        if (QWidget::mouseGrabber() == widget) {
            widget->releaseMouse();
        }
    }
    if (previous != nullptr) {
        previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

// Gives the raw recorded handle even if its window is gone, whereas CWnd::GetCapture gives null
// then.
HWND GetCapture() {
    ui::ProcessState* state = ui::SharedState();
    return state != nullptr ? state->capture : nullptr;
}

void CWnd::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

// A window with its own surface invalidates through it and passes the erase flag; otherwise Qt
// schedules the repaint and the erase flag is not used. A null rect means the whole window.
void CWnd::InvalidateRect(const RECT* rect, BOOL bErase) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return;
    }
    if (m_impl->surface) {
        const QRect area = rect != nullptr ? ToQRect(*rect) : QRect();
        m_impl->surface->Invalidate(rect != nullptr ? &area : nullptr, bErase != FALSE);
    } else if (rect == nullptr) {
        widget->update();
    } else {
        widget->update(ToQRect(*rect));
    }
}

// repaint paints at once, unlike the scheduled update of InvalidateRect.
void CWnd::UpdateWindow() {
    if (QWidget* widget = ui::WidgetOf(this)) {
        widget->repaint();
    }
}

// The DC is owned by this window's list; the pointer stays valid until ReleaseDC. Null before the
// window exists.
CDC* CWnd::GetDC() {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    m_impl->dcs.push_back(std::make_unique<CClientDC>(this));
    return m_impl->dcs.back().get();
}

// Returns 0 for a DC that this window did not hand out or that was already released; erasing the
// entry deletes the DC.
int CWnd::ReleaseDC(CDC* dc) {
    auto& dcs = m_impl->dcs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
    if (it == dcs.end()) {
        return 0;
    }
    dcs.erase(it);
    return 1;
}

// Returns nonzero when the window was disabled before the call, FALSE without a widget.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
    const BOOL wasDisabled = !widget->isEnabled();
    widget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* widget = ui::WidgetOf(this);
    return widget != nullptr && widget->isEnabled();
}

// Returns the visibility before the call; any command not listed just shows the widget in its
// current state.
BOOL CWnd::ShowWindow(int nCmdShow) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return FALSE;
    }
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
    default:
        widget->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* widget = ui::WidgetOf(this);
    return widget != nullptr && widget->isVisible();
}

BOOL CWnd::IsIconic() const {
    QWidget* widget = ui::WidgetOf(this);
    return widget != nullptr && widget->isMinimized();
}

// The origin is always (0, 0); without a widget the result is all zeros.
void CWnd::GetClientRect(LPRECT rect) const {
    QWidget* widget = ui::WidgetOf(this);
    const QSize size = widget != nullptr ? widget->size() : QSize();
    *rect = RECT{0, 0, size.width(), size.height()};
}

// The widget's top-left corner mapped to the screen, plus its size.
void CWnd::GetWindowRect(LPRECT rect) const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        *rect = RECT{};
        return;
    }
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    *rect =
        RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (QWidget* widget = ui::WidgetOf(this)) {
        const QPoint p = widget->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

// Relies on RECT being laid out as two POINTs: left-top, then right-bottom.
void CWnd::ClientToScreen(LPRECT rect) const {
    auto* corners = reinterpret_cast<POINT*>(rect);
    ClientToScreen(&corners[0]);
    ClientToScreen(&corners[1]);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (QWidget* widget = ui::WidgetOf(this)) {
        const QPoint p = widget->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(LPRECT rect) const {
    auto* corners = reinterpret_cast<POINT*>(rect);
    ScreenToClient(&corners[0]);
    ScreenToClient(&corners[1]);
}

// For a top-level window the given size becomes the one the program asked for, and any pending
// frame fit is dropped before the geometry is set.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint) {
    if (QWidget* widget = ui::WidgetOf(this)) {
        if (widget->isWindow()) {
            ui::CancelFrameFit(widget); // the size given now is the one to keep
            ui::TakeProgramSize(widget, QSize(width, height));
        }
        widget->setGeometry(x, y, width, height);
        if (bRepaint) {
            InvalidateRect(nullptr, TRUE);
        }
    }
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

// Top-level: its owner. Child: the window enclosing its parent widget.
CWnd* CWnd::GetParent() const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    if (widget->isWindow()) {
        return GetOwner();
    }
    return ui::EnclosingWindow(widget->parentWidget());
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Each window's parent handle is read before its PreTranslateMessage runs, and the next step looks
// it up again, so a destroyed parent ends the walk. A top-level window gives no parent, which
// stops the climb there.
BOOL CWnd::WalkPreTranslateTree(MSG* pMsg) {
    // A handler may destroy windows: each step looks its window up by handle.
    HWND hWnd = pMsg->hwnd;
    while (CWnd* wnd = FromHandle(hWnd)) {
        const bool topLevel = wnd->GetTopLevelParent() == wnd;
        CWnd* parent = topLevel ? nullptr : wnd->GetParent();
        const HWND hParent = parent != nullptr ? parent->m_hWnd : nullptr;
        if (wnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        hWnd = hParent;
    }
    return FALSE;
}

CWnd* CWnd::GetOwner() const {
    return FromHandle(ui::OwnerOf(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const {
    return ui::WindowOfWidget(ui::TopLevelWidgetOf(this));
}

// Returns the window that had the focus before the call.
CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (QWidget* widget = ui::WidgetOf(this)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

CWnd* CWnd::GetFocus() {
    return ui::EnclosingWindow(QApplication::focusWidget());
}

CWnd* CWnd::WindowFromPoint(POINT screenPoint) {
    return ui::EnclosingWindow(QApplication::widgetAt(screenPoint.x, screenPoint.y));
}

// findChildren searches all descendants, not only direct children; the first widget with a
// matching id and an attached window wins. A widget without the property reads as id 0.
CWnd* CWnd::GetDlgItem(int id) const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->property(kControlIdProperty).toInt() == id) {
            if (CWnd* wnd = ui::WindowOfWidget(child)) {
                return wnd;
            }
        }
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return m_impl->controlId;
}

// Before the widget exists, the id is kept only in m_impl.
void CWnd::SetDlgCtrlID(int id) {
    m_impl->controlId = id;
    if (QWidget* widget = ui::WidgetOf(this)) {
        widget->setProperty(kControlIdProperty, id);
    }
}

// Tries a combo box first, then the "plainText", "text" and "title" properties, then the window
// title; a title property counts only on a child. A non-editable combo box is left unchanged.
void CWnd::ApplyText(LPCTSTR text) {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return;
    }
    const QString value = QString::fromUtf8(text != nullptr ? text : "");
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The edit field of an editable combo box; set by code, so no
        // edit-change notification.
        if (combo->isEditable()) {
            const QSignalBlocker quiet(combo);
            combo->setEditText(value);
        }
        return;
    }
    if (widget->property("plainText").isValid()) {
        // A multi-line edit: lines end in CR LF in the program's texts.
        widget->setProperty("plainText", QString(value).replace("\r\n", "\n"));
    } else if (widget->property("text").isValid()) {
        widget->setProperty("text", value);
    } else if (widget->property("title").isValid() && !widget->isWindow()) {
        widget->setProperty("title", value);
    } else {
        widget->setWindowTitle(value);
    }
}

// Sent as WM_SETTEXT so that any handler for that message sees the change; null becomes an empty
// string.
void CWnd::SetWindowText(LPCTSTR text) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

// The pointer is stored even without a widget; it reaches the widget only when both exist.
void CWnd::SetFont(CFont* font, BOOL bRedraw) {
    m_impl->font = font;
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr || font == nullptr) {
        return;
    }
    widget->setFont(ui::QtFontFor(font->m_logFont));
    if (bRedraw) {
        widget->update();
    }
}

// Without a set font, the widget's current Qt font is converted on every call into one CFont kept
// by the window, so each call returns the same pointer.
CFont* CWnd::GetFont() const {
    if (m_impl->font != nullptr) {
        return m_impl->font;
    }
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return nullptr;
    }
    if (!m_impl->widgetFont) {
        m_impl->widgetFont = std::make_unique<CFont>();
    }
    const LOGFONT logFont = ui::LogFontFor(widget->font());
    m_impl->widgetFont->CreateFontIndirect(&logFont);
    return m_impl->widgetFont.get();
}

// Reads in the same order ApplyText writes; a combo box gives its current text whether or not it
// is editable.
std::string CWnd::GetWindowText() const {
    QWidget* widget = ui::WidgetOf(this);
    if (widget == nullptr) {
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText().toStdString();
    }
    const QVariant lines = widget->property("plainText");
    if (lines.isValid()) {
        return lines.toString().replace("\n", "\r\n").toStdString();
    }
    const QVariant text = widget->property("text");
    if (text.isValid()) {
        return text.toString().toStdString();
    }
    const QVariant title = widget->property("title");
    if (widget->isWindow() || !title.isValid()) {
        return widget->windowTitle().toStdString();
    }
    return title.toString().toStdString();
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

// Signed output reads the bits as int: 0xFFFFFFFF gives "-1" signed and "4294967295" unsigned.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL bSigned) {
    const std::string text =
        bSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(id, text.c_str());
}

// The whole text must be one decimal number; strtoll accepts leading whitespace but not trailing
// text, so "12" parses, while "12a" and "" fail and give 0. Unsigned mode rejects negatives;
// signed "-5" returns 0xFFFFFFFB.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL bSigned) const {
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    const bool ok = end != text.c_str() && *end == '\0' && (bSigned || value >= 0);
    if (translated != nullptr) {
        *translated = ok;
    }
    return ok ? static_cast<UINT>(value) : 0;
}

// Any nonzero check value sets the "checked" property to true.
void CWnd::CheckDlgButton(int id, UINT check) {
    if (QWidget* widget = ui::WidgetOf(GetDlgItem(id))) {
        widget->setProperty("checked", check != 0);
    }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    QWidget* widget = ui::WidgetOf(GetDlgItem(id));
    return widget != nullptr && widget->property("checked").toBool() ? 1 : 0;
}

// Every id in the inclusive range is cleared except checkId; ids without a control are skipped,
// and a checkId outside the range clears them all.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        CheckDlgButton(id, id == checkId ? 1 : 0);
    }
}

// Lookup and delivery both run inside the GUI-thread call; result stays 0 when no window has the
// handle.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    ui::RunOnGuiThread([&] {
        if (CWnd* wnd = ui::LookupWindow(hWnd)) {
            result = ui::Deliver(wnd, message, wParam, lParam).result;
        }
    });
    return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::PostToWindow(hWnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) {
    return ui::IsLiveWindow(hWnd) ? TRUE : FALSE;
}

// Always TRUE; the position comes from Qt in global screen coordinates.
BOOL GetCursorPos(LPPOINT point) {
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}
