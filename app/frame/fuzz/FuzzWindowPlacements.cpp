// Fuzz target of the window placements the program reads from its settings:
// the input is the program's settings file. The main window's rectangle
// ("Window": "Left", "Top", "Right", "Bottom") and the Scan List's binary
// placement ("ObjList": "Placement") are restored as the main frame restores
// them when it is created, on a frame and an owned window made once.
// Whatever the file holds, each window must keep a rectangle a window can
// have, starting inside the work area (a rectangle smaller than the window
// system allows grows to its smallest size from there); any other is a
// finding.
#include "app/frame/MainWindowPlacement.h"
#include "app/scanlist/ObjListPlacement.h"
#include "platform/core/fuzz/FuzzInputFile.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WinApp.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The program's profile, kept in the target's private folder.
class CPlacementApp : public CWinApp {
public:
    CPlacementApp() : CWinApp("Skavo") {
        setenv("SKAVO_CONFIG_HOME", FuzzFolder().Root().c_str(), 1);
        SetRegistryKey("Placement Fuzz");
    }
};

// The program's windows, made once, inside the work area: the main frame and
// the Scan List it owns.
struct PlacedWindows {
    PlacedWindows() {
        ui::EnsureOffscreenQtApplication();
        const RECT work = CFrameWnd::GetWorkArea();
        WINDOWPLACEMENT inside;
        inside.showCmd = SW_HIDE;
        inside.rcNormalPosition = RECT{work.left, work.top, work.left + 200, work.top + 150};
        if (!frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr) ||
            !list.Create("Scan List", WS_POPUP | WS_CAPTION, inside.rcNormalPosition, frame) ||
            !frame->SetWindowPlacement(&inside) || !list.SetWindowPlacement(&inside)) {
            std::fprintf(stderr, "The windows cannot be made.\n");
            std::abort();
        }
    }
    CFrameWnd* frame = new CFrameWnd; // lives as long as the process
    CWnd list;
};

// Stops the target unless the window's rectangle is one a window can have,
// starting inside the work area.
void CheckPlaced(const CWnd& window, const char* name) {
    WINDOWPLACEMENT placement;
    const RECT work = CFrameWnd::GetWorkArea();
    if (!window.GetWindowPlacement(&placement)) {
        std::fprintf(stderr, "The %s has no placement.\n", name);
        std::abort();
    }
    const RECT& r = placement.rcNormalPosition;
    if (!IsWindowRect(r) || r.left < work.left || r.top < work.top || r.left >= work.right ||
        r.top >= work.bottom) {
        std::fprintf(stderr, "The %s was placed at %d,%d,%d,%d in the work area %d,%d,%d,%d.\n",
                     name, r.left, r.top, r.right, r.bottom, work.left, work.top, work.right,
                     work.bottom);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlacementApp app;
    static PlacedWindows windows;
    const std::string path = app.GetProfile().GetFilePath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    RestoreWindowPlacement(*windows.frame);
    RestoreObjListPlacement(windows.list, "ObjList");
    CheckPlaced(*windows.frame, "main window");
    CheckPlaced(windows.list, "Scan List");
    return 0;
}
