// The main view's rescan commands and the scan areas picked in the view.
#include "app/drvif/SkavoBaseDrvIf.h"
#include "app/view/SkavoView.h"
#include "document/DocumentHost.h"

#include <cassert>

namespace {

// Scan kinds of tagSCANMODEINFO::ScanMode and axis kinds of CoordSys.
constexpr int kSurfaceScan = 0;
constexpr int kRectangular = 0;
constexpr int kRotary = 1;

BOOL ModeFitsType(const tagSCANMODEINFO& info, int type) {
    switch (type) {
    case 0:
    case 1:
    case 2:
        return info.ScanMode == type && info.CoordSys[0] == kRectangular &&
               info.CoordSys[1] == kRectangular && info.RotateAxis == 0;
    case 3:
        return info.ScanMode == kSurfaceScan &&
               (info.CoordSys[0] == kRotary || info.CoordSys[1] == kRotary) && info.RotateAxis == 0;
    case 4:
        return info.ScanMode == kSurfaceScan &&
               (info.CoordSys[0] == kRectangular || info.CoordSys[1] == kRectangular) &&
               info.RotateAxis != 0;
    default:
        return FALSE;
    }
}

} // namespace

void CSkavoView::MapRescanCommands() {}

int CSkavoView::FindScanMode(int type) {
    CSkavoBaseDrvIf* pDrvIf = GetDrvIfReportingErrors(TRUE, TRUE);
    if (pDrvIf == nullptr) {
        return -1;
    }
    const int count = pDrvIf->GetNumberOfScanModes();
    for (int mode = 0; mode < count; ++mode) {
        tagSCANMODEINFO info{};
        if (pDrvIf->GetScanModeInfo(mode, &info, SCANMODEINFO_BASE_SIZE) &&
            ModeFitsType(info, type)) {
            return mode;
        }
    }
    return -1;
}

void CSkavoView::ClearScanAreas() {
    // The rescan commands make the area arrays and empty them here.
    assert(m_scanAreas == nullptr);
}

CScanAreaParamArray* CSkavoView::PickedAreasOfMode(int) {
    return nullptr;
}

void CSkavoView::RestoreRescanParams() {
    assert(m_scanAreas == nullptr);
}

BOOL CSkavoView::SendPickedAreasVek(CSkavoBaseDrvIf*) {
    return FALSE;
}

BOOL CSkavoView::SendPickedAreasQrn(CSkavoBaseDrvIf*) {
    return FALSE;
}
