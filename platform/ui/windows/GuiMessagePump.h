// The GUI side of the platform's message-pumping waits: a wait on the GUI
// thread dispatches cross-thread sends, posted messages and Qt events.
#pragma once

namespace ui {

// Installs the pump for this module's waits (idempotent); the module's
// teardown removes it.
void InstallGuiMessagePump();
void RemoveGuiMessagePump();

} // namespace ui
