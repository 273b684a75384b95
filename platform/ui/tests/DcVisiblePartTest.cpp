// Drawing keeps to the drawable part of a device context: a shape drawn on a
// small picture shows exactly the part of it that a large picture shows
// there (the dash patterns in step), and the pixels it visits are bounded by
// the small picture, however far the shape reaches. Shapes whose
// coordinates reach a billion pixels out are drawn as they show. Thin lines
// are the pixels of the all-octant Bresenham walk.
#include "UiTestSupport.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/RasterWork.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A white memory picture.
class CWhitePicture {
public:
    CWhitePicture(int width, int height) : m_nWidth(width), m_nHeight(height) {
        m_bitmap.CreateCompatibleBitmap(nullptr, width, height);
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    CDC& DC() { return m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    CBitmap m_bitmap;
    CDC m_dc;
    int m_nWidth;
    int m_nHeight;
};

// Draws a shape moved by (dx, dy) with the pen and the brush selected.
using Shape = std::function<void(CDC& dc, int dx, int dy)>;

struct ShapeCase {
    const char* name;
    int penStyle;
    int penWidth;
    Shape draw;
    // Whether the work may cover the small picture's area (a filled shape)
    // or only its width and height (a line).
    bool filled;
};

std::vector<POINT> Moved(std::vector<POINT> points, int dx, int dy) {
    for (POINT& p : points) {
        p.x += dx;
        p.y += dy;
    }
    return points;
}

// A line from a to b (MoveTo, LineTo).
Shape Line(POINT a, POINT b) {
    return [a, b](CDC& dc, int dx, int dy) {
        dc.MoveTo(a.x + dx, a.y + dy);
        dc.LineTo(b.x + dx, b.y + dy);
    };
}

const std::vector<ShapeCase>& Shapes() {
    static const std::vector<ShapeCase> cases = {
        {"thin line", PS_SOLID, 1, Line({10, 900}, {1150, 37}), false},
        {"steep dashed line", PS_DASH, 1, Line({1000, 1190}, {420, 3}), false},
        {"dash-dot-dot line", PS_DASHDOTDOT, 1, Line({1190, 610}, {5, 590}), false},
        {"wide line", PS_SOLID, 5, Line({20, 30}, {1180, 1100}), true},
        {"dotted polyline", PS_DOT, 1,
         [](CDC& dc, int dx, int dy) {
             const std::vector<POINT> points = Moved({{3, 3}, {1190, 640}, {7, 1180}}, dx, dy);
             dc.Polyline(points.data(), static_cast<int>(points.size()));
         },
         false},
        {"polygon", PS_DASHDOT, 1,
         [](CDC& dc, int dx, int dy) {
             const std::vector<POINT> points =
                 Moved({{15, 600}, {640, 8}, {1190, 590}, {700, 1000}, {610, 1190}}, dx, dy);
             dc.Polygon(points.data(), static_cast<int>(points.size()));
         },
         true},
        {"polygon with a wide outline", PS_SOLID, 4,
         [](CDC& dc, int dx, int dy) {
             const std::vector<POINT> points =
                 Moved({{40, 40}, {1160, 100}, {600, 1170}, {620, 300}}, dx, dy);
             dc.Polygon(points.data(), static_cast<int>(points.size()));
         },
         true},
        {"ellipse", PS_SOLID, 3,
         [](CDC& dc, int dx, int dy) { dc.Ellipse(12 + dx, 90 + dy, 1187 + dx, 1130 + dy); }, true},
        {"rounded rectangle", PS_SOLID, 1,
         [](CDC& dc, int dx, int dy) {
             dc.RoundRect(30 + dx, 25 + dy, 1170 + dx, 1175 + dy, 40, 30);
         },
         true},
        {"focus rectangle", PS_SOLID, 1,
         [](CDC& dc, int dx, int dy) {
             const RECT r{9 + dx, 13 + dy, 1177 + dx, 1181 + dy};
             dc.DrawFocusRect(&r);
         },
         false},
    };
    return cases;
}

// Windows of the large picture (1200 x 1200) the small one (64 x 48) shows:
// on the shapes' edges, corners and crossings.
constexpr POINT kWindows[] = {{0, 0},       {580, 0},   {1136, 560}, {590, 560},
                              {1136, 1152}, {300, 300}, {20, 1140}};
constexpr int kSmallWidth = 64;
constexpr int kSmallHeight = 48;

void Select(CDC& dc, CPen& pen, CBrush& brush) {
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
}

TEST(DcVisiblePart, ASmallPictureShowsItsWindowOfTheShapeAtABoundedCost) {
    ui::EnsureQtApplication();
    for (const ShapeCase& shape : Shapes()) {
        CPen pen(shape.penStyle, shape.penWidth, kBlack);
        CBrush brush(kBlue);
        CWhitePicture large(1200, 1200);
        Select(large.DC(), pen, brush);
        shape.draw(large.DC(), 0, 0);
        for (const POINT window : kWindows) {
            SCOPED_TRACE(std::string(shape.name) + " in the window at " + std::to_string(window.x) +
                         ", " + std::to_string(window.y));
            CWhitePicture small(kSmallWidth, kSmallHeight);
            Select(small.DC(), pen, brush);
            const uint64_t before = ui::RasterWorkOnThisThread();
            shape.draw(small.DC(), -window.x, -window.y);
            const uint64_t work = ui::RasterWorkOnThisThread() - before;
            int differences = 0;
            for (int y = 0; y < kSmallHeight; ++y) {
                for (int x = 0; x < kSmallWidth; ++x) {
                    differences += small.At(x, y) != large.At(window.x + x, window.y + y);
                }
            }
            EXPECT_EQ(differences, 0);
            const uint64_t most = shape.filled ? uint64_t{3} * kSmallWidth * kSmallHeight
                                               : uint64_t{2} * (kSmallWidth + kSmallHeight);
            EXPECT_LE(work, most);
        }
    }
}

// Shapes reaching half a billion pixels beyond a 64 x 48 picture are drawn
// as they show there, visiting no more pixels than the picture holds.
TEST(DcVisiblePart, ShapesReachingFarOutAreDrawnAsTheyShow) {
    ui::EnsureQtApplication();
    constexpr int kFar = 1 << 29;
    struct FarCase {
        const char* name;
        int penStyle;
        int penWidth;
        std::function<void(CDC&)> draw;
        // The colour the picture shows at a pixel afterwards.
        std::function<COLORREF(int x, int y)> expected;
    };
    const FarCase cases[] = {
        {"a thin line across", PS_SOLID, 1,
         [](CDC& dc) {
             dc.MoveTo(-kFar, 20);
             dc.LineTo(kFar, 20);
         },
         [](int, int y) { return y == 20 ? kBlack : kWhite; }},
        {"a dashed line across, its dashes counted from its far start", PS_DASH, 1,
         [](CDC& dc) {
             dc.MoveTo(-kFar, 7);
             dc.LineTo(kFar, 7);
         },
         [](int x, int y) {
             // Dashes of 18 pixels on, 6 off.
             return y == 7 && (static_cast<int64_t>(x) + kFar) % 24 < 18 ? kBlack : kWhite;
         }},
        {"a wide line across", PS_SOLID, 3,
         [](CDC& dc) {
             dc.MoveTo(-kFar, 30);
             dc.LineTo(kFar, 30);
         },
         [](int, int y) { return y >= 29 && y <= 31 ? kBlack : kWhite; }},
        {"a filled triangle over the picture", PS_SOLID, 1,
         [](CDC& dc) {
             const POINT points[] = {{-kFar, -kFar}, {kFar, -kFar}, {0, kFar}};
             dc.Polygon(points, 3);
         },
         [](int, int) { return kBlue; }},
        {"a wide-outlined square whose edge runs at x = 40", PS_SOLID, 5,
         [](CDC& dc) {
             const POINT points[] = {{40, -kFar}, {kFar, -kFar}, {kFar, kFar}, {40, kFar}};
             dc.Polygon(points, 4);
         },
         [](int x, int) { return x < 38 ? kWhite : (x <= 42 ? kBlack : kBlue); }},
        {"a huge ellipse whose top runs at y = 10", PS_NULL, 0,
         [](CDC& dc) { dc.Ellipse(32 - kFar, 10, 32 + kFar, 10 + kFar); },
         // Within the picture its top is flat to a fraction of a pixel.
         [](int, int y) { return y >= 10 ? kBlue : kWhite; }},
        {"a rounded rectangle over the picture", PS_SOLID, 1,
         [](CDC& dc) { dc.RoundRect(-kFar, -kFar, kFar, kFar, 10, 10); },
         [](int, int) { return kBlue; }},
    };
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPen pen(c.penStyle, c.penWidth, kBlack);
        CBrush brush(kBlue);
        CWhitePicture picture(kSmallWidth, kSmallHeight);
        Select(picture.DC(), pen, brush);
        const uint64_t before = ui::RasterWorkOnThisThread();
        c.draw(picture.DC());
        EXPECT_LE(ui::RasterWorkOnThisThread() - before, uint64_t{3} * kSmallWidth * kSmallHeight);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kSmallHeight; ++y) {
            for (int x = 0; x < kSmallWidth; ++x) {
                if (picture.At(x, y) != c.expected(x, y)) {
                    if (wrong++ == 0) {
                        first = std::to_string(x) + ", " + std::to_string(y);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// The pixels of thin lines in every direction are those of the all-octant
// Bresenham walk from the first point, without the last.
TEST(DcVisiblePart, ThinLinesArePixelsOfTheBresenhamWalk) {
    ui::EnsureQtApplication();
    auto walk = [](POINT a, POINT b) {
        std::vector<POINT> pixels;
        const int dx = std::abs(b.x - a.x);
        const int dy = std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1;
        const int sy = a.y < b.y ? 1 : -1;
        int error = dx - dy;
        for (POINT p = a; p.x != b.x || p.y != b.y;) {
            pixels.push_back(p);
            const int e2 = 2 * error;
            if (e2 > -dy) {
                error -= dy;
                p.x += sx;
            }
            if (e2 < dx) {
                error += dx;
                p.y += sy;
            }
        }
        return pixels;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-20, 120);
    CPen pen(PS_SOLID, 1, kBlack);
    for (int i = 0; i < 300; ++i) {
        const POINT a{coordinate(random), coordinate(random)};
        const POINT b{coordinate(random), coordinate(random)};
        SCOPED_TRACE("from " + std::to_string(a.x) + ", " + std::to_string(a.y) + " to " +
                     std::to_string(b.x) + ", " + std::to_string(b.y));
        CWhitePicture picture(100, 100);
        picture.DC().SelectObject(&pen);
        picture.DC().MoveTo(a);
        picture.DC().LineTo(b);
        CWhitePicture expected(100, 100);
        for (const POINT p : walk(a, b)) {
            expected.DC().SetPixel(p, kBlack);
        }
        int differences = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                differences += picture.At(x, y) != expected.At(x, y);
            }
        }
        ASSERT_EQ(differences, 0);
    }
}

} // namespace
