// The command route of a frame (view, document, frame, application), the
// state of menu items and accelerators through it, and the reflection of a
// control's notifications to the control.
#include "UiTestSupport.h"

#include "platform/core/Document.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/WinApp.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Ids of the items in the frame's Commands pop-up, loaded with the frame from resource 700, as the
// menu-bar test below expects them: Frame, Document, View, Application and Nobody, in that order.
constexpr UINT kFrameCommand = 701;
constexpr UINT kDocumentCommand = 702;
constexpr UINT kViewCommand = 703;
constexpr UINT kAppCommand = 704;
// No class maps this id, so the route ends without a handler: the command does nothing and its
// menu item is greyed.
constexpr UINT kUnhandledCommand = 705;

// Each handler appends its own name, so the entries show which handler on the route answered and
// in what order. The vector is global and shared by all tests, so SetUp clears it.
std::vector<std::string> g_calls;

class RoutingDocument : public CDocument {
public:
    RoutingDocument() {
        // The document also maps the view's command, so that a route asking the document before
        // the view would show up as "document (view's command)".
        MapCommand(kDocumentCommand, &RoutingDocument::OnDocumentCommand);
        MapCommand(kViewCommand, &RoutingDocument::OnViewCommandToo);
    }
    void OnDocumentCommand() { g_calls.push_back("document"); }
    void OnViewCommandToo() { g_calls.push_back("document (view's command)"); }
};

class RoutingView : public CView {
public:
    RoutingView() {
        MapCommand(kViewCommand, &RoutingView::OnViewCommand);
        // Only the update handler checks the item; the test for opening a menu expects it checked
        // and not greyed.
        MapUpdateCommandUI(kViewCommand, &RoutingView::OnUpdateViewCommand);
    }
    // The view factory for the create context; the frame that creates the view also deletes it
    // when it is destroyed.
    static CView* Make() { return new RoutingView(); }
    void OnDraw(CDC*) override {}
    void OnViewCommand() { g_calls.push_back("view"); }
    void OnUpdateViewCommand(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
};

class RoutingFrame : public CFrameWnd {
public:
    RoutingFrame() {
        MapCommand(kFrameCommand, &RoutingFrame::OnFrameCommand);
        // Mapped in the frame as well, so that a route asking the frame before the document would
        // record "frame (document's command)".
        MapCommand(kDocumentCommand, &RoutingFrame::OnDocumentCommandToo);
    }
    void OnFrameCommand() { g_calls.push_back("frame"); }
    void OnDocumentCommandToo() { g_calls.push_back("frame (document's command)"); }
};

class RoutingApp : public CWinApp {
public:
    RoutingApp() : CWinApp("RoutingTest") {
        MapCommand(kAppCommand, &RoutingApp::OnAppCommand);
        MapUpdateCommandUI(kAppCommand, &RoutingApp::OnUpdateAppCommand);
    }
    void OnAppCommand() { g_calls.push_back("application"); }
    // The menu test sets this flag to FALSE to see the item greyed, then back to TRUE to see it
    // enabled when the menu opens again.
    void OnUpdateAppCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bAppCommandEnabled); }
    BOOL m_bAppCommandEnabled = TRUE;
};

class CommandRoutingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_calls.clear();
        CCreateContext context;
        // The context gives LoadFrame a way to make the view and the document to attach it to, so
        // the route has a view and a document in front of the frame.
        context.m_pNewView = &RoutingView::Make;
        context.m_pCurrentDoc = &document;
        frame = new RoutingFrame();
        ASSERT_TRUE(frame->LoadFrame(700, WS_OVERLAPPEDWINDOW, nullptr, &context));
        app.m_pMainWnd = frame;
        frame->InitialUpdateFrame(&document, TRUE);
    }
    void TearDown() override {
        // Destroying the frame deletes it; the check keeps TearDown from calling into a frame
        // whose window is already gone.
        if (IsWindow(hFrame())) {
            frame->DestroyWindow(); // deletes the frame and its view
        }
    }
    HWND hFrame() const { return frame != nullptr ? frame->m_hWnd : nullptr; }
    // SendMessage runs the route before it returns, so g_calls is complete on return; the
    // notification code in the high word is 0.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The Commands pop-up as a user opening it sees it updated.
    CMenu* OpenedPopup() {
        CMenu* popup = frame->GetMenu()->GetSubMenu(0);
        // Sending WM_INITMENUPOPUP with the pop-up's handle runs the update handlers, as opening
        // the pop-up would, before its states are read.
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
        return popup;
    }

    RoutingApp app;
    RoutingDocument document;
    // A raw pointer: destroying the frame's window deletes it.
    RoutingFrame* frame = nullptr;
};

TEST_F(CommandRoutingTest, EachCommandReachesTheFirstHandlerOnTheRoute) {
    Command(kViewCommand);     // view before its document
    Command(kDocumentCommand); // document before the frame
    Command(kFrameCommand);
    Command(kAppCommand);       // the application last
    Command(kUnhandledCommand); // nobody: nothing happens
    // The view's and the document's commands each have two handlers on the route, but only the
    // first, "view" and "document", is recorded.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view", "document", "frame", "application"}));
}

TEST_F(CommandRoutingTest, OpeningAMenuUpdatesItsItemsAndDisablesCommandsWithoutHandler) {
    app.m_bAppCommandEnabled = FALSE;
    CMenu* popup = OpenedPopup();
    // A handler but no update handler: the item stays enabled.
    EXPECT_EQ(popup->GetMenuState(kFrameCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup->GetMenuState(kDocumentCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup->GetMenuState(kViewCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED),
              MF_CHECKED);
    EXPECT_EQ(popup->GetMenuState(kAppCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // Greyed because no handler is found, not by any update handler.
    EXPECT_EQ(popup->GetMenuState(kUnhandledCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

    app.m_bAppCommandEnabled = TRUE;
    // The states change only when the pop-up is opened again.
    popup = OpenedPopup();
    EXPECT_EQ(popup->GetMenuState(kAppCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(CommandRoutingTest, TheMenuBarShowsTheMenuAndItsPopupTheUpdatedStates) {
    auto* window = qobject_cast<QMainWindow*>(ui::WidgetOf(frame));
    ASSERT_NE(window, nullptr);
    const QList<QAction*> titles = window->menuBar()->actions();
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0]->text(), "&Commands");
    QMenu* popup = titles[0]->menu();
    ASSERT_NE(popup, nullptr);
    // Emitting the pop-up's aboutToShow signal without showing it runs the same updates as a user
    // opening it.
    QMetaObject::invokeMethod(popup, "aboutToShow");
    QStringList shown;
    for (QAction* action : popup->actions()) {
        if (!action->isSeparator()) {
            shown << action->text() + (action->isEnabled() ? "" : " (grey)") +
                         (action->isChecked() ? " (checked)" : "");
        }
    }
    EXPECT_EQ(shown, (QStringList{"&Frame", "&Document", "&View (checked)", "&Application",
                                  "&Nobody (grey)"}));
}

TEST_F(CommandRoutingTest, AnAcceleratorGivesItsCommandUnlessTheCommandIsDisabled) {
    QWidget* view = ui::WidgetOf(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The keys of a user typing in the active frame: a window shown after
    // an earlier test's dialogs ended is not active by itself.
    ui::WidgetOf(frame)->activateWindow();
    PumpPendingMessages();
    view->setFocus();
    // Control is held across both clicks: Ctrl+F is the frame's accelerator, and Ctrl+N belongs to
    // the item nobody handles, which is disabled, so it produces no call.
    QTest::keyPress(view, Qt::Key_Control);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier); // the frame's command
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier); // a command nobody handles
    QTest::keyRelease(view, Qt::Key_Control);
    QTest::keyClick(view, Qt::Key_F); // F alone is no accelerator
    // Only Ctrl+F reached a handler; Ctrl+N and the plain F added nothing.
    EXPECT_EQ(g_calls, std::vector<std::string>{"frame"});
}

TEST_F(CommandRoutingTest, TheGateOfAFrameCanSwallowCommandsAndTheirUpdates) {
    class GatedFrame : public RoutingFrame {
    public:
        BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override {
            // While closed, the gate reports every command and update request as handled without
            // passing it on, so no handler runs and no item changes.
            return m_bClosed ? TRUE : RoutingFrame::OnCmdMsg(nID, nCode, pExtra, info);
        }
        bool m_bClosed = true;
    };
    auto* gated = new GatedFrame();
    // Loaded without a create context; the test never adds a view or a document to this frame.
    ASSERT_TRUE(gated->LoadFrame(700));
    CMenu* popup = gated->GetMenu()->GetSubMenu(0);
    gated->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
    gated->SendMessage(WM_COMMAND, MAKEWPARAM(kFrameCommand, 0), 0);
    // Nobody's command keeps the state it had: the update was answered by the gate.
    EXPECT_EQ(popup->GetMenuState(kUnhandledCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(g_calls.empty());
    gated->m_bClosed = false;
    gated->SendMessage(WM_COMMAND, MAKEWPARAM(kFrameCommand, 0), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"frame"});
    // The gated frame is created with new, and destroying its window deletes it.
    gated->DestroyWindow();
}

// A control that handles its own notification: the parent never hears of it.
class SelfClickingButton : public CWnd {
public:
    // A BN_CLICKED that reaches the parent is reflected back to this control and handled here.
    SelfClickingButton() { MapReflectedCommand(BN_CLICKED, &SelfClickingButton::OnClicked); }
    void OnClicked() { g_calls.push_back("button itself"); }
};

class ButtonParent : public CWnd {
public:
    ButtonParent() {
        // The parent maps id 11 too, but the control that reflects the notification is asked
        // first.
        MapControl(BN_CLICKED, 11, &ButtonParent::OnButton11);
        MapControl(BN_CLICKED, 12, &ButtonParent::OnButton12);
    }
    void OnButton11() { g_calls.push_back("parent of 11"); }
    void OnButton12() { g_calls.push_back("parent of 12"); }
};

TEST_F(CommandRoutingTest, AControlNotificationIsReflectedToTheControlFirst) {
    ButtonParent parent;
    ASSERT_TRUE(parent.Create(nullptr, WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr));
    SelfClickingButton reflecting;
    CWnd plain;
    ASSERT_TRUE(reflecting.Create(nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent, 11));
    ASSERT_TRUE(plain.Create(nullptr, WS_CHILD, CRect(10, 0, 20, 10), &parent, 12));
    // The lParam carries the control's window, which is how the parent finds the control to
    // reflect the notification to.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(11, BN_CLICKED),
                       reinterpret_cast<LPARAM>(reflecting.m_hWnd));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(12, BN_CLICKED),
                       reinterpret_cast<LPARAM>(plain.m_hWnd));
    // "parent of 11" is absent: the reflected handler consumed the notification.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"button itself", "parent of 12"}));
}

} // namespace
