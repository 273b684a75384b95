// Whether a rescan may go on with the connected scanner: it must answer with
// its firmware text, and the model named there (the text after the first
// blank) must be the one that scanned the document's data.
#pragma once

#include "platform/core/Types.h"
#include "stringids/SkavoStringIds.h"

class IScanDriverIf;

// 0 when the rescan may go on; else the id of the reason: 147 (no firmware
// text, or one without a model) or 169 (another model).
UINT RescanScannerProblem(IScanDriverIf& driver, const char* pszMachineName);

// The check with its message (147 with a stop icon, 169 with an
// exclamation mark); TRUE when the rescan may go on.
BOOL CheckRescanScanner(IScanDriverIf& driver, const char* pszMachineName);
