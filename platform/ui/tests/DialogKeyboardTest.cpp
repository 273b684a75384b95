// The keyboard in dialogs as their templates say: Tab visits the controls
// with WS_TABSTOP in template order, the dialog starts with the focus on the
// first of them, and Enter presses the focused push button, else the default
// button, else gives IDOK.
#include "UiTestSupport.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace {

// Records the commands that reach the dialog instead of acting on them.
class RecordingDialog : public CDialog {
public:
    // Ids of the controls whose BN_CLICKED reached the dialog, in order; commands with any other
    // notification code are left out.
    std::vector<int> commands;
    // What OnInitDialog returns; FALSE says the focus was placed by hand and is to be left where
    // it is, as the test of that case expects.
    BOOL initResult = TRUE;
    // Id of a control to focus inside OnInitDialog, or 0 to leave the focus to the dialog.
    int focusInInit = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (focusInInit != 0) {
            GetDlgItem(focusInInit)->SetFocus();
        }
        return initResult;
    }
    // Returns TRUE without calling the base OnCommand, so a command is only recorded and the
    // dialog stays open for the next key.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            commands.push_back(LOWORD(wParam));
        }
        return TRUE;
    }
};

// In template order, 1001 and 1004 lack WS_TABSTOP, 1005 is disabled and 1006 is hidden, so Tab
// cycles 1002, 1003, 1007, 1, 2. Button 1 is the default button, and 1003 starts the radio group
// 1003-1004.
constexpr const char* kTemplate =
    "dialog 0 0 200 100\nfont 8 \"DejaVu Sans\"\n"
    "control static 1000 5 5 40 8 WS_CHILD|WS_VISIBLE \"Count:\"\n"
    "control edit 1001 50 5 40 12 WS_CHILD|WS_VISIBLE|ES_AUTOHSCROLL\n"
    "control edit 1002 100 5 40 12 WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_AUTOHSCROLL\n"
    "control button 1003 5 25 60 10 WS_CHILD|WS_VISIBLE|WS_GROUP|WS_TABSTOP|BS_AUTORADIOBUTTON "
    "\"Fine\"\n"
    "control button 1004 5 37 60 10 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON \"Coarse\"\n"
    "control button 1005 100 25 60 10 WS_CHILD|WS_VISIBLE|WS_DISABLED|WS_TABSTOP|BS_AUTOCHECKBOX "
    "\"Grid\"\n"
    "control button 1006 100 37 60 14 WS_CHILD|WS_TABSTOP \"Hidden\"\n"
    "control button 1007 5 80 50 14 WS_CHILD|WS_VISIBLE|WS_TABSTOP \"Apply\"\n"
    "control button 1 90 80 50 14 WS_CHILD|WS_VISIBLE|WS_GROUP|WS_TABSTOP|BS_DEFPUSHBUTTON "
    "\"OK\"\n"
    "control button 2 145 80 50 14 WS_CHILD|WS_VISIBLE|WS_TABSTOP \"Cancel\"\n";

class DialogKeyboardTest : public UiTest {
protected:
    // Activates the window and pumps pending messages so that the initial focus has landed before
    // a test reads it; Create(0) builds from the template set just before.
    void Show(RecordingDialog& dialog, const char* text) {
        dialog.SetTemplate(ParsedTemplate(text));
        ASSERT_TRUE(dialog.Create(0));
        dialog.ShowWindow(SW_SHOW);
        ui::WidgetOf(&dialog)->activateWindow();
        PumpPendingMessages();
    }
    // Maps the focused widget back to a control id by comparing it with each listed control. It
    // gives 0 when the focus is elsewhere, for example on the dialog itself or on static 1000,
    // which is not listed.
    static int FocusId(RecordingDialog& dialog) {
        QWidget* focus = ui::WidgetOf(&dialog)->focusWidget();
        for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1, 2}) {
            if (ui::WidgetOf(dialog.GetDlgItem(id)) == focus) {
                return id;
            }
        }
        return 0;
    }
    // Sends only a key press, no release, to the focused widget, or to the dialog when nothing has
    // focus; sendEvent delivers it at once, so the effect can be checked on the next line.
    static void Press(RecordingDialog& dialog, int key) {
        QWidget* target = ui::WidgetOf(&dialog)->focusWidget();
        if (target == nullptr) {
            target = ui::WidgetOf(&dialog);
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
};

TEST_F(DialogKeyboardTest, FocusStartsOnTheFirstTabStop) {
    RecordingDialog dialog;
    Show(dialog, kTemplate);
    // 1001 is the first edit but has no WS_TABSTOP, so the first tab stop is 1002.
    EXPECT_EQ(FocusId(dialog), 1002);
}

TEST_F(DialogKeyboardTest, FocusSetByInitDialogReturningFalseStays) {
    RecordingDialog dialog;
    dialog.initResult = FALSE;
    dialog.focusInInit = 1007;
    Show(dialog, kTemplate);
    EXPECT_EQ(FocusId(dialog), 1007);
}

TEST_F(DialogKeyboardTest, TabVisitsTabStopsInTemplateOrder) {
    RecordingDialog dialog;
    Show(dialog, kTemplate);
    // Disabled and hidden controls and those without WS_TABSTOP are passed by.
    const std::vector<int> expected = {1003, 1007, 1, 2, 1002};
    std::vector<int> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        // After Cancel the cycle wraps back to 1002 on the fifth press.
        Press(dialog, Qt::Key_Tab);
        visited.push_back(FocusId(dialog));
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(DialogKeyboardTest, TabEntersRadioGroupAtItsCheckedButton) {
    RecordingDialog dialog;
    Show(dialog, kTemplate);
    dialog.CheckDlgButton(1004, BST_CHECKED);
    std::vector<int> visited;
    // Six presses go once round and back into the group; 1004 replaces 1003 as the group's stop,
    // though only 1003 carries WS_TABSTOP.
    for (int i = 0; i < 6; ++i) {
        Press(dialog, Qt::Key_Tab);
        visited.push_back(FocusId(dialog));
    }
    EXPECT_EQ(visited, (std::vector<int>{1004, 1007, 1, 2, 1002, 1004}));
    // Checking the first button again makes it the group's tab stop.
    dialog.CheckDlgButton(1003, BST_CHECKED);
    // The focus goes back to 1002 so that the next Tab enters the radio group from the control
    // before it.
    ui::WidgetOf(dialog.GetDlgItem(1002))->setFocus();
    Press(dialog, Qt::Key_Tab);
    EXPECT_EQ(FocusId(dialog), 1003);
}

TEST_F(DialogKeyboardTest, EnterPressesFocusedButtonElseDefaultButton) {
    RecordingDialog dialog;
    Show(dialog, kTemplate);
    Press(dialog, Qt::Key_Return); // in the edit
    ui::WidgetOf(dialog.GetDlgItem(1007))->setFocus();
    Press(dialog, Qt::Key_Enter);
    ui::WidgetOf(dialog.GetDlgItem(1003))->setFocus(); // a radio button is not pressed
    Press(dialog, Qt::Key_Return);
    // Return in edit 1002 gives default button 1, keypad Enter on push button 1007 gives 1007, and
    // Return on radio 1003 falls back to 1 again.
    EXPECT_EQ(dialog.commands, (std::vector<int>{1, 1007, 1}));
}

TEST_F(DialogKeyboardTest, EnterWithoutDefaultButtonGivesIdOk) {
    RecordingDialog dialog;
    Show(dialog, "dialog 0 0 100 40\n"
                 "control edit 10 5 5 40 12 WS_CHILD|WS_VISIBLE|WS_TABSTOP\n"
                 "control button 11 50 5 40 14 WS_CHILD|WS_VISIBLE \"Apply\"\n");
    // Button 11 has no BS_DEFPUSHBUTTON and the focus is in edit 10, so with no button to press
    // the Return becomes IDOK.
    Press(dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.commands, std::vector<int>{IDOK});
}

} // namespace
