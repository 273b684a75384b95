// The process's table of windows by handle (kept in the process state, so
// that a handle made by one module's copy of the layer resolves in every
// other). Handles are numbered from one counter and never reused, so a
// handle of a destroyed window stays dead. Each window's widget carries its
// handle as a property.
#pragma once

#include "platform/ui/windows/Handles.h"

#include <vector>

class CWnd;
class QWidget;

namespace ui {

// GUI thread: enters the window; returns its new handle.
HWND RegisterWindow(CWnd* wnd, QWidget* widget, HWND owner);
// GUI thread: makes the handle name another object (subclassing a control).
void ReassignWindow(HWND hWnd, CWnd* wnd);
void UnregisterWindow(HWND hWnd);
// Any thread: whether hWnd names a live window.
bool IsLiveWindow(HWND hWnd);
// GUI thread: the window or widget of hWnd, or nullptr.
CWnd* LookupWindow(HWND hWnd);
QWidget* LookupWidget(HWND hWnd);
// GUI thread: the owner of a top-level window, and the windows a window owns.
HWND OwnerOf(HWND hWnd);
std::vector<HWND> OwnedWindows(HWND owner);
// The handle and window of a widget (nullptr for a widget of no window).
HWND HandleOfWidget(const QWidget* widget);
CWnd* WindowOfWidget(const QWidget* widget);
// The window of the widget or of its nearest ancestor that has one.
CWnd* EnclosingWindow(const QWidget* widget);

} // namespace ui
