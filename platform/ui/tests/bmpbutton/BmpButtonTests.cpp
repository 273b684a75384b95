// The bitmap button: which image it shows for each drawing action and
// state, the mask laid under it, and the loading of its bitmaps with the
// desktop's button colours. The test bitmaps are 8 x 8 pixels of one colour
// each (1 up, 2 down, 3 focus, 4 disabled); the mask (5) is black but for
// its white top-left 4 x 4 quarter; 6 holds the three classic greys.
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/BmpButton.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/SysColor.h"

#include <gtest/gtest.h>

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

} // namespace
