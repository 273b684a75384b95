// The message-box service shown as a Qt dialog. Boxes asked for by other
// threads are shown on the GUI thread while the asking thread waits.
#pragma once

#include "platform/core/MessageBox.h"

class CGuiMessageBox : public IMessageBoxService {
public:
    int Show(HWND owner, const CString& text, const CString& caption, UINT type,
             UINT helpId) override;
};

namespace ui {

// Installs one CGuiMessageBox as this module's message-box service.
void InstallGuiMessageBox();

} // namespace ui
