// The message-box service shown as a real dialog over the owner's window (the
// active window when no owner is given: a library's box appears over the
// program's frame), modal to that window only. Boxes asked for by other
// threads are shown on the GUI thread while the asking thread waits. Every
// module that links the layer installs it when it is loaded; where no GUI
// application runs, the text goes to standard error.
#pragma once

#include "platform/core/MessageBox.h"

class CGuiMessageBox : public IMessageBoxService {
public:
    int Show(HWND owner, const CString& text, const CString& caption, UINT type,
             UINT helpId) override;
};

namespace ui {

// Installs one CGuiMessageBox as this module's message-box service; the
// module's teardown removes it again.
void InstallGuiMessageBox();
void RemoveGuiMessageBox();

} // namespace ui
