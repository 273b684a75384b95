// Services of the desktop the program runs on: the work area of the screen
// (the screen less the desktop's panels) and the clipboard's text.
#pragma once

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

// SystemParametersInfo: SPI_GETWORKAREA fills the RECT pvParam points to with
// the work area of the primary screen. Other actions are not offered (FALSE).
constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT fWinIni);

// Replaces the clipboard's content with plain text; FALSE when there is no
// clipboard (no windowing session).
BOOL SetClipboardText(LPCTSTR text);
// The clipboard's plain text; empty when it holds none.
CString GetClipboardText();
