// Pieces the tests of the 3D previews of both families share: an off-screen
// dialog with the picture control a view screen is laid over, and a white
// memory picture to draw into and read back.
#pragma once

#include "drivers/framework/view/AreaObject3D.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/virtualdc/VirtualDC.h"

#include <gtest/gtest.h>

#include <vector>

namespace preview {

// The picture control of the set-area dialogs.
constexpr int kPicture = 1086;

// A white memory picture of the given size.
class CPicture {
public:
    CPicture(int width, int height);
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    COLORREF At(POINT p) const { return m_dc.GetPixel(p.x, p.y); }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;
    int Count(COLORREF colour) const;
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    CDC m_reference;
    CVirtualDC m_dc;
    int m_nWidth;
    int m_nHeight;
};

// The centre of the screen positions of a list's first count vertices.
POINT Centre(const CAreaObject3D::CVertexArray& list, int count);

// An off-screen dialog (300 x 200 units) with the picture control 1086.
class CPictureDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CWnd* Picture() { return m_dialog.GetDlgItem(kPicture); }

    CDialog m_dialog;
};

} // namespace preview
