/*
 * Gives each case a freshly loaded family-VEK interface whose recorder fetches lines through
 * GetRawScanData. Teardown releases a held line, stops any scan and then unloads the library.
 */
#include "VEKDrvIfFixture.h"

#include "SimulatorConnection.h"

#include <cstdlib>

// Falls back to the current folder when SKAVO_BIN_DIR is unset, whereas SetUp fails in that case.
std::string VEKLibraryPath() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/" + CVEKDrvIf::LIBRARY_FILE;
}

void VEKDrvIfFixture::SetUp() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    m_drv = std::make_unique<CVEKDrvIf>(CString(bin));
    // The lambda captures this, so the recorder must not fetch lines after m_drv is reset.
    m_rec.m_fetch = [this](tagPOINT3D* buffer, int n) { return m_drv->GetRawScanData(buffer, n); };
}

void VEKDrvIfFixture::TearDown() {
    m_rec.ReleaseHeldLine(); // a line a failed test still holds
    if (m_drv) {
        // The scan is stopped before the reset, so no scan is still running when the interface is
        // deleted.
        m_drv->StopScanning();
    }
    m_drv.reset();
}

void VEKDrvIfFixture::Connect(VekSimConfig config) {
    m_sim = std::make_unique<CVekSimulator>(config);
    ASSERT_TRUE(m_sim->Start());
    std::string firmware;
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(*m_drv, *m_sim, m_rec, firmware));
    EXPECT_EQ(firmware, "V100 VEK-0");
}
