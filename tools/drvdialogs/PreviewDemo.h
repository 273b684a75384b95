// The 3D preview of the view-screen framework with two box-shaped areas: the
// view screen laid over a dialog's picture control, painted into a window of
// the dialog's size (the family views draw the real machine and areas).
#pragma once

#include "platform/ui/Dialog.h"

#include <memory>

class CPreviewWindow;

class CPreviewDemo {
public:
    CPreviewDemo();
    ~CPreviewDemo();
    // Lays the view over the dialog's picture control, turns and zooms it a
    // little as a user would, and shows the painted window at (x, y).
    bool Show(int x, int y);
    CWnd& GetWindow();

private:
    CDialog m_dialog;
    std::unique_ptr<CPreviewWindow> m_window;
};
