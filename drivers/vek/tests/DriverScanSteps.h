// Steps the driver's scan tests take on either transport: recording a scan,
// starting one over areas, and leaving no scan state to the next test.
#pragma once

#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/vek/tests/VekSurfaceLines.h"

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <vector>

class CVEKDrv;

// Makes the recorder fetch each line from the driver and hands the driver the
// recorder's callbacks; FALSE when the driver refuses them.
BOOL AttachRecorder(CVEKDrv& drv, ScanRecorder& rec);
// Starts a scan of mode 0 over the areas; bZUpper asks for the Z-upper limit,
// measured at (zUpperX, zUpperY).
BOOL ScanAreas(CVEKDrv& drv, const std::vector<tagSCAN_AREA>& areas, int bZUpper, int zUpperX,
               int zUpperY);
// Stops a scan the test left running (null: no driver).
void StopLeftoverScan(CVEKDrv* drv);
// Clears the abort flag and the queued lines.
void ClearScanState();
