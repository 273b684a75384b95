/*
 * Checks the drawing layer pixel by pixel: each test draws through CDC calls and reads the result
 * back with GetPixel or straight from DIB memory. Before each test the fixture selects a
 * compatible bitmap into a memory DC and fills it red, so any pixel still red was not touched; a
 * test needing another surface calls Init again. Cases cover end-exclusive lines, rectangles and
 * ellipses, the sixteen ROP2 modes, pens, clipping, BitBlt raster operations, DIB row order and
 * padding, text metrics and alignment, device caps, regions and image lists.
 */
#include "UiTestSupport.h"

#include "platform/core/resources/Resources.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/Region.h"

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC on a fresh compatible bitmap filled with one colour.
class DcTest : public UiTest {
protected:
    void Init(int width, int height, COLORREF fill) {
        bitmap.CreateCompatibleBitmap(nullptr, width, height);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    void SetUp() override {
        UiTest::SetUp();
        Init(16, 16, kRed);
    }
    // Every pixel in row-major order, read through the DC, so a whole surface can be compared
    // before and after drawing.
    std::vector<COLORREF> Snapshot() {
        std::vector<COLORREF> pixels;
        const CSize size = bitmap.GetSize();
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                pixels.push_back(dc.GetPixel(x, y));
            }
        }
        return pixels;
    }

    CBitmap bitmap;
    CDC dc;
};

TEST_F(DcTest, LineLeavesOutItsEndPixel) {
    CPen pen(PS_SOLID, 1, kBlack);
    dc.SelectObject(&pen);
    dc.MoveTo(2, 3);
    // The end point is left out: x 2 to 6 turn black and x 7 stays red, yet the current position
    // still moves to (7,3).
    dc.LineTo(7, 3);
    for (int x = 2; x < 7; ++x) {
        EXPECT_EQ(dc.GetPixel(x, 3), kBlack) << x;
    }
    EXPECT_EQ(dc.GetPixel(7, 3), kRed);
    EXPECT_EQ(dc.GetPixel(1, 3), kRed);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 3));

    dc.MoveTo(0, 10);
    // The same holds on a diagonal: (3,13) is the last pixel drawn and (4,14) stays red.
    dc.LineTo(4, 14); // diagonal
    EXPECT_EQ(dc.GetPixel(3, 13), kBlack);
    EXPECT_EQ(dc.GetPixel(4, 14), kRed);
}

TEST_F(DcTest, XorLineDrawnTwiceRestoresPixels) {
    // A patterned background so that XOR has something to restore.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Each pixel differs, e.g. (3,5) is RGB(48, 80, 48) because 3 xor 5 is 6; the largest
            // channel, 15 times 16, still fits in a byte.
            dc.SetPixel(x, y, RGB(x * 16, y * 16, (x ^ y) * 8));
        }
    }
    const std::vector<COLORREF> before = Snapshot();
    CPen pen(PS_SOLID, 1, RGB(0x5A, 0xC3, 0x0F));
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // SetROP2 returns the previous mode, copy by default. The null brush keeps Rectangle and
    // Polygon to outlines, and the first pass must change something or the restore would prove
    // nothing.
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    const POINT band[] = {{1, 1}, {14, 3}, {9, 14}, {2, 9}};
    for (int pass = 0; pass < 2; ++pass) {
        dc.MoveTo(1, 1);
        dc.LineTo(14, 12);
        dc.Rectangle(3, 2, 12, 9);
        dc.Polygon(band, 4);
        if (pass == 0) {
            EXPECT_NE(Snapshot(), before);
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DcTest, AllSixteenRop2ModesCombinePenAndDestination) {
    const COLORREF pen = RGB(0xF0, 0xCC, 0x0F);
    const COLORREF dst = RGB(0xAA, 0x3C, 0x55);
    const DWORD p = pen;
    const DWORD d = dst;
    // COLORREF packs red, green and blue into the low three bytes. The ~ in a formula also sets
    // the top byte, which the mask clears. Channels never interact, so working on packed values
    // gives each pixel; for XOR, F0^AA, CC^3C and 0F^55 give 5A, F0 and 5A.
    const DWORD mask = 0xFFFFFF;
    const struct {
        int mode;
        DWORD expected;
    } cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, ~(p | d) & mask},
        {R2_MASKNOTPEN, ~p & d & mask},
        {R2_NOTCOPYPEN, ~p & mask},
        {R2_MASKPENNOT, p & ~d & mask},
        {R2_NOT, ~d & mask},
        {R2_XORPEN, (p ^ d) & mask},
        {R2_NOTMASKPEN, ~(p & d) & mask},
        {R2_MASKPEN, p & d},
        {R2_NOTXORPEN, ~(p ^ d) & mask},
        {R2_NOP, d},
        {R2_MERGENOTPEN, (~p | d) & mask},
        {R2_COPYPEN, p},
        {R2_MERGEPENNOT, (p | ~d) & mask},
        {R2_MERGEPEN, p | d},
        {R2_WHITE, mask},
    };
    CPen thin(PS_SOLID, 0, pen);
    dc.SelectObject(&thin);
    for (const auto& c : cases) {
        dc.SetPixel(4, 4, dst);
        dc.SetROP2(c.mode);
        dc.MoveTo(4, 4);
        // A one-pixel line from (4,4) to (5,4) touches only (4,4) because the end is left out; the
        // pixel is reset to dst before each mode.
        dc.LineTo(5, 4);
        EXPECT_EQ(dc.GetPixel(4, 4), c.expected) << "mode " << c.mode;
    }
}

TEST_F(DcTest, RectangleExcludesRightAndBottomEdges) {
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(kWhite);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // The outline of (2,3)-(8,7) covers x 2 to 7 and y 3 to 6. Without a pen, (10,10)-(14,14)
    // further down fills only 10 to 12.
    dc.Rectangle(2, 3, 8, 7);
    const struct {
        int x, y;
        COLORREF expected;
    } cases[] = {
        {2, 3, kBlack}, {7, 3, kBlack}, {2, 6, kBlack}, {7, 6, kBlack}, // corners of the outline
        {8, 4, kRed},   {4, 7, kRed},   {1, 4, kRed},   {4, 2, kRed},   // outside
        {3, 4, kWhite}, {6, 5, kWhite},                                 // interior
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dc.GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // Without a pen the filled area shrinks by one pixel on the right and bottom.
    dc.SelectStockObject(NULL_PEN);
    CBrush blue(kBlue);
    dc.SelectObject(&blue);
    dc.Rectangle(10, 10, 14, 14);
    EXPECT_EQ(dc.GetPixel(10, 10), kBlue);
    EXPECT_EQ(dc.GetPixel(12, 12), kBlue);
    EXPECT_EQ(dc.GetPixel(13, 12), kRed);
    EXPECT_EQ(dc.GetPixel(12, 13), kRed);
}

TEST_F(DcTest, InsideFramePenStaysWithinTheRectangle) {
    CPen pen(PS_INSIDEFRAME, 2, kBlack);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // A width-2 inside-frame pen stays within (2,2)-(10,10): x 2, 3 and 9 turn black, x 4 stays
    // hollow and x 10 is outside.
    dc.Rectangle(2, 2, 10, 10);
    EXPECT_EQ(dc.GetPixel(2, 2), kBlack);
    EXPECT_EQ(dc.GetPixel(3, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(10, 5), kRed);
    EXPECT_EQ(dc.GetPixel(4, 5), kRed); // hollow inside
    EXPECT_EQ(dc.GetPixel(1, 1), kRed);
}

TEST_F(DcTest, EllipseFillsInsideItsBoundsOnly) {
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(kWhite);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // Bounds (2,2)-(13,13) reach x 2 to 12 on the middle row 7; the corner of the bounds lies
    // outside the curve.
    dc.Ellipse(2, 2, 13, 13);
    EXPECT_EQ(dc.GetPixel(7, 7), kWhite);
    EXPECT_EQ(dc.GetPixel(2, 2), kRed);    // corner of the bounds is outside the ellipse
    EXPECT_EQ(dc.GetPixel(2, 7), kBlack);  // leftmost outline pixel
    EXPECT_EQ(dc.GetPixel(12, 7), kBlack); // rightmost outline pixel
    EXPECT_EQ(dc.GetPixel(13, 7), kRed);
    EXPECT_EQ(dc.GetPixel(7, 13), kRed);
}

TEST_F(DcTest, ClipRectanglesLimitDrawing) {
    dc.IntersectClipRect(4, 4, 8, 8);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(4, 4, 8, 8));
    dc.FillSolidRect(0, 0, 16, 16, kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    // Outside the clip GetPixel gives CLR_INVALID instead of a colour. Once the clip is removed,
    // (8,8) shows the fill never reached it.
    EXPECT_EQ(dc.GetPixel(8, 8), CLR_INVALID); // outside the clip
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(8, 8), kRed);
    EXPECT_EQ(dc.GetPixel(3, 5), kRed);
}

TEST_F(DcTest, BitBltRasterOperations) {
    CBitmap srcBitmap;
    srcBitmap.CreateCompatibleBitmap(nullptr, 4, 4);
    CDC src;
    src.CreateCompatibleDC(&dc);
    src.SelectObject(&srcBitmap);
    const COLORREF s = RGB(0x0F, 0xF0, 0x33);
    src.FillSolidRect(0, 0, 4, 4, s);
    const COLORREF d = RGB(0x55, 0x55, 0xFF);
    const struct {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, s},
        {SRCAND, s & d},
        {SRCPAINT, s | d},
        {SRCINVERT, s ^ d},
    };
    for (const auto& c : cases) {
        dc.FillSolidRect(0, 0, 16, 16, d);
        // The 4 by 4 block covers x 5 to 8 and y 6 to 9, so (8,9) is its last pixel and (9,9)
        // stays d. The destination is refilled for each raster operation.
        EXPECT_TRUE(dc.BitBlt(5, 6, 4, 4, &src, 0, 0, c.rop));
        EXPECT_EQ(dc.GetPixel(5, 6), c.expected) << std::hex << c.rop;
        EXPECT_EQ(dc.GetPixel(8, 9), c.expected);
        EXPECT_EQ(dc.GetPixel(9, 9), d);
    }
}

TEST_F(DcTest, DibSectionPixelsWrittenDirectlyAppearInBlit) {
    for (const int bitCount : {24, 32}) {
        for (const bool bottomUp : {true, false}) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = 3;
            // A negative height makes the DIB top-down. With a positive height the first row in
            // memory is the bottom row on screen.
            info.bmiHeader.biHeight = bottomUp ? 2 : -2;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
            CBitmap dib;
            void* bits = nullptr;
            ASSERT_TRUE(dib.CreateDIBSection(&info, &bits));
            ASSERT_NE(bits, nullptr);
            // First row in memory: pixel 1 blue (bytes B, G, R).
            auto* row = static_cast<BYTE*>(bits);
            const int bytes = bitCount / 8;
            row[1 * bytes + 0] = 0xFF;
            // Second row in memory: pixel 2 green.
            BYTE* second = row + DibStride(3, static_cast<WORD>(bitCount));
            second[2 * bytes + 1] = 0x80;

            CDC dibDc;
            dibDc.CreateCompatibleDC(&dc);
            dibDc.SelectObject(&dib);
            dc.FillSolidRect(0, 0, 16, 16, kWhite);
            dc.BitBlt(0, 0, 3, 2, &dibDc, 0, 0, SRCCOPY);
            // The first memory row shows at y 1 for bottom-up and at y 0 for top-down; bytes left
            // zero read as black.
            const int firstRowY = bottomUp ? 1 : 0;
            EXPECT_EQ(dc.GetPixel(1, firstRowY), kBlue) << bitCount << bottomUp;
            EXPECT_EQ(dc.GetPixel(2, 1 - firstRowY), RGB(0, 0x80, 0)) << bitCount << bottomUp;
            EXPECT_EQ(dc.GetPixel(0, 0), kBlack);

            // Drawing into the DIB lands in its memory with the same row order.
            dibDc.SetPixel(0, firstRowY, kRed);
            // Red at the first memory row's first pixel sets its third byte, the red channel, and
            // leaves the blue byte zero.
            EXPECT_EQ(row[2], 0xFF);
            EXPECT_EQ(row[0], 0x00);
        }
    }
}

TEST_F(DcTest, TextDrawsInsideItsExtentWithAlignment) {
    Init(120, 40, kWhite);
    CFont font;
    font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    dc.SelectObject(&font);
    dc.SetTextColor(kBlack);
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmDescent, 0);
    const CSize extent = dc.GetTextExtent("HIH");
    EXPECT_GT(extent.cx, 10);
    EXPECT_EQ(extent.cy, tm.tmHeight);

    // With TA_RIGHT the x given is the text's right edge, so each inked pixel must lie in [100 -
    // extent.cx, 100) across and [5, 5 + extent.cy) down.
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(100, 5, "HIH");
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (dc.GetPixel(x, y) == kBlack) {
                ++inked;
                EXPECT_LT(x, 100);
                EXPECT_GE(x, 100 - extent.cx);
                EXPECT_GE(y, 5);
                EXPECT_LT(y, 5 + extent.cy);
            }
        }
    }
    EXPECT_GT(inked, 20);

    // Opaque mode paints the cell background.
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBlue);
    dc.TextOut(0, 0, "I");
    // In opaque mode the cell's bottom row, extent.cy - 1, takes the background colour even beside
    // a narrow letter.
    EXPECT_EQ(dc.GetPixel(0, extent.cy - 1), kBlue);
}

TEST_F(DcTest, DeviceCapsDescribeTheSurface) {
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 16);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 16);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_FALSE(dc.IsPrinting());
}

TEST(RegionTest, EllipticRegionContainsCentreNotCorners) {
    HRGN region = CreateEllipticRgn(0, 0, 20, 10);
    // Bounds are end-exclusive: x 0 and 19 on the middle row are inside, x 20 is not, and the
    // box's corners lie outside the ellipse.
    EXPECT_TRUE(PtInRegion(region, 10, 5));
    EXPECT_TRUE(PtInRegion(region, 0, 5));
    EXPECT_TRUE(PtInRegion(region, 19, 5));
    EXPECT_FALSE(PtInRegion(region, 20, 5));
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 19, 9));
    EXPECT_FALSE(PtInRegion(region, 10, 10));
    EXPECT_TRUE(DeleteObject(region));
}

} // namespace

namespace {

TEST_F(DcTest, ImageListDrawsImagesWithoutTheirMaskColour) {
    AfxSetResourceModule("UiTest");
    CImageList images;
    // 4 by 4 images come from id 300 in the resource module set above, with magenta as mask
    // colour. The list holds two images, and id 301 yields no list.
    ASSERT_TRUE(images.Create(300, 4, 0, RGB(255, 0, 255)));
    EXPECT_EQ(images.GetImageCount(), 2);
    EXPECT_EQ(images.GetImageSize(), CSize(4, 4));
    dc.FillSolidRect(0, 0, 16, 16, kBlue);
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(2, 2), ILD_TRANSPARENT));
    EXPECT_TRUE(images.Draw(&dc, 1, CPoint(8, 2), ILD_NORMAL));
    // Image 1 drawn at (8,2) covers x 8 to 11 and y 2 to 5; index 2 is past the last image, so
    // Draw fails.
    EXPECT_EQ(dc.GetPixel(3, 3), kRed);  // image 0 at (1,1)
    EXPECT_EQ(dc.GetPixel(2, 2), kBlue); // magenta left out
    EXPECT_EQ(dc.GetPixel(8, 2), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(11, 5), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(9, 2), kBlue);
    EXPECT_FALSE(images.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
    CImageList missing;
    EXPECT_FALSE(missing.Create(301, 4, 0, RGB(255, 0, 255)));
}

} // namespace

TEST_F(DcTest, SolidFillWritesExactlyItsPixelsOnDibSections) {
    for (const int bitCount : {24, 32}) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 5;  // 15 bytes a row at 24 bits: one byte of padding
        info.bmiHeader.biHeight = 3; // bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        CBitmap dib;
        void* bits = nullptr;
        ASSERT_TRUE(dib.CreateDIBSection(&info, &bits));
        const int stride = DibStride(5, static_cast<WORD>(bitCount));
        auto* memory = static_cast<BYTE*>(bits);
        // Filling every row with 0xAB, padding included, exposes any byte the fill writes outside
        // its rectangle.
        std::memset(memory, 0xAB, static_cast<size_t>(stride) * 3);
        CDC dibDc;
        dibDc.CreateCompatibleDC(&dc);
        dibDc.SelectObject(&dib);
        dibDc.FillSolidRect(1, 0, 3, 2, RGB(0x10, 0x20, 0x30)); // x 1..3 of the top two rows
        const int bytes = bitCount / 8;
        for (int memRow = 0; memRow < 3; ++memRow) {
            const bool filledRow = memRow >= 1; // bottom-up: the top rows lie last
            for (int i = 0; i < stride; ++i) {
                const int x = i / bytes;
                // Bytes change only in memory rows 1 and 2, for pixels 1 to 3, and never in
                // padding. At 24 bits the stride is 16, so byte 15 has x 5 and fails i < 15.
                const bool filled = filledRow && x >= 1 && x <= 3 && i < 5 * bytes;
                BYTE expected = 0xAB;
                if (filled) {
                    // The fill in memory order: blue 0x30, green 0x20, red 0x10, then 0xFF as the
                    // fourth byte at 32 bits. For example, at 24 bits byte 3 of row 1 is x 1,
                    // channel 0, so 0x30.
                    const BYTE pixel[4] = {0x30, 0x20, 0x10, 0xFF};
                    expected = pixel[i % bytes];
                }
                EXPECT_EQ(memory[memRow * stride + i], expected)
                    << bitCount << " row " << memRow << " byte " << i;
            }
        }
    }
}
