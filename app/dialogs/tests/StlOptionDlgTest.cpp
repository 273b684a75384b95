// The text or binary choice of the STL and scan-data exports.
#include "app/dialogs/StlOptionDlg.h"
#include "app/dialogs/tests/ScriptedDialog.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

namespace {

using CScriptedStlDlg = TScriptedDialog<CStlOptionDlg>;

// The Qt application must exist before any dialog is created. English resources make the caption
// match.
class StlOptionDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

// Only 0 checks the text button; every other value, including 2 and -1, checks binary.
TEST_F(StlOptionDlgTest, ChecksTextForZeroAndBinaryForAnyOther) {
    const struct {
        int format;
        UINT text, binary;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 1}, {-1, 0, 1}};
    for (const auto& c : cases) {
        CStlOptionDlg dlg;
        dlg.m_nFormat = c.format;
        ASSERT_TRUE(dlg.Create(IDD_STL_OPTION)) << dlg.GetTemplateError();
        EXPECT_EQ(dlg.GetWindowText(), "File Format");
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_STL_TEXT), c.text) << c.format;
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_STL_BINARY), c.binary) << c.format;
        dlg.DestroyWindow();
    }
}

// Both clicks are posted, so the format button is handled before OK. Starting at 5 shows that the
// binary click stores 1, not the start value.
TEST_F(StlOptionDlgTest, TheClickedButtonGivesTheValue) {
    const struct {
        int start, button, expected;
    } cases[] = {{0, IDC_STL_BINARY, 1}, {1, IDC_STL_TEXT, 0}, {5, IDC_STL_BINARY, 1}};
    for (const auto& c : cases) {
        CScriptedStlDlg dlg;
        dlg.m_nFormat = c.start;
        dlg.onInit = [&c](CScriptedStlDlg& d) {
            PostClick(d, c.button);
            PostClick(d, IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nFormat, c.expected);
    }
}

} // namespace
