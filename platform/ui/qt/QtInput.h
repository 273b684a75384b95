// Translation of Qt input state into the codes and flags of window messages.
#pragma once

#include "platform/core/Types.h"

#include <Qt>

class QMouseEvent;
class QKeyEvent;

namespace ui {

// Virtual key code of a Qt key; 0 for keys without one.
UINT VirtualKeyFromQt(int qtKey);
// MK_* flags for the given buttons and keyboard modifiers.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// lParam of WM_KEYDOWN/WM_KEYUP: repeat count, scan code, previous-state bit.
LPARAM KeyMessageFlags(const QKeyEvent& event, bool keyUp);

} // namespace ui
