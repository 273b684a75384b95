// A family-VEK driver connected to the simulated plane machine VEK-0 on a
// pseudo-terminal and initialised with recording callbacks, for the tests
// of the scan-area dialog and its views, whose machine actions go to it.
#pragma once

#include "DriverScanSteps.h"

#include "drivers/vek/VEKDrv.h"
#include "tools/vek-sim/VekSimulator.h"

#include <memory>
#include <string>
#include <vector>

class SimulatedMachine {
public:
    SimulatedMachine() = default;
    ~SimulatedMachine();
    SimulatedMachine(const SimulatedMachine&) = delete;
    SimulatedMachine& operator=(const SimulatedMachine&) = delete;

    // Starts the machine, selects its port and initialises the driver; the
    // callbacks record into m_rec. False when any step fails.
    bool Connect(VekSimConfig config = {});
    // The commands the machine received that start with prefix.
    std::vector<std::string> CommandsStartingWith(const std::string& prefix) const;

    CVEKDrv& Driver() { return *m_pDrv; }

    std::unique_ptr<CVekSimulator> m_sim;
    ScanRecorder m_rec;
    std::unique_ptr<CVEKDrv> m_pDrv = std::make_unique<CVEKDrv>();
};
