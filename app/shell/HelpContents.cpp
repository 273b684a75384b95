#include "app/shell/HelpContents.h"

#include "app/shell/ProgramPaths.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/resources/Language.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Process.h"
#include "stringids/SkavoStringIds.h"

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
    if (ShowHtmlHelpFile(std::string(page)))
        return TRUE;
    CString text;
    AfxFormatString1(text, IDS_HELP_CANNOT_OPEN, page);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
