/*
 * Holds a process-wide replaceable box: Install swaps in a box and returns the previous one, and
 * Current returns the installed box or, when none is, a plain yes/no/cancel box that always clears
 * the check.
 */
#include "document/CheckedMessageBox.h"

#include "platform/core/MessageBox.h"

namespace {

class CPlainCheckedMessageBox : public ICheckedMessageBox {
public:
    int Ask(const CString& text, BOOL* pChecked) override {
        *pChecked = FALSE;
        return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
};

CPlainCheckedMessageBox g_plainBox;
ICheckedMessageBox* g_installed = nullptr;

} // namespace

ICheckedMessageBox* ICheckedMessageBox::Install(ICheckedMessageBox* box) {
    // Handing back the previous box lets a caller restore it later; installing nullptr brings back
    // the plain box.
    ICheckedMessageBox* before = g_installed;
    g_installed = box;
    return before;
}

ICheckedMessageBox& ICheckedMessageBox::Current() {
    return g_installed != nullptr ? *g_installed : g_plainBox;
}
