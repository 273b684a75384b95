// The choice of a rescan's scan mode from the driver's mode records.
#include "app/rescan/ScanModeChoice.h"

#include "model/scan/ScanDriverIf.h"

// Area, line and point need ScanMode equal to the type value itself, both first axes rectangular
// and no turntable. Rotary needs RECTSCAN, at least one rotary axis and no turntable. Planar needs
// RECTSCAN, at least one rectangular axis and a turntable.
bool ScanModeFitsType(const tagSCANMODEINFO& mode, int type) {
    const bool rectangular = mode.CoordSys[0] == RECTANGULAR && mode.CoordSys[1] == RECTANGULAR;
    const bool anyRotary = mode.CoordSys[0] == ROTARY || mode.CoordSys[1] == ROTARY;
    const bool anyRectangular = mode.CoordSys[0] == RECTANGULAR || mode.CoordSys[1] == RECTANGULAR;
    switch (type) {
    case RESCAN_MODE_AREA:
    case RESCAN_MODE_LINE:
    case RESCAN_MODE_POINT:
        return mode.ScanMode == type && rectangular && mode.RotateAxis == 0;
    case RESCAN_MODE_ROTARY:
        return mode.ScanMode == RECTSCAN && anyRotary && mode.RotateAxis == 0;
    case RESCAN_MODE_PLANAR:
        return mode.ScanMode == RECTSCAN && anyRectangular && mode.RotateAxis != 0;
    default:
        return false;
    }
}

int FindScanModeOfType(IScanDriverIf& driver, int type) {
    const int count = driver.GetNumberOfScanModes();
    for (int i = 0; i < count; ++i) {
        // The record is zeroed and only its base size is read; a mode whose read fails is skipped.
        tagSCANMODEINFO mode{};
        if (driver.GetScanModeInfo(i, &mode, SCANMODEINFO_BASE_SIZE) &&
            ScanModeFitsType(mode, type)) {
            return i;
        }
    }
    return -1;
}
