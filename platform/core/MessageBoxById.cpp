/*
 * Loads string resource stringId and shows it through the text AfxMessageBox.
 */
#include "platform/core/MessageBox.h"

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(stringId);
    if (helpId == static_cast<UINT>(-1))
        helpId = stringId;
    return AfxMessageBox(text, type, helpId);
}
