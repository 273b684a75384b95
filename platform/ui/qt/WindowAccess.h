// Layer-internal access to the Qt side of windows: the widget of a window,
// attaching a window to a widget, moving a control's window to another
// object (subclassing), the window's surface, and its destruction.
#pragma once

#include "platform/ui/qt/WindowWidgets.h"
#include "platform/ui/windows/Handles.h"
#include "platform/ui/windows/Wnd.h"

#include <memory>

class QRect;
class QSize;
class QWidget;

namespace ui {

class WindowSurface;

struct WindowInternals {
    static CWnd::Impl& Of(CWnd& wnd) { return *wnd.m_impl; }
    static const CWnd::Impl& Of(const CWnd& wnd) { return *wnd.m_impl; }
    static void PostNcDestroy(CWnd& wnd) { wnd.PostNcDestroy(); }
};

struct AttachOptions {
    SurfaceMode surface = SurfaceMode::Native;
    HWND owner = nullptr; // the owner of a top-level window
};

// The widget of the window; nullptr when it has none.
QWidget* WidgetOf(const CWnd* wnd);

// Makes wnd the window of widget: registers a handle, installs the bridge,
// sets up the surface.
void AttachWindow(CWnd& wnd, QWidget* widget, const AttachOptions& options);

// Moves the window (handle, widget, surface, id, style) from one object to
// another, as subclassing a dialog's control does.
void TransferWindow(CWnd& from, CWnd& to);

// Destroys the window: WM_DESTROY to it and its children, the windows it owns
// first, then WM_NCDESTROY order (children before parents) for PostNcDestroy.
// The widget is hidden at once and deleted once no handler can be using it.
BOOL DestroyWindowOf(CWnd& wnd);

// Takes a window out of the table without messages (its object is going
// while its destruction is already under way).
void AbandonWindow(CWnd& wnd);

// The surface device contexts on the window draw on, made on first use for a
// control that paints itself; nullptr for OpenGL windows and windows gone.
std::shared_ptr<WindowSurface> SurfaceOf(CWnd* wnd);

// The top-level window holding the widget (the dialog of a control).
QWidget* TopLevelWidgetOf(const CWnd* wnd);

// Before the program sizes a top-level window: one the user cannot resize
// (a dialog, of a fixed size) takes the client size as its fixed size, so
// that the program's size holds while the user still cannot resize it.
void TakeProgramSize(QWidget* widget, const QSize& size);

// Places a top-level window by its outer rectangle, as the desktop places
// windows: its frame's top left at the rectangle's, its client area the
// rectangle less the frame. A window not yet framed by the window manager is
// placed as well as can be, and exactly once it shows with its frame.
void PlaceTopLevelWindow(QWidget* widget, const QRect& outer);
// Forgets the outer size a not yet framed window is to take when it shows
// (the program has sized it since).
void CancelFrameFit(QWidget* widget);

// Puts the owner's visible owned windows above it again, and has the window
// manager keep them there: a window shown after the windows it owns must
// not cover them, then or later.
void RaiseOwnedWindows(QWidget* owner);

// Makes owner the owner of the top-level window widget: it stays above the
// owner, without being the owner's child (a disabled owner leaves it usable).
void SetWindowOwner(QWidget* widget, QWidget* owner);

} // namespace ui
