/*
 * Exercises the off-screen GL context. SetUp creates a fresh 96 x 48 context for each test and
 * makes it current, and ReadRgb reads the whole framebuffer back as tightly packed RGB bytes. The
 * tests cover clearing to a colour, depth testing between two overlapping quads, and text drawn
 * from display lists that UseFontBitmaps builds for a LOGFONT.
 */
#include "UiTestSupport.h"

#include "platform/ui/gl/GlContext.h"
#include "platform/ui/gl/GlFontBitmaps.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

namespace {

class GlContextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        context = CreateOffscreenGLContext(kWidth, kHeight);
        ASSERT_NE(context, nullptr) << "no off-screen EGL context";
        ASSERT_TRUE(context->MakeCurrent());
    }
    std::vector<GLubyte> ReadRgb() {
        std::vector<GLubyte> pixels(kWidth * kHeight * 3);
        // Alignment 1 makes each row exactly kWidth * 3 bytes with no padding, which matches the
        // vector's size for any width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static constexpr int kWidth = 96;
    static constexpr int kHeight = 48;
    std::unique_ptr<CGLContext> context;
};

TEST_F(GlContextTest, ClearsAndReadsBackAColour) {
    EXPECT_EQ(context->GetSize(), CSize(kWidth, kHeight));
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(context->SwapBuffers());
    const std::vector<GLubyte> pixels = ReadRgb();
    // Samples the first pixel, one near the middle and the last pixel. With 96 x 48 x 3 = 13824
    // bytes, 13824 / 2 / 3 * 3 = 6912, so the middle index lands on a pixel boundary.
    for (size_t i : {size_t{0}, pixels.size() / 2 / 3 * 3, pixels.size() - 3}) {
        // 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153. The tolerance of 1 allows for rounding.
        EXPECT_NEAR(pixels[i + 0], 51, 1);
        EXPECT_NEAR(pixels[i + 1], 102, 1);
        EXPECT_NEAR(pixels[i + 2], 153, 1);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlContextTest, DepthBufferWorksWithFixedFunctionDrawing) {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Near red quad first, far green quad second: red must stay in front.
    glColor3f(1, 0, 0);
    // With identity matrices and the default depth range, z = 0 maps to depth 0.5 and the green
    // quad's z = 0.5 maps to 0.75. The later green quad therefore fails the depth test.
    glRectf(-1, -1, 1, 1); // z = 0
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0.5f);
    glVertex3f(1, -1, 0.5f);
    glVertex3f(1, 1, 0.5f);
    glVertex3f(-1, 1, 0.5f);
    glEnd();
    const std::vector<GLubyte> pixels = ReadRgb();
    // Row 24 times 96 plus column 48 is 2352, times 3 gives byte 7056, the red channel of the
    // centre pixel.
    const size_t centre = (kHeight / 2 * kWidth + kWidth / 2) * 3;
    EXPECT_EQ(pixels[centre], 255);
    EXPECT_EQ(pixels[centre + 1], 0);
}

TEST_F(GlContextTest, FontListsDrawTextPixels) {
    LOGFONT font{};
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    // 128 consecutive list names are reserved, one for each character code 0 to 127. With
    // glListBase(base), each byte of `text` then calls its own glyph's list.
    const GLuint base = glGenLists(128);
    ASSERT_NE(base, 0u);
    ASSERT_TRUE(UseFontBitmaps(font, 0, 128, base));

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection matches the 96 x 48 viewport, so raster positions are in pixels.
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRasterPos2i(4, 16);
    glListBase(base);
    const char text[] = "HW";
    glCallLists(2, GL_UNSIGNED_BYTE, text);
    glFinish();

    const std::vector<GLubyte> pixels = ReadRgb();
    int lit = 0;
    int maxX = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Text is white on black, so a red channel above 128 marks a lit pixel.
            if (pixels[(y * kWidth + x) * 3] > 128) {
                ++lit;
                maxX = std::max(maxX, x);
                // The raster position starts at x = 4, so no glyph pixel may lie left of it.
                EXPECT_GE(x, 4);
            }
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_GT(maxX, 20); // the second character moved right by the first's advance
    // The raster position advanced past both characters.
    GLint position[4] = {};
    glGetIntegerv(GL_CURRENT_RASTER_POSITION, position);
    // Each glyph's list advances the raster position, so after both glyphs it must lie past the
    // rightmost lit pixel, give or take 2.
    EXPECT_GT(position[0], maxX - 2);
    glDeleteLists(base, 128);
}

} // namespace
