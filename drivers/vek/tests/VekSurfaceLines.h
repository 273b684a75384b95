// The lines a scan of the simulated family-VEK machine's surface gives.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "tools/vek-sim/VekScanStream.h"

#include <vector>

// One line per pitch in y from y1, and a last one on y2 when the depth is no
// whole number of pitches; each from x1 to x2 in pitch steps, z above the
// area's z1.
std::vector<std::vector<tagPOINT3D>>
ExpectedSurfaceLines(const tagSCAN_AREA& area, const VekSimSurface& surface = &VekSimSurfaceHeight);
