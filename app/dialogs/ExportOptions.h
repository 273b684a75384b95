// The option dialogs of the export commands: text or binary for the
// scan-data and STL exports and the point-cloud separator, started from and
// stored into the preferences; the XVL options, asked every time from their
// defaults and not kept.
#pragma once

#include "app/shell/ExportCommands.h"
#include "platform/core/Types.h"

#include <functional>

class CDialog;
class CPreference;
class CWnd;

// Runs a dialog modally and returns its result (DoModal when empty); tests
// answer in place of the user.
using ExportDialogRunner = std::function<INT_PTR(CDialog&)>;

// The command's option dialog, if it has one: FALSE when the command is not
// to go on (Cancel, or no XVL converter). A format chosen with OK, and any
// separator but Cancel's, is stored into the preferences.
BOOL AskExportOptions(CWnd* pParent, UINT nID, CPreference& pref, tagEXPORT_OPTIONS& options,
                      const ExportDialogRunner& run = {});
