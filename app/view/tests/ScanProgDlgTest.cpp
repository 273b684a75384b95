// The scan progress dialog: percentage and remaining time as the bar steps,
// the remaining-time texts, ranges beyond 16 bits, Stop and View posting to
// the owner, and the view's handling of View.
#include "ViewTestSupport.h"

#include "app/shell/DriverCallbacks.h"
#include "app/view/ScanProgDlg.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

namespace {

// Control identifiers of the dialog's items that the tests read back.
constexpr int IDC_PERCENT = 1004;
constexpr int IDC_TEXT = 1005;
constexpr int IDC_TIME = 1077;
constexpr int IDC_VIEW = 1118;

// Each expected text follows remaining seconds = elapsed × (100 − p) / p over the range 0 to 100.
// Under a minute it is shown in seconds, and from a minute on in whole minutes rounded up. Dashes
// appear at p = 0 and once the time grows past the 5940 minutes of the case above.
TEST(ScanRemainingTime, TextsBySecondsMinutesAndDashes) {
    struct Case {
        time_t elapsed;
        int p;
        const char* text;
    };
    const Case cases[] = {
        {30, 10, "5 min."},     // 30 x 100 / 10 - 30 = 270 s
        {59, 50, "59 sec"},     // 59 s left
        {60, 50, "1 min."},     // 60 s left
        {61, 50, "2 min."},     // 61 s: rounded up
        {3600, 1, "5940 min."}, // 356400 s left
        {3637, 1, "-- min."},   // 360063 s left
        {10, 100, "0 sec"},     // done
        {1, 0, "-- min."},      // nothing received yet
    };
    for (const Case& c : cases) {
        // The range is passed as 0 to 100 and the unit words are given by the caller, so the
        // expected texts use exactly "sec" and "min.".
        EXPECT_STREQ(ScanRemainingTimeText(c.elapsed, c.p, 0, 100, "sec", "min."), c.text)
            << c.elapsed << " s at " << c.p;
    }
}

// A view with no scripted driver owns a dialog that each test creates itself, so the scan messages
// never run here.
class ScanProgDialog : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        OpenProgram();
    }
    std::string Item(int id) const { return m_dlg.GetDlgItemText(id); }

    CScanProgViewDlg m_dlg;
};

TEST_F(ScanProgDialog, PercentageAndTimeFollowTheSteps) {
    // The second argument turns the time item on; the test below passes FALSE and expects it
    // hidden.
    ASSERT_TRUE(m_dlg.Create(WM_SCANSTOP, TRUE, View()));
    m_dlg.SetRange(0, 120);
    m_dlg.SetStep(1);
    EXPECT_EQ(Item(IDC_TIME), "--");
    m_dlg.StepIt();
    EXPECT_EQ(Item(IDC_TIME), "--") << "no estimate on the first update";
    for (int i = 1; i < 60; ++i) {
        m_dlg.StepIt();
    }
    // Sixty steps of 1 over a range of 0 to 120 are half the range.
    EXPECT_EQ(Item(IDC_PERCENT), "50%");
    for (int i = 60; i < 120; ++i) {
        m_dlg.StepIt();
    }
    EXPECT_EQ(Item(IDC_PERCENT), "100%");
    // At the end of the range nothing remains, so seconds are shown rather than dashes.
    EXPECT_EQ(Item(IDC_TIME), "0 sec");
}

TEST_F(ScanProgDialog, RangesBeyondSixteenBitsKeepTheirPercentage) {
    ASSERT_TRUE(m_dlg.Create(WM_SCANSTOP, FALSE, View()));
    // A maximum of 70000 does not fit 16 bits; one step of 35000 must still read as half of it.
    m_dlg.SetRange(0, 70000);
    m_dlg.SetStep(35000);
    m_dlg.StepIt();
    EXPECT_EQ(m_dlg.GetProgressCtrl()->GetPos(), 35000);
    EXPECT_EQ(Item(IDC_PERCENT), "50%");
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_TIME)->IsWindowVisible()) << "no time shown";
}

TEST_F(ScanProgDialog, StopAndViewPostTheirMessagesToTheOwner) {
    std::vector<UINT> posted;
    View()->SetMessageHandler(WM_SCANSTOP, [&](WPARAM, LPARAM) {
        posted.push_back(WM_SCANSTOP);
        return LRESULT{0};
    });
    View()->SetMessageHandler(WM_SCANVIEW, [&](WPARAM, LPARAM) {
        posted.push_back(WM_SCANVIEW);
        return LRESULT{0};
    });
    m_dlg.m_nViewMsg = WM_SCANVIEW;
    ASSERT_TRUE(m_dlg.Create(WM_SCANSTOP, TRUE, View()));
    // Three clicks but only two posts are expected: View and Cancel each post, and OK posts
    // nothing.
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEW, BN_CLICKED), 0);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(posted.empty()) << "posted, not sent";
    Pump();
    EXPECT_EQ(posted, (std::vector<UINT>{WM_SCANVIEW, WM_SCANSTOP}));
    // Cancel marks the dialog stopped without destroying it.
    EXPECT_TRUE(m_dlg.IsStopped());
    EXPECT_NE(m_dlg.m_hWnd, nullptr) << "the dialog stays until the owner ends it";
    EXPECT_TRUE(View()->IsWindowEnabled()) << "the owner is never disabled";
}

// The same scripted driver as the scan tests, so WM_SCANBEGIN opens a real scan with its progress
// dialog.
class ScanViewToggle : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* { return &m_drv; };
        OpenProgram();
    }
    CScriptedDrvIf m_drv;
};

TEST_F(ScanViewToggle, ViewTogglesOnlyWhenTheDriverAccepts) {
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    CScanProgDlg* dlg = View()->GetScanProgDlg();
    ASSERT_NE(dynamic_cast<CScanProgViewDlg*>(dlg), nullptr) << "a family-VEK scan has View";
    // An answer of 0 refuses the request, so the view's state must not change; the refused call is
    // still recorded as the first 1 below.
    m_drv.m_nViewAnswer = 0;
    Send(WM_SCANVIEW, 0);
    EXPECT_FALSE(View()->IsViewing());
    m_drv.m_nViewAnswer = 1;
    Send(WM_SCANVIEW, 0);
    EXPECT_TRUE(View()->IsViewing());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_TEXT), "Use [View] button to resume");
    Send(WM_SCANVIEW, 0);
    EXPECT_FALSE(View()->IsViewing());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_TEXT), "Now Receiving Data");
    EXPECT_EQ(m_drv.m_viewCalls, (std::vector<int>{1, 1, 0}));
    // The scripted block holds one area of 10 lines, so ten lines finish the scan before it ends.
    for (int i = 0; i < 10; ++i) {
        m_drv.QueueLine(10);
        Send(WM_SCANLINE, 10);
    }
    Send(WM_SCANEND, 1);
}

} // namespace
