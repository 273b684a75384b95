// Services of the desktop: the clipboard's text, the work area of the
// screen, the width a caption needs of a window, the rectangles a window can
// have and their fitting into the work area, the pointer confined to a rectangle while dragging,
// and cursors from the module's resources.
#include "UiTestSupport.h"

#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Desktop.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <vector>

namespace {

struct WindowRectCase {
    RECT rect;
    bool isWindowRect;
};

TEST(WindowRect, OnlyRectanglesInTheWindowSystemsRangeCanBeAWindows) {
    const WindowRectCase cases[] = {
        {{0, 0, 800, 600}, true},
        {{-40, 10, 1300, 500}, true},                  // partly off the screen
        {{0, 0, 1, 1}, true},                          // the smallest
        {{-32768, -32768, -1, -1}, true},              // extents of 32767
        {{0, 0, 32767, 32767}, true},                  // up to the range's end
        {{-32768, 0, 0, 10}, false},                   // wider than 32767
        {{0, 0, 32768, 10}, false},                    // an edge past the range
        {{0, -32769, 10, 10}, false},                  // an edge before it
        {{10, 0, 10, 5}, false},                       // no width
        {{10, 5, 20, 5}, false},                       // no height
        {{10, 0, 5, 5}, false},                        // inverted
        {{-1, -1, -1, -1}, false},                     // the values of an unsaved placement
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false}, // extents beyond any int
        {{INT_MAX, 0, INT_MIN, 10}, false},
    };
    for (const WindowRectCase& c : cases) {
        EXPECT_EQ(IsWindowRect(c.rect) != FALSE, c.isWindowRect)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST(WindowRect, FittingTakesAnyRectangleAndWorkAreaWithoutOverflow) {
    const RECT work{0, 30, 1000, 730};
    struct Case {
        RECT rect;
        RECT work;
        RECT fitted;
    } cases[] = {
        // Extents beyond any int: the work area's.
        {{INT_MIN, 100, INT_MAX, 400}, work, {0, 100, 1000, 400}},
        {{-1, INT_MIN, INT_MAX, -1}, work, {0, 30, 1000, 730}},
        // Small rectangles at the ends of the range: moved in whole.
        {{INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN + 300}, work, {990, 30, 1000, 330}},
        // Inverted: an extent below zero is no wider than the work area.
        {{INT_MAX, 100, INT_MIN, 400}, work, {INT_MAX, 100, INT_MIN, 400}},
        {{10, 100, INT_MIN, 400}, work, {10, 100, INT_MIN, 400}},
        {{-10, 100, INT_MIN, 400}, work, {0, 100, INT_MIN + 10, 400}},
        // A work area at the ends of the range, and an inverted one.
        {{0, 0, 100, 100}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 100, 100}},
        {{0, 0, 100, 100}, {INT_MAX, 0, INT_MIN, 730}, {INT_MAX, 0, INT_MIN, 100}},
    };
    for (const Case& c : cases) {
        const RECT fitted = FitRectToWorkArea(c.rect, c.work);
        EXPECT_EQ(fitted.left, c.fitted.left);
        EXPECT_EQ(fitted.top, c.fitted.top);
        EXPECT_EQ(fitted.right, c.fitted.right);
        EXPECT_EQ(fitted.bottom, c.fitted.bottom);
    }
}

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

// A window as wide as a caption's fit width holds the caption in the title
// bar's bold font and, besides it, the same room for every caption: the
// bar's icon and three buttons, each at least the font's height wide.
TEST_F(DesktopServicesTest, ACaptionsFitWidthHoldsTheCaptionAndTheTitleBarsButtons) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int room = GetCaptionFitWidth("");
    EXPECT_GE(room, 4 * metrics.height());
    for (const char* caption : {"Scan List", "Liste des numérisations", "スキャンリスト"}) {
        const int text = metrics.horizontalAdvance(QString::fromUtf8(caption));
        EXPECT_GT(text, 0) << caption;
        EXPECT_EQ(GetCaptionFitWidth(caption), text + room) << caption;
    }
}

TEST_F(DesktopServicesTest, APlacementWhoseRectangleCannotBeAWindowsIsRefused) {
    CWnd window;
    ASSERT_TRUE(window.Create("placed", WS_POPUP | WS_CAPTION, CRect(0, 0, 200, 150), nullptr));
    WINDOWPLACEMENT placement;
    placement.showCmd = SW_HIDE;
    placement.rcNormalPosition = RECT{40, 50, 340, 250};
    ASSERT_TRUE(window.SetWindowPlacement(&placement));
    for (const RECT& damaged : {RECT{INT_MIN, 0, INT_MAX, 100}, RECT{300, 50, 40, 250},
                                RECT{40, 50, 40, 250}, RECT{40, 50, 40000, 250}}) {
        placement.rcNormalPosition = damaged;
        EXPECT_FALSE(window.SetWindowPlacement(&placement));
    }
    WINDOWPLACEMENT placed;
    ASSERT_TRUE(window.GetWindowPlacement(&placed));
    EXPECT_EQ(CRect(placed.rcNormalPosition), CRect(40, 50, 340, 250));
    window.DestroyWindow();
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
