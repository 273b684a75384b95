/*
 * Starts the simulator and wires the driver to it in Connect, and on destruction stops any scan
 * still running while the driver exists, destroys it, then clears the scan state.
 */
#include "SimulatedMachine.h"

#include "DriverScanSteps.h"

SimulatedMachine::~SimulatedMachine() {
    StopLeftoverScan(m_pDrv.get());
    m_pDrv.reset();
    ClearScanState();
}

bool SimulatedMachine::Connect(VekSimConfig config) {
    m_sim = std::make_unique<CVekSimulator>(config);
    if (!m_sim->Start() || !m_pDrv->SelectIOPort(m_sim->SlavePath().c_str())) {
        return false;
    }
    tagIOPORT_SETTINGS settings;
    if (!m_pDrv->GetIOPortState(&settings)) {
        return false;
    }
    settings.nReadTimeout = 1000;
    return m_pDrv->SetIOPortState(&settings) && AttachRecorder(*m_pDrv, m_rec);
}

std::vector<std::string> SimulatedMachine::CommandsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& command : m_sim->Commands()) {
        // compare at 0 over the prefix's length matches only commands beginning with prefix; an
        // empty prefix matches every command.
        if (command.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(command);
        }
    }
    return found;
}
