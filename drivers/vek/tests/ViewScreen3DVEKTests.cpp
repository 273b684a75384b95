// The family-VEK 3D previews: turning by 3 degrees per vertical mouse move
// with the table angle kept across the front and top views, the rulers'
// steps and XOR drawing, the Z ruler's absolute heights, the labels' texts
// in both units, the red rotary axis, the planar preview's rebuild of turned
// surfaces and drawing order, and the rotary preview's one area.
#include "Preview3DFixture.h"
#include "ProbeScreens.h"

#include "drivers/framework/view/ViewCursors.h"
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace preview3d {
namespace {

constexpr float kRes = 1016.0f;

using ViewScreen3DVEK = Preview3DTest;

void ExpectMatrix(const float* a, const float* b, const char* what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-5f) << what << " element " << i;
    }
}

TEST_F(ViewScreen3DVEK, VerticalMovesTurnThreeDegreesKeptAcrossTheViews) {
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    C3DTransform& camera = *screen->GetTransform();
    int changed = 0;
    screen->OnLButtonDown(MK_LBUTTON, POINT{100, 100}, &changed);
    screen->OnMouseMove(MK_LBUTTON, POINT{140, 100}, nullptr, &changed); // sideways: nothing
    EXPECT_EQ(screen->GetTableAngle(), 0.0f);
    // Three moves up of different lengths, one down, one up: +9 degrees.
    for (const int y : {99, 60, 59, 90, 20}) {
        screen->OnMouseMove(MK_LBUTTON, POINT{140, y}, nullptr, &changed);
    }
    screen->OnLButtonUp(MK_LBUTTON, POINT{140, 20}, nullptr, &changed);
    EXPECT_FLOAT_EQ(screen->GetTableAngle(), 9.0f);
    float nine[16];
    MakeRotationX(nine, 9.0f * GLVIEW_DEG_TO_RAD);
    float composed[16];
    MakeIdentity(composed);
    for (float step : {3.0f, 3.0f, 3.0f, -3.0f, 3.0f}) {
        float m[16];
        MakeRotationX(m, step * GLVIEW_DEG_TO_RAD);
        MultiplyMatrix(composed, m);
    }
    ExpectMatrix(camera.GetExtraRotation(), composed, "after the drag");

    // Top view: 90 about Y, 90 about X, then the table angle.
    screen->SetTopView(1);
    float top[16], m[16];
    MakeIdentity(top);
    MakeRotationY(m, 90.0f * GLVIEW_DEG_TO_RAD);
    MultiplyMatrix(top, m);
    MakeRotationX(m, 90.0f * GLVIEW_DEG_TO_RAD);
    MultiplyMatrix(top, m);
    MultiplyMatrix(top, nine);
    EXPECT_TRUE(screen->IsTopView());
    ExpectMatrix(camera.GetExtraRotation(), top, "top view");
    float angles[3] = {1, 1, 1};
    camera.GetAngles(angles);
    EXPECT_EQ(angles[0] + angles[1] + angles[2], 0.0f);

    // Front view: the table angle alone; the angle is still 9 degrees.
    screen->SetTopView(0);
    ExpectMatrix(camera.GetExtraRotation(), nine, "front view");
    EXPECT_FLOAT_EQ(screen->GetTableAngle(), 9.0f);

    // Another flag value is only stored.
    screen->SetTopView(2);
    ExpectMatrix(camera.GetExtraRotation(), nine, "flag 2");
}

TEST_F(ViewScreen3DVEK, EachMouseModeShowsTheLibrarysCursor) {
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    const POINT inView = screen->GetViewRect().CenterPoint();
    const struct {
        int mode;
        UINT resource;
        int standard;
    } cases[] = {{VIEW3D_ROTATE, IDC_CURSOR_TURN, IDC_HAND},
                 {VIEW3D_MOVE, IDC_CURSOR_MOVE_3D, IDC_SIZEALL},
                 {VIEW3D_ZOOM, IDC_CURSOR_ZOOM, IDC_CROSS}};
    for (const auto& c : cases) {
        const HCURSOR library = LoadCursor(c.resource);
        ASSERT_NE(library, nullptr) << c.resource;
        EXPECT_NE(library, LoadStandardCursor(c.standard));
        screen->SetMouseMode(c.mode);
        SetCursor(LoadStandardCursor(IDC_ARROW));
        EXPECT_TRUE(screen->OnSetCursor(inView, HTCLIENT)) << c.mode;
        EXPECT_EQ(GetCursor(), library) << c.mode;
    }
}

TEST(RulerStep, FirstStepLongerThanThirtyPixels) {
    // pixels per inch such that 10 mm is 35 pixels: 5 mm is 17.5.
    const double perInch = 35.0 / (10 * 0.03937008);
    auto at = [](double scale) { return [scale](double inches) { return inches * scale; }; };
    auto step = [&](BOOL metric, double scale) {
        return CViewScreen3DVEK::ChooseRulerStep(metric, 1016, at(scale)).value;
    };
    EXPECT_EQ(step(1, perInch), 10);
    EXPECT_EQ(step(1, perInch * 2.1), 5);
    EXPECT_EQ(step(1, 1000.0), 1);
    EXPECT_EQ(step(1, 0.5), 0) << "500 mm shorter than 30 pixels";
    // Inches: 0.4 inch at 80 pixels per inch is 32.
    EXPECT_DOUBLE_EQ(step(0, 80.0), 0.4);
    EXPECT_DOUBLE_EQ(step(0, 301.0), 0.1);
    // Exactly 30 pixels is not enough.
    EXPECT_DOUBLE_EQ(step(0, 150.0), 0.4);
}

// Counts the ticks of the X ruler: runs of ruler pixels in the row three
// pixels above the baseline.
int CountTicks(const CPicture& picture, int width, int row, COLORREF colour) {
    int ticks = 0;
    for (int x = 0; x < width; ++x) {
        ticks += picture.At(x, row) == colour && (x == 0 || picture.At(x - 1, row) != colour);
    }
    return ticks;
}

TEST_F(ViewScreen3DVEK, XRulerTicksTheHardClipWithXor) {
    for (const BOOL metric : {1, 0}) {
        auto screen = MakeScreen<CRotaryScreen, CScanParamRotaryH>(
            RotaryMode(), {{0, 0, 0, 8000, 450, 800}}, 0, metric);
        ASSERT_TRUE(initResult);
        const RulerStep step = CViewScreen3DVEK::ChooseRulerStep(metric, 1016, [&](double inches) {
            return std::abs(screen->Project(static_cast<float>(inches), 0, 0).x -
                            screen->Project(0, 0, 0).x);
        });
        ASSERT_GT(step.value, 0);
        const double value = step.value;
        const int spacing = static_cast<int>(std::lround(step.inches * kRes));
        CPicture picture(screen->Width(), screen->Height());
        const std::vector<COLORREF> before = picture.Pixels();
        screen->DrawXRuler(picture.DC());
        // The baseline (the first line drawn) X_RULER_BOTTOM above the bottom,
        // or higher where its labels need the room.
        ASSERT_FALSE(screen->GetRulerLayout().lines.empty());
        const int base = screen->GetRulerLayout().lines.front().from.y;
        EXPECT_GE(screen->Height() - base, CViewScreen3DVEK::X_RULER_BOTTOM);
        for (const RulerLabel& label : screen->GetRulerLayout().labels) {
            EXPECT_GT(label.rect.top, base) << label.text;
            EXPECT_LE(label.rect.bottom, screen->Height()) << label.text;
        }
        // Grey XORed onto white.
        const COLORREF ruler = RGB(127, 127, 127);
        EXPECT_EQ(picture.At(screen->Project(4000 / kRes, 0, 0).x, base), ruler);
        EXPECT_EQ(CountTicks(picture, screen->Width(), base - 3, ruler), 8000 / spacing + 1)
            << "metric " << metric << ", step " << value;
        EXPECT_EQ(picture.At(screen->Project(spacing / kRes, 0, 0).x, base - 3), ruler);
        EXPECT_NE(picture.At(screen->Project(spacing / 2 / kRes, 0, 0).x, base - 3), ruler);
        EXPECT_EQ(picture.At(screen->Project(spacing / kRes, 0, 0).x, base - 7),
                  RGB(255, 255, 255));
        // Labels below the baseline.
        int label = 0;
        for (int y = base + 2; y < screen->Height(); ++y) {
            for (int x = 0; x < screen->Width(); ++x) {
                label += picture.At(x, y) != RGB(255, 255, 255);
            }
        }
        EXPECT_GT(label, 20);
        // XOR: drawn again, the ruler is gone.
        screen->DrawXRuler(picture.DC());
        EXPECT_EQ(picture.Pixels(), before);
    }
}

TEST_F(ViewScreen3DVEK, ZRulerInTheTopViewWithXor) {
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    screen->SetTopView(1);
    CPicture picture(screen->Width(), screen->Height());
    CPicture black(screen->Width(), screen->Height());
    black.DC()->FillSolidRect(0, 0, screen->Width(), screen->Height(), RGB(0, 0, 0));
    const std::vector<COLORREF> before = picture.Pixels();
    screen->DrawZRuler(picture.DC());
    screen->DrawZRuler(black.DC());
    // The line from height z1 to z2 through the axis; grey on black stays grey.
    const POINT middle = screen->Project(0, 0, 0);
    EXPECT_EQ(picture.At(middle), RGB(127, 127, 127));
    EXPECT_EQ(black.At(middle), RGB(128, 128, 128));
    EXPECT_GT(picture.Count(RGB(127, 127, 127)), 100) << "line, ticks and labels";
    screen->DrawZRuler(picture.DC());
    EXPECT_EQ(picture.Pixels(), before);
}

TEST_F(ViewScreen3DVEK, ZRulerLabelsAreAbsoluteHeights) {
    // The same ruler started one tick higher: with absolute heights every
    // tick from there on keeps its label, so the two pictures differ only
    // in the lowest tick, its label and the line below the new start. A
    // ruler counting from its start would relabel every tick.
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    screen->SetTopView(1);
    const RulerStep step = CViewScreen3DVEK::ChooseRulerStep(1, 1016, [&](double inches) {
        const POINT a = screen->Project(0, 0, 0);
        const POINT b = screen->Project(0, 0, static_cast<float>(inches));
        return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    });
    ASSERT_GT(step.value, 0);
    const int spacing = static_cast<int>(std::lround(step.inches * kRes));
    const int z1 = m_info.GetConverted().HardClip[2];
    auto draw = [&](int start) {
        m_info.SetConvertedHardClip(2, start);
        CPicture picture(screen->Width(), screen->Height());
        picture.DC()->FillSolidRect(0, 0, screen->Width(), screen->Height(), RGB(0, 0, 0));
        screen->DrawZRuler(picture.DC());
        return picture.Pixels();
    };
    const std::vector<COLORREF> whole = draw(z1);
    const std::vector<COLORREF> shorter = draw(z1 + spacing);

    // Pixels by their distance along the ruler from its lowest tick, in
    // ticks, and across it; labels lie more than 8 pixels across.
    const POINT low = screen->Project(0, 0, static_cast<float>(z1 / kRes));
    const POINT next = screen->Project(0, 0, static_cast<float>((z1 + spacing) / kRes));
    const double ux = next.x - low.x, uy = next.y - low.y;
    const double tick = std::hypot(ux, uy);
    ASSERT_GT(tick, 30.0);
    int changedBeyondTheLowestTick = 0, changedAtIt = 0, labelAtTheSecondTick = 0;
    for (int y = 0; y < screen->Height(); ++y) {
        for (int x = 0; x < screen->Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(screen->Width()) +
                             static_cast<size_t>(x);
            const double along = ((x - low.x) * ux + (y - low.y) * uy) / (tick * tick);
            const double across = std::abs((x - low.x) * uy - (y - low.y) * ux) / tick;
            if (across < 8) {
                continue;
            }
            if (whole[i] != shorter[i]) {
                ++(along < 0.5 ? changedAtIt : changedBeyondTheLowestTick);
            }
            labelAtTheSecondTick += std::abs(along - 1) < 0.5 && whole[i] != RGB(0, 0, 0);
        }
    }
    EXPECT_GT(changedAtIt, 10) << "the lowest label goes";
    EXPECT_GT(labelAtTheSecondTick, 10);
    EXPECT_EQ(changedBeyondTheLowestTick, 0);
}

// The labels' texts in both units, one a tick: the X ruler counts from 0 at
// the hard clip's left end, growing by the ruler's step, v millimetres or v
// inches, each tick on the machine step nearest its value; the Z ruler
// ticks the multiples of its step between
// the hard clip's lowest height, below the axis here (-800 steps: -20 mm,
// -0.787402 inches), and its highest, each labelled with its height.
TEST_F(ViewScreen3DVEK, RulerLabelsCountInTheUnitFromTheirStart) {
    for (const BOOL metric : {1, 0}) {
        SCOPED_TRACE(metric ? "millimetres" : "inches");
        auto screen = MakeScreen<CRotaryScreen, CScanParamRotaryH>(
            RotaryMode(), {{0, 0, 0, 8000, 450, 800}}, 0, metric);
        ASSERT_TRUE(initResult);
        const int* clip = m_info.GetConverted().HardClip;
        const double perUnit = metric ? 25.4 : 1.0; // units of an inch
        // The labels of a ruler from first to last steps whose step covers
        // the given pixels per inch: from 0 at first, or (absolute) at the
        // multiples of the step.
        auto expected = [&](int first, int last, bool absolute, auto pixels) {
            const double unitsPerStep =
                CViewScreen3DVEK::ChooseRulerStep(metric, 1016, pixels).value;
            EXPECT_GT(unitsPerStep, 0);
            const double spacing = unitsPerStep / perUnit * kRes;
            std::vector<std::string> texts;
            auto add = [&](double units) {
                char text[32];
                std::snprintf(text, sizeof text, "%g", units);
                texts.push_back(text);
            };
            if (!absolute) {
                for (int i = 0; first + std::lround(i * spacing) <= last; ++i) {
                    add(i * unitsPerStep);
                }
                return texts;
            }
            for (int k = -100; k <= 100; ++k) {
                const double steps = k * unitsPerStep / perUnit * kRes;
                if (steps >= first - 0.5 && steps <= last + 0.5) {
                    add(std::round(k * unitsPerStep * 10) / 10);
                }
            }
            return texts;
        };

        CPicture front(screen->Width(), screen->Height());
        screen->DrawXRuler(front.DC());
        EXPECT_EQ(screen->RulerTexts(), expected(clip[0], clip[3], false, [&](double inches) {
                      return std::abs(screen->Project(static_cast<float>(inches), 0, 0).x -
                                      screen->Project(0, 0, 0).x);
                  }));
        EXPECT_EQ(screen->RulerTexts().at(0), "0");

        screen->SetTopView(1);
        CPicture top(screen->Width(), screen->Height());
        screen->DrawZRuler(top.DC());
        EXPECT_EQ(screen->RulerTexts(), expected(clip[2], clip[5], true, [&](double inches) {
                      const POINT a = screen->Project(0, 0, 0);
                      const POINT b = screen->Project(0, 0, static_cast<float>(inches));
                      return std::hypot(static_cast<double>(b.x - a.x),
                                        static_cast<double>(b.y - a.y));
                  }));
        EXPECT_EQ(screen->RulerTexts().at(0), metric ? "-20" : "-0.4");
    }
}

TEST_F(ViewScreen3DVEK, RedAxisLineInBothViews) {
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    const COLORREF red = RGB(255, 0, 0);
    {
        CPicture picture(screen->Width(), screen->Height());
        screen->DrawAreas(picture.DC());
        // Front view: along X at the outer radius.
        EXPECT_EQ(picture.At(screen->Project(4000 / kRes, 0, 800 / kRes)), red);
    }
    screen->SetTopView(1);
    {
        CPicture picture(screen->Width(), screen->Height());
        screen->DrawAreas(picture.DC());
        // Top view: from the axis out along Z.
        EXPECT_EQ(picture.At(screen->Project(0, 0, 400 / kRes)), red);
        EXPECT_EQ(picture.Count(red) > 10, true);
    }
}

TEST_F(ViewScreen3DVEK, InitFitsTheWholeMachineIntoTheView) {
    auto rotary =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    const RECT& viewport = *rotary->GetTransform()->GetViewport();
    const auto& table = *rotary->Area(0)->Table();
    for (INT_PTR i = 0; i < table.GetSize(); ++i) {
        EXPECT_GE(table.GetAt(i).screen[0], viewport.left - 1);
        EXPECT_LE(table.GetAt(i).screen[0], viewport.right + 1);
        EXPECT_GE(table.GetAt(i).screen[1], viewport.top - 1);
        EXPECT_LE(table.GetAt(i).screen[1], viewport.bottom + 1);
    }
    auto planar = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -508, 0, 5080, 508, 800, 0}});
    ASSERT_TRUE(initResult);
    const auto& circle = *planar->Area(0)->List(5);
    ASSERT_GT(circle.GetSize(), 0);
    for (INT_PTR i = 0; i < circle.GetSize(); ++i) {
        EXPECT_GE(circle.GetAt(i).screen[1], viewport.top - 1);
        EXPECT_LE(circle.GetAt(i).screen[1], viewport.bottom + 1);
    }
}

TEST_F(ViewScreen3DVEK, PlanarUpdateTurnsTheMachineBoxWithTheSurface) {
    tagSCANMODEINFO mode = PlanarMode();
    mode.AxisRotReso = 4;
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        mode, {{1016, -508, 0, 5080, 508, 800, 0}, {1016, -508, 0, 5080, 508, 800, 1}});
    ASSERT_TRUE(initResult);
    // Surface 1 of 4: a quarter turn back, y -> z.
    const float clipY1 = -800 / kRes, clipZ2 = 800 / kRes;
    EXPECT_NEAR(screen->Area(1)->List(0)->GetAt(0).model[1], clipZ2, 1e-4f);
    EXPECT_NEAR(screen->Area(1)->List(0)->GetAt(0).model[2], -clipY1, 1e-4f);
    // Surface 1 becomes surface 2: the box turns half a turn.
    m_param->GetArea(1)->nSurfaceIndex = 2;
    ASSERT_TRUE(screen->UpdateAreas(m_param.get(), 1));
    const auto& box = screen->Area(1)->List(0)->GetAt(0);
    EXPECT_NEAR(box.model[1], -clipY1, 1e-4f);
    EXPECT_NEAR(box.model[2], -clipZ2, 1e-4f);
    // ... and is projected again.
    const POINT p = screen->Project(box.model[0], box.model[1], box.model[2]);
    EXPECT_EQ(box.screen[0], p.x);
    EXPECT_EQ(box.screen[1], p.y);
    EXPECT_EQ(screen->GetSelected(), 1);
}

TEST_F(ViewScreen3DVEK, PlanarSelectedSurfaceIsDrawnOnTop) {
    // A small area inside a large one on the same face; the large one is
    // selected, so its filled face covers the small one's outline.
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -600, 0, 6096, 600, 800, 0}, {2032, -300, 0, 4064, 300, 800, 0}});
    ASSERT_TRUE(initResult);
    for (const int selected : {0, 1}) {
        screen->Select(selected);
        CPicture picture(screen->Width(), screen->Height());
        screen->DrawAreas(picture.DC());
        const auto& small = *screen->Area(1)->List(1);
        // The middle of the small area's left edge.
        const POINT edge{(small.GetAt(0).screen[0] + small.GetAt(3).screen[0]) / 2,
                         (small.GetAt(0).screen[1] + small.GetAt(3).screen[1]) / 2};
        if (selected == 0) {
            EXPECT_NE(picture.At(edge), RGB(0, 0, 0)) << "covered by the selected face";
        } else {
            EXPECT_EQ(picture.At(edge), RGB(0, 0, 0)) << "the selected area's outline";
        }
    }
}

TEST_F(ViewScreen3DVEK, RotaryPreviewDrawsTheFirstAreaOnly) {
    const AreaSpec first{1016, 0, 200, 3048, 450, 800};
    const AreaSpec second{5080, 0, 200, 7112, 450, 800};
    auto one = MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {first});
    ASSERT_TRUE(initResult);
    CPicture alone(one->Width(), one->Height());
    one->DrawAreas(alone.DC());
    auto two = MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {first, second});
    ASSERT_TRUE(initResult);
    CPicture both(two->Width(), two->Height());
    two->DrawAreas(both.DC());
    const COLORREF yellow = RGB(255, 255, 160);
    EXPECT_GT(alone.Count(yellow), 100);
    EXPECT_EQ(both.Pixels(), alone.Pixels());
}

} // namespace
} // namespace preview3d
