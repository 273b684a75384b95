// The program's side of the family-VEK library in tests: the real library,
// loaded through the binding from the program folder, connected as the
// program connects it to the simulated machine on a pseudo-terminal, with
// callbacks that record the scan and fetch each line as the program does.
#pragma once

#include "drivers/framework/tests/ScanRecorder.h"
#include "drvclient/VEKDrvIf.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The absolute path of the library the binding loads.
std::string VEKLibraryPath();

class VEKDrvIfFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects as the program does: port, unit, open and close, firmware
    // length and text, then InitSkavo.
    void Connect(VekSimConfig config = {});

    std::unique_ptr<CVekSimulator> m_sim;
    ScanRecorder m_rec;
    std::unique_ptr<CVEKDrvIf> m_drv;
};
