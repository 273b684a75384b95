// What a progress facade draws on: the main frame's status bar or a modeless
// progress dialog. The shell supplies the displays; the model only reports.
#pragma once

#include "platform/core/Types.h"

class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    // Starts showing the text and range; FALSE when the display cannot start.
    virtual BOOL Begin(const char* text, int lower, int upper, int step, BOOL cancelable) = 0;
    // Shows the position (in display units).
    virtual void SetPos(int pos) = 0;
    // Pumps pending window messages and returns (and clears) a cancel request.
    virtual BOOL CheckCancel() = 0;
    // Ends the display.
    virtual void End() = 0;
};

// Chooses and makes the display of a new progress facade (status bar when the
// main frame's status bar is visible, else a dialog). Installed by the shell.
class IProgressDisplayFactory {
public:
    virtual ~IProgressDisplayFactory() = default;
    virtual IProgressDisplay* CreateDisplay() = 0; // owned by the caller; NULL when none
};

// The installed factory, or NULL (then progress facades show nothing).
IProgressDisplayFactory* GetProgressDisplayFactory();
void SetProgressDisplayFactory(IProgressDisplayFactory* pFactory);
