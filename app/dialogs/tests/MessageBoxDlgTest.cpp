// The program's Yes/No/Cancel question with its "do not show again" box, and
// the document's questions asked through it.
#include "app/dialogs/MessageBoxDlg.h"
#include "app/dialogs/CheckedMessageBoxDlg.h"
#include "app/dialogs/tests/ScriptedDialog.h"
#include "platform/core/resources/Language.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/CallbackTimer.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

namespace {

using CScriptedBox = TScriptedDialog<CMessageBox>;

// The Qt application must exist before any window is created. English resources make the captions
// and texts comparable with the English strings below.
class MessageBoxDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

// Create builds the dialog modelessly. The string id becomes the text and m_bDontShow ticks the
// box. A fresh box reports IDYES before any answer.
TEST_F(MessageBoxDlgTest, ShowsTheStringAndTheCheckBox) {
    CMessageBox box;
    box.m_nMessageId = IDS_SCANNER_BUSY;
    box.m_bDontShow = 1;
    ASSERT_TRUE(box.Create(IDD_MESSAGE_BOX)) << box.GetTemplateError();
    EXPECT_EQ(box.GetWindowText(), "Skavo3");
    EXPECT_EQ(CString(box.GetDlgItemText(IDC_MSGBOX_TEXT).c_str()),
              LoadStringResource(IDS_SCANNER_BUSY));
    EXPECT_EQ(box.IsDlgButtonChecked(IDC_MSGBOX_DONT_SHOW), 1u);
    EXPECT_EQ(box.m_nResult, IDYES);
    // The window was created without a modal loop, so it must be destroyed here.
    box.DestroyWindow();
}

// IDC_MSGBOX_YES and IDC_MSGBOX_YES_ALT both answer IDYES. Each run ticks the box, which starts
// unticked, and only Yes and No carry that tick into m_bDontShow.
TEST_F(MessageBoxDlgTest, AnswersAndTheCheckBox) {
    // Cancel and Escape do not read the check box; Yes and No do.
    const struct {
        int button;
        int result;
        int dontShow;
    } cases[] = {{IDC_MSGBOX_YES, IDYES, 1},
                 {IDC_MSGBOX_YES_ALT, IDYES, 1},
                 {IDC_MSGBOX_NO, IDNO, 1},
                 {IDCANCEL, IDCANCEL, 0}};
    for (const auto& c : cases) {
        CScriptedBox box;
        box.m_strMessage = "Go on?";
        // ClickCheck is handled immediately inside OnInitDialog. The answer is posted, so it is
        // handled only once DoModal's loop runs.
        box.onInit = [&c](CScriptedBox& b) {
            ClickCheck(b, IDC_MSGBOX_DONT_SHOW);
            PostClick(b, c.button);
        };
        box.DoModal();
        EXPECT_EQ(box.m_nResult, c.result) << c.button;
        EXPECT_EQ(box.m_bDontShow, c.dontShow) << c.button;
    }
}

// Starts ticked, and the script unticks it before closing the window. Closing counts as Cancel, so
// the untick is never read and m_bDontShow stays 1.
TEST_F(MessageBoxDlgTest, CancelKeepsAnEarlierTick) {
    CScriptedBox box;
    box.m_bDontShow = 1;
    box.onInit = [](CScriptedBox& b) {
        ClickCheck(b, IDC_MSGBOX_DONT_SHOW);
        b.PostMessage(WM_CLOSE);
    };
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(box.m_nResult, IDCANCEL);
    EXPECT_EQ(box.m_bDontShow, 1);
}

// A template whose Yes button has the id IDYES, as some languages' have.
TEST_F(MessageBoxDlgTest, AYesButtonWithTheIdOfYesAnswersYes) {
    // SetTemplate below makes the box use this parsed layout in place of IDD_MESSAGE_BOX. Its Yes
    // and No buttons carry other ids than that template's.
    DialogTemplate dialogTemplate;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 200 60\n"
                                    "caption \"Skavo3\"\n"
                                    "control static 1177 40 8 150 20 WS_CHILD|WS_VISIBLE \"\"\n"
                                    "control button 1032 40 30 150 10 "
                                    "WS_CHILD|WS_VISIBLE|BS_AUTOCHECKBOX \"x\"\n"
                                    "control button 6 40 44 40 14 WS_CHILD|WS_VISIBLE \"Yes\"\n"
                                    "control button 7 90 44 40 14 WS_CHILD|WS_VISIBLE \"No\"\n",
                                    dialogTemplate, error))
        << error;
    CScriptedBox box;
    box.SetTemplate(dialogTemplate);
    // Preset to IDNO, so IDYES afterwards can only come from the click.
    box.m_nResult = IDNO;
    box.onInit = [](CScriptedBox& b) {
        ClickCheck(b, IDC_MSGBOX_DONT_SHOW);
        PostClick(b, IDC_MSGBOX_YES_ALT);
    };
    // DoModal's own return is IDOK while the answer is read from m_nResult; the two are separate.
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(box.m_nResult, IDYES);
    EXPECT_EQ(box.m_bDontShow, 1);
}

TEST_F(MessageBoxDlgTest, TheDocumentsQuestionsGoThroughTheBox) {
    CCheckedMessageBoxDlg checked;
    // Install returns the box that was in place before. It is put back after Ask, so later tests
    // see the usual one.
    ICheckedMessageBox* before = ICheckedMessageBox::Install(&checked);
    // Once the box is up its check box has the focus: tick it and answer No.
    CCallbackTimer answer;
    // Runs after 10 ms, while Ask is blocked in the box's modal loop. It pumps messages for up to
    // 5000 ms until some window has the focus, then takes that window's top-level parent as the
    // box.
    answer.Start(10, [] {
        PumpMessagesUntil([] { return CWnd::GetFocus() != nullptr; }, 5000);
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        CWnd* box = focus->GetTopLevelParent();
        ClickCheck(*box, IDC_MSGBOX_DONT_SHOW);
        PostClick(*box, IDC_MSGBOX_NO);
    });
    BOOL ticked = FALSE;
    // Ask returns the answer and writes the tick through the pointer.
    const int result = ICheckedMessageBox::Current().Ask("Show the data while scanning?", &ticked);
    ICheckedMessageBox::Install(before);
    EXPECT_EQ(result, IDNO);
    EXPECT_TRUE(ticked);
}

} // namespace
