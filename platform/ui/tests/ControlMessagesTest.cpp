// What a dialog hears from its controls: spin deltas with the default range,
// selection changes made by the user only, and the requests a control hands
// on to its dialog with its own handle (context menu, cursor, F1 help).
#include "UiTestSupport.h"

#include "platform/core/system/KeyState.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int IDC_BUTTON = 30;
constexpr int IDC_EDIT = 31;
constexpr int IDC_LABEL = 32;
constexpr int IDC_LIST = 33;
constexpr int IDC_COMBO = 34;
constexpr int IDC_SPIN = 35;

struct Heard {
    UINT message;
    HWND about; // the window the request names
};

// Records what reaches the dialog.
class ListeningDialog : public CDialog {
public:
    ListeningDialog() {
        SetTemplate(ParsedTemplate(
            "dialog 0 0 200 120\n"
            "style WS_POPUP|WS_CAPTION\n"
            "control button 30 5 5 50 14 WS_CHILD|WS_VISIBLE \"Press\"\n"
            "control edit 31 60 5 50 12 WS_CHILD|WS_VISIBLE\n"
            "control spin 35 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY\n"
            "control static 32 120 5 60 10 WS_CHILD|WS_VISIBLE \"Label\"\n"
            "control listbox 33 5 25 80 60 WS_CHILD|WS_VISIBLE|LBS_NOTIFY\n"
            "control combobox 34 100 25 80 60 WS_CHILD|WS_VISIBLE|CBS_DROPDOWNLIST\n"));
    }

    std::vector<Heard> heard;
    std::vector<WORD> notifications;            // WM_COMMAND codes from the list and combo boxes
    std::vector<std::pair<int, WORD>> commands; // every WM_COMMAND: control id and code
    std::vector<int> deltas;
    HELPINFO help{};

    QWidget* Widget(int id) { return ui::WidgetOf(GetDlgItem(id)); }

protected:
    void OnContextMenu(CWnd* wnd, CPoint) override {
        heard.push_back({WM_CONTEXTMENU, wnd != nullptr ? wnd->m_hWnd : nullptr});
    }
    BOOL OnSetCursor(CWnd* wnd, UINT, UINT) override {
        heard.push_back({WM_SETCURSOR, wnd != nullptr ? wnd->m_hWnd : nullptr});
        return TRUE;
    }
    BOOL OnHelpInfo(HELPINFO* info) override {
        help = *info;
        heard.push_back({WM_HELP, info->hItemHandle});
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDC_LIST || LOWORD(wParam) == IDC_COMBO) {
            notifications.push_back(HIWORD(wParam));
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (updown->hdr.code == UDN_DELTAPOS) {
            deltas.push_back(updown->iDelta);
        }
        *result = 0;
        return TRUE;
    }
};

class ControlMessagesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(dialog.Create(0));
        dialog.ShowWindow(SW_SHOW);
    }

    ListeningDialog dialog;
};

TEST_F(ControlMessagesTest, SpinUpArrowGivesANegativeDeltaWithTheDefaultRange) {
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_SPIN));
    int lower = 0;
    int upper = 0;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    // The arrows as the user clicks them: up first, then down.
    const QList<QToolButton*> arrows = dialog.Widget(IDC_SPIN)->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
    up->click();
    down->click();
    EXPECT_EQ(dialog.deltas, (std::vector<int>{-1, 1}));
}

TEST_F(ControlMessagesTest, SelectionChangesNotifyOnlyWhenTheUserMakesThem) {
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_LIST));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_COMBO));
    for (const char* text : {"one", "two", "three"}) {
        list->AddString(text);
        combo->AddString(text);
    }
    list->SetCurSel(1);
    combo->SetCurSel(2);
    list->DeleteString(1);
    list->InsertString(0, "zero");
    list->SetCurSel(-1);
    combo->ResetContent();
    EXPECT_TRUE(dialog.notifications.empty());
    EXPECT_EQ(list->GetCurSel(), LB_ERR);

    // The user clicks the second item.
    auto* widget = qobject_cast<QListWidget*>(dialog.Widget(IDC_LIST));
    QWidget* viewport = widget->viewport();
    const QRect item = widget->visualItemRect(widget->item(1));
    ClickAt(viewport, item.center());
    EXPECT_EQ(dialog.notifications, (std::vector<WORD>{static_cast<WORD>(LBN_SELCHANGE)}));
    EXPECT_EQ(list->GetCurSel(), 1);
}

TEST_F(ControlMessagesTest, AControlGivenAnotherIdNotifiesUnderItsNewId) {
    // A dialog that re-purposes a control (a button becoming another
    // command) hears the user's actions under the id the control has now.
    struct Case {
        int id;
        int newId;
        WORD code;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {IDC_BUTTON, 130, static_cast<WORD>(BN_CLICKED),
         [this] { ClickAt(dialog.Widget(130), QPoint(5, 5)); }},
        {IDC_EDIT, 131, static_cast<WORD>(EN_CHANGE),
         [this] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QApplication::sendEvent(dialog.Widget(131), &key);
         }},
    };
    for (const Case& c : cases) {
        dialog.GetDlgItem(c.id)->SetDlgCtrlID(c.newId);
        dialog.commands.clear();
        c.act();
        EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, WORD>>{{c.newId, c.code}}))
            << "control " << c.id;
    }
}

TEST_F(ControlMessagesTest, RequestsAControlDoesNotHandleReachTheDialogWithItsHandle) {
    auto contextMenuAt = [this](int id) {
        QWidget* dialogWidget = ui::WidgetOf(&dialog);
        const QPoint pos = dialog.Widget(id)->geometry().center();
        QWidget* target = dialogWidget->childAt(pos); // statics let the mouse through
        target = target != nullptr ? target : dialogWidget;
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(dialogWidget, pos),
                                dialogWidget->mapToGlobal(pos));
        QApplication::sendEvent(target, &event);
    };
    contextMenuAt(IDC_BUTTON);
    contextMenuAt(IDC_LABEL);
    ASSERT_EQ(dialog.heard.size(), 2u);
    EXPECT_EQ(dialog.heard[0].message, WM_CONTEXTMENU);
    EXPECT_EQ(dialog.heard[0].about, dialog.GetDlgItem(IDC_BUTTON)->m_hWnd);
    EXPECT_EQ(dialog.heard[1].about, dialog.m_hWnd); // a plain label is part of the dialog

    // The mouse over the button: the dialog chooses the cursor, told it is over the button.
    dialog.heard.clear();
    QWidget* button = dialog.Widget(IDC_BUTTON);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_EQ(dialog.heard[0].message, WM_SETCURSOR);
    EXPECT_EQ(dialog.heard[0].about, dialog.GetDlgItem(IDC_BUTTON)->m_hWnd);
}

TEST_F(ControlMessagesTest, F1InAnEditAsksTheDialogForHelpOnTheEdit) {
    QWidget* edit = dialog.Widget(IDC_EDIT);
    edit->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);
    ASSERT_EQ(dialog.heard.size(), 1u); // once, though Qt hands the key on to the dialog
    EXPECT_EQ(dialog.heard[0].message, WM_HELP);
    EXPECT_EQ(dialog.help.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(dialog.help.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(dialog.help.iCtrlId, IDC_EDIT);
    EXPECT_EQ(dialog.help.hItemHandle, dialog.GetDlgItem(IDC_EDIT)->m_hWnd);

    // A right click in the edit shows the edit's own menu: the dialog hears nothing.
    dialog.heard.clear();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2),
                           edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &menu);
    EXPECT_TRUE(dialog.heard.empty());
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

} // namespace
