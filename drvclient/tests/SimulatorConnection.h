// The program's connection to a simulated family-VEK machine through the
// binding, shared by the tests that scan through the loaded library.
#pragma once

#include "drivers/framework/tests/ScanRecorder.h"
#include "drvclient/VEKDrvIf.h"
#include "tools/vek-sim/VekSimulator.h"

#include <string>

// Connects as the program does: the machine's port (read time-out 1 s),
// millimetres, Open and Close, the firmware text's length and then the text
// (into firmware), and InitSkavo with the recorder's callbacks.
void ConnectToSimulator(CVEKDrvIf& drv, CVekSimulator& sim, ScanRecorder& rec,
                        std::string& firmware);
