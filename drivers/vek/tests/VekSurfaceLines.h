// The lines a scan of the simulated family-VEK machine's surface gives.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "tools/vek-sim/VekScanStream.h"

#include <vector>

// One line per pitch in y, each from x1 to x2, z above the area's z1.
std::vector<std::vector<tagPOINT3D>>
ExpectedSurfaceLines(const tagSCAN_AREA& area, const VekSimSurface& surface = &VekSimSurfaceHeight);
