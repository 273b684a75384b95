// The joystick of the rectangle dialog: the button assignment, its stored
// text, the assignment dialog (offscreen) and the poll that turns the
// joystick's state into the dialog's messages, over fake devices.
#include "drivers/vek/CustomizeJoystickDlg.h"
#include "drivers/vek/JoystickPoll.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/FakeJoystick.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

namespace {

using Indices = std::array<int, JOYFN_COUNT>;

Indices IndicesOf(const tagBUTTON_MAP& map) {
    // Gives the button index held by each function, in function order, so a map compares as four
    // numbers. An entry whose bits match no button gives -1.
    return {map.IndexOf(0), map.IndexOf(1), map.IndexOf(2), map.IndexOf(3)};
}

tagBUTTON_MAP Defaults() {
    tagBUTTON_MAP map;
    map.SetDefaults();
    return map;
}

TEST(ButtonMap, DefaultsAndTheButtonTable) {
    const tagBUTTON_MAP map = Defaults();
    // By default +Z, -Z, Select and Enter take the second, third, first and fourth buttons. The
    // profile text is these indices joined by commas.
    EXPECT_EQ(IndicesOf(map), (Indices{1, 2, 0, 3})); // buttons 2, 3, 1, 4
    EXPECT_EQ(map.aEntry[JOYFN_PLUS_Z].nState, JOY_BUTTON2);
    EXPECT_EQ(map.aEntry[JOYFN_PLUS_Z].nChange, JOY_BUTTON2CHG);
    EXPECT_EQ(map.aEntry[JOYFN_ENTER].nChange, JOY_BUTTON4CHG);
    EXPECT_STREQ(map.ToProfileText(), "1,2,0,3");
}

TEST(ButtonMap, ChoosingATakenButtonSwapsTheTwoFunctions) {
    tagBUTTON_MAP map = Defaults();
    // Button 0 belonged to the function at index 2, so that function takes +Z's old button 1:
    // {1,2,0,3} becomes {0,2,1,3}.
    map.Assign(JOYFN_PLUS_Z, 0);
    EXPECT_EQ(IndicesOf(map), (Indices{0, 2, 1, 3}));
    map.Assign(JOYFN_ENTER, 3); // its own button: nothing moves
    EXPECT_EQ(IndicesOf(map), (Indices{0, 2, 1, 3}));

    // Any sequence of choices keeps four different buttons.
    std::mt19937 random(36);
    for (int step = 0; step < 500; ++step) {
        const int fn = static_cast<int>(random() % JOYFN_COUNT);
        const int button = static_cast<int>(random() % JOY_BUTTON_COUNT);
        map.Assign(fn, button);
        ASSERT_EQ(map.IndexOf(fn), button);
        ASSERT_TRUE(map.IsPermutation()) << map.ToProfileText().GetString();
    }
}

TEST(ButtonMap, StoredTextsNeverGiveTwoFunctionsOneButton) {
    const struct {
        const char* text;
        Indices expected;
    } cases[] = {
        {"1,2,0,3", {1, 2, 0, 3}},
        {"0,1,2,3", {0, 1, 2, 3}},
        {"3,2,1,0", {3, 2, 1, 0}},
        {"9,2,0,3", {1, 2, 0, 3}},  // out of range: the default stays
        {"3,-1,0,3", {1, 2, 0, 3}}, // +Z takes 4, and Enter takes it back
        {"0,0,0,0", {2, 1, 3, 0}},
        {"2,2,2,2", {1, 0, 3, 2}},
        {"0,1", {0, 1, 2, 3}}, // functions after the text keep what they have
        {"", {1, 2, 0, 3}},
        {"abc", {1, 2, 0, 3}},
        {"99999999999999999999,0,1,2", {3, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        // The entries of the text are applied in order, each like Assign, so a taken button swaps.
        // For "0,0,0,0": {1,2,0,3}, then {0,2,1,3}, then {2,0,1,3}, then {2,1,0,3}, then
        // {2,1,3,0}. An entry that is out of range or unreadable, including a number that
        // overflows, leaves its function as it was.
        tagBUTTON_MAP map = Defaults();
        map.FromProfileText(c.text);
        EXPECT_EQ(IndicesOf(map), c.expected) << c.text;
        EXPECT_TRUE(map.IsPermutation()) << c.text;
    }
    tagBUTTON_MAP unknown = Defaults();
    // These state and change bits match none of the four buttons. IndexOf gives -1 for -Z, the map
    // is not a permutation, and the text writes that -1 as it is.
    unknown.aEntry[JOYFN_MINUS_Z] = {0x40, 0x4000};
    EXPECT_FALSE(unknown.IsPermutation());
    EXPECT_STREQ(unknown.ToProfileText(), "1,-1,0,3");
}

// The dialog with a script run once it is filled.
class CScriptedJoystickDlg : public CCustomizeJoystickDlg {
public:
    // Called from OnInitDialog once the base class has filled the lists, so the script drives the
    // dialog while DoModal runs. Each script here posts IDOK or IDCANCEL so the modal loop has a
    // message to end on.
    std::function<void(CScriptedJoystickDlg&)> onInit;

    Indices Selections() const {
        Indices result{};
        for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
            result[fn] = List(fn).GetCurSel();
        }
        return result;
    }
    CComboBox& List(int fn) const {
        // Assumes the lists' IDs run consecutively from IDC_JOY_PLUS_Z in function order.
        return *dynamic_cast<CComboBox*>(GetDlgItem(IDC_JOY_PLUS_Z + fn));
    }
    // What a user's choice in a list does: the selection, then its notification.
    void Choose(int fn, int button) {
        // Setting the selection alone does not run the dialog's handler. The CBN_SELCHANGE sent
        // next does, and that is where a taken button is swapped.
        List(fn).SetCurSel(button);
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDC_JOY_PLUS_Z + fn), CBN_SELCHANGE),
                    0);
    }
    void Click(int id) {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    }

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CCustomizeJoystickDlg::OnInitDialog();
        if (onInit) {
            onInit(*this);
        }
        return result;
    }
};

class CustomizeJoystickDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    void TearDown() override { SetResourceLanguage(nullptr); }
};

TEST_F(CustomizeJoystickDlgTest, ListsShowTheAssignmentAndSwapAtOnce) {
    CScriptedJoystickDlg dlg;
    Indices shown{}, afterChoice{}, afterDefault{};
    dlg.onInit = [&](CScriptedJoystickDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Button assignment");
        EXPECT_EQ(d.List(JOYFN_SELECT).GetCount(), 4);
        EXPECT_EQ(d.List(JOYFN_SELECT).GetItemText(3), "4");
        EXPECT_EQ(d.GetDlgItemText(IDC_JOY_DEFAULT), "&Default");
        // Trace: the defaults {1,2,0,3}; +Z takes 0, giving {0,2,1,3}; Enter takes 0 from +Z,
        // giving {3,2,1,0}; Default restores {1,2,0,3}; -Z takes 3 from Enter, giving {1,3,0,2}.
        // That last map is what remains in m_ButtonMap after OK.
        shown = d.Selections();
        d.Choose(JOYFN_PLUS_Z, 0);
        afterChoice = d.Selections();
        d.Choose(JOYFN_ENTER, 0);
        d.Click(IDC_JOY_DEFAULT);
        afterDefault = d.Selections();
        d.Choose(JOYFN_MINUS_Z, 3);
        // Posted rather than sent, so OK is handled by the modal loop after OnInitDialog has
        // returned.
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, (Indices{1, 2, 0, 3}));
    EXPECT_EQ(afterChoice, (Indices{0, 2, 1, 3}));
    EXPECT_EQ(afterDefault, (Indices{1, 2, 0, 3}));
    EXPECT_EQ(IndicesOf(dlg.m_ButtonMap), (Indices{1, 3, 0, 2}));
}

TEST_F(CustomizeJoystickDlgTest, OwnersAssignmentIsShownAndCancelEnds) {
    CScriptedJoystickDlg dlg;
    dlg.m_ButtonMap.SetFromIndices(3, 2, 1, 0);
    // An Enter entry that matches no button is shown as no selection (-1) in its list.
    dlg.m_ButtonMap.aEntry[JOYFN_ENTER] = {0x10, 0x1000}; // no known button
    Indices shown{};
    dlg.onInit = [&](CScriptedJoystickDlg& d) {
        shown = d.Selections();
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (Indices{3, 2, 1, -1}));
}

TEST_F(CustomizeJoystickDlgTest, TextsInJapanese) {
    SetResourceLanguage("ja");
    CScriptedJoystickDlg dlg;
    std::string caption, cancel;
    dlg.onInit = [&](CScriptedJoystickDlg& d) {
        caption = d.GetWindowText();
        cancel = d.GetDlgItemText(IDCANCEL);
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "ボタンの割り当て");
    EXPECT_EQ(cancel, "キャンセル");
}

class JoystickPollTest : public ::testing::Test {
protected:
    // Releasing every fake joystick before and after each test keeps devices from one test out of
    // the next.
    void SetUp() override { joyReleaseAll(); }
    void TearDown() override { joyReleaseAll(); }

    TempFolder m_folder;
    // The fake devices are created in m_folder, and this variable points the poll at that folder
    // for the length of the test.
    ScopedEnv m_env{{"SKAVO_JOYSTICK_DIR", m_folder.Path("").c_str()}};
};

TEST_F(JoystickPollTest, WithoutAJoystickNothingIsPosted) {
    CJoystickPoll poll;
    EXPECT_EQ(poll.Find(), -1);
    tagJOY_MESSAGE messages[CJoystickPoll::MAX_MESSAGES];
    EXPECT_EQ(poll.Poll(messages), 0);
}

TEST_F(JoystickPollTest, JoystickOneIsUsedOnlyWhenThereAreTwo) {
    // With only device 1 present, Find picks it. Once devices 1 and 2 both exist it gives -1, and
    // once device 0 appears it gives 0.
    FakeJoystick second(m_folder, 1);
    CJoystickPoll poll;
    EXPECT_EQ(poll.Find(), 1);
    FakeJoystick third(m_folder, 2);
    EXPECT_EQ(poll.Find(), -1); // three devices: only joystick 0 is looked at
    FakeJoystick first(m_folder, 0);
    EXPECT_EQ(poll.Find(), 0);
}

TEST_F(JoystickPollTest, PressesAndReleasesBecomeButtonMessages) {
    FakeJoystick stick(m_folder, 0);
    // The INIT events set the starting state without counting as changes. Axis values map to value
    // + 32768, so -32767 becomes 1 and 32767 becomes 65535, as the lParam below shows.
    stick.Send(JS_AXIS | JS_INIT, 0, -32767);
    stick.Send(JS_AXIS | JS_INIT, 1, 32767);
    stick.Send(JS_BUTTON | JS_INIT, 0, 1);
    CJoystickPoll poll;
    ASSERT_EQ(poll.Find(), 0);
    EXPECT_EQ(poll.GetState().wButtons, JOY_BUTTON1);

    tagJOY_MESSAGE m[CJoystickPoll::MAX_MESSAGES];
    // Nothing changed since Find, so only the move message with the current buttons is posted.
    ASSERT_EQ(poll.Poll(m), 1); // no change: the move message alone
    EXPECT_EQ(m[0].message, MM_JOY1MOVE);
    EXPECT_EQ(m[0].wParam, JOY_BUTTON1);
    EXPECT_EQ(m[0].lParam, MAKELPARAM(1, 65535));

    stick.Send(JS_BUTTON, 0, 0);
    stick.Send(JS_BUTTON, 1, 1);
    stick.Send(JS_BUTTON, 3, 1);
    stick.Send(JS_BUTTON, 5, 1); // beyond button 4: in the state, no message
    // The move message carries the new state, including button 6 as 0x20. The down message carries
    // buttons 2 and 4 with their change bits. The up message carries only button 1's change bit.
    ASSERT_EQ(poll.Poll(m), 3);
    EXPECT_EQ(m[0].wParam, JOY_BUTTON2 | JOY_BUTTON4 | 0x20u);
    EXPECT_EQ(m[1].message, MM_JOY1BUTTONDOWN);
    EXPECT_EQ(m[1].wParam, JOY_BUTTON2 | JOY_BUTTON2CHG | JOY_BUTTON4 | JOY_BUTTON4CHG);
    EXPECT_EQ(m[2].message, MM_JOY1BUTTONUP);
    EXPECT_EQ(m[2].wParam, JOY_BUTTON1CHG);
    EXPECT_EQ(m[2].lParam, MAKELPARAM(1, 65535));

    stick.Unplug();
    // Once the device is gone, a poll posts nothing.
    EXPECT_EQ(poll.Poll(m), 0);
}

} // namespace
