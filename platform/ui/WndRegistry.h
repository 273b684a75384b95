// The table of live windows by handle. Handles are numbered process-wide (the
// counter lives on the Qt application, which every module shares), and each
// widget carries its handle and window, so a module can resolve a handle made
// by another module.
#pragma once

#include "platform/ui/Handles.h"

class CWnd;
class QWidget;

namespace ui {

HWND RegisterWindow(CWnd* wnd, QWidget* widget);
void UnregisterWindow(HWND hWnd);
// GUI thread: the window of hWnd, or nullptr.
CWnd* LookupWindow(HWND hWnd);
// Any thread: whether hWnd names a live window of this module (or may name one of another).
bool MayBeWindow(HWND hWnd);
CWnd* WindowOfWidget(const QWidget* widget);

} // namespace ui
