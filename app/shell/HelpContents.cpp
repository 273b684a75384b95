#include "app/shell/HelpContents.h"

#include "app/shell/ProgramPaths.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/resources/Language.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Process.h"
#include "platform/ui/windows/GuiThread.h"
#include "stringids/SkavoStringIds.h"

namespace {

// The message naming the page that could not be shown.
void TellPageNotShown(UINT messageId, const CString& page) {
    CString text;
    AfxFormatString1(text, messageId, page);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CString ProgramHelpPage(const CString& programPath, const std::string& language) {
    const CString page = HelpFilePath(programPath);
    if (language.empty() || language == kFallbackLanguage)
        return page;
    // "skavo.html" -> "skavo.de.html"
    const CString translated = page.Left(page.GetLength() - 5) + "." + language.c_str() + ".html";
    CFileFind find;
    return find.FindFile(translated) ? translated : page;
}

BOOL ShowProgramHelp(const CString& programPath, const std::string& language) {
    const CString page = ProgramHelpPage(programPath, language);
    // The desktop's opener may start and still find no browser: it ends
    // with an error status a moment later, and the user is told then.
    const auto whenOpenerEnds = [page](BOOL failed) {
        if (failed)
            ui::PostToGuiThread([page] { TellPageNotShown(IDS_HELP_NO_VIEWER, page); });
    };
    if (ShowHtmlHelpFile(std::string(page), whenOpenerEnds))
        return TRUE;
    TellPageNotShown(IDS_HELP_CANNOT_OPEN, page);
    return FALSE;
}
