// Controls made in code rather than from a dialog template: the same widgets
// and notifications as the template's control classes.
#include "platform/ui/controls/Controls.h"
#include "platform/ui/qt/DialogBuilder.h"

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return parent != nullptr && ui::CreateControlWindow(*this, "button", text, style, rect, *parent,
                                                        static_cast<int>(id));
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return parent != nullptr && ui::CreateControlWindow(*this, "progress", nullptr, style, rect,
                                                        *parent, static_cast<int>(id));
}
