// Colours of the desktop's user interface elements by the indexes the
// system's code asks for, taken from the application's palette (classic
// greys before there is an application).
#pragma once

#include "platform/core/Types.h"

constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;     // selected items
constexpr int COLOR_HIGHLIGHTTEXT = 14; // text of selected items
constexpr int COLOR_3DFACE = 15;        // button face
constexpr int COLOR_BTNFACE = COLOR_3DFACE;
constexpr int COLOR_3DSHADOW = 16; // button shadow
constexpr int COLOR_BTNSHADOW = COLOR_3DSHADOW;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHIGHLIGHT = COLOR_3DHILIGHT;
constexpr int COLOR_3DLIGHT = 22;

// The colour (0x00BBGGRR) of an element; black for an index not listed above.
COLORREF GetSysColor(int index);
