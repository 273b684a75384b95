// Off-screen device contexts: keeping and discarding the bitmap, blit sizes,
// the DIB form's header, colour tables and whole-DIB transfers.
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/virtualdc/VirtualDibDC.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
// A new bitmap reads as black, so kBlack marks pixels that nothing has drawn since Create.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A plain 200 x 100 target, filled with green.
class VirtualDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Create counts both corners as inside, so right 199 and bottom 99 give the 200 x 100
        // bitmap that the fill below covers.
        const RECT rect{0, 0, 199, 99};
        ASSERT_TRUE(target.Create(&reference, &rect));
        target.FillSolidRect(0, 0, 200, 100, kGreen);
    }

    // The extent of red pixels copied to the target, as (width, height).
    SIZE RedExtent() {
        // Counts red pixels rightwards along row 0 and downwards along column 0, stopping at the
        // first green one, so a 99 x 49 copy at the origin yields (99, 49); red elsewhere is not
        // seen.
        SIZE s{0, 0};
        while (target.GetPixel(s.cx, 0) == kRed) {
            ++s.cx;
        }
        while (target.GetPixel(0, s.cy) == kRed) {
            ++s.cy;
        }
        return s;
    }

    // The reference DC handed to every Create; with a null one Create fails and leaves no bitmap.
    CDC reference;
    CVirtualDC target;
};

template <class DC> void FillRed(DC& dc, int width, int height) {
    dc.FillSolidRect(0, 0, width, height, kRed);
}

TEST_F(VirtualDCTest, SameRectangleKeepsPixelsNewSizeDiscardsThem) {
    CVirtualDC dc;
    const RECT rect{0, 0, 99, 49};
    ASSERT_TRUE(dc.Create(&reference, &rect));
    dc.SetPixel(10, 10, kRed);
    // Creating again with an equal rectangle keeps the bitmap and its pixels.
    ASSERT_TRUE(dc.Create(&reference, &rect));
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);

    const RECT larger{0, 0, 119, 49};
    // A different size replaces the bitmap: 0..119 by 0..49 is 120 x 50, so (119, 49) is inside
    // and reads black, as the old red pixel now does.
    ASSERT_TRUE(dc.Create(&reference, &larger));
    EXPECT_EQ(dc.GetPixel(10, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(119, 49), kBlack);
}

TEST_F(VirtualDCTest, CreateWithoutReferenceFails) {
    CVirtualDC dc;
    const RECT rect{0, 0, 9, 9};
    EXPECT_FALSE(dc.Create(nullptr, &rect));
    EXPECT_FALSE(dc.HasBitmap());
}

TEST_F(VirtualDCTest, BlitToCopiesRightMinusLeftBlitAllCopiesAll) {
    CVirtualDC dc;
    const RECT rect{0, 0, 99, 49};
    ASSERT_TRUE(dc.Create(&reference, &rect));
    FillRed(dc, 100, 50);

    // With no rectangle BlitTo copies right minus left by bottom minus top, 99 x 49, one short of
    // the 100 x 50 bitmap that BlitAll copies whole.
    ASSERT_TRUE(dc.BlitTo(&target, nullptr, SRCCOPY));
    SIZE s = RedExtent();
    EXPECT_EQ(s.cx, 99);
    EXPECT_EQ(s.cy, 49);

    target.FillSolidRect(0, 0, 200, 100, kGreen);
    ASSERT_TRUE(dc.BlitAll(&target));
    s = RedExtent();
    EXPECT_EQ(s.cx, 100);
    EXPECT_EQ(s.cy, 50);
}

TEST_F(VirtualDCTest, BlitToGivenRectangleAndRasterOperation) {
    CVirtualDC dc;
    const RECT rect{0, 0, 9, 9};
    ASSERT_TRUE(dc.Create(&reference, &rect));
    FillRed(dc, 10, 10);
    // Here the rectangle's right and bottom are exclusive: 5 x 3 pixels go to (20, 30), so column
    // 25 and row 33 stay green.
    const RECT to{20, 30, 25, 33};
    ASSERT_TRUE(dc.BlitTo(&target, &to, SRCCOPY));
    EXPECT_EQ(target.GetPixel(20, 30), kRed);
    EXPECT_EQ(target.GetPixel(24, 32), kRed);
    EXPECT_EQ(target.GetPixel(25, 32), kGreen);
    EXPECT_EQ(target.GetPixel(24, 33), kGreen);

    const RECT elsewhere{40, 40, 45, 43};
    ASSERT_TRUE(dc.BlitTo(&target, &elsewhere, SRCINVERT)); // red ^ green = yellow
    EXPECT_EQ(target.GetPixel(41, 41), RGB(255, 255, 0));
    // The area under to already holds red from the SRCCOPY above.
    ASSERT_TRUE(dc.BlitTo(&target, &to, SRCINVERT)); // red ^ red = black
    EXPECT_EQ(target.GetPixel(21, 31), RGB(0, 0, 0));
}

TEST_F(VirtualDCTest, DestroyedDCBlitsNothingAndCanBeCreatedAgain) {
    CVirtualDC dc;
    const RECT rect{0, 0, 9, 9};
    ASSERT_TRUE(dc.Create(&reference, &rect));
    // Destroy drops the bitmap: BlitAll then fails and leaves the target green, and a later Create
    // makes a new one.
    dc.Destroy();
    EXPECT_FALSE(dc.BlitAll(&target));
    EXPECT_EQ(target.GetPixel(0, 0), kGreen);
    ASSERT_TRUE(dc.Create(&reference, &rect));
    FillRed(dc, 10, 10);
    EXPECT_TRUE(dc.BlitAll(&target));
    EXPECT_EQ(target.GetPixel(9, 9), kRed);
}

TEST_F(VirtualDCTest, DibHeaderDescribesBottomUp24BitRows) {
    CVirtualDibDC dib;
    const RECT rect{10, 20, 209, 119};
    ASSERT_TRUE(dib.Create(&reference, &rect));
    const BITMAPINFOHEADER& h = dib.GetInfo()->bmiHeader;
    // 40 is sizeof(BITMAPINFOHEADER); a positive biHeight makes the rows bottom-up, and
    // biSizeImage may be 0 for uncompressed BI_RGB.
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 200);
    EXPECT_EQ(h.biHeight, 100);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, 0u);

    // Drawing through the DC lands in the DIB's memory, top row stored last.
    dib.SetPixel(0, 0, RGB(1, 2, 3));
    const BYTE* bits = static_cast<const BYTE*>(dib.GetBits());
    // In a bottom-up DIB of 100 rows the top row is row 99, so it starts 99 strides into the bits.
    const BYTE* topRow = bits + static_cast<size_t>(DibStride(200, 24)) * 99;
    // 24-bit DIB pixels are stored blue, green, red, so RGB(1, 2, 3) reads back as 3, 2, 1.
    EXPECT_EQ(topRow[0], 3);
    EXPECT_EQ(topRow[1], 2);
    EXPECT_EQ(topRow[2], 1);
}

TEST_F(VirtualDCTest, DibColourTablesOnlyForPaletteDepths) {
    struct Case {
        int bits;
        bool created;
        int entries;
    };
    // Colour tables are read below only for 1, 4 and 8 bits; CreateDIB is expected to return null
    // for 4 bits, yet the header still carries biBitCount 4 and a table whose entry 15 is white.
    for (const Case& c : {Case{1, true, 2}, Case{4, false, 16}, Case{8, true, 256},
                          Case{24, true, 0}, Case{32, true, 0}}) {
        CVirtualDibDC dib;
        const bool created = dib.CreateDIB(8, 8, &reference, c.bits) != nullptr;
        EXPECT_EQ(created, c.created) << c.bits;
        ASSERT_NE(dib.GetInfo(), nullptr) << c.bits;
        EXPECT_EQ(dib.GetInfo()->bmiHeader.biBitCount, c.bits);
        if (c.bits == 1) {
            const RGBQUAD* t = dib.GetInfo()->bmiColors;
            // Checked as channel sums: entry 0 sums to 0 (black) and entry 1 to 765 (white).
            EXPECT_EQ(t[0].rgbRed + t[0].rgbGreen + t[0].rgbBlue, 0);
            EXPECT_EQ(t[1].rgbRed + t[1].rgbGreen + t[1].rgbBlue, 3 * 255);
        }
        if (c.bits == 4) {
            const RGBQUAD& white = dib.GetInfo()->bmiColors[15];
            EXPECT_EQ(white.rgbRed + white.rgbGreen + white.rgbBlue, 3 * 255);
        }
        if (c.bits == 8) {
            const RGBQUAD& last = dib.GetInfo()->bmiColors[255];
            EXPECT_EQ(last.rgbRed + last.rgbGreen + last.rgbBlue, 3 * 255);
        }
    }
}

TEST_F(VirtualDCTest, DibBlitSendsWholeDibWhateverTheRectangleSize) {
    CVirtualDibDC dib;
    const RECT rect{0, 0, 19, 9};
    ASSERT_TRUE(dib.Create(&reference, &rect));
    FillRed(dib, 20, 10);
    const RECT small{5, 5, 7, 6};
    // A DIB blit ignores the rectangle's size and draws the whole 20 x 10 DIB at the rectangle's
    // top-left (5, 5), so red ends at (24, 14) while column 25 and row 15 stay green.
    ASSERT_TRUE(dib.BlitTo(&target, &small, SRCCOPY));
    EXPECT_EQ(target.GetPixel(5, 5), kRed);
    EXPECT_EQ(target.GetPixel(24, 14), kRed);
    EXPECT_EQ(target.GetPixel(25, 14), kGreen);
    EXPECT_EQ(target.GetPixel(24, 15), kGreen);
}

TEST_F(VirtualDCTest, DibKeepsPixelsForSameSizeAndFailsWithoutDib) {
    CVirtualDibDC dib;
    // Before any Create there is no DIB to send, so BlitTo fails.
    EXPECT_FALSE(dib.BlitTo(&target, nullptr, SRCCOPY));
    const RECT rect{0, 0, 9, 9};
    ASSERT_TRUE(dib.Create(&reference, &rect));
    dib.SetPixel(3, 3, kRed);
    ASSERT_TRUE(dib.Create(&reference, &rect));
    EXPECT_EQ(dib.GetPixel(3, 3), kRed);
    // After Destroy GetInfo is null and BlitTo fails again.
    dib.Destroy();
    EXPECT_EQ(dib.GetInfo(), nullptr);
    EXPECT_FALSE(dib.BlitTo(&target, nullptr, SRCCOPY));

    const RECT huge{0, 0, 40000, 9}; // wider than any DIB the system makes
    // The failed Create leaves no DIB behind, so the following BlitTo fails too.
    EXPECT_FALSE(dib.Create(&reference, &huge));
    EXPECT_FALSE(dib.BlitTo(&target, nullptr, SRCCOPY));
}

} // namespace
