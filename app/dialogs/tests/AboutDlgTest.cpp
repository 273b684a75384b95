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
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr DWORD kAnswerWaitMs = 10000;

CString BinDir() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString(".");
}

class AboutDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }

    // Shows the box until the firmware item changes (or the wait ends).
    void ShowUntilAnswered(CAboutDlg& dlg) {
        ASSERT_TRUE(dlg.Create(IDD_ABOUT)) << dlg.GetTemplateError();
        EXPECT_EQ(dlg.GetWindowText(), "About Skavo3");
        EXPECT_TRUE(PumpMessagesUntil(
            [&] { return dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE) != "Unknown"; }, kAnswerWaitMs));
    }

    CPreference m_pref;
};

TEST_F(AboutDlgTest, ShowsTheProgramDriverAndFirmwareVersions) {
    CVekSimulator machine;
    ASSERT_TRUE(machine.Start());
    m_pref.m_strPort = machine.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    CAboutDlg dlg(&connection);
    ShowUntilAnswered(dlg);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_VERSION), "Ver. 3.00") << "file version 3.0.0.0";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_NOTICE), "Copyright (C) Mestiv VZ Corporation");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_DRIVER), "Ver. 1.00 (VEK)");
    EXPECT_NE(dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE).find("VEK-0"), std::string::npos)
        << dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE);
    dlg.DestroyWindow();
    EXPECT_TRUE(connection.IsVekConfirmed()) << "the interface stays for the next command";
}

TEST_F(AboutDlgTest, MissingDriverLibrariesAreReported) {
    TempFolder empty;
    CDriverConnection connection(m_pref, empty.Path("").c_str());
    CAboutDlg dlg(&connection);
    ShowUntilAnswered(dlg);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_DRIVER), "Not found");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_FIRMWARE), "Unable to communicate");
    dlg.DestroyWindow();
}

TEST_F(AboutDlgTest, ClosingWhileTheDeviceIsSilentEndsTheQuery) {
    CPseudoTerminal silent;
    ASSERT_TRUE(silent.Create());
    m_pref.m_strPort = silent.SlavePath().c_str();
    CDriverConnection connection(m_pref, BinDir());
    CAboutDlg dlg(&connection);
    ASSERT_TRUE(dlg.Create(IDD_ABOUT)) << dlg.GetTemplateError();
    dlg.DestroyWindow(); // returns once the worker has ended
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_DRIVER), "");
    EXPECT_EQ(connection.GetCurrentDrvIf(), nullptr);
}

} // namespace
