// The GDI overlay engine on a memory DC: drawing modes (xor restores),
// dots, pens and brushes, hollow rectangles, text alignment and the text
// style kept in the engine.
#include "viewengine/soft/SoftDrawEngine2D.h"
#include "TestColours.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "viewengine/engine/BaseDrawEngine.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The shared engine part with a memory DC as target; the scene operations do nothing.
class CTargetOnlyEngine : public CGLViewBaseDrawEngine {
public:
    // A null rectangle drops the clip region. Any other rectangle is intersected with the current
    // clip, so successive calls only narrow it.
    void SetClip(const RECT* rect) override {
        if (rect == nullptr) {
            m_pTarget->SelectClipRgn(nullptr);
        } else {
            m_pTarget->IntersectClipRect(rect);
        }
    }
    // The scene operations return 0 or FALSE, so only the target, the viewport and the draw mode
    // kept by the base engine are exercised.
    int PrepareBuffers(IGLViewVertexBufferCtrl*) override { return 0; }
    int StartDraw(CDrawThreadCtrl*) override { return 0; }
    BOOL Present(CDC*, CView*, IGLViewVertexBufferCtrl*, IGLViewScreenCtrl*, tagGLVIEW_LIGHTS*,
                 const RECT*) override {
        return FALSE;
    }
    BOOL CreateFont(CDC*, const tagGLVIEW_FONT_INFO*, tagGLVIEW_FONT_INFO*) override {
        return FALSE;
    }
    void DeleteFont(tagGLVIEW_FONT_INFO*) override {}
    int Snapshot(CDC*, void**) override { return 0; }
    int Draw3D(CDrawThreadCtrl*) override { return 0; }
};

class SoftDrawEngine2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        const RECT rect{0, 0, 63, 63};
        ASSERT_TRUE(image.Create(&reference, &rect));
        image.FillSolidRect(0, 0, 64, 64, kWhite);
        engine.SetTarget(&image);
        engine.SetViewport(&rect);
    }

    // Counts the pixels exactly equal to colour and, when box is given, stores their inclusive
    // bounding box. With no match the box stays inverted at INT_MAX, INT_MAX, INT_MIN, INT_MIN.
    int CountPixels(COLORREF colour, RECT* box = nullptr) {
        int n = 0;
        RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (image.GetPixel(x, y) == colour) {
                    ++n;
                    b = RECT{std::min(b.left, static_cast<LONG>(x)),
                             std::min(b.top, static_cast<LONG>(y)),
                             std::max(b.right, static_cast<LONG>(x)),
                             std::max(b.bottom, static_cast<LONG>(y))};
                }
            }
        }
        if (box != nullptr) {
            *box = b;
        }
        return n;
    }

    CDC reference;
    CVirtualDC image;
    CTargetOnlyEngine engine;
};

// The draw mode lives in the engine, not the drawer: the first drawer's SetDrawMode returns the
// previous mode 2, and a later drawer reads back 10. In mode 10 the line leaves out its end pixel,
// and drawing the same line a second time restores every pixel to white.
TEST_F(SoftDrawEngine2DTest, DrawModeIsKeptInTheEngineAndXorLineRestores) {
    {
        CGLViewSoftDrawEngine2D first(&engine);
        EXPECT_EQ(first.SetDrawMode(10), 2);
    }
    CGLViewSoftDrawEngine2D drawer(&engine);
    EXPECT_EQ(drawer.GetDrawMode(), 10);
    EXPECT_EQ(engine.GetDrawMode(), 10);
    drawer.SetDrawMode(10); // the new DC state follows the mode
    tagGLVIEW_PEN pen{};
    ASSERT_TRUE(drawer.CreatePen(1, kBlue, &pen));
    drawer.SelectPen(&pen, nullptr);
    drawer.Line(2, 5, 40, 5);
    EXPECT_EQ(image.GetPixel(2, 5), RGB(255, 255, 0)); // white xor blue
    EXPECT_EQ(image.GetPixel(40, 5), kWhite);          // the end pixel is not drawn
    drawer.Line(2, 5, 40, 5);
    EXPECT_EQ(CountPixels(kWhite), 64 * 64);
    EXPECT_EQ(drawer.SetDrawMode(99), 10);
    EXPECT_EQ(image.GetROP2(), R2_COPYPEN); // unknown modes act as copy
    drawer.DeletePen(&pen);
    EXPECT_EQ(pen.pen, nullptr);
}

// Dots extend size / 2 pixels left of and above the point, and the rest of size to the right and
// below. Size 4 at 20 spans 18..21, and size 5 spans 18..22. At least twice size pixels are
// filled, except size 1, which fills one pixel.
TEST_F(SoftDrawEngine2DTest, DotSizesCoverTheirBoxes) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    struct Case {
        int size;
        RECT box;
    };
    for (const Case& c : {Case{1, {20, 20, 20, 20}}, Case{3, {19, 19, 21, 21}},
                          Case{4, {18, 18, 21, 21}}, Case{5, {18, 18, 22, 22}}}) {
        image.FillSolidRect(0, 0, 64, 64, kWhite);
        const POINT at{20, 20};
        drawer.DotAt(&at, kRed, c.size);
        RECT box{};
        const int n = CountPixels(kRed, &box);
        EXPECT_GE(n, c.size == 1 ? 1 : c.size * 2) << c.size;
        EXPECT_EQ(box.left, c.box.left) << c.size;
        EXPECT_EQ(box.top, c.box.top) << c.size;
        EXPECT_EQ(box.right, c.box.right) << c.size;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.size;
    }
}

// The rectangle from 10 to 20 by 10 to 16 is half-open, so its outline covers columns 10..19 and
// rows 10..15. That is 2 x 10 + 2 x 4 = 28 pen pixels, and a solid brush fills the 8 x 4 = 32
// pixels inside. The returned brush record says whether the replaced brush was solid: 1 for the
// DC's starting brush, 0 after the hollow one.
TEST_F(SoftDrawEngine2DTest, HollowBrushDrawsOutlineSolidBrushFills) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    tagGLVIEW_PEN pen{};
    tagGLVIEW_BRUSH hollow{}, solid{}, old{};
    ASSERT_TRUE(drawer.CreatePen(1, kBlue, &pen));
    ASSERT_TRUE(drawer.CreateBrush(FALSE, kRed, &hollow));
    ASSERT_TRUE(drawer.CreateBrush(TRUE, kRed, &solid));
    EXPECT_EQ(hollow.solid, 0);
    EXPECT_EQ(solid.solid, 1);
    drawer.SelectPen(&pen, nullptr);

    drawer.SelectBrush(&hollow, &old);
    EXPECT_EQ(old.solid, 1); // the DC's white brush
    const RECT rect{10, 10, 20, 16};
    drawer.Rectangle(&rect);
    EXPECT_EQ(CountPixels(kBlue), 2 * 10 + 2 * 4);
    EXPECT_EQ(CountPixels(kRed), 0);

    tagGLVIEW_BRUSH replaced{};
    drawer.SelectBrush(&solid, &replaced);
    EXPECT_EQ(replaced.solid, 0); // the stock null brush was selected
    drawer.Rectangle(&rect);
    EXPECT_EQ(CountPixels(kRed), 8 * 4);

    drawer.DeleteBrush(&hollow);
    drawer.DeleteBrush(&solid);
    drawer.DeletePen(&pen);
}

// Both shapes are outlined with the pen and filled with the brush. The ellipse's bounding corner
// at 30, 30 lies outside the curve and stays white.
TEST_F(SoftDrawEngine2DTest, PolygonAndEllipseUseThePenAndBrush) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    tagGLVIEW_PEN pen{};
    tagGLVIEW_BRUSH solid{};
    ASSERT_TRUE(drawer.CreatePen(1, kBlue, &pen));
    ASSERT_TRUE(drawer.CreateBrush(TRUE, kRed, &solid));
    drawer.SelectPen(&pen, nullptr);
    drawer.SelectBrush(&solid, nullptr);
    const POINT square[4] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    drawer.Polygon(square, 4);
    EXPECT_EQ(image.GetPixel(5, 5), kBlue);
    EXPECT_EQ(image.GetPixel(10, 10), kRed);
    const RECT ellipse{30, 30, 50, 50};
    drawer.Ellipse(&ellipse);
    EXPECT_EQ(image.GetPixel(40, 40), kRed);
    EXPECT_EQ(image.GetPixel(30, 30), kWhite);
    drawer.DeleteBrush(&solid);
    drawer.DeletePen(&pen);
}

// The drawer starts with text colour 0, back colour 0xA0A0A0 and back mode 1. Right-top alignment
// puts the text left of x = 40 and at or below y = 10. Centre-bottom alignment puts it above y =
// 40, centred within 2 pixels of x = 32, and the DC keeps that alignment.
TEST_F(SoftDrawEngine2DTest, TextAlignmentPlacesTheTextAroundThePoint) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    tagGLVIEW_TEXT_STYLE initial{};
    drawer.GetTextStyle(&initial);
    EXPECT_EQ(initial.textColour, 0u);
    EXPECT_EQ(initial.backColour, 0xA0A0A0u);
    EXPECT_EQ(initial.backMode, 1);

    const tagGLVIEW_TEXT_STYLE rightTop{kBlue, kWhite, TA_RIGHT | TA_TOP, 1};
    tagGLVIEW_TEXT_STYLE old{};
    drawer.TextOut(40, 10, "WW", &rightTop, &old);
    EXPECT_EQ(old.backColour, 0xA0A0A0u);
    RECT box{};
    ASSERT_GT(CountPixels(kBlue, &box), 0);
    EXPECT_LT(box.right, 40);
    EXPECT_GE(box.top, 10);

    image.FillSolidRect(0, 0, 64, 64, kWhite);
    const tagGLVIEW_TEXT_STYLE centreBottom{kBlue, kWhite, TA_CENTER | TA_BOTTOM, 1};
    drawer.TextOut(32, 40, "WW", &centreBottom, nullptr);
    ASSERT_GT(CountPixels(kBlue, &box), 0);
    EXPECT_LT(box.bottom, 40);
    EXPECT_LE(std::abs((box.left + box.right) / 2 - 32), 2);
    EXPECT_EQ(image.GetTextAlign(), TA_CENTER | TA_BOTTOM);
}

// A clip set through the drawer reaches the engine's SetClip. The dot at x = 20 falls outside
// 0..10 and is dropped, and a null rectangle lets later dots through.
TEST_F(SoftDrawEngine2DTest, ClipGoesThroughTheEngine) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    const RECT clip{0, 0, 10, 64};
    drawer.SetClip(&clip);
    drawer.Dot(5, 5, kRed, 1);
    drawer.Dot(20, 5, kRed, 1);
    drawer.SetClip(nullptr);
    drawer.Dot(30, 5, kRed, 1);
    EXPECT_EQ(image.GetPixel(5, 5), kRed);
    EXPECT_EQ(image.GetPixel(20, 5), kWhite);
    EXPECT_EQ(image.GetPixel(30, 5), kRed);
}

// For sizes 2 to 9, a dot at 20, 20 must fill exactly the pixels GDI fills for an ellipse at 40,
// 20 with box 40 - size / 2 to 40 + size / 2 + size % 2. For size 5 that box is 38..43 with the
// right edge exclusive. The compared windows are the same 20 columns shifted by 20.
TEST_F(SoftDrawEngine2DTest, StampedDotsHaveTheEllipsesPixels) {
    CGLViewSoftDrawEngine2D drawer(&engine);
    for (int size = 2; size <= 9; ++size) {
        image.FillSolidRect(0, 0, 64, 64, kWhite);
        drawer.Dot(20, 20, kRed, size);
        CPen pen(PS_SOLID, 0, kBlue);
        CBrush brush(kBlue);
        CPen* oldPen = image.SelectObject(&pen);
        CBrush* oldBrush = image.SelectObject(&brush);
        image.Ellipse(40 - size / 2, 20 - size / 2, 40 + size / 2 + size % 2,
                      20 + size / 2 + size % 2);
        image.SelectObject(oldBrush);
        image.SelectObject(oldPen);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(image.GetPixel(x + 10, y) == kRed, image.GetPixel(x + 30, y) == kBlue)
                    << size << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
