// The OpenGL 2D overlay engine on top of a painted scene: pixel-exact dots,
// rectangles, xor lines, ellipses, text alignment and the selection overlay.
#include "OpenGLEngineSupport.h"

#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/opengl/OpenGLDrawEngine2D.h"

#include <algorithm>
#include <cstring>

namespace {

class OpenGLOverlayTest : public OpenGLEngineTest {
protected:
    // Each overlay test draws over a freshly painted empty scene, so any pixel that is not kGrey
    // came from the overlay.
    void SetUp() override {
        OpenGLEngineTest::SetUp();
        // With no context the base fixture is skipped, and painting would call OpenGL without a
        // context.
        if (IsSkipped()) {
            return;
        }
        Paint();
    }
    // Bounds of the pixels that differ from the background.
    RECT LitBounds() const {
        // Starts inverted so that the first lit pixel sets all four sides; with nothing lit, right
        // stays -1, which the text tests check for. The bounds are inclusive.
        RECT r{W, H, -1, -1};
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (!(At(x, y) == kGrey)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x);
                    r.bottom = std::max<LONG>(r.bottom, y);
                }
            }
        }
        return r;
    }
};

TEST_F(OpenGLOverlayTest, DotsOfSizeOneAndThreeCoverExactlyTheirPixels) {
    {
        // The braces end the drawer's life before the pixels are read back.
        CGLViewOpenGLDrawEngine2D drawer(Engine());
        drawer.Dot(5, 7, RGB(255, 0, 0), 1);
        const POINT p{30, 20};
        drawer.DotAt(&p, RGB(0, 255, 0), 3);
    }
    ReadBack();
    EXPECT_EQ(At(5, 7), (Rgb{255, 0, 0}));
    // Only (5, 7) differs in the 13 x 13 corner: a size-1 dot is one pixel.
    EXPECT_EQ(CountDiffering(0, 0, 12, 12, kGrey), 1);
    // A size-3 dot at (30, 20) covers 29..31 by 19..21, centred on the point.
    EXPECT_EQ(CountDiffering(29, 19, 31, 21, Rgb{0, 255, 0}), 0);
    // Exactly 9 differing pixels in a wider box: nothing spills past the 3 x 3 dot.
    EXPECT_EQ(CountDiffering(20, 14, 40, 28, kGrey), 9);
}

TEST_F(OpenGLOverlayTest, SolidRectangleIsFilledAndOutlinedHollowOneOnlyOutlined) {
    {
        CGLViewOpenGLDrawEngine2D drawer(Engine());
        tagGLVIEW_PEN pen{};
        tagGLVIEW_BRUSH solid{};
        tagGLVIEW_BRUSH hollow{};
        ASSERT_TRUE(drawer.CreatePen(1, RGB(255, 255, 255), &pen));
        ASSERT_TRUE(drawer.CreateBrush(TRUE, RGB(0, 0, 255), &solid));
        ASSERT_TRUE(drawer.CreateBrush(FALSE, RGB(0, 0, 255), &hollow));
        drawer.SelectPen(&pen, nullptr);
        drawer.SelectBrush(&solid, nullptr);
        const RECT filled{4, 4, 20, 16};
        drawer.Rectangle(&filled);
        tagGLVIEW_BRUSH old{};
        // old receives the brush selected before, here the solid one.
        drawer.SelectBrush(&hollow, &old);
        EXPECT_EQ(old.solid, 1);
        const RECT outlined{30, 4, 50, 16};
        drawer.Rectangle(&outlined);
    }
    ReadBack();
    const Rgb white{255, 255, 255};
    // The filled rectangle's interior, 5..19 by 5..15, is brush colour, and its border at 4 is the
    // pen's white.
    EXPECT_EQ(At(12, 10), (Rgb{0, 0, 255})); // inside the solid one
    EXPECT_EQ(CountDiffering(5, 5, 19, 15, Rgb{0, 0, 255}), 0);
    EXPECT_EQ(At(4, 10), white);  // its left edge
    EXPECT_EQ(At(12, 4), white);  // its top edge
    EXPECT_EQ(At(40, 10), kGrey); // inside the hollow one
    // The hollow rectangle's left edge at 30 and bottom row 16 are drawn, so its right and bottom
    // sides are inclusive. Its inside and the row below stay grey.
    EXPECT_EQ(At(30, 10), white);
    EXPECT_EQ(At(40, 16), white);
    EXPECT_EQ(At(40, 18), kGrey);
}

TEST_F(OpenGLOverlayTest, XorLineDrawnTwiceRestoresThePixels) {
    const std::vector<unsigned char> before = pixels;
    CGLViewOpenGLDrawEngine2D drawer(Engine());
    // SetDrawMode returns the previous mode, and a new drawer starts in copy mode.
    EXPECT_EQ(drawer.SetDrawMode(GLVIEW_DRAWMODE_XOR), GLVIEW_DRAWMODE_COPY);
    EXPECT_EQ(drawer.GetDrawMode(), GLVIEW_DRAWMODE_XOR);
    tagGLVIEW_PEN pen{};
    drawer.CreatePen(1, RGB(255, 255, 0), &pen);
    drawer.SelectPen(&pen, nullptr);
    drawer.Line(3, 5, 60, 40);
    glFinish();
    ReadBack();
    // Yellow xor the 0x40 background: 0x40 ^ 0xFF = 0xBF in red and green, and 0x40 ^ 0 leaves
    // blue at 0x40.
    const Rgb xored{0x40 ^ 255, 0x40 ^ 255, 0x40};
    EXPECT_EQ(At(3, 5), xored);
    EXPECT_GT(CountDiffering(0, 0, W - 1, H - 1, kGrey), 50);
    drawer.Line(3, 5, 60, 40);
    glFinish();
    ReadBack();
    // A second xor of the same line with the same pen restores every pixel exactly.
    EXPECT_EQ(pixels, before);
    EXPECT_EQ(drawer.SetDrawMode(GLVIEW_DRAWMODE_COPY), GLVIEW_DRAWMODE_XOR);
    // The mode lives in the 3D engine: the next 2D engine starts from it.
    EXPECT_EQ(Engine()->GetDrawMode(), GLVIEW_DRAWMODE_COPY);
}

TEST_F(OpenGLOverlayTest, EllipseOutlineTouchesItsBoxAndAZeroWidthBoxDrawsNothing) {
    {
        CGLViewOpenGLDrawEngine2D drawer(Engine());
        tagGLVIEW_PEN pen{};
        drawer.CreatePen(1, RGB(255, 0, 0), &pen);
        drawer.SelectPen(&pen, nullptr);
        // A zero-width box. It is checked while the drawer is still alive, before the real ellipse
        // is added.
        const RECT flat{40, 5, 40, 40};
        drawer.Ellipse(&flat);
        glFinish();
        ReadBack();
        EXPECT_EQ(CountDiffering(0, 0, W - 1, H - 1, kGrey), 0);
        const RECT box{10, 10, 30, 30};
        drawer.Ellipse(&box);
    }
    ReadBack();
    // The outline touches all four sides of the box, including column 30 and row 30, and (20, 10)
    // is the top of its curve.
    const RECT lit = LitBounds();
    EXPECT_EQ(lit.left, 10);
    EXPECT_EQ(lit.right, 30);
    EXPECT_EQ(lit.top, 10);
    EXPECT_EQ(lit.bottom, 30);
    EXPECT_EQ(At(20, 20), kGrey); // the outline only
    EXPECT_EQ(At(20, 10), (Rgb{255, 0, 0}));
}

class OpenGLTextTest : public OpenGLOverlayTest {
protected:
    void SetUp() override {
        OpenGLOverlayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Each text test creates its own font. TearDown deletes it only if creation set font.font,
        // so a failed SetUp does not delete an empty font.
        tagGLVIEW_FONT_INFO description{};
        description.size = 120;
        std::strcpy(description.faceName, "DejaVu Sans");
        ASSERT_TRUE(Engine()->CreateFont(dc.get(), &description, &font));
        ASSERT_NE(font.font, nullptr);
    }
    void TearDown() override {
        if (font.font != nullptr) {
            Engine()->DeleteFont(&font);
        }
        OpenGLOverlayTest::TearDown();
    }
    // Draws white text with a transparent background at (x, y) with the given alignment, ends the
    // drawer, then reads the pixels back.
    void Text(int x, int y, const char* text, uint32_t align) {
        {
            CGLViewOpenGLDrawEngine2D drawer(Engine());
            drawer.SelectFont(&font);
            const tagGLVIEW_TEXT_STYLE style{RGB(255, 255, 255), 0, align, GLVIEW_BK_TRANSPARENT};
            drawer.TextOut(x, y, text, &style, nullptr);
        }
        ReadBack();
    }
    tagGLVIEW_FONT_INFO font{};
};

TEST_F(OpenGLTextTest, RightTopAlignedTextEndsAtXBelowY) {
    Text(50, 10, "HH", TA_RIGHT | TA_TOP);
    const RECT lit = LitBounds();
    ASSERT_GE(lit.right, 0) << "no text drawn";
    // With right and top alignment, the ink ends up to 4 pixels left of x = 50 and starts up to 4
    // pixels below y = 10, allowing for the glyphs' side bearings and internal leading.
    EXPECT_LE(lit.right, 50);
    EXPECT_GE(lit.right, 46);
    EXPECT_GE(lit.top, 10);
    EXPECT_LE(lit.top, 14);
}

TEST_F(OpenGLTextTest, CentreBottomAlignedTextIsCentredOnXAboveY) {
    Text(32, 40, "HH", TA_CENTER | TA_BOTTOM);
    const RECT lit = LitBounds();
    ASSERT_GE(lit.right, 0) << "no text drawn";
    // With centred and bottom alignment, the ink is centred within 2 pixels of x = 32, and its
    // bottom lies within 10 pixels above y = 40.
    EXPECT_NEAR((lit.left + lit.right) / 2.0, 32.0, 2.0);
    EXPECT_LE(lit.bottom, 40);
    EXPECT_GE(lit.bottom, 30);
}

TEST_F(OpenGLTextTest, CodesAbove127DrawNothing) {
    // All three bytes are above 127, so nothing at all should be drawn.
    Text(10, 10, "\xC9\xE9\xFF", TA_LEFT | TA_TOP);
    EXPECT_EQ(CountDiffering(0, 0, W - 1, H - 1, kGrey), 0);
}

TEST_F(OpenGLTextTest, OpaqueBackgroundFillsTheTextBox) {
    {
        CGLViewOpenGLDrawEngine2D drawer(Engine());
        drawer.SelectFont(&font);
        const tagGLVIEW_TEXT_STYLE style{RGB(255, 255, 255), RGB(0, 0, 255), TA_LEFT | TA_TOP,
                                         GLVIEW_BK_OPAQUE};
        tagGLVIEW_TEXT_STYLE old{};
        drawer.TextOut(5, 5, "H", &style, &old);
        // old receives the style in force before this call.
        EXPECT_EQ(old.backColour, 0xA0A0A0u); // the initial style
    }
    ReadBack();
    // The opaque background fills the text box from its top-left corner, where the glyph "H"
    // itself leaves space.
    EXPECT_EQ(At(5, 5), (Rgb{0, 0, 255}));
}

TEST_F(OpenGLOverlayTest, SelectedVerticesAndEdgesGetTheSelectionOverlay) {
    SetRenderMode(GLVIEW_RENDER_WIREFRAME);
    // Column of -x: (16.5 / W × 2) × W / 2 = 16.5, so column 16. Column of +x: W − 16.5, so 47 on
    // a 64-wide window. The rows work the same way on a 48-high window.
    const float x = 1 - 16.5f / W * 2; // corners on pixel centres: columns 16, 47
    const float y = 1 - 12.5f / H * 2; // rows 12, 35
    IGLViewVertexBuffer* b = AddBuffer(GLVIEW_PRIM_POLYLINES,
                                       {-x, -y, 0, x, -y, 0, x, y, 0, -x, y, 0}, {4}, RGB(0, 0, 0));
    // Drawn in the background colour, the polyline is invisible, so only the selection overlay
    // shows.
    b->SetColour(RGB(0x40, 0x40, 0x40), 1.0f); // the lines themselves vanish in the background
    // Model matrices, then projection, give each vertex a screen pixel, which is checked below for
    // vertex 2 at (47, 12).
    Buffers()->ApplyModelMatrices();
    device->GetScreenCtrl()->ProjectBuffers(Buffers(), TRUE);
    CGLViewVertex* a = b->GetVertexArray()->GetAt(2); // top right (47, 12)
    CGLViewVertex* c = b->GetVertexArray()->GetAt(3); // top left (16, 12)
    a->SetSelected(TRUE);
    c->SetSelected(TRUE);
    const tagGLVIEW_OVERLAY_STYLE style{RGB(255, 0, 0), GLVIEW_DRAWMODE_COPY, 3, 1};
    Engine()->DrawSelection(b, Screen(), &style);
    ReadBack();
    EXPECT_EQ(a->GetPixel(0)->x, 47);
    EXPECT_EQ(a->GetPixel(0)->y, 12);
    EXPECT_EQ(At(47, 12), (Rgb{255, 0, 0}));
    // The top edge joins the two selected vertices. The left edge, from selected (16, 12) to
    // unselected (16, 35), stays grey at row 24, as does the bottom edge, so an edge needs both
    // ends selected.
    EXPECT_EQ(At(30, 12), (Rgb{255, 0, 0})); // the edge between the two
    EXPECT_EQ(At(30, 35), kGrey);            // an edge with unselected ends
    EXPECT_EQ(At(16, 24), kGrey);
}

} // namespace
