#include "UiTestSupport.h"

#include "platform/ui/GuiThread.h"
#include "platform/ui/WindowDc.h"
#include "platform/ui/Wnd.h"

#include <QImage>
#include <QWidget>

namespace {

class PaintingWnd : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint() override {
        ++paints;
        CPaintDC dc(this);
        CBrush brush(RGB(0, 0, 255));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        dc.SelectObject(&brush);
        dc.SelectObject(&pen);
        dc.Rectangle(10, 10, 20, 20);
    }
};

class WindowPaintTest : public UiTest {};

TEST_F(WindowPaintTest, PaintAndClientDcDrawingShowInTheWindow) {
    PaintingWnd wnd;
    ASSERT_TRUE(wnd.Create("paint", WS_VISIBLE, CRect(0, 0, 60, 40), nullptr));
    wnd.GetWidget()->grab(); // first paint (erases, then OnPaint)
    // A client DC outside painting (e.g. a rubber band) also reaches the window.
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->SetPixel(40, 30, RGB(255, 0, 0));
    wnd.ReleaseDC(dc);
    const QImage shot = wnd.GetWidget()->grab().toImage();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(40, 30), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(25, 25), wnd.GetWidget()->palette().color(QPalette::Window));
}

} // namespace
