// Help > Contents: the program's HTML help beside the program, in the
// user's language where a translation is installed, shown in the desktop's
// browser; a help page that cannot be shown is told to the user, naming it,
// also when the desktop has no browser to show it.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <string>

// The help page of the program in the language: "skavo.<language>.html"
// beside the program's help page ("skavo.html", HelpFilePath) when the
// language is not English and that page exists, else the program's page.
CString ProgramHelpPage(const CString& programPath, const std::string& language);
// Shows that page in the desktop's browser. When it cannot be shown (the
// page is missing, the desktop's opener does not start), a message box names
// the page, and the result is FALSE. When the opener starts but then fails
// (no browser is set up), a message box naming the page shows once it has
// ended, posted to the GUI thread.
BOOL ShowProgramHelp(const CString& programPath, const std::string& language);
