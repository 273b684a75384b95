/*
 * Builds the shared preview helpers: a white memory picture that tests draw into and read back
 * pixel by pixel, the mean screen position of a vertex list, and a fixture that creates an
 * off-screen dialog with picture control 1086 before each test and destroys it after.
 */
#include "PreviewPicture.h"

#include "platform/ui/QtApplication.h"

#include <algorithm>
#include <string>

namespace preview {

CPicture::CPicture(int width, int height) : m_nWidth(width), m_nHeight(height) {
    const RECT whole{0, 0, width - 1, height - 1};
    EXPECT_TRUE(m_dc.Create(&m_reference, &whole));
    m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
}

// Pixels are read one GetPixel at a time in row-major order, so pixel (x, y) sits at index y *
// width + x; StrayInk indexes the vector that way.
std::vector<COLORREF> CPicture::Pixels() const {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(m_nWidth) * m_nHeight);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            pixels.push_back(m_dc.GetPixel(x, y));
        }
    }
    return pixels;
}

// Each call reads the whole picture again, so pictures drawn into after an earlier count are
// counted afresh.
int CPicture::Count(COLORREF colour) const {
    const std::vector<COLORREF> pixels = Pixels();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

// The first count entries must exist and count must be positive, or the division divides by zero.
POINT Centre(const CAreaObject3D::CVertexArray& list, int count) {
    long x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        x += list.GetAt(i).screen[0];
        y += list.GetAt(i).screen[1];
    }
    // Integer division truncates toward zero: screens (0, 0) and (3, 1) with count 2 give (1, 0).
    return POINT{static_cast<LONG>(x / count), static_cast<LONG>(y / count)};
}

// A failed ASSERT here is fatal in SetUp, so gtest skips the test body and still runs TearDown.
void CPictureDialogTest::SetUp() {
    ui::EnsureQtApplication();
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 300 200\n"
                                    "control static 1086 10 10 260 170 "
                                    "WS_CHILD|WS_VISIBLE|SS_BLACKFRAME\n",
                                    t, error))
        << error;
    m_dialog.SetTemplate(t);
    ASSERT_TRUE(m_dialog.Create(0));
}

void CPictureDialogTest::TearDown() {
    m_dialog.DestroyWindow();
}

} // namespace preview
