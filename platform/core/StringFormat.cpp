// AfxFormatString1/2: a string resource with %1 (and %2) replaced.
#include "platform/core/String.h"

// The format is loaded from string resource nID and handed with its single text to
// AfxFormatStrings, which writes the %1 replacement into result.
void AfxFormatString1(CString& result, UINT nID, LPCTSTR text1) {
    CString format;
    format.LoadString(nID);
    AfxFormatStrings(result, format, &text1, 1);
}

void AfxFormatString2(CString& result, UINT nID, LPCTSTR text1, LPCTSTR text2) {
    CString format;
    format.LoadString(nID);
    LPCTSTR texts[2] = {text1, text2};
    AfxFormatStrings(result, format, texts, 2);
}
