// Messages, command ids and codes of menus, frame windows and control bars.
#pragma once

#include "platform/core/FileCommandIds.h"
#include "platform/core/Types.h"
#include "platform/core/resources/FrameworkStrings.h" // AFX_IDS_IDLEMESSAGE
#include "platform/ui/windows/Messages.h"

constexpr UINT WM_INITMENUPOPUP = 0x0117; // wParam: HMENU, lParam: index of the pop-up
constexpr UINT WM_MENUSELECT = 0x011F;    // wParam: item id and flags (0xFFFF: closed)
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_DROPFILES = 0x0233;        // wParam: HDROP
constexpr UINT WM_SETMESSAGESTRING = 0x0362; // wParam: string id, or lParam: text
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // sent to control bars at idle
// The user starts and ends dragging the frame's border (the frame's size
// changes in between).
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;

// WM_SYSCOMMAND commands (wParam & 0xFFF0).
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// Non-client hit-test codes.
constexpr UINT HTCAPTION = 2;
constexpr UINT HTLEFT = 10;
constexpr UINT HTBOTTOMRIGHT = 17;
constexpr UINT HTCLOSE = 20;

// Ids of the frame's standard parts and commands.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;     // the view
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;     // 59393
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;        // 59392
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;    // 59419
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;   // 59420
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;  // 59421
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E; // 59422
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;  // 57616: the first recent file
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F; // the last a recent-file list may have
constexpr UINT ID_APP_EXIT = 0xE141;        // 57665
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
