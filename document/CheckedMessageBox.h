// The program's question box with Yes, No and Cancel and a check box for not
// asking again. The windowing side installs the real dialog; tests install a
// scripted one; with none installed the question goes to the plain message box
// and the check box counts as not ticked.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class ICheckedMessageBox {
public:
    virtual ~ICheckedMessageBox() = default;
    // Shows the text; returns IDYES, IDNO or IDCANCEL and sets *pChecked to
    // the state of the check box.
    virtual int Ask(const CString& text, BOOL* pChecked) = 0;

    // Makes box the one every question goes through (null: back to the
    // default). Returns the box installed before. Not owned.
    static ICheckedMessageBox* Install(ICheckedMessageBox* box);
    static ICheckedMessageBox& Current();
};
