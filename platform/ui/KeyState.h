// Keyboard and mouse-button state as the GUI has seen it, readable from any
// thread: what GetKeyState reports. Fed by an application-wide filter of Qt's
// key events.
#pragma once

#include "platform/core/Types.h"

namespace ui {

// Bit 15 set while the key is down; bit 0 flips with every press (toggle keys).
// virtualKey is a VK_* code or an upper-case letter or digit.
SHORT GuiKeyState(int virtualKey);

// Starts tracking (once per process; the Qt application must exist).
void InstallKeyStateTracker();

} // namespace ui
