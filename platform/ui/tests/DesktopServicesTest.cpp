// Services of the desktop: the clipboard's text, the work area of the
// screen, the pointer confined to a rectangle while dragging, and cursors
// from the module's resources.
#include "UiTestSupport.h"

#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Desktop.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace {

using DesktopServicesTest = UiTest;

TEST_F(DesktopServicesTest, ClipboardTextRoundTripsUtf8) {
    const char* text = "Scan 1\tplane\r\nPoints: 1200 — ok ✓";
    ASSERT_TRUE(SetClipboardText(text));
    EXPECT_EQ(std::string(GetClipboardText()), text);
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(std::string(GetClipboardText()), "");
}

TEST_F(DesktopServicesTest, WorkAreaIsTheScreensAvailableArea) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.left, available.left());
    EXPECT_EQ(area.top, available.top());
    EXPECT_EQ(area.right - area.left, available.width());
    EXPECT_EQ(area.bottom - area.top, available.height());
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x0029, 0, &area, 0)); // not offered
}

// Records where the window hears the mouse.
class MouseWindow : public CWnd {
public:
    std::vector<CPoint> moves;

protected:
    void OnMouseMove(UINT, CPoint point) override { moves.push_back(point); }
};

TEST_F(DesktopServicesTest, AConfinedPointerStaysInItsRectangle) {
    MouseWindow window;
    ASSERT_TRUE(window.Create("confined", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr));
    QWidget* widget = ui::WidgetOf(&window);
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    RECT clip{origin.x() + 20, origin.y() + 30, origin.x() + 100, origin.y() + 90};
    ASSERT_TRUE(ClipCursor(&clip));
    RECT got{};
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got.left, clip.left);
    EXPECT_EQ(got.bottom, clip.bottom);

    auto moveTo = [&](QPoint local) {
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    struct Case {
        QPoint to;
        CPoint heard;
    };
    const std::vector<Case> cases{{{50, 50}, {50, 50}},   // inside
                                  {{150, 50}, {99, 50}},  // past the right edge
                                  {{10, 10}, {20, 30}},   // above and left
                                  {{60, 140}, {60, 89}}}; // below
    for (const Case& c : cases) {
        window.moves.clear();
        moveTo(c.to);
        ASSERT_EQ(window.moves.size(), 1u);
        EXPECT_EQ(window.moves[0], c.heard) << c.to.x() << "," << c.to.y();
        if (c.heard != CPoint(c.to.x(), c.to.y())) { // the pointer is put back on the edge
            EXPECT_EQ(QCursor::pos(), widget->mapToGlobal(QPoint(c.heard.x, c.heard.y)));
        }
    }

    // Freed: moves arrive where they are.
    ASSERT_TRUE(ClipCursor(nullptr));
    window.moves.clear();
    moveTo(QPoint(150, 140));
    ASSERT_EQ(window.moves.size(), 1u);
    EXPECT_EQ(window.moves[0], CPoint(150, 140));
    ASSERT_TRUE(GetClipCursor(&got));
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(got.right - got.left, screen.width());
}

TEST_F(DesktopServicesTest, CursorsFromResourcesKeepTheirPictureAndHotSpot) {
    HCURSOR cursor = LoadCursor(600);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursor(600), cursor) << "one handle per cursor";
    EXPECT_EQ(LoadCursor(601), nullptr);

    CWnd window;
    ASSERT_TRUE(window.Create("cursor", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr));
    QWidget* widget = ui::WidgetOf(&window);
    // The mouse over the window makes it the one the cursor is set for.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    const HCURSOR previous = SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    const QCursor shown = widget->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(1, 2));
    const QImage picture = shown.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(0, 255, 0));
    SetCursor(previous);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
