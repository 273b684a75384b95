// The family-VEK areas of the 3D preview: planar areas turned to their face
// with the machine's box and the turntable, their drawing (back faces at
// half brightness, rescan areas grey), and rotary areas as arcs of the
// working cylinder drawn back to front, also for turn resolutions and
// ranges that would divide by zero, never end or index past an arc.
#include "Preview3DFixture.h"
#include "ProbeScreens.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace preview3d {
namespace {

constexpr float kRes = 1016.0f;

void ExpectPoint(const CAreaObject3D::CVertex& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.model[0], x, 1e-4f) << what;
    EXPECT_NEAR(v.model[1], y, 1e-4f) << what;
    EXPECT_NEAR(v.model[2], z, 1e-4f) << what;
}

TEST(PlanarArea, SurfaceIndexTurnsTheAreaAboutX) {
    struct Case {
        int reso, index;
        float degrees;
    };
    // -index x 360 / AxisRotReso; no turntable positions: no turn.
    const Case cases[] = {{360, 0, 0},     {360, 90, -90}, {1800, 450, -90}, {4, 3, -270},
                          {360, 400, -40}, {0, 5, 0},      {-4, 1, 0}};
    for (const Case& c : cases) {
        tagSCANMODEINFO mode = PlanarMode();
        mode.AxisRotReso = c.reso;
        EXPECT_NEAR(CAreaObject3DPlanarH::FaceAngle(&mode, c.index), c.degrees, 1e-3f)
            << c.reso << " " << c.index;
        const tagSCAN_AREA area = Area({1016, -508, -254, 3048, 508, 400, c.index});
        CPlanarProbe probe(nullptr, nullptr, &mode);
        ASSERT_TRUE(probe.Attach(&area, &mode.HardClip[3], &mode.HardClip[0]));
        ASSERT_TRUE(probe.BuildTableVertices(&mode, &area));
        ASSERT_TRUE(probe.BuildAreaVertices(&mode, &area, 0));
        ASSERT_TRUE(probe.BuildExtraVertices(&mode, &area));
        const float t = c.degrees * GLVIEW_DEG_TO_RAD;
        auto turned = [t](float y, float z, float out[2]) {
            out[0] = y * std::cos(t) - z * std::sin(t);
            out[1] = y * std::sin(t) + z * std::cos(t);
        };
        float p[2];
        // List 1: the area's corners at the hard clip's top; list 4 at its z1.
        turned(-0.5f, 800 / kRes, p);
        ExpectPoint(probe.List(1)->GetAt(0), 1.0f, p[0], p[1], "area top, corner 0");
        turned(0.5f, -0.25f, p);
        ExpectPoint(probe.List(4)->GetAt(2), 3.0f, p[0], p[1], "area bottom, corner 2");
        // Lists 0 and 3: the hard clip box at z2 and z1.
        turned(800 / kRes, 800 / kRes, p);
        ExpectPoint(probe.List(0)->GetAt(3), 0.0f, p[0], p[1], "box top, corner 3");
        turned(-800 / kRes, -800 / kRes, p);
        ExpectPoint(probe.List(3)->GetAt(1), 8000 / kRes, p[0], p[1], "box bottom, corner 1");
        // The turntable circle is never turned: 181 points, 2 degrees apart.
        ASSERT_EQ(probe.List(5)->GetSize(), CAreaObject3DPlanarH::TURNTABLE_POINTS);
        ExpectPoint(probe.List(5)->GetAt(0), 0, 800 / kRes, 0, "circle at 0");
        ExpectPoint(probe.List(5)->GetAt(45), 0, 0, 800 / kRes, "circle at 90");
        ExpectPoint(probe.List(5)->GetAt(180), 0, 800 / kRes, 0, "circle at 360");
    }
}

TEST(PlanarArea, BoundsCoverTheBoxAndTheTurntable) {
    const tagSCANMODEINFO mode = PlanarMode();
    const tagSCAN_AREA area = Area({1016, -508, 0, 3048, 508, 400, 0});
    CPlanarProbe probe(nullptr, nullptr, &mode);
    float min[3] = {9, 9, 9}, max[3] = {-9, -9, -9};
    EXPECT_FALSE(probe.GetModelBounds(nullptr, min, max, TRUE)) << "nothing built";
    EXPECT_EQ(min[0], 9);
    ASSERT_TRUE(probe.BuildTableVertices(&mode, &area));
    ASSERT_TRUE(probe.GetModelBounds(nullptr, min, max, TRUE)) << "list 0 alone";
    EXPECT_NEAR(min[2], 800 / kRes, 1e-5f);
    ASSERT_TRUE(probe.BuildExtraVertices(&mode, &area));
    ASSERT_TRUE(probe.GetModelBounds(nullptr, min, max, TRUE));
    const float r = 800 / kRes;
    EXPECT_NEAR(min[0], 0, 1e-5f);
    EXPECT_NEAR(max[0], 8000 / kRes, 1e-5f);
    EXPECT_NEAR(min[1], -r, 1e-5f);
    EXPECT_NEAR(max[1], r, 1e-5f);
    EXPECT_NEAR(min[2], -r, 1e-5f) << "the box's bottom and the circle";
    EXPECT_NEAR(max[2], r, 1e-5f);
}

TEST(PlanarArea, ResetTakesTheWholeHardClip) {
    const tagSCANMODEINFO mode = PlanarMode();
    const tagSCAN_AREA area = Area({1016, -508, 0, 3048, 508, 400, 3});
    CPlanarProbe probe(nullptr, nullptr, &mode);
    probe.Reset(); // before Attach: nothing to reset
    EXPECT_EQ(probe.GetArea(), nullptr);
    ASSERT_TRUE(probe.Attach(&area, &mode.HardClip[3], &mode.HardClip[0]));
    probe.Reset();
    const tagSCAN_AREA* a = probe.GetArea();
    EXPECT_EQ(std::vector<int>({a->x1, a->y1, a->z1, a->x2, a->y2, a->z2}),
              std::vector<int>(mode.HardClip, mode.HardClip + 6));
    EXPECT_EQ(a->nSurfaceIndex, 3);
}

TEST(RotaryArea, TableArcsRunRoundTheWholeTurningRange) {
    const tagSCANMODEINFO mode = RotaryMode();
    const tagSCAN_AREA area = Area({0, 0, 0, 8000, 1800, 800});
    CRotaryProbe probe(nullptr, nullptr, &mode);
    ASSERT_TRUE(probe.BuildTableVertices(&mode, &area));
    const auto& list = *probe.Table();
    ASSERT_EQ(list.GetSize(), 2 * 181);
    const float r = 800 / kRes;
    // d runs down from y2: 1800 (a full turn, straight up), 1350 (three
    // quarters: towards -y), ... 0 (up again).
    ExpectPoint(list.GetAt(0), 0, 0, r, "d 1800");
    ExpectPoint(list.GetAt(45), 0, -r, 0, "d 1350");
    ExpectPoint(list.GetAt(135), 0, r, 0, "d 450");
    ExpectPoint(list.GetAt(180), 0, 0, r, "d 0");
    ExpectPoint(list.GetAt(181 + 135), 8000 / kRes, r, 0, "second end, d 450");
}

TEST(RotaryArea, AreaArcsOuterAndInnerAtBothEnds) {
    const tagSCANMODEINFO mode = RotaryMode();
    const float r = 800 / kRes;
    {
        // A quarter turn from y 0 to 450, inner radius 400 steps: t runs from
        // 1800 down to 1350.
        const tagSCAN_AREA area = Area({1016, 0, 400, 3048, 450, 800});
        CRotaryProbe probe(nullptr, nullptr, &mode);
        ASSERT_TRUE(probe.BuildAreaVertices(&mode, &area, 0));
        const auto& arcs = *probe.Arcs();
        ASSERT_EQ(arcs.GetSize(), 4 * 46);
        const float inner = 400 / kRes;
        ExpectPoint(arcs.GetAt(0), 1, 0, r, "A first");
        ExpectPoint(arcs.GetAt(45), 1, -r, 0, "A last");
        ExpectPoint(arcs.GetAt(46), 1, 0, inner, "B first");
        ExpectPoint(arcs.GetAt(2 * 46 + 45), 3, -r, 0, "C last");
        ExpectPoint(arcs.GetAt(3 * 46 + 45), 3, -inner, 0, "D last");
    }
    {
        // A negative inner radius lies on the axis.
        const tagSCAN_AREA area = Area({1016, 0, -300, 3048, 450, 800});
        CRotaryProbe probe(nullptr, nullptr, &mode);
        ASSERT_TRUE(probe.BuildAreaVertices(&mode, &area, 1));
        ExpectPoint(probe.Arcs()->GetAt(46 + 20), 1, 0, 0, "B on the axis");
    }
}

TEST(RotaryArea, AnAreaAcrossTheEndOfTheRangeWrapsRound) {
    const tagSCANMODEINFO mode = RotaryMode();
    // From 1500 over the end of the range to 300.
    const tagSCAN_AREA area = Area({0, 1500, 0, 8000, 300, 800});
    const auto runs = CAreaObject3DRotaryH::AreaTurns(&mode, &area);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 300);
    EXPECT_EQ(runs[0].last, 10);
    EXPECT_EQ(runs[1].first, 1800);
    EXPECT_EQ(runs[1].last, 1500);
    EXPECT_EQ(runs[0].Count() + runs[1].Count(), 30 + 31);
    CRotaryProbe probe(nullptr, nullptr, &mode);
    ASSERT_TRUE(probe.BuildAreaVertices(&mode, &area, 0));
    EXPECT_EQ(probe.Arcs()->GetSize(), 4 * 61);
    // t 300 is 60 degrees of turn: 30 degrees above +y.
    const float r = 800 / kRes;
    ExpectPoint(probe.Arcs()->GetAt(0), 0, r * std::cos(0.5236f), r * std::sin(0.5236f), "t 300");
}

TEST(RotaryArea, HugeRangesKeepTheArcsShort) {
    tagSCANMODEINFO mode = RotaryMode();
    mode.Resolution[1] = 180;
    mode.HardClip[4] = 2000000000;
    const tagSCAN_AREA area = Area({0, 0, 0, 8000, 2000000000, 800});
    CRotaryProbe probe(nullptr, nullptr, &mode);
    ASSERT_TRUE(probe.BuildTableVertices(&mode, &area));
    ASSERT_TRUE(probe.BuildAreaVertices(&mode, &area, 0));
    EXPECT_LE(probe.Table()->GetSize(), 2 * MAX_ARC_POINTS);
    EXPECT_GE(probe.Table()->GetSize(), 2 * (MAX_ARC_POINTS - 1));
    EXPECT_LE(probe.Arcs()->GetSize(), 4 * MAX_ARC_POINTS);
}

// Drawing through the preview's camera.
using AreaDrawing = Preview3DTest;

TEST_F(AreaDrawing, BackFacesAreFilledAtHalfBrightness) {
    // Two surfaces half a turn apart: one face is seen from the front, the
    // other from behind.
    tagSCANMODEINFO mode = PlanarMode();
    mode.AxisRotReso = 2;
    for (const int rescan : {0, 1}) {
        auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
            mode, {{1016, -508, 0, 5080, 508, 800, 0}, {1016, -508, 0, 5080, 508, 800, 1}}, rescan);
        ASSERT_TRUE(initResult);
        std::vector<COLORREF> seen;
        for (int i = 0; i < 2; ++i) {
            screen->Select(i);
            CPicture picture(screen->Width(), screen->Height());
            screen->Area(i)->DrawArea(picture.DC(), &m_info.GetConverted());
            seen.push_back(picture.At(Centre(*screen->Area(i)->List(1), 4)));
        }
        std::sort(seen.begin(), seen.end());
        const std::vector<COLORREF> expected =
            rescan ? std::vector<COLORREF>{RGB(64, 64, 64), RGB(128, 128, 128)}
                   : std::vector<COLORREF>{RGB(127, 127, 80), RGB(255, 255, 160)};
        EXPECT_EQ(seen, expected) << "rescan " << rescan;
    }
}

TEST_F(AreaDrawing, UnselectedAreasAreOutlinesOnly) {
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -508, 0, 5080, 508, 800, 0}});
    ASSERT_TRUE(initResult);
    screen->Select(-1);
    CPicture picture(screen->Width(), screen->Height());
    screen->Area(0)->Draw3D(picture.DC(), &m_info.GetConverted());
    EXPECT_EQ(picture.At(Centre(*screen->Area(0)->List(1), 4)), RGB(255, 255, 255));
    EXPECT_EQ(picture.At(Centre(*screen->Area(0)->List(0), 4)), RGB(255, 255, 255));
    EXPECT_GT(picture.Count(RGB(0, 0, 0)), 0) << "the area's outline";
    EXPECT_GT(picture.Count(RGB(128, 128, 128)), 0) << "the box and the turntable";
}

TEST_F(AreaDrawing, RotarySectorIsFilledAndShortArcsAreSafe) {
    struct Case {
        AreaSpec area;
        bool filled; // pale yellow or grey pixels expected
    };
    // A quarter turn on top; a single turn position (arcs of one point: the
    // sector is the flat face across it); an area wrapped so that no turn
    // value lies in the range (empty arcs).
    const Case cases[] = {{{1016, 0, 200, 5080, 450, 800}, true},
                          {{1016, 300, 200, 5080, 300, 800}, true},
                          {{1016, 1795, 200, 5080, -5, 800}, false}};
    for (const int rescan : {0, 1}) {
        for (const Case& c : cases) {
            auto screen =
                MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {c.area}, rescan);
            ASSERT_TRUE(initResult);
            CPicture picture(screen->Width(), screen->Height());
            screen->Area(0)->DrawArea(picture.DC(), &m_info.GetConverted());
            const int fill = picture.Count(rescan ? RGB(128, 128, 128) : RGB(255, 255, 160));
            EXPECT_EQ(fill > 100, c.filled) << c.area.y1 << " " << c.area.y2 << " " << fill;
            EXPECT_EQ(picture.Count(rescan ? RGB(255, 255, 160) : RGB(128, 128, 128)), 0);
        }
    }
}

// Whether the point lies inside the closed polygon (even-odd rule) and at
// least margin pixels from each of its edges.
bool DeepInside(const std::vector<POINT>& polygon, double x, double y, double margin) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
        const double dx = xj - xi, dy = yj - yi;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((x - xi) * dx + (y - yi) * dy) / length2, 0.0, 1.0) : 0.0;
        if (std::hypot(x - (xi + t * dx), y - (yi + t * dy)) < margin) {
            return false;
        }
    }
    return inside;
}

TEST_F(AreaDrawing, RotaryFlatFacesComeBeforeTheOuterSurfaceAndTheEndAtX2Last) {
    const COLORREF fill = RGB(255, 255, 160);
    // A quarter turn from 200 steps out to the hard clip, 0.4 inch long.
    const AreaSpec area = {1016, 0, 200, 1422, 450, 800};
    {
        // Turned towards the viewer, the faces across the sector at its start
        // and at its end show; the outer surface drawn after them hides
        // their inner edges.
        auto screen = MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {area});
        ASSERT_TRUE(initResult);
        int changed = 0;
        screen->OnLButtonDown(MK_LBUTTON, POINT{100, 100}, &changed);
        for (int y = 99; y > 90; --y) {
            screen->OnMouseMove(MK_LBUTTON, POINT{100, y}, nullptr, &changed);
        }
        screen->OnLButtonUp(MK_LBUTTON, POINT{100, 90}, nullptr, &changed);
        CPicture picture(screen->Width(), screen->Height());
        screen->Area(0)->DrawArea(picture.DC(), &m_info.GetConverted());
        const CAreaObject3D::CVertexArray& arcs = *screen->Area(0)->Arcs();
        const INT_PTR q = arcs.GetSize() / 4;
        for (const INT_PTR i : {INT_PTR{1}, q - 1}) {
            const CAreaObject3D::CVertex& outer = arcs.GetAt(i);
            const CAreaObject3D::CVertex& inner = arcs.GetAt(q + i);
            const CAreaObject3D::CVertex& innerAtX2 = arcs.GetAt(3 * q + i);
            ASSERT_LT(outer.ndc[2], inner.ndc[2]) << "the face at point " << i << " is drawn";
            const POINT edge = {(inner.screen[0] + innerAtX2.screen[0]) / 2,
                                (inner.screen[1] + innerAtX2.screen[1]) / 2};
            EXPECT_EQ(picture.At(edge), fill) << "inner edge of the face at point " << i;
        }
    }
    {
        // Seen from beyond x2 and a little from the side, the end face at x2
        // lies over the outer surface: drawn last, nothing crosses it.
        auto screen = MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {area});
        ASSERT_TRUE(initResult);
        screen->SetTopView(1);
        float turn[16];
        MakeRotationZ(turn, 30.0f * GLVIEW_DEG_TO_RAD);
        screen->GetTransform()->ApplyRotation(turn);
        screen->TransformAreas(screen->GetTransform());
        CPicture picture(screen->Width(), screen->Height());
        screen->Area(0)->DrawArea(picture.DC(), &m_info.GetConverted());
        const CAreaObject3D::CVertexArray& arcs = *screen->Area(0)->Arcs();
        const INT_PTR q = arcs.GetSize() / 4;
        std::vector<POINT> endFace;
        for (INT_PTR i = 0; i < q; ++i) {
            endFace.push_back({arcs.GetAt(2 * q + i).screen[0], arcs.GetAt(2 * q + i).screen[1]});
        }
        for (INT_PTR i = q - 1; i >= 0; --i) {
            endFace.push_back({arcs.GetAt(3 * q + i).screen[0], arcs.GetAt(3 * q + i).screen[1]});
        }
        int inside = 0, crossed = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                if (DeepInside(endFace, x, y, 2.0)) {
                    ++inside;
                    crossed += picture.At(x, y) != fill;
                }
            }
        }
        EXPECT_GT(inside, 500);
        EXPECT_EQ(crossed, 0);
    }
}

TEST_F(AreaDrawing, RotaryCylinderIsDrawnLightGreyWithGreyOutlines) {
    auto screen =
        MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(), {{0, 0, 0, 8000, 450, 800}});
    ASSERT_TRUE(initResult);
    CPicture picture(screen->Width(), screen->Height());
    screen->Area(0)->DrawTable(picture.DC(), &m_info.GetConverted());
    // Seen along the axis' normal the cylinder is a band between its
    // silhouettes: its middle is light grey.
    const POINT middle = screen->Project(4000 / kRes, 0, 0);
    EXPECT_EQ(picture.At(middle), RGB(192, 192, 192));
    EXPECT_GT(picture.Count(RGB(128, 128, 128)), 50);
}

} // namespace
} // namespace preview3d
