/*
 * Runs the program's connection steps against the simulator, asserting each one. A failed step
 * ends the helper early, and callers catch that through ASSERT_NO_FATAL_FAILURE.
 */
#include "SimulatorConnection.h"

#include <gtest/gtest.h>

#include <vector>

void ConnectToSimulator(CVEKDrvIf& drv, CVekSimulator& sim, ScanRecorder& rec,
                        std::string& firmware) {
    ASSERT_TRUE(drv.SelectIOPort(sim.SlavePath().c_str()));
    tagIOPORT_SETTINGS settings;
    // The current settings are read first, so only the read time-out changes.
    ASSERT_TRUE(drv.m_pfnGetIOPortState(&settings));
    settings.nReadTimeout = 1000;
    ASSERT_TRUE(drv.m_pfnSetIOPortState(&settings));
    drv.SetMeasureSI(1);
    ASSERT_TRUE(drv.Open());
    drv.Close();
    // A null buffer of length 0 asks only for the text's length; the second call then fetches
    // exactly that many bytes.
    const int length = drv.GetFirmVersion(nullptr, 0, 2000);
    ASSERT_GT(length, 0);
    std::vector<char> text(static_cast<size_t>(length));
    ASSERT_EQ(drv.GetFirmVersion(text.data(), length, 2000), length);
    firmware = text.data();
    tagDRV_CALLBACKS callbacks = rec.Callbacks();
    ASSERT_TRUE(drv.InitSkavo(&callbacks));
}
