// The one Qt application of the process, shared by the program and every
// library loaded into it.
#pragma once

namespace ui {

// Creates the Qt application unless one exists (a library loaded into the
// program finds the program's). Must be called on the thread that is to be
// the GUI thread.
void EnsureQtApplication();

} // namespace ui
