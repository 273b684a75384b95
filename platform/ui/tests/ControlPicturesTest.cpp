// Pictures on controls as the program's dialogs use them: icons taken from
// an image list on push-like icon buttons, icons and bitmaps on statics,
// the desktop's icons; the multi-line edit; DrawState's mnemonic text.
#include "UiTestSupport.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/DrawState.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/WindowImage.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace {

// Control ids shared by the template's control lines and GetDlgItem; the two must agree, e.g. 31
// is the SS_ICON static.
constexpr int IDC_MODE = 30;
constexpr int IDC_ICON = 31;
constexpr int IDC_PICTURE = 32;
constexpr int IDC_TEXT = 33;

// Reads one pixel of a grabbed image as a COLORREF, dropping alpha, so it compares directly with
// RGB() values.
COLORREF At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Built from a text template: a push-like auto radio button that can show an icon, an SS_ICON
// static, an SS_BITMAP static and a scrolling multi-line edit.
class PicturesDialog : public CDialog {
public:
    PicturesDialog() {
        SetTemplate(ParsedTemplate(
            "dialog 0 0 200 120\n"
            "style WS_POPUP|WS_CAPTION\n"
            "control button 30 5 5 20 20 "
            "WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|BS_PUSHLIKE|BS_ICON \"Sel\"\n"
            "control static 31 40 5 20 20 WS_CHILD|WS_VISIBLE|SS_ICON\n"
            "control static 32 70 5 30 20 WS_CHILD|WS_VISIBLE|SS_BITMAP\n"
            "control edit 33 5 40 150 60 WS_CHILD|WS_VISIBLE|ES_MULTILINE|WS_VSCROLL\n"));
    }
    std::vector<WORD> editNotices;

protected:
    // Records only the edit's notification codes, in arrival order, then hands every command on to
    // CDialog so default handling still runs.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_TEXT) {
            editNotices.push_back(HIWORD(wParam));
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

class ControlPicturesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(dialog.Create(0));
        dialog.ShowWindow(SW_SHOW);
    }
    PicturesDialog dialog;
};

TEST_F(ControlPicturesTest, AnIconFromAnImageListShowsOnAPushLikeButtonInsteadOfItsText) {
    CImageList list;
    // With 18 by 18 images, the 36 by 18 strip below splits into images 0 and 1, so Add returns 0
    // (the first index it added) and index 2 has no icon.
    ASSERT_TRUE(list.Create(18, 18));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 36, 18));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&strip);
    // Magenta fills both images and is passed to Add as the mask colour, so only image 1's 10 by
    // 10 blue square, 4 in from its left and top, stays opaque.
    dc.FillSolidRect(0, 0, 36, 18, RGB(255, 0, 255));    // mask
    dc.FillSolidRect(18 + 4, 4, 10, 10, RGB(0, 0, 200)); // image 1: a blue square
    ASSERT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.ExtractIcon(2), nullptr);
    HICON icon = list.ExtractIcon(1);
    ASSERT_NE(icon, nullptr);

    auto* button = static_cast<CButton*>(dialog.GetDlgItem(IDC_MODE));
    // SetIcon returns the icon it replaces, none on a fresh button; while an icon is set the Qt
    // button shows no text and uses the image list's 18 by 18 size.
    EXPECT_EQ(button->SetIcon(icon), nullptr);
    EXPECT_EQ(button->GetIcon(), icon);
    auto* face = qobject_cast<QAbstractButton*>(ui::WidgetOf(button));
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->text().isEmpty());
    EXPECT_EQ(face->iconSize(), QSize(18, 18));
    const QImage shown = face->grab().toImage();
    const QPoint centre = shown.rect().center();
    EXPECT_EQ(At(shown, centre.x(), centre.y()), RGB(0, 0, 200));
    // x 2 on the centre row lies outside the blue square; no magenta may show there.
    EXPECT_NE(At(shown, 2, centre.y()), RGB(255, 0, 255)) << "the mask colour is transparent";
    // A push-like radio button stays pressed once clicked.
    face->click();
    EXPECT_EQ(button->GetCheck(), BST_CHECKED);

    // Clearing the icon brings back the template's caption. The extracted icon belongs to the test
    // and is freed, unlike the shared icon in the next test.
    button->SetIcon(nullptr);
    EXPECT_EQ(face->text(), "Sel");
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(ControlPicturesTest, StaticsShowTheirIconOrBitmap) {
    // Standard icons are shared: loading one twice gives the same handle, an id that is no
    // standard icon gives null, and DestroyIcon refuses a shared icon.
    HICON info = LoadStandardIcon(IDI_INFORMATION);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(LoadStandardIcon(IDI_INFORMATION), info);
    EXPECT_EQ(LoadStandardIcon(12345), nullptr);
    EXPECT_FALSE(DestroyIcon(info)) << "shared icons are not freed";

    auto* iconStatic = static_cast<CStatic*>(dialog.GetDlgItem(IDC_ICON));
    auto* picture = static_cast<CStatic*>(dialog.GetDlgItem(IDC_PICTURE));
    // An icon of solid colour, from an image list, so that the check is exact.
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 16, 16));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 16, 16, RGB(200, 0, 0));
    list.Add(&strip, RGB(255, 0, 255));
    HICON red = list.ExtractIcon(0);
    iconStatic->SetIcon(red);
    EXPECT_EQ(iconStatic->GetIcon(), red);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 12, 8));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 12, 8, RGB(0, 150, 0));
    // SetBitmap returns the bitmap it replaces, none here. Repainting the source afterwards must
    // not change what the static shows.
    EXPECT_FALSE(picture->SetBitmap(&bitmap));
    dc.FillSolidRect(0, 0, 12, 8, RGB(9, 9, 9)); // the static keeps its copy

    QWidget* dialogWidget = ui::WidgetOf(&dialog);
    const QImage shown = dialogWidget->grab().toImage();
    const QPoint iconAt = ui::WidgetOf(iconStatic)->geometry().topLeft();
    const QPoint pictureAt = ui::WidgetOf(picture)->geometry().topLeft();
    // (8,8) is the middle of the 16 by 16 icon and (6,4) the middle of the 12 by 8 bitmap; (20,12)
    // lies past the bitmap's right and bottom edges.
    EXPECT_EQ(At(shown, iconAt.x() + 8, iconAt.y() + 8), RGB(200, 0, 0));
    EXPECT_EQ(At(shown, pictureAt.x() + 6, pictureAt.y() + 4), RGB(0, 150, 0));
    EXPECT_NE(At(shown, pictureAt.x() + 20, pictureAt.y() + 12), RGB(0, 150, 0));
    iconStatic->SetIcon(nullptr);
    DestroyIcon(red);
}

TEST_F(ControlPicturesTest, AWindowImageHoldsWhatTheControlShowsAtItsClientSize) {
    auto* picture = static_cast<CStatic*>(dialog.GetDlgItem(IDC_PICTURE));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 12, 8));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 12, 8, RGB(0, 150, 0));
    dc.SetPixel(11, 7, RGB(0, 0, 210)); // the last pixel: rows are not turned over
    picture->SetBitmap(&bitmap);

    CBitmap image;
    // The image covers the control's whole client area, not just the 12 by 8 bitmap inside it, so
    // (12,8), diagonally past the bitmap's last pixel, is not green. A null window gives false.
    ASSERT_TRUE(GetWindowImage(picture->m_hWnd, image));
    CRect client;
    picture->GetClientRect(&client);
    EXPECT_EQ(image.GetSize(), CSize(client.Width(), client.Height()));
    CDC shown;
    shown.CreateCompatibleDC(nullptr);
    shown.SelectObject(&image);
    EXPECT_EQ(shown.GetPixel(0, 0), RGB(0, 150, 0));
    EXPECT_EQ(shown.GetPixel(11, 7), RGB(0, 0, 210));
    EXPECT_NE(shown.GetPixel(12, 8), RGB(0, 150, 0)) << "outside the bitmap";
    EXPECT_FALSE(GetWindowImage(nullptr, image));
}

TEST_F(ControlPicturesTest, AMultiLineEditKeepsLinesAndTellsItsChanges) {
    auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(IDC_TEXT));
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(ui::WidgetOf(edit)), nullptr);
    // CRLF-separated lines come back unchanged from GetWindowText and become three blocks in the
    // Qt document.
    const char* text = "Name: Scan 1\r\nPoints: 1200\r\nVisible";
    edit->SetWindowText(text);
    EXPECT_EQ(edit->GetWindowText(), text);
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(ui::WidgetOf(edit))->document()->blockCount(), 3);
    EXPECT_FALSE(dialog.editNotices.empty());
    EXPECT_EQ(dialog.editNotices.back(), EN_CHANGE);

    // Offsets count characters from the start: "Name: " covers 0 to 5, so "Scan 1" runs from 6 up
    // to, but not including, 12.
    edit->SetSel(6, 12); // "Scan 1"
    int start = 0;
    int end = 0;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 12);
    // The replacement's own CRLF splits the first line, so the text read back has four lines.
    edit->ReplaceSel("Plane\r\nA");
    EXPECT_EQ(edit->GetWindowText(), "Name: Plane\r\nA\r\nPoints: 1200\r\nVisible");
    EXPECT_TRUE(edit->SetReadOnly(TRUE));
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(ui::WidgetOf(edit))->isReadOnly());
}

TEST(DrawStateTest, PrefixesMarkTheUnderlinedLetter) {
    struct Case {
        const char* text;
        const char* shown;
        int underlined;
    };
    // Each case gives the input, the text with prefixes removed, and the index in that text of the
    // underlined letter, or -1. "Pre&view..." underlines v at index 3. A doubled && gives one
    // literal & and no underline. A trailing & has no letter after it and stays.
    for (const Case& c :
         {Case{"&File", "File", 0}, Case{"Pre&view...", "Preview...", 3}, Case{"a&&b", "a&b", -1},
          Case{"plain", "plain", -1}, Case{"end&", "end&", -1}}) {
        std::string shown;
        int underlined = 0;
        StripPrefixes(c.text, shown, underlined);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(underlined, c.underlined) << c.text;
    }
}

class DrawStateDrawing : public UiTest {};

TEST_F(DrawStateDrawing, TextIsTransparentUnderlinedAndEmbossedWhenDisabled) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 120, 40));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    const COLORREF ground = RGB(10, 200, 10);
    dc.FillSolidRect(0, 0, 120, 40, ground);
    // The background colour is set to white so that any white pixel found below would show the
    // text was drawn opaque.
    dc.SetBkColor(RGB(255, 255, 255)); // not used: the text is transparent
    dc.SetTextColor(RGB(0, 0, 0));
    ASSERT_TRUE(DrawState(&dc, CPoint(2, 2), CSize(0, 0), "&W", DST_PREFIXTEXT | DSS_NORMAL));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int width = dc.GetTextExtent("W").cx;
    // Underline row: the text's top at y 2, plus the ascent down to the baseline, plus one.
    const int line = 2 + metrics.tmAscent + 1;
    int dark = 0;
    int white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            dark += c == RGB(0, 0, 0) ? 1 : 0;
            white += c == RGB(255, 255, 255) ? 1 : 0;
        }
    }
    // More black pixels than the letter's width means both the letter and its underline were
    // drawn. The underline must cover each column of the letter and stop before x 2 + width + 2.
    EXPECT_GT(dark, width); // the letter and its underline
    EXPECT_EQ(white, 0);
    for (int x = 2; x < 2 + width; ++x) {
        EXPECT_EQ(dc.GetPixel(x, line), RGB(0, 0, 0)) << x;
    }
    EXPECT_EQ(dc.GetPixel(2 + width + 2, line), ground);

    dc.FillSolidRect(0, 0, 120, 40, ground);
    // Disabled text is embossed with both the 3D shadow and 3D highlight system colours. DST_ICON
    // given a string is refused.
    ASSERT_TRUE(DrawState(&dc, CPoint(2, 2), CSize(0, 0), "W", DST_TEXT | DSS_DISABLED));
    int shadow = 0;
    int light = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            shadow += dc.GetPixel(x, y) == GetSysColor(COLOR_3DSHADOW) ? 1 : 0;
            light += dc.GetPixel(x, y) == GetSysColor(COLOR_3DHILIGHT) ? 1 : 0;
        }
    }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(light, 0);
    EXPECT_FALSE(DrawState(&dc, CPoint(0, 0), CSize(0, 0), "x", DST_ICON));
}

} // namespace
