// The 3D previews of the family-VEK set-area dialogs on the simulated
// turntable machine: a view screen laid over a dialog's picture control,
// posed as a user would leave it and painted into a window of the dialog's
// size.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/ui/dialogs/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

// The simulated turntable machine's modes: rotary (1800 steps a turn) or
// planar (1800 turntable positions), 1016 steps per inch.
tagSCANMODEINFO TurntableMode(bool rotary);
// A parameter block of the areas.
std::vector<int32_t> TurntableBlock(const std::vector<tagSCAN_AREA>& areas);
// An area of pitch 20 in steps, on the surface index.
tagSCAN_AREA TurntableArea(int x1, int y1, int z1, int x2, int y2, int z2, int surface);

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
