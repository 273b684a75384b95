// Services of the desktop the program runs on: the size of the screen, its
// work area (the screen less the desktop's panels), fitting windows into it,
// the width a window's title bar needs, and the clipboard's text.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"
#include "platform/ui/Geometry.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The width or height of the primary screen in pixels; 0 for another index or
// without a screen.
int GetSystemMetrics(int index);

// SystemParametersInfo: SPI_GETWORKAREA fills the RECT pvParam points to with
// the work area of the primary screen. Other actions are not offered (FALSE).
constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT fWinIni);

// The window system's coordinate range: a window's edges lie within it and
// its width and height are at most its upper end.
constexpr LONG WINDOW_COORD_MIN = -32768;
constexpr LONG WINDOW_COORD_MAX = 32767;

// TRUE when the rectangle can be a window's: neither empty nor inverted, and
// its edges and extents within the window system's coordinate range. A
// rectangle from outside the program (a damaged settings file) is checked
// with this before it is used.
BOOL IsWindowRect(const RECT& rect);

// Fits a window rectangle into the work area, per axis: an extent larger
// than the work area's becomes the work area's; otherwise a rectangle
// starting before the work area moves forward to its edge and one ending
// after it moves back. Any rectangle and work area are taken without
// overflow.
RECT FitRectToWorkArea(const RECT& rect, const RECT& work);

// The least width a top-level window needs for its title bar to show the
// caption whole: the caption in the title bar's (bold) font, and the room
// the bar takes for the window's icon and its three buttons, each about a
// square of the bar's height, with a margin at either end. 0 without a
// windowing session.
int GetCaptionFitWidth(LPCTSTR caption);

// Replaces the clipboard's content with plain text; FALSE when there is no
// clipboard (no windowing session).
BOOL SetClipboardText(LPCTSTR text);
// The clipboard's plain text; empty when it holds none.
CString GetClipboardText();
