// Where a progress facade (model/Progress.h) draws: the main frame's status
// bar while it is shown, else a modeless progress dialog over the active
// view. The factory is installed by the application for the run of the
// program.
#pragma once

#include "model/ProgressDisplay.h"

class CMainFrameProgressDisplayFactory : public IProgressDisplayFactory {
public:
    // Status-bar display when the application's main window is a main frame
    // whose status bar is visible; otherwise the dialog, owned by the main
    // frame's active view (none without a main frame).
    IProgressDisplay* CreateDisplay() override;
};
