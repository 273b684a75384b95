// The document's Yes/No/Cancel questions with a "do not show again" check
// box, asked through CMessageBox. The application installs one for its run.
#pragma once

#include "document/CheckedMessageBox.h"

class CCheckedMessageBoxDlg : public ICheckedMessageBox {
public:
    int Ask(const CString& text, BOOL* pChecked) override;
};
