// Choosing the device family and connecting: the real driver libraries from
// the program folder (or a folder holding only some of them) against the
// simulated machines on pseudo-terminals.
#include "app/shell/DriverConnection.h"
#include "document/Preference.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "tools/qrn-sim/QrnSimulator.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

CString BinDir() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString(".");
}

// A folder holding links to some of the driver libraries of the program folder.
class CLibraryFolder {
public:
    explicit CLibraryFolder(std::initializer_list<const char*> files) {
        for (const char* file : files)
            std::filesystem::create_symlink(std::string(BinDir()) + "/" + file, m_dir.Path(file));
    }
    CString Path() const { return m_dir.Path("").c_str(); }

private:
    TempFolder m_dir;
};

// The code a call throws, 0 when it throws none.
int ThrownCode(CDriverConnection& connection, BOOL bInit, BOOL bConnect) {
    try {
        connection.GetDrvIf(bInit, bConnect);
        return 0;
    } catch (CSkavoDrvIfException* e) {
        const int code = e->m_nCode;
        delete e;
        return code;
    }
}

class DriverConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication(); // the drivers' initialisation makes windows
        SetResourceLanguage("en");
    }

    void UseVekMachine(const char* firmware = "V1.00 VEK-0") {
        VekSimConfig config;
        config.firmware = firmware;
        m_vek = std::make_unique<CVekSimulator>(config);
        ASSERT_TRUE(m_vek->Start());
        m_pref.m_strPort = m_vek->SlavePath().c_str();
    }

    CPreference m_pref;
    ScriptedMessageBox m_boxes;
    std::unique_ptr<CVekSimulator> m_vek;
};

TEST_F(DriverConnectionTest, FamilyFollowsTheFirmwareTextReadThroughTheVekLibrary) {
    const struct {
        const char* firmware;
        bool qrn;
    } cases[] = {{"V1.00 VEK-0", false}, {"V1.00 QRN-520", true}};
    for (const auto& c : cases) {
        UseVekMachine(c.firmware);
        CDriverConnection connection(m_pref, BinDir());
        CSkavoBaseDrvIf* drvIf = connection.GetDrvIf(FALSE, TRUE);
        ASSERT_NE(drvIf, nullptr) << c.firmware;
        EXPECT_EQ(dynamic_cast<CQRNDrvIf*>(drvIf) != nullptr, c.qrn) << c.firmware;
        EXPECT_EQ(dynamic_cast<CVEKDrvIf*>(drvIf) != nullptr, !c.qrn) << c.firmware;
        EXPECT_EQ(connection.IsQrnConfirmed(), c.qrn ? TRUE : FALSE);
        EXPECT_EQ(connection.IsVekConfirmed(), c.qrn ? FALSE : TRUE);
        EXPECT_EQ(drvIf->m_bInitialized, 0) << "connected, not initialised";
        // A confirmed interface is reused without asking the device again.
        m_vek->Stop();
        EXPECT_EQ(connection.GetDrvIf(FALSE, TRUE), drvIf);
    }
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(DriverConnectionTest, MissingLibrariesGiveCodeThree) {
    UseVekMachine("V1.00 QRN-520");
    CLibraryFolder none({});
    CDriverConnection nothing(m_pref, none.Path());
    EXPECT_EQ(ThrownCode(nothing, FALSE, TRUE), CSkavoDrvIfException::FILE_MISSING);
    EXPECT_EQ(nothing.GetCurrentDrvIf(), nullptr);

    CLibraryFolder vekOnly({CVEKDrvIf::LIBRARY_FILE});
    CDriverConnection noQrn(m_pref, vekOnly.Path());
    EXPECT_EQ(ThrownCode(noQrn, FALSE, TRUE), CSkavoDrvIfException::FILE_MISSING);
    EXPECT_EQ(noQrn.GetCurrentDrvIf(), nullptr);
    EXPECT_FALSE(noQrn.IsVekConfirmed());
}

TEST_F(DriverConnectionTest, PortThatDoesNotOpenGivesCodeOneWithoutTryingQrn) {
    // Without the family-QRN library a try of that family would give code 3.
    CLibraryFolder vekOnly({CVEKDrvIf::LIBRARY_FILE});
    m_pref.m_strPort = "/nonexistent/ttyS9";
    CDriverConnection connection(m_pref, vekOnly.Path());
    EXPECT_EQ(ThrownCode(connection, FALSE, TRUE), CSkavoDrvIfException::PORT_NOT_READY);
    EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);
}

// No port chosen yet: the user is told to choose one, not that a port is
// not ready; connecting and initialising alike.
TEST_F(DriverConnectionTest, AnEmptyPortGivesTheNoPortCodeAndItsMessage) {
    m_pref.m_strPort = "";
    CDriverConnection connection(m_pref, BinDir());
    const struct {
        BOOL bInit;
        BOOL bConnect;
    } calls[] = {{FALSE, TRUE}, {TRUE, TRUE}, {TRUE, FALSE}};
    for (const auto& call : calls) {
        EXPECT_EQ(ThrownCode(connection, call.bInit, call.bConnect), CSkavoDrvIfException::NO_PORT)
            << call.bInit << call.bConnect;
        EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);
    }
    CSkavoDrvIfException(CSkavoDrvIfException::NO_PORT).ReportError();
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.LastText(), "No port is set for the scanner.\n"
                                  "Choose the scanner's port in [Preferences] - [Port].");
    EXPECT_EQ(m_boxes.Calls()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

TEST_F(DriverConnectionTest, SilentDeviceGivesCodeTwoAndTheNextCallStartsOver) {
    CPseudoTerminal silent;
    ASSERT_TRUE(silent.Create());
    m_pref.m_strPort = silent.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    EXPECT_EQ(ThrownCode(connection, FALSE, TRUE), CSkavoDrvIfException::NO_COMMUNICATION);
    EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);

    UseVekMachine();
    CSkavoBaseDrvIf* drvIf = connection.GetDrvIf(FALSE, TRUE);
    ASSERT_NE(dynamic_cast<CVEKDrvIf*>(drvIf), nullptr);
    EXPECT_TRUE(connection.IsVekConfirmed());
}

TEST_F(DriverConnectionTest, LoadingOnlyLeavesTheFamilyOpenForTheNextConnect) {
    m_pref.m_strPort = "/nonexistent/ttyS9";
    CDriverConnection connection(m_pref, BinDir());
    CSkavoBaseDrvIf* loaded = connection.GetDrvIf(FALSE, FALSE);
    ASSERT_NE(dynamic_cast<CVEKDrvIf*>(loaded), nullptr) << "the port is not touched";
    EXPECT_FALSE(connection.IsVekConfirmed());

    UseVekMachine("V1.00 QRN-520");
    CSkavoBaseDrvIf* connected = connection.GetDrvIf(FALSE, TRUE);
    EXPECT_NE(dynamic_cast<CQRNDrvIf*>(connected), nullptr);
    EXPECT_TRUE(connection.IsQrnConfirmed());
}

TEST_F(DriverConnectionTest, InitialisingStoresTheFamilyOfTheDriver) {
    std::vector<int> shown;
    {
        UseVekMachine();
        m_pref.m_nLastUseDrvID = 1;
        CDriverConnection connection(m_pref, BinDir());
        connection.m_onDriverInitialised = [&shown](int family) { shown.push_back(family); };
        CSkavoBaseDrvIf* drvIf = connection.GetDrvIf(TRUE, TRUE);
        ASSERT_NE(drvIf, nullptr);
        EXPECT_EQ(drvIf->m_bInitialized, 1);
        EXPECT_EQ(m_pref.m_nLastUseDrvID, DRV_FAMILY_VEK);
        EXPECT_TRUE(connection.RecheckScanner()) << "the machine answers: initialised again";
        m_vek->Stop();
        EXPECT_FALSE(connection.RecheckScanner()) << "no answer";
        EXPECT_EQ(connection.GetCurrentDrvIf(), drvIf) << "kept";
    }
    {
        CQrnSimulator qrn;
        ASSERT_TRUE(qrn.Start());
        m_pref.m_strPort = qrn.SlavePath().c_str();
        CDriverConnection connection(m_pref, BinDir());
        connection.m_onDriverInitialised = [&shown](int family) { shown.push_back(family); };
        CSkavoBaseDrvIf* drvIf = connection.GetDrvIf(TRUE, TRUE);
        ASSERT_NE(dynamic_cast<CQRNDrvIf*>(drvIf), nullptr);
        EXPECT_EQ(m_pref.m_nLastUseDrvID, DRV_FAMILY_QRN);
    }
    EXPECT_EQ(shown, (std::vector<int>{DRV_FAMILY_VEK, DRV_FAMILY_VEK, DRV_FAMILY_QRN}));
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(DriverConnectionTest, BusyQrnDeviceIsNotInitialised) {
    // A family-QRN library alone: its device names its family and reports
    // status 0x41 (busy, with the ignored bit 0x40).
    m_pref.m_strPort = "/dev/ttyS0";
    m_pref.m_nLastUseDrvID = 0;
    CDriverConnection connection(m_pref, BUSY_QRN_FOLDER);
    EXPECT_EQ(connection.GetDrvIf(TRUE, TRUE), nullptr);
    EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);
    EXPECT_FALSE(connection.IsQrnConfirmed());
    EXPECT_EQ(m_pref.m_nLastUseDrvID, 0);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.LastText(),
              "The scanner is not ready, or scanning is in progress.\nWait until operation stops.");
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));

    // Loaded alone it is the family-QRN interface; nothing is asked of the device.
    EXPECT_NE(dynamic_cast<CQRNDrvIf*>(connection.GetDrvIf(FALSE, FALSE)), nullptr);
}

TEST_F(DriverConnectionTest, BusyQrnMachineAtTheFirstConnectIsReportedBusy) {
    // The real libraries and a family-QRN machine busy from the start
    // (status 0x41): its initialisation fails, and the status read after it
    // tells why.
    QrnSimConfig config;
    config.statusOverride = 0x41;
    CQrnSimulator qrn(config);
    ASSERT_TRUE(qrn.Start());
    m_pref.m_strPort = qrn.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    EXPECT_EQ(connection.GetDrvIf(TRUE, TRUE), nullptr);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.LastText(),
              "The scanner is not ready, or scanning is in progress.\nWait until operation stops.");
}

TEST_F(DriverConnectionTest, CancelEndsAFirmwareWaitOnAnotherThread) {
    CPseudoTerminal silent;
    ASSERT_TRUE(silent.Create());
    m_pref.m_strPort = silent.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    std::atomic<bool> done{false};
    int code = -1;
    CSkavoBaseDrvIf* result = nullptr;
    std::thread worker([&] {
        code = ThrownCode(connection, FALSE, TRUE);
        result = connection.GetCurrentDrvIf();
        done = true;
    });
    // Cancels until the call has given up (a cancel before the call began
    // would be forgotten by it). Meanwhile this thread pumps, as the GUI
    // thread does: the worker's library loads and unloads run on it.
    while (!done) {
        connection.CancelDrvIf();
        PumpMessagesUntil([&done] { return done.load(); }, 5);
    }
    worker.join();
    EXPECT_EQ(code, 0) << "a cancelled wait is no failure";
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(m_boxes.Calls().empty());
}

} // namespace
