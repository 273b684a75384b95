/*
 * Connects the VEK driver library to a simulated scanner for driver tests. VEKLibraryPath names
 * the library file in SKAVO_BIN_DIR, or in the current directory. SetUp loads the driver from that
 * directory and points the recorder's fetch at the driver's raw scan data. Connect then starts the
 * simulator, selects its port, sets a read timeout and opens the port. It reads the firmware
 * version and initialises the driver with the recorder's callbacks. TearDown stops any scan before
 * it releases the driver.
 */
#include "VEKDrvIfFixture.h"

#include <cstdlib>
#include <vector>

std::string VEKLibraryPath() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    // An unset variable falls back to ".", so the path is then "./" followed by the library file
    // name.
    return std::string(bin != nullptr ? bin : ".") + "/" + CVEKDrvIf::LIBRARY_FILE;
}

void VEKDrvIfFixture::SetUp() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    // Unlike VEKLibraryPath, SetUp stops the test when the variable is missing.
    ASSERT_NE(bin, nullptr);
    m_drv = std::make_unique<CVEKDrvIf>(CString(bin));
    // The lambda reaches the driver through this at each call, so it works only while m_drv still
    // holds a driver.
    m_rec.m_fetch = [this](tagPOINT3D* buffer, int n) { return m_drv->GetRawScanData(buffer, n); };
}

void VEKDrvIfFixture::TearDown() {
    if (m_drv) {
        // A scan still running is stopped before the driver object is destroyed.
        m_drv->StopScanning();
    }
    m_drv.reset();
}

void VEKDrvIfFixture::Connect(VekSimConfig config) {
    m_sim = std::make_unique<CVekSimulator>(config);
    ASSERT_TRUE(m_sim->Start());
    ASSERT_TRUE(m_drv->SelectIOPort(m_sim->SlavePath().c_str()));
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(m_drv->m_pfnGetIOPortState(&settings));
    settings.nReadTimeout = 1000;
    ASSERT_TRUE(m_drv->m_pfnSetIOPortState(&settings));
    m_drv->SetMeasureSI(1);
    ASSERT_TRUE(m_drv->Open());
    m_drv->Close();
    // With a null buffer and length 0, the call returns the size the text needs. It must be 11:
    // the ten characters of "V100 VEK-0" plus the terminator. The second call fills a buffer of
    // exactly that size.
    int length = m_drv->GetFirmVersion(nullptr, 0, 2000);
    ASSERT_EQ(length, 11);
    std::vector<char> text(static_cast<size_t>(length));
    ASSERT_EQ(m_drv->GetFirmVersion(text.data(), length, 2000), length);
    EXPECT_STREQ(text.data(), "V100 VEK-0");
    tagDRV_CALLBACKS callbacks = m_rec.Callbacks();
    // The callbacks are copied into a local, and InitSkavo gets its address.
    ASSERT_TRUE(m_drv->InitSkavo(&callbacks));
}
