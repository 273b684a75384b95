// Icons of a module drawn on a device context (transparent pixels left,
// half-transparent ones blended), icons cut out of an image list on buttons,
// a bitmap on a picture static, and pop-up help for a dialog's controls.
#include "UiTestSupport.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWhatsThis>
#include <QWidget>

namespace {

// Resource ID of the test module's icon; ID 501 is expected to have no icon.
constexpr UINT IDI_TEST = 500;

using IconTest = UiTest;

// A square memory bitmap of one colour, selected into a device context.
struct FilledSurface {
    // A memory DC with a compatible bitmap selected and filled, so GetPixel can read back whatever
    // is drawn on it.
    FilledSurface(int side, COLORREF colour) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, side, side);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, side, side, colour);
    }
    CDC dc;
    CBitmap bitmap;
};

TEST_F(IconTest, DrawsOpaqueBlendsHalfAndSkipsTransparentPixels) {
    HICON icon = LoadIcon(IDI_TEST);
    ASSERT_NE(icon, nullptr);
    // Loading the same icon twice must return the same handle.
    EXPECT_EQ(LoadIcon(IDI_TEST), icon) << "one handle per icon";
    EXPECT_EQ(LoadIcon(501), nullptr);
    FilledSurface surface(40, RGB(0, 200, 0));
    CDC& dc = surface.dc;
    EXPECT_TRUE(DrawIcon(&dc, 4, 4, icon));
    // The icon is drawn at (4, 4), so (20, 20) is a pixel inside it that must come out opaque red.
    EXPECT_EQ(dc.GetPixel(4 + 16, 4 + 16), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4 + 2, 4 + 30), RGB(0, 200, 0)) << "transparent";
    // A pixel in the icon's top band: its green reading of 100 is half of the background's 200, so
    // the icon pixel is blended about half and half.
    const COLORREF band = dc.GetPixel(4 + 2, 4 + 1);
    EXPECT_NEAR(GetBValue(band), 128, 2);
    EXPECT_NEAR(GetGValue(band), 100, 2);
    // (2, 2) lies above and left of the icon's origin at (4, 4).
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 200, 0)) << "nothing outside the icon";
    // A null icon or a null DC makes DrawIcon fail without drawing.
    EXPECT_FALSE(DrawIcon(&dc, 0, 0, nullptr));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
}

TEST_F(IconTest, ImageListIconsShowOnButtonsAndBitmapsOnPictures) {
    AfxSetResourceModule("UiTest"); // bitmap 300: two 4 x 4 images
    CImageList images;
    // Cuts bitmap 300 into images 4 pixels wide, with room to grow by 0. Magenta pixels become
    // transparent.
    ASSERT_TRUE(images.Create(300, 4, 0, RGB(255, 0, 255)));
    HICON icon = images.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    // The bitmap holds two images, so index 2 is out of range and yields no icon.
    EXPECT_EQ(images.ExtractIcon(2), nullptr);
    FilledSurface surface(8, RGB(0, 0, 255));
    CDC& dc = surface.dc;
    EXPECT_TRUE(DrawIcon(&dc, 2, 2, icon));
    // (3, 3) is icon pixel (1, 1) after drawing at (2, 2), while (2, 2) is the icon's magenta
    // corner.
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255)) << "the mask colour is transparent";

    CDialog dialog;
    dialog.SetTemplate(
        ParsedTemplate("dialog 0 0 100 60\n"
                       "control button 10 5 5 30 14 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|"
                       "BS_PUSHLIKE \"Sel\"\n"
                       "control button 11 40 5 30 14 WS_CHILD|WS_VISIBLE \"Fit\"\n"
                       "control static 12 5 25 10 10 WS_CHILD|WS_VISIBLE|SS_BITMAP\n"));
    ASSERT_TRUE(dialog.Create(0));
    auto* alone = dynamic_cast<CButton*>(dialog.GetDlgItem(10));
    auto* beside = dynamic_cast<CButton*>(dialog.GetDlgItem(11));
    auto* picture = dynamic_cast<CStatic*>(dialog.GetDlgItem(12));
    ASSERT_TRUE(alone != nullptr && beside != nullptr && picture != nullptr);
    // Only `alone` gets BS_ICON; `beside` keeps its text even with an icon set.
    alone->SetStyle(alone->GetStyle() | BS_ICON);
    // SetIcon returns the button's previous icon, which is null before the first call.
    EXPECT_EQ(alone->SetIcon(icon), nullptr);
    EXPECT_EQ(beside->SetIcon(icon), nullptr);
    EXPECT_EQ(alone->GetIcon(), icon);
    auto* aloneWidget = qobject_cast<QAbstractButton*>(ui::WidgetOf(alone));
    auto* besideWidget = qobject_cast<QAbstractButton*>(ui::WidgetOf(beside));
    EXPECT_FALSE(aloneWidget->icon().isNull());
    EXPECT_EQ(aloneWidget->iconSize(), QSize(4, 4));
    EXPECT_TRUE(aloneWidget->text().isEmpty()) << "an icon button shows the icon alone";
    EXPECT_EQ(besideWidget->text(), "Fit");
    // Clearing the icon returns the old one and brings back the button's text "Sel".
    EXPECT_EQ(alone->SetIcon(nullptr), icon);
    EXPECT_TRUE(aloneWidget->icon().isNull());
    EXPECT_EQ(aloneWidget->text(), "Sel");

    {
        // The bitmap object is destroyed at the end of this block, before the dialog is shown. The
        // grab below expects the picture to still show red.
        FilledSurface red(4, RGB(255, 0, 0));
        picture->SetBitmap(&red.bitmap);
    }
    dialog.ShowWindow(SW_SHOW);
    const QImage shot = ui::WidgetOf(picture)->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(255, 0, 0)) << "the bitmap outlives its object";

    dialog.DestroyWindow();
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(nullptr));
    // An icon loaded from the module is shared. DestroyIcon refuses it, and it can still be drawn
    // afterwards.
    EXPECT_FALSE(DestroyIcon(LoadIcon(IDI_TEST))) << "a module's icon is shared, not freed";
    EXPECT_TRUE(DrawIcon(&dc, 0, 0, LoadIcon(IDI_TEST))) << "a module's icon stays";
    AfxSetResourceModule(nullptr);
}

// Whether a pop-up help window is showing.
bool PopupShown() {
    // The What's This pop-up is looked for by its Qt class name among the visible top-level
    // widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QString(widget->metaObject()->className()) == "QWhatsThat") {
            return true;
        }
    }
    return false;
}

class HtmlHelpTest : public UiTest {
protected:
    // Hides any pop-up and resets the resource language so the next test starts with neither.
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
    // Pairs of control ID and topic, ended by 0, 0. Control 300 maps to topic 10 and shows a
    // pop-up, while 301 maps to -1 and shows none.
    const DWORD table[] = {300, 10, 301, static_cast<DWORD>(-1), 0, 0};
    const auto data = reinterpret_cast<DWORD_PTR>(table);
    // The part after "::" names the pop-up text inside the help file.
    const char* file = "/somewhere/UiTest.chm::/popup.txt";
    const HWND edit = dialog.GetDlgItem(300)->m_hWnd;
    EXPECT_FALSE(PopupShown());
    // On success HtmlHelp returns the control's handle and the pop-up is showing.
    EXPECT_EQ(HtmlHelp(edit, file, HH_TP_HELP_WM_HELP, data), edit);
    EXPECT_TRUE(PopupShown());
    QWhatsThis::hideText();
    EXPECT_EQ(HtmlHelp(edit, file, HH_TP_HELP_CONTEXTMENU, data), edit);
    EXPECT_EQ(HtmlHelp(dialog.GetDlgItem(301)->m_hWnd, file, HH_TP_HELP_WM_HELP, data), nullptr);
    // The dialog itself is not in the table, so it gets no pop-up.
    EXPECT_EQ(HtmlHelp(dialog.m_hWnd, file, HH_TP_HELP_WM_HELP, data), nullptr);
    EXPECT_EQ(HtmlHelp(edit, "/somewhere/Missing.chm::/popup.txt", HH_TP_HELP_WM_HELP, data),
              nullptr);
    EXPECT_EQ(HtmlHelp(edit, nullptr, HH_TP_HELP_WM_HELP, data), nullptr);
    DWORD cookie = 0;
    // HH_INITIALIZE writes a non-zero cookie through the pointer, and HH_UNINITIALIZE takes that
    // cookie by value.
    EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&cookie)),
              nullptr);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, cookie), nullptr);
    dialog.DestroyWindow();
}

} // namespace
