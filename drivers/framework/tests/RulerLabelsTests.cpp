// The placing of ruler labels: a place puts the label's side nearest the
// ruler at its anchor and is moved back into the view where it reaches out;
// a place beside a line's pixel leaves the rulers' gap between them; lines
// count as touched only where they cover a pixel; a label takes the first
// place that keeps the gap from the lines and clear of the rectangles to
// avoid and of the labels placed, the ends of a crowded ruler are kept, a
// tick outside the view has no label, and the labels are recorded along the
// ruler and written with XOR.
#include "PreviewPicture.h"
#include "RulerLayoutCheck.h"

#include "drivers/framework/view/rulers/RulerLabels.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ruler_labels {
namespace {

using ::testing::IsEmpty;

constexpr COLORREF kGrey = RGB(128, 128, 128);

TEST(RulerLabelPlace, TheNearSideTouchesTheAnchorAndTheLabelIsCentredAcross) {
    const CRect bounds(0, 0, 200, 100);
    const CSize size{20, 14};
    struct Case {
        RulerLabelPlace place;
        CRect expected;
    };
    const Case cases[] = {
        {{POINT{50, 60}, 0.0, 1.0}, CRect(40, 60, 60, 74)},    // below: top edge at the anchor
        {{POINT{50, 60}, 0.0, -1.0}, CRect(40, 46, 60, 60)},   // above: bottom edge
        {{POINT{50, 60}, 1.0, 0.0}, CRect(50, 53, 70, 67)},    // right: left edge
        {{POINT{50, 60}, -1.0, 0.0}, CRect(30, 53, 50, 67)},   // left: right edge
        {{POINT{195, 60}, 0.0, 1.0}, CRect(180, 60, 200, 74)}, // moved back from the right edge
        {{POINT{50, 95}, 1.0, 0.0}, CRect(50, 86, 70, 100)},   // and from the bottom
        {{POINT{50, -5}, 1.0, 0.0}, CRect(50, 0, 70, 14)},     // and from the top
    };
    for (const Case& c : cases) {
        CRect rect;
        ASSERT_TRUE(CRulerLabels::PlaceInside(c.place, size, bounds, rect));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
    CRect rect;
    EXPECT_FALSE(CRulerLabels::PlaceInside({POINT{5, 5}, 1.0, 0.0}, CSize{201, 10}, bounds, rect))
        << "wider than the view";
}

// A label placed beside a pixel of a line, on each side and slanting,
// leaves LINE_GAP free pixels between them, no more along an axis.
TEST(RulerLabelPlace, APlaceBesideALinesPixelLeavesTheGap) {
    const CRect bounds(0, 0, 200, 100);
    const CSize size{20, 14};
    const POINT pixel{100, 50};
    const int gap = CRulerLabels::LINE_GAP;
    struct Case {
        double dx;
        double dy;
        CRect expected;
    };
    const Case cases[] = {
        {1.0, 0.0, CRect(101 + gap, 43, 121 + gap, 57)}, // right: pixels 101..100 + gap free
        {-1.0, 0.0, CRect(80 - gap, 43, 100 - gap, 57)}, // left: pixels 100 - gap..99 free
        {0.0, 1.0, CRect(90, 51 + gap, 110, 65 + gap)},  // below
        {0.0, -1.0, CRect(90, 36 - gap, 110, 50 - gap)}, // above
    };
    for (const Case& c : cases) {
        CRect rect;
        ASSERT_TRUE(
            CRulerLabels::PlaceInside(CRulerLabels::Beside(pixel, c.dx, c.dy), size, bounds, rect));
        EXPECT_EQ(rect, c.expected) << c.dx << ", " << c.dy;
        EXPECT_TRUE(CRulerLabels::KeepsGap({pixel, pixel}, rect));
        rect.OffsetRect(static_cast<int>(-c.dx), static_cast<int>(-c.dy));
        EXPECT_FALSE(CRulerLabels::KeepsGap({pixel, pixel}, rect)) << "a pixel nearer";
    }
    const double slant = std::sqrt(0.5);
    for (const double dx : {slant, -slant}) {
        CRect rect;
        ASSERT_TRUE(
            CRulerLabels::PlaceInside(CRulerLabels::Beside(pixel, dx, slant), size, bounds, rect));
        EXPECT_TRUE(CRulerLabels::KeepsGap({pixel, pixel}, rect)) << dx;
    }
}

TEST(RulerLabelPlace, ALineTouchesALabelOnlyOnAPixelOfIt) {
    const CRect label(10, 10, 30, 24); // pixels 10..29 across, 10..23 down
    EXPECT_FALSE(CRulerLabels::Touches({POINT{30, 0}, POINT{30, 50}}, label)) << "beside it";
    EXPECT_TRUE(CRulerLabels::Touches({POINT{29, 0}, POINT{29, 50}}, label));
    EXPECT_FALSE(CRulerLabels::Touches({POINT{0, 9}, POINT{50, 9}}, label)) << "above it";
    EXPECT_TRUE(CRulerLabels::Touches({POINT{0, 10}, POINT{50, 10}}, label));
    EXPECT_FALSE(CRulerLabels::Touches({POINT{0, 30}, POINT{9, 30}}, label));
    EXPECT_TRUE(CRulerLabels::Touches({POINT{20, 12}, POINT{20, 14}}, label)) << "a tick inside";
    EXPECT_TRUE(CRulerLabels::Touches({POINT{0, 0}, POINT{40, 40}}, label)) << "slanting across";
    EXPECT_FALSE(CRulerLabels::Touches({POINT{0, 30}, POINT{30, 60}}, label)) << "slanting by";
}

class RulerLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                          "DejaVu Sans");
    }

    CFont m_font;
    RulerLayout m_layout;
};

TEST_F(RulerLabelsTest, ALabelTakesTheFirstPlaceClearOfTheLines) {
    preview::CPicture picture(200, 100);
    const std::vector<COLORREF> white = picture.Pixels();
    // A vertical ruler near the right edge, drawn with XOR: right of it
    // there is no room, so the label goes to its left.
    auto draw = [&] {
        CRulerLabels labels(m_layout, 200, 100);
        ASSERT_TRUE(labels.Create(picture.DC(), &m_font, kGrey));
        CPen pen(PS_SOLID, 0, kGrey);
        CPen* old = picture.DC()->SelectObject(&pen);
        const int oldRop = picture.DC()->SetROP2(R2_XORPEN);
        labels.Line(picture.DC(), POINT{190, 10}, POINT{190, 90});
        picture.DC()->SetROP2(oldRop);
        picture.DC()->SelectObject(old);
        labels.Add("123", POINT{190, 50},
                   {CRulerLabels::Beside(POINT{190, 50}, 1.0, 0.0),
                    CRulerLabels::Beside(POINT{190, 50}, -1.0, 0.0)});
        labels.DrawLabels(picture.DC());
    };
    draw();
    ASSERT_EQ(m_layout.labels.size(), 1u);
    EXPECT_EQ(m_layout.labels[0].rect.right, 190 - CRulerLabels::LINE_GAP);
    EXPECT_THAT(ruler_check::LayoutFaults(m_layout), IsEmpty());
    EXPECT_THAT(ruler_check::StrayInk(m_layout, picture), IsEmpty());
    EXPECT_NE(picture.Pixels(), white);
    draw();
    EXPECT_EQ(picture.Pixels(), white) << "drawn twice with XOR, nothing is left";
}

TEST_F(RulerLabelsTest, ACrowdedRulerKeepsItsEndsAndLabelsNoTickOutside) {
    preview::CPicture picture(120, 60);
    CRulerLabels labels(m_layout, 120, 60);
    ASSERT_TRUE(labels.Create(picture.DC(), &m_font, kGrey));
    labels.Line(picture.DC(), POINT{0, 20}, POINT{120, 20});
    // Ticks 12 pixels apart, too close for labels of 3 digits: the middle
    // ones give way; the last one, at the view's edge, moves inside.
    const int ticks[] = {-6, 2, 14, 26, 38, 50, 62, 74, 86, 98, 110, 119};
    for (const int x : ticks) {
        labels.Add(std::to_string(100 + x), POINT{x, 20},
                   {CRulerLabels::Beside(POINT{x, 20}, 0.0, 1.0)});
    }
    labels.DrawLabels(picture.DC());
    const std::vector<std::string> texts = ruler_check::Texts(m_layout);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), "102") << "the tick left of the view has no label";
    EXPECT_EQ(texts.back(), "219");
    EXPECT_LT(texts.size(), 11u) << "middle labels left out";
    EXPECT_THAT(ruler_check::LayoutFaults(m_layout), IsEmpty());
    EXPECT_THAT(ruler_check::StrayInk(m_layout, picture), IsEmpty());
    EXPECT_EQ(m_layout.labels.back().rect.right, 120);
}

TEST_F(RulerLabelsTest, ALabelKeepsClearOfTheRectanglesToAvoid) {
    preview::CPicture picture(200, 100);
    CRulerLabels labels(m_layout, 200, 100);
    ASSERT_TRUE(labels.Create(picture.DC(), &m_font, kGrey));
    labels.Line(picture.DC(), POINT{100, 0}, POINT{100, 100});
    // A handle right of the ruler at the first tick sends its label to the
    // left; one on both sides of the second leaves it out; the third is free.
    labels.Avoid(CRect(102, 15, 112, 25));
    labels.Avoid(CRect(104, 45, 114, 55));
    labels.Avoid(CRect(86, 45, 96, 55));
    for (const int y : {20, 50, 80}) {
        labels.Add(std::to_string(y), POINT{100, y},
                   {CRulerLabels::Beside(POINT{100, y}, 1.0, 0.0),
                    CRulerLabels::Beside(POINT{100, y}, -1.0, 0.0)});
    }
    labels.DrawLabels(picture.DC());
    ASSERT_EQ(ruler_check::Texts(m_layout), (std::vector<std::string>{"20", "80"}));
    EXPECT_EQ(m_layout.labels[0].rect.right, 100 - CRulerLabels::LINE_GAP);
    EXPECT_EQ(m_layout.labels[1].rect.left, 101 + CRulerLabels::LINE_GAP);
}

// A label keeps clear of what the picture shows around it and of lines
// drawn after it: beside its tick on a vertical ruler it moves down off a
// line along the tick, to the ruler's other side off a face, and out when
// both sides are taken.
TEST_F(RulerLabelsTest, ALabelKeepsClearOfThePictureAndOfLinesDrawnAfterIt) {
    const POINT tick{100, 50};
    const int gap = CRulerLabels::LINE_GAP;
    struct Case {
        const char* name;
        std::vector<CRect> drawn;     // black on the picture before the labels
        std::vector<RulerLine> after; // lines drawn after them
        bool placed;
        LONG left; // where the label goes
        LONG top;
    };
    const CSize size = [&] {
        CRulerLabels measure(m_layout, 200, 100);
        preview::CPicture picture(200, 100);
        measure.Create(picture.DC(), &m_font, kGrey);
        return measure.Measure("25");
    }();
    const LONG centred = tick.y - size.cy / 2;
    const Case cases[] = {
        {"nothing near", {}, {}, true, tick.x + 1 + gap, centred},
        {"a line along the tick",
         {CRect(0, 50, 200, 51)},
         {},
         true,
         tick.x + 1 + gap,
         tick.y + gap + 1},
        {"a line along the tick drawn after",
         {},
         {{POINT{0, 50}, POINT{200, 50}}},
         true,
         tick.x + 1 + gap,
         tick.y + gap + 1},
        {"a face right of the ruler",
         {CRect(110, 0, 200, 100)},
         {},
         true,
         tick.x - gap - size.cx,
         centred},
        {"faces on both sides", {CRect(0, 0, 90, 100), CRect(110, 0, 200, 100)}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview::CPicture picture(200, 100);
        for (const CRect& r : c.drawn) {
            picture.DC()->FillSolidRect(&r, RGB(0, 0, 0));
        }
        CRulerLabels labels(m_layout, 200, 100);
        ASSERT_TRUE(labels.Create(picture.DC(), &m_font, kGrey));
        labels.KeepClearOfPicture(picture.DC(), CRect(0, 0, 200, 100));
        for (const RulerLine& line : c.after) {
            labels.AvoidLine(line.from, line.to);
        }
        labels.Line(picture.DC(), POINT{100, 0}, POINT{100, 100});
        std::vector<RulerLabelPlace> places = CRulerLabels::BesideOrShifted(tick, 1.0, 0.0);
        for (const RulerLabelPlace& other : CRulerLabels::BesideOrShifted(tick, -1.0, 0.0)) {
            places.push_back(other);
        }
        labels.Add("25", tick, places);
        labels.DrawLabels(picture.DC());
        ASSERT_EQ(m_layout.labels.size(), c.placed ? 1u : 0u);
        if (c.placed) {
            EXPECT_EQ(m_layout.labels[0].rect.left, c.left);
            EXPECT_EQ(m_layout.labels[0].rect.top, c.top);
        }
    }
}

// Labels side by side keep a digit's width apart; the room a ruler's
// labels need between ticks is the widest label and that gap along it, or
// the label's height and LABEL_SPACING up it.
TEST_F(RulerLabelsTest, LabelsSideBySideKeepADigitsWidthApart) {
    preview::CPicture picture(200, 60);
    CRulerLabels labels(m_layout, 200, 60);
    ASSERT_TRUE(labels.Create(picture.DC(), &m_font, kGrey));
    const LONG digit = labels.Measure("0").cx;
    const CSize wide = labels.Measure("3.8");
    EXPECT_DOUBLE_EQ(labels.RoomAlong({"4", "3.8"}, 1.0, 0.0), wide.cx + digit);
    EXPECT_DOUBLE_EQ(labels.RoomAlong({"4", "3.8"}, 0.0, 1.0),
                     wide.cy + CRulerLabels::LABEL_SPACING);
    // Ticks just that far apart keep every label; a pixel closer, every
    // second one goes.
    for (const int apart :
         {static_cast<int>(wide.cx + digit), static_cast<int>(wide.cx + digit) - 1}) {
        SCOPED_TRACE(std::to_string(apart) + " pixels apart");
        CRulerLabels ruler(m_layout, 200, 60);
        ASSERT_TRUE(ruler.Create(picture.DC(), &m_font, kGrey));
        for (int i = 0; i < 4; ++i) {
            const POINT tick{30 + i * apart, 20};
            ruler.Add("3.8", tick, {CRulerLabels::Beside(tick, 0.0, 1.0)});
        }
        ruler.DrawLabels(picture.DC());
        EXPECT_EQ(m_layout.labels.size(), apart == wide.cx + digit ? 4u : 2u);
        EXPECT_THAT(ruler_check::LayoutFaults(m_layout), IsEmpty());
    }
}

TEST_F(RulerLabelsTest, WithoutALayerOnlyTheLinesAreDrawn) {
    preview::CPicture picture(50, 50);
    CRulerLabels labels(m_layout, 50, 50);
    labels.Line(picture.DC(), POINT{0, 10}, POINT{50, 10});
    labels.Add("1", POINT{10, 10}, {{POINT{10, 12}, 0.0, 1.0}});
    labels.DrawLabels(picture.DC());
    EXPECT_THAT(m_layout.labels, IsEmpty());
    EXPECT_EQ(m_layout.lines.size(), 1u);
}

// A value reads rounded to the decimals of its ruler's step, in the
// decimal mark of the dialog's language.
TEST(RulerValueText, AValueIsRoundedToItsStep) {
    struct Case {
        double value;
        double step;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {2.5, 0.1, "2.5", "2,5"},
        {-0.787402, 0.2, "-0.8", "-0,8"},
        {0.612598, 0.2, "0.6", "0,6"},
        {3 * 0.2, 0.2, "0.6", "0,6"},
        {200, 50, "200", "200"},
        {203.2, 50, "203", "203"},
        {-0.0000001, 0.4, "0", "0"},
        {4.92126, 0.4, "4.9", "4,9"},
        {7.0, 1, "7", "7"},
        {12.5, 2.5, "12.5", "12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in steps of " + std::to_string(c.step));
        EXPECT_EQ(RulerValueText(c.value, c.step), c.english);
        ASSERT_TRUE(SetResourceLanguage("de"));
        EXPECT_EQ(RulerValueText(c.value, c.step), c.german);
        SetResourceLanguage(nullptr);
    }
}

} // namespace
} // namespace ruler_labels
