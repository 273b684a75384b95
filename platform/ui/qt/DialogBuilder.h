// Building a dialog's controls from its template. Each control class of the
// template language ("button", "edit", "static", ...) has one entry in the
// table of control classes (DialogBuilder.cpp): a function that makes the Qt
// widget and the control object (CButton, CEdit, ...) for a template line and
// tells how the widget shows what the window paints. A new control kind is
// one more function and one more entry; its notifications to the dialog are
// wired in WireNotifications.
#pragma once

#include "platform/ui/dialogs/DialogTemplate.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace ui {

// Creates the template's controls in the dialog window, each with a control
// object of its class; they notify the dialog. Texts in language; string ids
// resolved in module.
void BuildDialogControls(CWnd& dialogWnd, const DialogTemplate& dialogTemplate,
                         const std::string& module, const std::string& language,
                         std::vector<std::unique_ptr<CWnd>>& controls);

// Makes one control of a template class in code, as the window of control,
// a child of parent that gets its notifications; rect in pixels.
bool CreateControlWindow(CWnd& control, const std::string& className, LPCTSTR text, DWORD style,
                         const RECT& rect, CWnd& parent, int id);

} // namespace ui
