// The one Qt application of the process, shared by the program and every
// library loaded into it.
#pragma once

namespace ui {

// Creates the Qt application unless one exists (a library loaded into the
// program finds the program's). Must be called on the thread that is to be
// the GUI thread.
void EnsureQtApplication();
// The same for tools that draw windows only into pictures: a new application
// uses the off-screen platform (unless QT_QPA_PLATFORM names another), so
// that they run without a display and draw alike on every machine.
void EnsureOffscreenQtApplication();

} // namespace ui
