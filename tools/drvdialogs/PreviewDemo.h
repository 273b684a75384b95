// The 3D previews of the family-VEK set-area dialogs on the simulated
// turntable machine: a view screen laid over a dialog's picture control,
// posed as a user would leave it and painted into a window of the dialog's
// size.
#pragma once

#include "platform/ui/Dialog.h"

#include <memory>

class CPreviewWindow;

class CPreviewDemo {
public:
    enum class Kind {
        Rotary,    // a quarter-turn area, the machine turned a little
        Planar,    // four surfaces, the second selected
        PlanarTop, // the same in the top view, with the Z ruler
    };

    explicit CPreviewDemo(Kind kind);
    ~CPreviewDemo();
    // Lays the view over the dialog's picture control, poses it and shows
    // the painted window at (x, y).
    bool Show(int x, int y);
    CWnd& GetWindow();

private:
    Kind m_kind;
    CDialog m_dialog;
    std::unique_ptr<CPreviewWindow> m_window;
};
