// A driver library built on the framework, loaded by path as the program loads
// it: freed after a scan, it is gone from the process, and the next load starts
// with a driver that knows nothing of the last one.
#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "platform/core/system/Module.h"
#include "platform/core/tests/MappedFiles.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The library is looked for in the directory named by SKAVO_BIN_DIR, or else in the working
// directory. The unload checks test this same path against the process's mapped files, so loading
// and checking always agree on the file.
std::string VekLibraryPath() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/libVEKDrv.so";
}

// The exports a connection and a scan take, bound by name.
struct DriverExports {
    int (*IsMeasureSI)();
    void (*SetMeasureSI)(int);
    int (*SelectIOPort)(const char*);
    int (*GetIOPortState)(tagIOPORT_SETTINGS*);
    int (*SetIOPortState)(const tagIOPORT_SETTINGS*);
    int (*Open)();
    int (*Close)();
    int (*GetFirmVersion)(char*, int, int);
    int (*InitSkavo)(const tagDRV_CALLBACKS*);
    int (*GetNumberOfScanModes)();
    int (*SetScanParam)(int, const tagSCAN_PARAM*);
    int (*DoScanning)(int, const tagSCAN_PARAM*);
    int (*GetRawScanData)(tagPOINT3D*, int);
};

class DriverLibraryUnload : public ::testing::Test {
protected:
    // The simulator must be running before any connection. The recorder fetches points through m_x
    // when it is called, so after a reload it reads from the newly bound library.
    void SetUp() override {
        ASSERT_TRUE(m_sim.Start());
        m_rec.m_fetch = [this](tagPOINT3D* buffer, int n) { return m_x.GetRawScanData(buffer, n); };
    }
    // Only a test that stopped with the library still loaded frees it here; Free nulls m_hLib, so
    // a finished test is not freed twice.
    void TearDown() override {
        if (m_hLib != nullptr)
            FreeLibrary(m_hLib);
    }

    // BIND_EXPORT passes both the field and its name as text, so each DriverExports field must be
    // named exactly as the exported symbol.
    void Load() {
        m_hLib = LoadLibrary(VekLibraryPath().c_str());
        ASSERT_NE(m_hLib, nullptr);
#define BIND_EXPORT(name) Bind(m_x.name, #name)
        BIND_EXPORT(IsMeasureSI);
        BIND_EXPORT(SetMeasureSI);
        BIND_EXPORT(SelectIOPort);
        BIND_EXPORT(GetIOPortState);
        BIND_EXPORT(SetIOPortState);
        BIND_EXPORT(Open);
        BIND_EXPORT(Close);
        BIND_EXPORT(GetFirmVersion);
        BIND_EXPORT(InitSkavo);
        BIND_EXPORT(GetNumberOfScanModes);
        BIND_EXPORT(SetScanParam);
        BIND_EXPORT(DoScanning);
        BIND_EXPORT(GetRawScanData);
#undef BIND_EXPORT
    }
    // Fn is deduced from the field, so the symbol's address is cast to that field's own
    // function-pointer type.
    template <typename Fn> void Bind(Fn& pfn, const char* name) {
        pfn = reinterpret_cast<Fn>(GetProcAddress(m_hLib, name));
        ASSERT_NE(pfn, nullptr) << name;
    }
    // FreeLibrary must succeed. Zeroing m_x afterwards leaves no bound pointer into the unloaded
    // image.
    void Free() {
        ASSERT_TRUE(FreeLibrary(m_hLib));
        m_hLib = nullptr;
        m_x = {};
    }

    // Connects to the simulated machine and initialises the driver with the
    // recorder's callbacks.
    void Connect() {
        // The port is the simulator's slave end, with a one-second read timeout set before
        // opening. It is opened once and closed again before the firmware question. A null buffer
        // makes GetFirmVersion return only the text's length, which must be positive for an
        // answering machine.
        ASSERT_TRUE(m_x.SelectIOPort(m_sim.SlavePath().c_str()));
        tagIOPORT_SETTINGS settings;
        ASSERT_TRUE(m_x.GetIOPortState(&settings));
        settings.nReadTimeout = 1000;
        ASSERT_TRUE(m_x.SetIOPortState(&settings));
        ASSERT_TRUE(m_x.Open());
        m_x.Close();
        ASSERT_GT(m_x.GetFirmVersion(nullptr, 0, 2000), 0);
        const tagDRV_CALLBACKS callbacks = m_rec.Callbacks();
        // The callbacks come from the recorder, so every begin, line and end the driver reports is
        // kept there.
        ASSERT_TRUE(m_x.InitSkavo(&callbacks));
    }
    void ScanArea() {
        // The one area is packed into an int32 block and passed as the parameter record of mode 0.
        // DoScanning with no block then scans with what was just set.
        std::vector<int32_t> block = MakeScanBlock({m_area});
        ASSERT_TRUE(m_x.SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
        ASSERT_TRUE(m_x.DoScanning(0, nullptr));
    }

    CVekSimulator m_sim;
    ScanRecorder m_rec;
    HMODULE m_hLib = nullptr;
    DriverExports m_x = {};
    // The same area is scanned after each load, so the second scan's lines can be counted against
    // one scan's expected lines.
    const tagSCAN_AREA m_area = MakeBoxArea(0, 0, 40, 20, 400, 10, 10);
};

TEST_F(DriverLibraryUnload, FreedAfterAScanItIsUnloadedAndReloadsFresh) {
    Load();
    // Changing the unit from its default lets the reload check at the second Load show that this
    // setting did not survive the unload.
    m_x.SetMeasureSI(0);
    Connect();
    ScanArea();
    ASSERT_TRUE(m_rec.WaitForEnd(20s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    ExpectSameLines(m_rec.Lines(), ExpectedSurfaceLines(m_area));
    EXPECT_EQ(m_x.GetNumberOfScanModes(), 1);
    Free();
    // The file being no longer mapped shows the library really left the process, rather than only
    // having its load count lowered.
    EXPECT_FALSE(IsFileMapped(VekLibraryPath()));

    Load();
    // A fresh library reports the default unit (1), no machine, and a refused scan. The recorder
    // still holds only the first scan's begin, so nothing called the old callbacks.
    EXPECT_EQ(m_x.IsMeasureSI(), 1) << "the unit of the freed library";
    EXPECT_EQ(m_x.GetNumberOfScanModes(), 0) << "the machine of the freed library";
    EXPECT_EQ(m_x.DoScanning(0, nullptr), 0) << "the scan parameters of the freed library";
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0}) << "the callbacks of the freed library";
    // A new connection scans as the first did.
    Connect();
    ScanArea();
    // The second argument waits for the second end, since the recorder keeps the first scan's end
    // as well.
    ASSERT_TRUE(m_rec.WaitForEnd(20s, 2));
    EXPECT_EQ(m_rec.Ends(), (std::vector<int>{1, 1}));
    // Lines accumulate in the recorder across both scans, so the total is twice one scan's
    // expected count.
    EXPECT_EQ(m_rec.Lines().size(), 2 * ExpectedSurfaceLines(m_area).size());
    Free();
    EXPECT_FALSE(IsFileMapped(VekLibraryPath()));
}

} // namespace
