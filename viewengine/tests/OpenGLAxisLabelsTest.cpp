// The axis marker's letters with the OpenGL engine: a view sets up its device
// and fonts before its window first shows, when the window's context cannot
// be made current yet; once it can, the first paint draws the marker with
// its X, Y and Z exactly as a device set up with a usable context does.
#include "OpenGLEngineSupport.h"

#include <memory>
#include <vector>

namespace {

constexpr int W = 160;
constexpr int H = 120;

// A window's context as it is before the window first shows: it cannot be
// made current until the window is there.
class CContextOfHiddenWindow : public CGLContext {
public:
    explicit CContextOfHiddenWindow(std::unique_ptr<CGLContext> context)
        : m_context(std::move(context)) {}
    bool shown = false;
    BOOL MakeCurrent() override { return shown && m_context->MakeCurrent(); }
    void DoneCurrent() override { m_context->DoneCurrent(); }
    BOOL SwapBuffers() override { return m_context->SwapBuffers(); }
    CSize GetSize() const override { return m_context->GetSize(); }

private:
    std::unique_ptr<CGLContext> m_context;
};

// One device on a context: set up, then one paint of the empty scene with
// the axis marker in the lower-left corner; the pixels read back.
class MarkerPainter {
public:
    explicit MarkerPainter(CGLContext* context) : m_dc(context) {
        GLViewRegisterOpenGLEngine();
        m_device = std::make_unique<CGLViewDevice>();
        m_bSetUp = m_device->SelectDrawEngine(GLVIEW_ENGINE_OPENGL, &m_dc) &&
                   m_device->Initialize(nullptr, &m_dc);
        const RECT viewport{0, 0, W - 1, H - 1};
        m_device->FitView(&viewport);
    }
    ~MarkerPainter() {
        if (CGLContext* context = CGLViewOpenGLDC::ContextOf(&m_dc)) {
            context->MakeCurrent();
        }
        m_device.reset();
    }
    bool IsSetUp() const { return m_bSetUp; }
    std::vector<unsigned char> Paint() {
        m_device->PrepareBuffers();
        m_device->Present(&m_dc, &m_view, nullptr);
        std::vector<unsigned char> pixels(static_cast<size_t>(W * H * 3), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

private:
    CGLViewOpenGLDC m_dc;
    CBackgroundView m_view;
    std::unique_ptr<CGLViewDevice> m_device;
    bool m_bSetUp = false;
};

// Pixels of the axis colour (X red, Y green, Z blue, as the marker draws them).
int CountOf(const std::vector<unsigned char>& pixels, Rgb colour) {
    int n = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        n += Rgb{pixels[i], pixels[i + 1], pixels[i + 2]} == colour ? 1 : 0;
    }
    return n;
}

TEST(OpenGLAxisLabels, AViewSetUpBeforeItsWindowShowsDrawsTheLettersAtItsFirstPaint) {
    ui::EnsureQtApplication();
    std::unique_ptr<CGLContext> usable = CreateOffscreenGLContext(W, H);
    std::unique_ptr<CGLContext> later = CreateOffscreenGLContext(W, H);
    if (!usable || !later || !usable->MakeCurrent()) {
        GTEST_SKIP() << "no off-screen OpenGL context on this machine";
    }
    std::vector<unsigned char> expected;
    {
        MarkerPainter reference(usable.get());
        ASSERT_TRUE(reference.IsSetUp());
        expected = reference.Paint();
    }
    // The letters add to the lines' pixels in each axis colour.
    ASSERT_GT(CountOf(expected, Rgb{255, 0, 0}), 20) << "the X axis and its letter";

    CContextOfHiddenWindow hidden(std::move(later));
    MarkerPainter painter(&hidden);
    ASSERT_TRUE(painter.IsSetUp());
    hidden.shown = true;
    const std::vector<unsigned char> painted = painter.Paint();
    for (const Rgb& axis : {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}}) {
        EXPECT_EQ(CountOf(painted, axis), CountOf(expected, axis)) << axis;
    }
    EXPECT_TRUE(painted == expected) << "the same picture, letters included";
}

} // namespace
