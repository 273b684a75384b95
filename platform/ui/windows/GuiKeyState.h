// Keyboard and mouse-button state as the GUI has seen it, readable from any
// thread and from any module: what GetKeyState reports. The table belongs to
// the process (every module's copy of the layer reads the same keys); each
// module's tracker, a filter on the Qt application's events, feeds it, and a
// key event counts once however many trackers and parents it passes.
#pragma once

#include "platform/core/Types.h"

namespace ui {

// Bit 15 set while the key is down; bit 0 flips with every press (toggle keys).
// virtualKey is a VK_* code or an upper-case letter or digit.
SHORT GuiKeyState(int virtualKey);

// Layer-internal: this module's GetKeyState answers from the GUI's keys; the
// module's tracker is installed (GUI thread) and removed when it is unloaded.
void InstallGuiKeyState();
void RemoveGuiKeyState();
void InstallKeyStateTracker();
void RemoveKeyStateTracker();

} // namespace ui
