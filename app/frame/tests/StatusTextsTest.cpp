// The texts the status bar shows, in every language: every command has its
// hint, and in the main frame of a
// window 800 pixels wide: the idle message, the prompts of every command of
// the menus and toolbars, the view's hints and the texts of the operations
// whose progress bar (and Cancel, its caption whole) follow their text. Each
// is shown whole; the translations in the bar's own font size.
#include "FrameTestSupport.h"

#include "app/frame/ProgStatusBar.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/dialogs/DialogLayout.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/frames/ToolBar.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/WindowDc.h"
#include "stringids/SkavoStringIds.h"

#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace {

// A window 800 pixels wide, less the few pixels a window manager's frame takes.
constexpr int kWindowWidth = 800 - 8;
constexpr UINT kMenus[] = {IDR_MAINFRAME, IDR_EXPORT_MENU, IDR_RESCAN_MENU_FULL,
                           IDR_RESCAN_MENU_PLANE};
constexpr UINT kToolBars[] = {IDR_STD_TOOLBAR, IDR_EDITVIEW_TOOLBAR, IDR_VIEW_TOOLBAR};

void AddCommands(CMenu* menu, std::set<UINT>& ids) {
    for (UINT pos = 0; menu != nullptr && pos < menu->GetMenuItemCount(); ++pos) {
        if (CMenu* popup = menu->GetSubMenu(static_cast<int>(pos))) {
            AddCommands(popup, ids);
        } else if (const UINT id = menu->GetMenuItemID(static_cast<int>(pos)); id != 0) {
            ids.insert(id);
        }
    }
}

// The prompt of a command: its string up to the tooltip after '\n'.
std::string Prompt(UINT id) {
    const std::string text(LoadStringResource(id));
    return text.substr(0, text.find('\n'));
}

class StatusTexts : public FrameTest {
protected:
    // The main frame, opened in the language, 800 pixels wide.
    CProgStatusBar* OpenEightHundredWide(const char* language) {
        OpenInLanguage(language);
        m_pFrame->MoveWindow(0, 0, kWindowWidth, 600);
        QApplication::processEvents();
        return m_pFrame->GetStatusBar();
    }
    // Every command of the menus and toolbars.
    std::set<UINT> Commands() {
        std::set<UINT> ids;
        for (const UINT menuId : kMenus) {
            CMenu menu;
            EXPECT_TRUE(menu.LoadMenu(menuId)) << menuId;
            AddCommands(&menu, ids);
        }
        for (const UINT barId : kToolBars) {
            auto* bar = dynamic_cast<CToolBar*>(m_pFrame->GetControlBar(barId));
            for (int i = 0; bar != nullptr && i < bar->GetCount(); ++i) {
                if (const UINT id = bar->GetItemID(i); id != 0)
                    ids.insert(id);
            }
        }
        return ids;
    }
};

// Hovering any item of the menus, toolbars and pop-ups (the Rescan pop-up's
// owner-drawn kinds too) shows a hint in the status bar, in every language.
TEST_F(StatusTexts, EveryCommandHasAHintInEveryLanguage) {
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        OpenEightHundredWide(language);
        const std::set<UINT> ids = Commands();
        for (UINT id = ID_RESCAN_FIRST; id <= ID_RESCAN_LAST; ++id) {
            EXPECT_EQ(ids.count(id), 1u) << id;
        }
        for (const UINT id : ids) {
            EXPECT_FALSE(Prompt(id).empty()) << language << ": " << id;
        }
    }
    Close();
    SetResourceLanguage("en");
}

TEST_F(StatusTexts, EveryStatusTextFitsAWindowEightHundredPixelsWide) {
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        CProgStatusBar* bar = OpenEightHundredWide(language);
        ASSERT_NE(bar, nullptr);
        CRect pane;
        bar->GetItemRect(0, &pane);
        ASSERT_GT(pane.Width(), 300) << language;
        std::vector<std::string> texts;
        for (const UINT id : Commands()) {
            texts.push_back(Prompt(id));
        }
        for (const UINT id : {AFX_IDS_IDLEMESSAGE, IDS_AREA_MODE_HINT, IDS_AREA_MODE_HINT_LINE,
                              IDS_AREA_MODE_HINT_POINT, IDS_NOW_RECEIVING, IDS_USE_VIEW_TO_RESUME,
                              IDS_WORKING, IDS_PLEASE_WAIT}) {
            texts.emplace_back(LoadStringResource(id));
        }
        ASSERT_GT(texts.size(), 50u);
        for (const std::string& text : texts) {
            bar->SetPaneText(0, text.c_str());
            const CStatusBar::PaneTextFit fit = bar->FitPaneText(0);
            EXPECT_TRUE(fit.whole) << language << ": " << text;
            EXPECT_EQ(std::string(fit.shown), text) << language;
            // Only a text the tables must keep as it stands shows smaller.
            if (fit.points != CStatusBar::TEXT_POINTS) {
                EXPECT_TRUE(std::string(language) == "en") << language << ": " << text;
            }
        }
        bar->SetPaneText(0, "");

        // An operation's text with its bar and Cancel after it.
        std::vector<std::string> operations = {std::string(LoadStringResource(IDS_SAVING_FILE)),
                                               std::string(LoadStringResource(IDS_WORKING))};
        for (const UINT program : {IDS_FRAVEN_PLAYER, IDS_MESH_TAILOR, IDS_RELIEF_CARVER}) {
            CString loading;
            AfxFormatString1(loading, IDS_NOW_LOADING, LoadStringResource(program));
            operations.emplace_back(loading);
        }
        for (const std::string& text : operations) {
            ASSERT_TRUE(bar->BeginProgress(text.c_str(), 0, 10, 1, TRUE));
            CRect cancel;
            bar->GetCancelButton()->GetWindowRect(&cancel);
            bar->ScreenToClient(&cancel);
            EXPECT_LE(cancel.right, pane.right) << language << ": " << text;
            // Cancel's caption whole, its label the style's margin from the frame.
            std::string misfit;
            EXPECT_TRUE(ControlTextFits(*bar->GetCancelButton(), &misfit))
                << language << ": " << misfit;
            bar->EndProgress();
        }
    }
    Close();
    SetResourceLanguage("en");
}

// A text a little wider than pane 0 is shown whole in a smaller font; one
// too wide for the least size is cut with an ellipsis and is whole in the
// bar's tooltip.
TEST_F(StatusTexts, AWideTextShrinksAndOneTooWideIsCutWithItsWholeTextAsTooltip) {
    CProgStatusBar* bar = OpenEightHundredWide("en");
    ASSERT_NE(bar, nullptr);
    CRect pane;
    bar->GetItemRect(0, &pane);
    const int room = pane.Width() - 8; // less the text's margins
    std::string wide;
    {
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(bar->GetFont());
        while (dc.GetTextExtent(wide).cx <= room)
            wide += "Scan area ";
        dc.SelectObject(old);
    }
    bar->SetPaneText(0, wide.c_str());
    CStatusBar::PaneTextFit fit = bar->FitPaneText(0);
    EXPECT_TRUE(fit.whole);
    EXPECT_EQ(std::string(fit.shown), wide);
    EXPECT_LT(fit.points, CStatusBar::TEXT_POINTS);
    EXPECT_GE(fit.points, CStatusBar::MIN_TEXT_POINTS);

    const std::string tooWide = wide + wide + wide;
    bar->SetPaneText(0, tooWide.c_str());
    fit = bar->FitPaneText(0);
    EXPECT_FALSE(fit.whole);
    EXPECT_EQ(fit.points, CStatusBar::MIN_TEXT_POINTS);
    const std::string shown(fit.shown);
    const std::string ellipsis = "\xE2\x80\xA6";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    EXPECT_EQ(tooWide.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u);
    bar->UpdateWindow();
    QApplication::processEvents();
    bool tooltip = false;
    for (QWidget* widget : QApplication::allWidgets())
        tooltip = tooltip || widget->toolTip() == QString::fromStdString(tooWide);
    EXPECT_TRUE(tooltip) << "the whole text as the bar's tooltip";
    bar->SetPaneText(0, "");
    Close();
}

} // namespace
