// The XVL export options: the percentage edit follows Reduce and is checked
// on OK.
#include "app/dialogs/XVLOptDlg.h"
#include "app/dialogs/tests/ScriptedDialog.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CScriptedXvlDlg = TScriptedDialog<CXVLOptDlg>;

// As for the View Options tests: a Qt application and English resources before any dialog exists.
class XVLOptDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

TEST_F(XVLOptDlgTest, ThePercentageCanBeEditedOnlyWithReduce) {
    // Made modeless so the enabled state can be checked between clicks; the edit starts disabled
    // here. Each ClickCheck toggles Reduce, and the edit's enabled state follows it.
    CXVLOptDlg dlg;
    dlg.m_bCurved = 1;
    dlg.m_nPercent = 40;
    ASSERT_TRUE(dlg.Create(IDD_XVL_OPTION)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.GetWindowText(), "XVL Property");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_XVL_CURVED), 1u);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_XVL_PERCENT), "40");
    EXPECT_FALSE(IsItemEnabled(dlg, IDC_XVL_PERCENT));
    ClickCheck(dlg, IDC_XVL_REDUCE);
    EXPECT_TRUE(IsItemEnabled(dlg, IDC_XVL_PERCENT));
    ClickCheck(dlg, IDC_XVL_REDUCE);
    EXPECT_FALSE(IsItemEnabled(dlg, IDC_XVL_PERCENT));
    dlg.DestroyWindow();
}

TEST_F(XVLOptDlgTest, OKGivesTheValues) {
    CScriptedXvlDlg dlg;
    dlg.m_bReduce = 1;
    dlg.m_nPercent = 50;
    dlg.onInit = [](CScriptedXvlDlg& d) {
        EXPECT_TRUE(IsItemEnabled(d, IDC_XVL_PERCENT));
        // 100 is the upper bound of the range, and it is accepted.
        d.SetDlgItemText(IDC_XVL_PERCENT, "100");
        ClickCheck(d, IDC_XVL_CURVED);
        PostClick(d, IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPercent, 100);
    EXPECT_EQ(dlg.m_bCurved, 1);
    EXPECT_EQ(dlg.m_bReduce, 1);
}

TEST_F(XVLOptDlgTest, ABadPercentageKeepsTheDialogOpenWithTheMessage) {
    // Also while the edit is disabled the value must be valid.
    for (const char* text : {"0", "101", "", "abc"}) {
        // A new ScriptedMessageBox for each text, so Calls() counts only the boxes of this case.
        ScriptedMessageBox boxes;
        CScriptedXvlDlg dlg;
        dlg.m_nPercent = 10;
        dlg.onInit = [text](CScriptedXvlDlg& d) {
            d.SetDlgItemText(IDC_XVL_PERCENT, text);
            // Both clicks are queued: OK is refused and shows the message, then Cancel closes the
            // dialog.
            PostClick(d, IDOK);
            // Once the refusal is shown the user cancels.
            PostClick(d, IDCANCEL);
        };
        // IDCANCEL shows that the refused OK left the dialog open for the queued Cancel.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << text;
        ASSERT_EQ(boxes.Calls().size(), 1u) << text;
        const std::string message = boxes.LastText().GetString();
        // 0 and 101 lie just outside 1 to 100 and get the range message. An empty or non-numeric
        // text only has to produce some message.
        if (std::string(text) == "0" || std::string(text) == "101")
            EXPECT_EQ(message, "Please enter an integer between 1 and 100.");
        else
            EXPECT_FALSE(message.empty());
    }
}

} // namespace
