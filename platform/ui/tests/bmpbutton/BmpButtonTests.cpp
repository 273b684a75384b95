// The bitmap button: which image it shows for each drawing action and
// state, the mask laid under it, and the loading of its bitmaps with the
// desktop's button colours. The test bitmaps are 8 x 8 pixels of one colour
// each (1 up, 2 down, 3 focus, 4 disabled); the mask (5) is black but for
// its white top-left 4 x 4 quarter; 6 holds the three classic greys. The
// caption drawn over faces without words: the button's own text, where it
// goes, and its look when pressed and disabled.
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/BmpButton.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/SysColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

constexpr COLORREF kUp = RGB(10, 20, 30);
constexpr COLORREF kDown = RGB(40, 50, 60);
constexpr COLORREF kFocus = RGB(70, 80, 90);
constexpr COLORREF kDisabled = RGB(100, 110, 120);
// What the button is drawn on.
constexpr COLORREF kDialog = RGB(200, 0, 0);

COLORREF Or(COLORREF a, COLORREF b) {
    return a | b;
}

class BmpButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_picture.CreateCompatibleBitmap(&m_dc, 16, 16));
        m_old = m_dc.SelectObject(&m_picture);
        m_dc.FillSolidRect(0, 0, 16, 16, kDialog);
    }
    void TearDown() override { m_dc.SelectObject(m_old); }

    // Draws the button with its top-left corner at (2, 3).
    void Draw(CBmpButton& button, UINT action, UINT state) {
        DRAWITEMSTRUCT item{ODT_BUTTON,         5000, 0, action, state, nullptr, &m_dc,
                            RECT{2, 3, 40, 30}, 0};
        button.DrawItem(&item);
    }

    CDC m_dc;
    CBitmap m_picture;
    CBitmap* m_old = nullptr;
};

TEST_F(BmpButtonTest, ShowsTheImageOfTheActionAndState) {
    CBmpButton button;
    ASSERT_TRUE(button.LoadBitmaps(1, 2, 3, 4, 5));
    EXPECT_EQ(button.GetSize(), CSize(8, 8));
    struct Case {
        UINT action, state;
        COLORREF image;
    };
    const Case cases[] = {
        {ODA_SELECT, ODS_SELECTED, kDown},
        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, kDown},
        {ODA_SELECT, ODS_FOCUS, kFocus},
        {ODA_SELECT, 0, kUp},
        {ODA_SELECT, ODS_DISABLED, kUp}, // a selection change ignores the disabled state
        {ODA_DRAWENTIRE, ODS_DISABLED | ODS_FOCUS, kDisabled},
        {ODA_DRAWENTIRE, ODS_FOCUS, kFocus},
        {ODA_DRAWENTIRE, ODS_SELECTED, kUp}, // pressed shows only on a selection change
        {ODA_FOCUS, ODS_FOCUS, kFocus},
        {ODA_DRAWENTIRE, 0, kUp},
    };
    for (const Case& c : cases) {
        m_dc.FillSolidRect(0, 0, 16, 16, kDialog);
        Draw(button, c.action, c.state);
        // Under the mask's black the image alone; under its white quarter
        // the dialog ORed with the image; outside the bitmap the dialog.
        EXPECT_EQ(m_dc.GetPixel(9, 10), c.image) << c.action << " " << c.state;
        EXPECT_EQ(m_dc.GetPixel(2, 3), Or(kDialog, c.image)) << c.action << " " << c.state;
        EXPECT_EQ(m_dc.GetPixel(5, 6), Or(kDialog, c.image)) << c.action << " " << c.state;
        EXPECT_EQ(m_dc.GetPixel(6, 7), c.image) << c.action << " " << c.state;
        EXPECT_EQ(m_dc.GetPixel(10, 11), kDialog);
        EXPECT_EQ(m_dc.GetPixel(1, 3), kDialog);
    }
}

TEST_F(BmpButtonTest, MissingImagesFallBackToUpAndNoMaskCoversNothing) {
    CBmpButton button;
    ASSERT_TRUE(button.LoadBitmaps(1));
    Draw(button, ODA_SELECT, ODS_SELECTED);
    // Without a mask the image is ORed onto the dialog everywhere.
    EXPECT_EQ(m_dc.GetPixel(9, 10), Or(kDialog, kUp));
    Draw(button, ODA_DRAWENTIRE, ODS_DISABLED);
    EXPECT_EQ(m_dc.GetPixel(2, 3), Or(kDialog, kUp));
}

TEST_F(BmpButtonTest, LoadingFailsWithoutTheUpImageOrWithAnyImageMissing) {
    CBmpButton button;
    EXPECT_FALSE(button.LoadBitmaps(99, 2, 3, 4, 5));
    EXPECT_FALSE(button.LoadBitmaps(1, 2, 99, 4, 5));
    EXPECT_FALSE(button.LoadBitmaps(1, 2, 3, 4, 99));
    EXPECT_TRUE(button.LoadBitmaps(1, 0, 0, 0, 0));
    // A reload forgets the images of the previous one.
    ASSERT_TRUE(button.LoadBitmaps(2, 1, 0, 0, 0));
    Draw(button, ODA_DRAWENTIRE, ODS_FOCUS);
    EXPECT_EQ(m_dc.GetPixel(9, 10), Or(kDialog, kDown));
}

TEST_F(BmpButtonTest, ClassicGreysOfTheImagesBecomeTheDesktopsButtonColours) {
    CBitmap plain;
    ASSERT_TRUE(LoadBitmapResource(plain, 6));
    CBmpButton button;
    ASSERT_TRUE(button.LoadBitmaps(6, 0, 0, 0, 6));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&plain);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(192, 192, 192));
    EXPECT_EQ(memory.GetPixel(2, 0), RGB(223, 223, 223));
    memory.SelectObject(&button.m_bitmap);
    EXPECT_EQ(memory.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(memory.GetPixel(1, 0), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(memory.GetPixel(2, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(memory.GetPixel(3, 0), RGB(1, 2, 3));
    // The mask keeps its pixels.
    memory.SelectObject(&button.m_bitmapMask);
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(192, 192, 192));
    memory.SelectObject(old);
    // The application's palette has its own face colour, so the mapping
    // shows (Qt's default palette is lighter than the classic grey).
    EXPECT_NE(GetSysColor(COLOR_3DFACE), RGB(192, 192, 192));
}

// What was drawn in a caption test: the ink's box and colours.
struct Ink {
    CRect box;
    std::set<COLORREF> colours;
};

class BmpButtonCaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        ASSERT_TRUE(m_parent.Create("Dialog", WS_POPUP, CRect(0, 0, 200, 100), nullptr));
        ASSERT_TRUE(m_button.Create("Go", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                    CRect(0, 0, 120, 30), &m_parent, 5000));
        ASSERT_TRUE(m_button.LoadBitmaps(1, 2, 3, 4));
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_picture.CreateCompatibleBitmap(&m_dc, kWidth, kHeight));
        m_old = m_dc.SelectObject(&m_picture);
    }
    void TearDown() override {
        m_dc.SelectObject(m_old);
        m_parent.DestroyWindow();
    }
    // Draws the button on white; the ink is what is not white right of the
    // 8-pixel face.
    Ink Draw(UINT action, UINT state) {
        m_dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        DRAWITEMSTRUCT item{ODT_BUTTON,          5000, 0, action, state, m_button.m_hWnd, &m_dc,
                            RECT{0, 0, 120, 30}, 0};
        m_button.DrawItem(&item);
        Ink ink;
        bool any = false;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 8; x < kWidth; ++x) {
                const COLORREF colour = m_dc.GetPixel(x, y);
                if (colour == RGB(255, 255, 255))
                    continue;
                ink.colours.insert(colour);
                ink.box = any ? CRect(std::min<int>(ink.box.left, x), std::min<int>(ink.box.top, y),
                                      std::max<int>(ink.box.right, x + 1),
                                      std::max<int>(ink.box.bottom, y + 1))
                              : CRect(x, y, x + 1, y + 1);
                any = true;
            }
        }
        return ink;
    }

    static constexpr int kWidth = 120, kHeight = 30;
    CWnd m_parent;
    CBmpButton m_button;
    CDC m_dc;
    CBitmap m_picture;
    CBitmap* m_old = nullptr;
};

TEST_F(BmpButtonCaptionTest, NoAreaNoCaption) {
    EXPECT_TRUE(Draw(ODA_DRAWENTIRE, 0).box.IsRectEmpty()) << "faces with their own words";
}

TEST_F(BmpButtonCaptionTest, TheButtonsTextCentredInTheArea) {
    m_button.SetCaptionArea(CRect(10, 0, 110, 30));
    const Ink go = Draw(ODA_DRAWENTIRE, 0);
    ASSERT_FALSE(go.box.IsRectEmpty());
    EXPECT_TRUE(go.colours.count(GetSysColor(COLOR_BTNTEXT))) << "in the button-text colour";
    // Centred: as much room left of the ink as right of it, within a pixel
    // or two of the letters' side bearings.
    EXPECT_NEAR(go.box.left - 10, 110 - go.box.right, 3);
    EXPECT_NEAR(go.box.top, 30 - go.box.bottom, 3);

    m_button.SetWindowText("Go further");
    const Ink further = Draw(ODA_DRAWENTIRE, 0);
    EXPECT_GT(further.box.Width(), go.box.Width() * 2) << "the window's text, whatever it is";
}

TEST_F(BmpButtonCaptionTest, PressedMovesTheTextAndDisabledGreysIt) {
    m_button.SetCaptionArea(CRect(10, 0, 110, 30));
    const Ink up = Draw(ODA_DRAWENTIRE, 0);
    const Ink down = Draw(ODA_SELECT, ODS_SELECTED);
    EXPECT_EQ(down.box,
              CRect(up.box.left + 1, up.box.top + 1, up.box.right + 1, up.box.bottom + 1));
    const Ink disabled = Draw(ODA_DRAWENTIRE, ODS_DISABLED);
    EXPECT_EQ(disabled.box, up.box);
    EXPECT_TRUE(disabled.colours.count(GetSysColor(COLOR_3DSHADOW)));
    EXPECT_FALSE(disabled.colours.count(GetSysColor(COLOR_BTNTEXT)));
}

} // namespace
