// The point-cloud separator dialog on an off-screen GUI.
#include "app/dialogs/PGOptionDlg.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The dialog with a script run once it is filled.
class CScriptedPGOptionDlg : public CPGOptionDlg {
public:
    // Run after the base OnInitDialog has filled the controls and before the modal loop handles
    // any message.
    std::function<void(CScriptedPGOptionDlg&)> onInit;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CPGOptionDlg::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
};

// Posted, not sent: the click is handled after the script returns, in the order posted. So the
// delimiter button is handled before OK.
void Click(CWnd& dialog, int id) {
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

class PGOptionDlgTest : public ::testing::Test {
protected:
    // The Qt application must exist before any dialog is created. English resources make the
    // caption and button texts match.
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

TEST_F(PGOptionDlgTest, ShowsTheButtonOfTheDelimiterChecked) {
    const struct {
        int delimiter;
        UINT comma, space, tab;
    } cases[] = {{0, 1, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        CPGOptionDlg dlg;
        dlg.delimiter = c.delimiter;
        ASSERT_TRUE(dlg.Create(IDD_PG_OPTION)) << dlg.GetTemplateError();
        EXPECT_EQ(dlg.GetWindowText(), "Separator");
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PG_COMMA), c.comma) << c.delimiter;
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PG_SPACE), c.space) << c.delimiter;
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PG_TAB), c.tab) << c.delimiter;
        // The ampersand marks the button's access key in the template text.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_PG_SPACE), "&Space");
        dlg.DestroyWindow();
    }
}

// Starting at 7, which no button stands for, shows that the delimiter comes from the clicked
// button: tab 2, space 1, comma 0.
TEST_F(PGOptionDlgTest, ClickedButtonGivesTheDelimiterAfterOK) {
    const std::pair<int, int> clicks[] = {{IDC_PG_TAB, 2}, {IDC_PG_SPACE, 1}, {IDC_PG_COMMA, 0}};
    for (const auto& [button, expected] : clicks) {
        CScriptedPGOptionDlg dlg;
        dlg.delimiter = 7;
        dlg.onInit = [button](CScriptedPGOptionDlg& d) {
            Click(d, button);
            Click(d, IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.delimiter, expected);
    }
}

// OK with no click returns the delimiter unchanged. Cancel simply ends the dialog with IDCANCEL.
TEST_F(PGOptionDlgTest, OKWithoutAClickKeepsTheValueAndCancelEnds) {
    CScriptedPGOptionDlg ok;
    ok.delimiter = 1;
    ok.onInit = [](CScriptedPGOptionDlg& d) { Click(d, IDOK); };
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.delimiter, 1);

    CScriptedPGOptionDlg cancel;
    cancel.onInit = [](CScriptedPGOptionDlg& d) { Click(d, IDCANCEL); };
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
}

} // namespace
