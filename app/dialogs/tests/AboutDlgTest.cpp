// The About box asks the scanner on a worker thread: the simulated machine
// answers, a missing library is reported, a silent device is given up when
// the box closes.
#include "app/dialogs/AboutDlg.h"
#include "app/shell/DriverConnection.h"
#include "document/Preference.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "tools/qrn-sim/QrnSimulator.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The longest wait, in ms, for the firmware item to change from Unknown.
constexpr DWORD kAnswerWaitMs = 10000;

CString BinDir() {
    // The folder of the driver libraries; the current directory when the variable is unset.
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString(".");
}

class AboutDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test needs the application object and English texts, because the expected strings
        // are English.
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }

    // The box over a connection to the scanner on the port through the
    // libraries of the folder, shown until the firmware item changes (or the
    // wait ends).
    struct Shown {
        std::unique_ptr<CDriverConnection> connection;
        // Declared last, so it is destroyed before the connection it was given.
        std::unique_ptr<CAboutDlg> dlg; // goes first
    };
    Shown ShowOver(const std::string& port, const CString& folder = BinDir()) {
        m_pref.m_strPort = port.c_str();
        // dlg stays null until the connection exists, because the box is built on it.
        Shown shown{std::make_unique<CDriverConnection>(m_pref, folder), nullptr};
        shown.dlg = std::make_unique<CAboutDlg>(shown.connection.get());
        CAboutDlg& dlg = *shown.dlg;
        EXPECT_TRUE(dlg.Create(IDD_ABOUT)) << dlg.GetTemplateError();
        EXPECT_EQ(dlg.GetWindowText(), "About Skavo3");
        // The wait ends as soon as an answer replaces Unknown. On a timeout the expectation fails,
        // but the box is still returned.
        EXPECT_TRUE(PumpMessagesUntil(
            [&] { return dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE) != "Unknown"; }, kAnswerWaitMs));
        return shown;
    }

    CPreference m_pref;
};

TEST_F(AboutDlgTest, ShowsTheProgramDriverAndFirmwareVersions) {
    CVekSimulator machine;
    ASSERT_TRUE(machine.Start());
    Shown shown = ShowOver(machine.SlavePath());
    CAboutDlg& dlg = *shown.dlg;
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_VERSION), "Ver. 3.00") << "file version 3.0.0.0";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_NOTICE), "Copyright (C) Mestiv VZ Corporation");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_DRIVER), "Ver. 1.08 (VEK)")
        << "the version record of libVEKDrv says 1, 0, 8, 0";
    EXPECT_NE(dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE).find("VEK-0"), std::string::npos)
        << dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE);
    // The box is destroyed before the check, so the confirmed interface is seen to outlive it.
    dlg.DestroyWindow();
    EXPECT_TRUE(shown.connection->IsVekConfirmed()) << "the interface stays for the next command";
}

TEST_F(AboutDlgTest, ShowsTheFamilyQrnDriversVersionFromItsRecord) {
    CQrnSimulator machine;
    ASSERT_TRUE(machine.Start());
    Shown shown = ShowOver(machine.SlavePath());
    EXPECT_EQ(shown.dlg->GetDlgItemText(IDC_ABOUT_DRIVER), "Ver. 1.00 (QRN)")
        << "the version record of libQRNDrv says 1, 0, 0, 0";
    shown.dlg->DestroyWindow();
    EXPECT_TRUE(shown.connection->IsQrnConfirmed());
}

TEST_F(AboutDlgTest, MissingDriverLibrariesAreReported) {
    TempFolder empty;
    // With no port and a folder with no libraries, both items report failure instead of staying
    // Unknown, and that ends the wait.
    Shown shown = ShowOver("", empty.Path("").c_str());
    EXPECT_EQ(shown.dlg->GetDlgItemText(IDC_ABOUT_DRIVER), "Not found");
    EXPECT_EQ(shown.dlg->GetDlgItemText(IDC_ABOUT_FIRMWARE), "Unable to communicate");
    shown.dlg->DestroyWindow();
}

TEST_F(AboutDlgTest, ClosingWhileTheDeviceIsSilentEndsTheQuery) {
    CPseudoTerminal silent;
    ASSERT_TRUE(silent.Create());
    m_pref.m_strPort = silent.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    CAboutDlg dlg(&connection);
    ASSERT_TRUE(dlg.Create(IDD_ABOUT)) << dlg.GetTemplateError();
    // No answer is awaited. The device never replies, so closing is what must end the worker.
    dlg.DestroyWindow(); // returns once the worker has ended
    // The driver item is still empty and no interface was kept, because the query never finished.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_DRIVER), "");
    EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);
}

} // namespace
