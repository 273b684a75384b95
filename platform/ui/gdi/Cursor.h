// Standard cursors, cursors of a module's resources, the current cursor of
// the window under the mouse, and the rectangle the pointer is confined to.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/windows/Handles.h"

constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

// One of the standard cursors above (an unknown id gives the arrow). Handles
// stay valid for the life of the process.
HCURSOR LoadStandardCursor(int cursorId);
// Cursor resource id of the current resource module (its picture and hot
// spot); null when it is missing or damaged. Handles stay valid while the
// module that loaded them is loaded.
HCURSOR LoadCursor(UINT id);

// Makes cursor the shape shown over the window that last received mouse input
// (or over the whole application while no window has); returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Confines the pointer to a rectangle of the screen (nullptr frees it). The
// pointer is held inside as it moves over the program's windows: a move that
// leaves the rectangle puts the pointer back on its edge, and the window
// hears the move at that point. Where the desktop does not let a program
// place the pointer, windows still hear the point on the edge.
BOOL ClipCursor(const RECT* rect);
// The confining rectangle; the whole screen while the pointer is free.
BOOL GetClipCursor(LPRECT rect);

// Shows the wait cursor for its lifetime, application-wide.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();

private:
    bool m_bActive = true;
};
