// HtmlHelp: the help calls of the program and the driver libraries. Pages
// open in the desktop's browser; pop-up help shows a control's topic (found
// through a help-id table, see platform/core/resources/HelpPopups.h) in a small window
// beside the control, which closes at the next click or key.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/windows/Handles.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
// data: the help-id table; caller: the control asked about.
constexpr UINT HH_TP_HELP_CONTEXTMENU = 0x0010;
constexpr UINT HH_TP_HELP_WM_HELP = 0x0011;
// data: the address of a DWORD cookie (initialise) or the cookie (end).
constexpr UINT HH_INITIALIZE = 0x001C;
constexpr UINT HH_UNINITIALIZE = 0x001D;

// Pop-up commands: the caller's handle when its topic was shown, else null.
// HH_DISPLAY_TOPIC: the caller's handle when the file was handed to the
// browser. HH_INITIALIZE and HH_UNINITIALIZE: null.
HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
