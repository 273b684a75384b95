/*
 * Loads the format text of a string id and fills in one or two given texts through
 * AfxFormatStrings.
 */
#include "platform/core/strings/String.h"

void AfxFormatString1(CString& result, UINT nID, LPCTSTR text1) {
    AfxFormatString2(result, nID, text1, nullptr);
}

void AfxFormatString2(CString& result, UINT nID, LPCTSTR text1, LPCTSTR text2) {
    CString format;
    format.LoadString(nID);
    const LPCTSTR texts[] = {text1, text2};
    AfxFormatStrings(result, format, texts, text2 ? 2 : 1);
}
