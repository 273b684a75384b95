// The document's checked questions shown by the program's own question box.
#include "app/dialogs/CheckedMessageBoxDlg.h"

#include "app/dialogs/MessageBoxDlg.h"
#include "platform/core/MessageBox.h"

int CCheckedMessageBoxDlg::Ask(const CString& text, BOOL* pChecked) {
    CMessageBox box;
    box.m_strMessage = text;
    box.m_bDontShow = pChecked != nullptr && *pChecked ? 1 : 0;
    if (box.DoModal() == -1) {
        // Without its template the question still gets an answer.
        if (pChecked != nullptr)
            *pChecked = FALSE;
        return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    if (pChecked != nullptr)
        *pChecked = box.m_bDontShow;
    return box.m_nResult;
}
