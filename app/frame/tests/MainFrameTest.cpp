// The main frame: the command gate while the program is busy, the placement
// it keeps in the profile, and the menus and status bar it is made with, and
// the prompts of the menu items the user is on.
#include "FrameTestSupport.h"

#include "MenuPointerWalk.h"
#include "app/frame/MainWindowPlacement.h"
#include "app/frame/ProgStatusBar.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <climits>
#include <string>

namespace {

using MainFrameTest = FrameTest;
using menu_walk::ByCommand;
using menu_walk::BySubMenu;
using menu_walk::CommandItem;
using menu_walk::OffTheMenus;
using menu_walk::SubMenuEntry;
using menu_walk::WalkThePointer;

TEST_F(MainFrameTest, WhileAProgressRunsEveryCommandAndSystemCommandIsSwallowed) {
    Open();
    g_bProgressActive = 1;
    Command(kProbeCommand);
    m_pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(m_app.m_nProbes, 0);
    EXPECT_TRUE(IsWindow(m_hFrame)) << "closing from the system menu was not ignored";

    g_bProgressActive = 0;
    Command(kProbeCommand);
    EXPECT_EQ(m_app.m_nProbes, 1);
}

TEST_F(MainFrameTest, WhileTheGateIsClosedMenuStatesStayAsTheyAre) {
    Open();
    CMenu* file = m_pFrame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    m_pFrame->SetCmdMsgEnabled(FALSE);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    Command(kProbeCommand);
    // Save As has no handler yet: an update would grey it; the gate keeps it as loaded.
    EXPECT_EQ(file->GetMenuState(57604, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(m_app.m_nProbes, 0);

    m_pFrame->SetCmdMsgEnabled(TRUE);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    EXPECT_EQ(file->GetMenuState(57604, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(file->GetMenuState(kProbeCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(MainFrameTest, EnableMenusGreysAndRestoresEveryMenuBarItem) {
    Open();
    CMenu* bar = m_pFrame->GetMenu();
    const UINT count = bar->GetMenuItemCount();
    ASSERT_EQ(count, 5u); // File, Edit, View, Select, Help
    m_pFrame->EnableMenus(FALSE);
    for (UINT pos = 0; pos < count; ++pos) {
        EXPECT_EQ(bar->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED) << pos;
    }
    m_pFrame->EnableMenus(TRUE);
    for (UINT pos = 0; pos < count; ++pos) {
        EXPECT_EQ(bar->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED, 0u) << pos;
    }
}

TEST_F(MainFrameTest, TheStatusBarHasTheMessagePaneAndTheAreaPaneAndHonoursTheLock) {
    Open();
    CProgStatusBar* bar = m_pFrame->GetStatusBar();
    ASSERT_TRUE(m_pFrame->IsStatusBarVisible());
    ASSERT_EQ(bar->GetCount(), 2);
    EXPECT_EQ(bar->GetItemID(1), ID_INDICATOR_AREA);
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Ready");

    // The lock keeps the frame's prompts out; the text set for it shows.
    m_pFrame->LockStatusText(TRUE);
    m_pFrame->SetStatusText("Working...");
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Working...");
    m_pFrame->SetMessageText("A menu prompt");
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Working...");
    m_pFrame->LockStatusText(FALSE);
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Ready");

    g_bProgressActive = 1; // a progress owns pane 0
    m_pFrame->SetStatusText("Not now");
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Ready");
}

// Hovering a menu item shows its prompt: a recent file's (whichever), a
// Rescan kind's; leaving the menu shows the idle text.
TEST_F(MainFrameTest, AHoveredItemShowsItsPromptAndLeavingTheMenuTheIdleText) {
    Open();
    CProgStatusBar* bar = m_pFrame->GetStatusBar();
    const struct {
        UINT id;
        const char* prompt;
    } cases[] = {{ID_FILE_MRU_FILE1, "Open this document"},
                 {ID_FILE_MRU_FILE1 + 4, "Open this document"},
                 {ID_FILE_MRU_FILE16, "Open this document"},
                 {ID_RESCAN_FIRST + 2, "Rotary Line-segment Scan"}};
    for (const auto& c : cases) {
        m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(std::string(bar->GetPaneText(0)), c.prompt) << c.id;
    }
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(std::string(bar->GetPaneText(0)), "Ready");
}

// The frame open with its File menu shown as a user's click shows it, the
// menu's Export entry with its sub-menu, and the status bar its items
// prompt on.
class FileMenuPromptTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Open();
        m_bar = m_pFrame->GetStatusBar();
        auto* window = qobject_cast<QMainWindow*>(ui::WidgetOf(m_pFrame));
        ASSERT_NE(window, nullptr);
        m_file = window->menuBar()->actions().value(0)->menu<QMenu*>();
        ASSERT_NE(m_file, nullptr);
        ShowFile();
    }
    std::string Prompt() const { return std::string(m_bar->GetPaneText(0)); }
    // Shows File anew, closed first when it is open; its items are made anew.
    void ShowFile() {
        m_file->hide();
        m_file->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_file));
        m_exportEntry = SubMenuEntry(m_file);
        ASSERT_NE(m_exportEntry, nullptr);
        m_export = m_exportEntry->menu<QMenu*>();
    }
    // The pointer onto File's Export entry, whose sub-menu opens.
    void OpenExport() {
        QTest::mouseMove(m_file, m_file->actionGeometry(m_exportEntry).center());
        QApplication::processEvents();
        m_file->setActiveAction(m_exportEntry); // opens the sub-menu at once
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_export));
    }

    static constexpr UINT kExportVek = 33001;
    static constexpr UINT kExportDxf = 33002;
    CProgStatusBar* m_bar = nullptr;
    QMenu* m_file = nullptr;
    QAction* m_exportEntry = nullptr;
    QMenu* m_export = nullptr;
};

// The pointer moving down the File menu and through its Export sub-menu as
// a user's does: an enabled item, a greyed one (no document to save), the
// greyed "Recent File" and the greyed items of Export (nothing to export)
// show their own prompts, the Export entry that opens the sub-menu the idle
// text, also when the pointer comes back onto it from the sub-menu, never
// the prompt of the item left before. The pointer leaving the menus, from
// an enabled or a greyed item of File or of Export, leaves no item
// highlighted, and the idle text shows until it is on an item again.
TEST_F(FileMenuPromptTest, ThePointerOverAnyItemShowsThatItemsOwnPromptOrTheIdleText) {
    const std::string vek = "Export the data to a VEK file";
    const std::string dxf = "Export the data to a DXF file";
    const std::string create = "Create a new document";
    const std::string save = "Save the active document with a new name";
    WalkThePointer(
        {
            {m_file, ByCommand(kProbeCommand), true, create},
            {m_file, OffTheMenus(), true, "Ready"},
            {m_file, ByCommand(kProbeCommand), true, create},
            {m_file, ByCommand(ID_FILE_SAVE_AS), false, save},
            {m_file, OffTheMenus(), true, "Ready"},
            {m_file, ByCommand(ID_FILE_SAVE_AS), false, save},
            {m_file, BySubMenu(), true, "Ready"},
            {m_export, ByCommand(kExportVek), false, vek},
            {m_file, BySubMenu(), true, "Ready"},
            {m_export, ByCommand(kExportVek), false, vek},
            {m_export, OffTheMenus(), true, "Ready"},
            {m_export, ByCommand(kExportVek), false, vek},
            {m_export, ByCommand(kExportDxf), false, dxf},
            {m_file, BySubMenu(), true, "Ready"},
            {m_file, ByCommand(ID_FILE_MRU_FILE1), false, "Open this document"},
            {m_file, ByCommand(kProbeCommand), true, create},
            {m_file, BySubMenu(), true, "Ready"},
        },
        [this] { return Prompt(); });
    m_file->hide();
    QApplication::processEvents();
    EXPECT_EQ(Prompt(), "Ready");
}

// The Export sub-menu open, the pointer goes on to another item of File; the
// sub-menu closes a moment later, as menus do, while File stays open: the
// status bar keeps that item's prompt, enabled or greyed, and shows the idle
// text only when File closes too.
TEST_F(FileMenuPromptTest, ASubMenuClosingUnderAnOpenMenuLeavesThePromptOfItsItem) {
    const struct {
        UINT id;
        const char* prompt;
    } cases[] = {{kProbeCommand, "Create a new document"},
                 {ID_FILE_SAVE_AS, "Save the active document with a new name"}};
    for (const auto& c : cases) {
        QAction* item = CommandItem(m_file, c.id);
        ASSERT_NE(item, nullptr);
        OpenExport();
        QTest::mouseMove(m_file, m_file->actionGeometry(item).center());
        QApplication::processEvents();
        ASSERT_EQ(Prompt(), c.prompt);
        m_export->hide();
        QApplication::processEvents();
        EXPECT_TRUE(m_file->isVisible());
        EXPECT_EQ(Prompt(), c.prompt);
    }
    m_file->hide(); // read at once: the window under the pointer may show its own tip next
    EXPECT_EQ(Prompt(), "Ready");
}

// The pointer was on an item of the Export sub-menu; the sub-menu closes by
// the keyboard while File stays open on its Export entry: the status bar
// shows the idle text of that entry, not the prompt of the closed sub-menu's
// item.
TEST_F(FileMenuPromptTest, ASubMenuClosingWhileItsMenuStaysOnItsEntryShowsTheIdleText) {
    const struct {
        Qt::Key key;
        const char* name;
    } closings[] = {{Qt::Key_Left, "Left"}, {Qt::Key_Escape, "Escape"}};
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        ShowFile();
        OpenExport();
        QAction* vek = CommandItem(m_export, kExportVek);
        ASSERT_NE(vek, nullptr);
        QTest::mouseMove(m_export, m_export->actionGeometry(vek).center());
        QApplication::processEvents();
        ASSERT_EQ(Prompt(), "Export the data to a VEK file");
        // The pointer off the menus, where closing one finds no item under it.
        const QPoint aside(m_file->geometry().right() + 40, m_file->geometry().top() + 10);
        QTest::mouseMove(m_export, m_export->mapFromGlobal(aside));
        QApplication::processEvents();
        QTest::keyClick(m_export, closing.key);
        QApplication::processEvents();
        ASSERT_FALSE(m_export->isVisible());
        ASSERT_TRUE(m_file->isVisible());
        EXPECT_EQ(m_file->activeAction(), m_exportEntry);
        EXPECT_EQ(Prompt(), "Ready");
    }
}

TEST_F(MainFrameTest, RecentFilesShowInTheFileMenuAndOpenFromThere) {
    m_app.LoadStdProfileSettings(10);
    Open();
    CMenu* file = m_pFrame->GetMenu()->GetSubMenu(0);
    auto openFileMenu = [&] {
        m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    };
    auto text = [&](UINT id) {
        CString value;
        file->GetMenuString(id, value, MF_BYCOMMAND);
        return std::string(value);
    };
    openFileMenu();
    EXPECT_EQ(text(ID_FILE_MRU_FILE1), "Recent File");
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

    const UINT itemsBefore = file->GetMenuItemCount();
    m_app.AddToRecentFileList("/scans/one.vkj");
    m_app.AddToRecentFileList("/scans/two.vkj");
    openFileMenu();
    EXPECT_EQ(text(ID_FILE_MRU_FILE1), "&1 /scans/two.vkj");
    EXPECT_EQ(text(ID_FILE_MRU_FILE1 + 1), "&2 /scans/one.vkj");
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(file->GetMenuItemCount(), itemsBefore + 1);
    // Exit, after the list, was still updated.
    EXPECT_EQ(file->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED, 0u);

    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(m_app.m_opened, std::vector<std::string>{"/scans/one.vkj"});
    openFileMenu(); // the file that did not open left the list
    EXPECT_EQ(text(ID_FILE_MRU_FILE1), "&1 /scans/two.vkj");
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND), MENU_ITEM_NONE);
}

TEST(WindowPlacementFit, ARectangleIsFittedIntoTheWorkAreaPerAxis) {
    const RECT work{0, 30, 1000, 730};
    struct Case {
        RECT saved;
        RECT expected;
    } cases[] = {
        {{100, 100, 500, 400}, {100, 100, 500, 400}},   // inside: kept
        {{-50, 100, 2000, 400}, {0, 100, 1000, 400}},   // wider: the work area's width
        {{100, 0, 500, 900}, {100, 30, 500, 730}},      // taller: the work area's height
        {{-80, 10, 320, 310}, {0, 30, 400, 330}},       // before the edges: moved forward
        {{800, 600, 1100, 800}, {700, 530, 1000, 730}}, // after the edges: moved back
    };
    for (const Case& c : cases) {
        const RECT fitted = FitRectToWorkArea(c.saved, work);
        EXPECT_EQ(fitted.left, c.expected.left);
        EXPECT_EQ(fitted.top, c.expected.top);
        EXPECT_EQ(fitted.right, c.expected.right);
        EXPECT_EQ(fitted.bottom, c.expected.bottom);
    }
}

TEST_F(MainFrameTest, AFirstFrameShowsItsTitleBarAndItsPlacementComesBackNextTime) {
    const RECT work = CFrameWnd::GetWorkArea();
    Open(); // nothing saved yet
    // The window manager's frame, title bar included, lies on the screen.
    const QRect outer = ui::WidgetOf(m_pFrame)->frameGeometry();
    ASSERT_NE(outer, ui::WidgetOf(m_pFrame)->geometry()) << "the frame has a title bar";
    EXPECT_GE(outer.left(), work.left);
    EXPECT_GE(outer.top(), work.top);
    // Made smaller than the work area, so that it comes back as it was.
    m_pFrame->MoveWindow(work.left + 40, work.top + 30, (work.right - work.left) / 2,
                         (work.bottom - work.top) / 2);
    QApplication::processEvents();
    WINDOWPLACEMENT first;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&first));
    Close();
    const RECT& saved = first.rcNormalPosition;
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Window", "Left", 12345)), saved.left);
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Window", "Top", 12345)), saved.top);

    Open();
    WINDOWPLACEMENT next;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&next));
    EXPECT_EQ(next.rcNormalPosition.left, saved.left);
    EXPECT_EQ(next.rcNormalPosition.top, saved.top);
    EXPECT_EQ(next.rcNormalPosition.right, saved.right);
    EXPECT_EQ(next.rcNormalPosition.bottom, saved.bottom);
}

TEST_F(MainFrameTest, ASavedWindowLargerThanTheWorkAreaOpensAtTheWorkAreasExtent) {
    const RECT work = CFrameWnd::GetWorkArea();
    const int width = work.right - work.left;
    const int height = work.bottom - work.top;
    m_app.WriteProfileInt("Window", "Left", work.left - 40);
    m_app.WriteProfileInt("Window", "Right", work.left + width + 300);
    m_app.WriteProfileInt("Window", "Top", work.top + 10);
    m_app.WriteProfileInt("Window", "Bottom", work.top + 10 + height / 2);
    Open();
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.rcNormalPosition.left, work.left);
    EXPECT_EQ(placement.rcNormalPosition.right, work.right);
    EXPECT_EQ(placement.rcNormalPosition.top, work.top + 10);
    EXPECT_EQ(placement.rcNormalPosition.bottom, work.top + 10 + height / 2);
}

TEST_F(MainFrameTest, ASavedRectangleThatCannotBeAWindowsLeavesTheDefaultPlacement) {
    // The rectangle the frame opens with, saved (the frame writes its own
    // placement when it closes) or the default one without saved values.
    auto openedWith = [this](const RECT* saved) {
        m_app.WriteProfileString("Window", nullptr, nullptr);
        if (saved != nullptr) {
            m_app.WriteProfileInt("Window", "Left", saved->left);
            m_app.WriteProfileInt("Window", "Top", saved->top);
            m_app.WriteProfileInt("Window", "Right", saved->right);
            m_app.WriteProfileInt("Window", "Bottom", saved->bottom);
        }
        Open();
        WINDOWPLACEMENT placement;
        EXPECT_TRUE(m_pFrame->GetWindowPlacement(&placement));
        Close();
        return CRect(placement.rcNormalPosition);
    };
    const CRect defaults = openedWith(nullptr);
    const RECT damaged[] = {
        {INT_MIN, 0, INT_MAX, 600},         // the width overflows an int
        {0, INT_MAX, 800, INT_MIN},         // the height too, inverted
        {-2147483000, 0, 2147483000, 600},  // wider than any screen
        {500, 100, 100, 600},               // inverted
        {100, 100, 100, 600},               // no width
        {100, 2000000000, 900, 2000000600}, // far beyond any screen
    };
    for (const RECT& saved : damaged) {
        EXPECT_EQ(openedWith(&saved), defaults)
            << saved.left << "," << saved.top << "," << saved.right << "," << saved.bottom;
    }
    const RECT work = CFrameWnd::GetWorkArea();
    const RECT intact{work.left + 10, work.top + 20, work.left + 410, work.top + 320};
    EXPECT_EQ(openedWith(&intact), CRect(intact)) << "a rectangle a window can have is used";
}

TEST_F(MainFrameTest, AWindowMaximisedAtExitReopensMaximisedWithItsNormalRectangle) {
    Open();
    WINDOWPLACEMENT normal;
    normal.showCmd = SW_SHOWNORMAL;
    normal.rcNormalPosition = RECT{20, 40, 520, 340};
    ASSERT_TRUE(m_pFrame->SetWindowPlacement(&normal));
    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    QApplication::processEvents();
    Close();
    EXPECT_EQ(m_app.GetProfileInt("Window", "Show", 0), static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(m_app.GetProfileInt("Window", "Right", 0), 520u);

    m_app.m_nCmdShow = SW_SHOWNORMAL;
    Open();
    EXPECT_EQ(m_app.m_nCmdShow, SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition.left, 20);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 340);

    m_pFrame->ShowWindow(SW_RESTORE);
    QApplication::processEvents();
    Close();
    EXPECT_EQ(m_app.GetProfileInt("Window", "Show", 0), static_cast<UINT>(SW_SHOWNORMAL));
}

} // namespace
