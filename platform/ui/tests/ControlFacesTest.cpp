// Faces of controls: icons on icon statics and buttons, access keys of text
// statics, the push-button frame and focus frame drawn on a DC, the edit
// field of an editable combo box, and the screen's size.
#include "UiTestSupport.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Desktop.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// Id of the icon resource that LoadIcon reads.
constexpr UINT IDI_TEST = 500;

using ControlFacesTest = UiTest;

TEST_F(ControlFacesTest, IconsOnStaticsAndButtons) {
    CDialog dialog;
    // Control 10 is an SS_ICON static, 11 a BS_ICON button and 12 a plain button with text.
    dialog.SetTemplate(ParsedTemplate("dialog 0 0 120 40\n"
                                      "control static 10 2 2 20 20 WS_CHILD|WS_VISIBLE|SS_ICON\n"
                                      "control button 11 30 2 30 14 WS_CHILD|WS_VISIBLE|BS_ICON "
                                      "\"Play\"\n"
                                      "control button 12 70 2 30 14 WS_CHILD|WS_VISIBLE \"Go\"\n"));
    ASSERT_TRUE(dialog.Create(0));
    const HICON icon = LoadIcon(IDI_TEST);
    ASSERT_NE(icon, nullptr);
    auto* picture = dynamic_cast<CStatic*>(dialog.GetDlgItem(10));
    ASSERT_NE(picture, nullptr);
    // SetIcon returns the icon set before it, which is null the first time.
    EXPECT_EQ(picture->SetIcon(icon), nullptr);
    EXPECT_EQ(picture->GetIcon(), icon);

    auto* iconButton = dynamic_cast<CButton*>(dialog.GetDlgItem(11));
    auto* textButton = dynamic_cast<CButton*>(dialog.GetDlgItem(12));
    ASSERT_NE(iconButton, nullptr);
    EXPECT_EQ(iconButton->SetIcon(icon), nullptr);
    // The return value is not checked here; only how the text button shows the icon is tested.
    textButton->SetIcon(icon);
    auto* iconWidget = qobject_cast<QAbstractButton*>(ui::WidgetOf(iconButton));
    auto* textWidget = qobject_cast<QAbstractButton*>(ui::WidgetOf(textButton));
    EXPECT_FALSE(iconWidget->icon().isNull());
    EXPECT_EQ(iconWidget->text(), "") << "an icon button shows the icon alone";
    EXPECT_EQ(textWidget->text(), "Go") << "other buttons keep their text beside it";
    // Passing null clears the icon and hands back the one set before it.
    EXPECT_EQ(iconButton->SetIcon(nullptr), icon);
    EXPECT_TRUE(iconWidget->icon().isNull());
    dialog.DestroyWindow();
}

TEST_F(ControlFacesTest, AccessKeyOfATextStaticLeadsToTheNextControl) {
    CDialog dialog;
    // Only "&Port :" has an access key; each static is followed in the template by an edit, and
    // only the keyed static gets that edit as its buddy.
    dialog.SetTemplate(ParsedTemplate("dialog 0 0 120 40\n"
                                      "control static -1 2 2 30 8 WS_CHILD|WS_VISIBLE \"&Port :\"\n"
                                      "control edit 20 40 2 40 12 WS_CHILD|WS_VISIBLE\n"
                                      "control static -1 2 20 30 8 WS_CHILD|WS_VISIBLE \"Plain\"\n"
                                      "control edit 21 40 20 40 12 WS_CHILD|WS_VISIBLE\n"));
    ASSERT_TRUE(dialog.Create(0));
    QWidget* edit = ui::WidgetOf(dialog.GetDlgItem(20));
    QLabel* keyed = nullptr;
    QLabel* plain = nullptr;
    // The statics have id -1, so they are found among the dialog's QLabel children by their text,
    // ampersand included.
    for (QLabel* label : ui::WidgetOf(&dialog)->findChildren<QLabel*>()) {
        if (label->text() == "&Port :")
            keyed = label;
        if (label->text() == "Plain")
            plain = label;
    }
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(keyed->buddy(), edit);
    EXPECT_EQ(plain->buddy(), nullptr);
    dialog.DestroyWindow();
}

// A DC on a 40 by 20 bitmap, cleared to white.
struct Canvas {
    Canvas() {
        // A memory DC compatible with the screen (null DC); the white fill makes every pixel the
        // drawing leaves untouched read back as white.
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 40, 20));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    }
    CDC dc;
    CBitmap bitmap;
};

TEST_F(ControlFacesTest, PushButtonFrameRaisedOrSunken) {
    const CRect rect(0, 0, 40, 20);
    Canvas raised;
    // Raised: the face fills the middle, highlight is at the top-left corner, black is the
    // outermost bottom-right pixel, and shadow is one pixel inside it.
    EXPECT_TRUE(raised.dc.DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(raised.dc.GetPixel(20, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(raised.dc.GetPixel(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(raised.dc.GetPixel(39, 19), RGB(0, 0, 0));
    EXPECT_EQ(raised.dc.GetPixel(38, 18), GetSysColor(COLOR_BTNSHADOW));

    Canvas sunken;
    // Pushed: shadow takes the top-left corner and the face starts just inside it.
    EXPECT_TRUE(sunken.dc.DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(sunken.dc.GetPixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(sunken.dc.GetPixel(1, 1), GetSysColor(COLOR_BTNFACE));

    Canvas other;
    // With a frame type it does not draw, the call returns FALSE and leaves the canvas white.
    EXPECT_FALSE(other.dc.DrawFrameControl(&rect, 1, DFCS_BUTTONPUSH));
    EXPECT_EQ(other.dc.GetPixel(20, 10), RGB(255, 255, 255));
}

TEST_F(ControlFacesTest, FocusFrameIsDottedAndUndoneByASecondCall) {
    Canvas canvas;
    const CRect rect(2, 2, 12, 8);
    // Right and bottom are exclusive, so the edges lie on x 2 and 11 and on y 2 and 7; on row 2
    // the dots fall on x 2, 4, 6 and so on, so (3,2) stays white.
    canvas.dc.DrawFocusRect(&rect);
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(3, 2), RGB(255, 255, 255)) << "every second pixel";
    EXPECT_EQ(canvas.dc.GetPixel(4, 7), RGB(0, 0, 0)) << "bottom edge";
    EXPECT_EQ(canvas.dc.GetPixel(11, 4), RGB(0, 0, 0)) << "right edge";
    EXPECT_EQ(canvas.dc.GetPixel(6, 5), RGB(255, 255, 255)) << "inside untouched";
    // The second call inverts the same pixels back, leaving the whole row white again.
    canvas.dc.DrawFocusRect(&rect);
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(canvas.dc.GetPixel(x, 2), RGB(255, 255, 255)) << x;
}

TEST_F(ControlFacesTest, EditableComboTextIsTheWindowText) {
    CDialog dialog;
    dialog.SetTemplate(
        ParsedTemplate("dialog 0 0 120 40\n"
                       "control combobox 30 2 2 80 60 WS_CHILD|WS_VISIBLE|CBS_DROPDOWN\n"
                       "control combobox 31 2 20 80 60 WS_CHILD|WS_VISIBLE|CBS_DROPDOWNLIST\n"));
    ASSERT_TRUE(dialog.Create(0));
    int edits = 0;
    // Counts only the CBN_EDITCHANGE notifications of the dialog's controls.
    dialog.SetMessageHandler(WM_COMMAND, [&edits](WPARAM wParam, LPARAM) {
        edits += HIWORD(wParam) == CBN_EDITCHANGE ? 1 : 0;
        return LRESULT{0};
    });
    auto* editable = dynamic_cast<CComboBox*>(dialog.GetDlgItem(30));
    editable->AddString("/dev/ttyS0");
    // Clearing the selection first makes the text set next free text that matches no item.
    editable->SetCurSel(CB_ERR);
    editable->SetWindowText("/dev/pts/4");
    EXPECT_EQ(editable->GetWindowText(), "/dev/pts/4");
    EXPECT_EQ(editable->GetCurSel(), CB_ERR);
    EXPECT_EQ(edits, 0) << "text set by code sends no edit notification";
    // Selecting an item writes its text into the edit field.
    editable->SetCurSel(0);
    EXPECT_EQ(editable->GetWindowText(), "/dev/ttyS0");

    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(31));
    list->AddString("mm");
    list->AddString("inch");
    list->SetCurSel(1);
    EXPECT_EQ(list->GetWindowText(), "inch") << "a drop-down list's text is its selection";
    dialog.DestroyWindow();
}

TEST_F(ControlFacesTest, ScreenSizeOfThePrimaryScreen) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    // Index 99 reads as 0.
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

} // namespace
