// Icons of a module drawn on a device context (transparent pixels left,
// half-transparent ones blended), and pop-up help for a dialog's controls.
#include "UiTestSupport.h"

#include "platform/core/Language.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HtmlHelp.h"
#include "platform/ui/Icon.h"

#include <QApplication>
#include <QWhatsThis>
#include <QWidget>

namespace {

constexpr UINT IDI_TEST = 500;

using IconTest = UiTest;

TEST_F(IconTest, DrawsOpaqueBlendsHalfAndSkipsTransparentPixels) {
    HICON icon = LoadIcon(IDI_TEST);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(IDI_TEST), icon) << "one handle per icon";
    EXPECT_EQ(LoadIcon(501), nullptr);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 40, 40));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 40, RGB(0, 200, 0));
    EXPECT_TRUE(DrawIcon(&dc, 4, 4, icon));
    EXPECT_EQ(dc.GetPixel(4 + 16, 4 + 16), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4 + 2, 4 + 30), RGB(0, 200, 0)) << "transparent";
    const COLORREF band = dc.GetPixel(4 + 2, 4 + 1);
    EXPECT_NEAR(GetBValue(band), 128, 2);
    EXPECT_NEAR(GetGValue(band), 100, 2);
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 200, 0)) << "nothing outside the icon";
    EXPECT_FALSE(DrawIcon(&dc, 0, 0, nullptr));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
}

// Whether a pop-up help window is showing.
bool PopupShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QString(widget->metaObject()->className()) == "QWhatsThat") {
            return true;
        }
    }
    return false;
}

class HtmlHelpTest : public UiTest {
protected:
    void TearDown() override {
        QWhatsThis::hideText();
        SetResourceLanguage(nullptr);
    }
};

TEST_F(HtmlHelpTest, AControlsTopicIsShownBesideIt) {
    SetResourceLanguage("en");
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 100 60\n"
                                    "control edit 300 5 5 50 12 WS_CHILD|WS_VISIBLE\n"
                                    "control edit 301 5 25 50 12 WS_CHILD|WS_VISIBLE\n",
                                    t, error));
    CDialog dialog;
    dialog.SetTemplate(t);
    ASSERT_TRUE(dialog.Create(0));
    const DWORD table[] = {300, 10, 301, static_cast<DWORD>(-1), 0, 0};
    const auto data = reinterpret_cast<DWORD_PTR>(table);
    const char* file = "/somewhere/UiTest.chm::/popup.txt";
    const HWND edit = dialog.GetDlgItem(300)->m_hWnd;
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(HtmlHelp(edit, file, HH_TP_HELP_WM_HELP, data), edit);
    EXPECT_TRUE(PopupShown());
    QWhatsThis::hideText();
    EXPECT_EQ(HtmlHelp(edit, file, HH_TP_HELP_CONTEXTMENU, data), edit);
    EXPECT_EQ(HtmlHelp(dialog.GetDlgItem(301)->m_hWnd, file, HH_TP_HELP_WM_HELP, data), nullptr);
    EXPECT_EQ(HtmlHelp(dialog.m_hWnd, file, HH_TP_HELP_WM_HELP, data), nullptr);
    EXPECT_EQ(HtmlHelp(edit, "/somewhere/Missing.chm::/popup.txt", HH_TP_HELP_WM_HELP, data),
              nullptr);
    EXPECT_EQ(HtmlHelp(edit, nullptr, HH_TP_HELP_WM_HELP, data), nullptr);
    DWORD cookie = 0;
    EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&cookie)),
              nullptr);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, cookie), nullptr);
    dialog.DestroyWindow();
}

} // namespace
