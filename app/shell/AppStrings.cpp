/*
 * Wraps CString::LoadString so that callers get the text as a return value.
 */
#include "app/shell/AppStrings.h"

CString LoadAppString(UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
}
