// The handles of the family-VEK 3D preview areas: the Z-upper handle of
// planar and rotary areas (placed, turned with the surface, dragged,
// hovered, shown only where the preview wants it, its double-click refused
// while a measurement runs) and the identify corners of planar areas with
// their cursor.
#include "Preview3DFixture.h"
#include "ProbeScreens.h"

#include "drivers/vek/IdentifyCursor.h"
#include "drivers/vek/MachineJobs.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/windows/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace preview3d {
namespace {

using ZUpperHandle = Preview3DTest;

// The centre of the hit rectangle, by integer halving, is where the tests point the mouse at a
// mark.
POINT CentreOf(const COpMark& mark) {
    return POINT{(mark.m_rcHit.left + mark.m_rcHit.right) / 2,
                 (mark.m_rcHit.top + mark.m_rcHit.bottom) / 2};
}

TEST_F(ZUpperHandle, PlanarHandleStartsAtTheCentreAndFollowsTheSurfacesFace) {
    tagSCANMODEINFO mode = PlanarMode();
    mode.AxisRotReso = 360;
    auto screen =
        MakeScreen<CPlanarScreen, CScanParamPlanarH>(mode, {{1016, -508, -254, 3048, 508, 400, 0}});
    ASSERT_TRUE(initResult);
    CZUpperMark* handle = screen->Area(0)->GetZMark();
    ASSERT_NE(handle, nullptr);
    // The handle starts at the area's centre, (1016 + 3048) / 2 = 2032 and (-508 + 508) / 2 = 0,
    // at the height z1.
    EXPECT_EQ(handle->m_pt[0], 2032);
    EXPECT_EQ(handle->m_pt[1], 0);
    EXPECT_EQ(handle->m_pt[2], -254);
    float expected[16];
    MakeIdentity(expected);
    // At surface 0 the handle carries no turn: its model matrix is the identity.
    EXPECT_TRUE(std::equal(expected, expected + 16, handle->m_matModel));

    // The surface turns to position 90: the handle keeps its point but is
    // turned with the face (-90 degrees about X), as the corners are.
    int pt[2] = {1500, 100};
    screen->Area(0)->SetZUpperPoint(pt);
    tagSCAN_AREA area = *m_param->GetArea(0);
    area.nSurfaceIndex = 90;
    // The turned copy is added before area 0 is removed, so after both calls the copy is area 0.
    m_param->AddArea(&area);
    m_param->RemoveArea(0);
    // The handle pointer taken before the update is still read after it, so the update keeps the
    // same handle object and the point set on it.
    ASSERT_TRUE(screen->UpdateAreas(m_param.get(), 0));
    CAreaObject3DPlanarH::FaceRotation(&mode, 90, expected);
    EXPECT_TRUE(std::equal(expected, expected + 16, handle->m_matModel));
    EXPECT_EQ(handle->m_pt[0], 1500);
    EXPECT_EQ(handle->m_pt[1], 100);
    const COpMarkArray& corners = screen->Area(0)->GetIdentifyMarks();
    ASSERT_EQ(corners.GetSize(), CAreaObject3DPlanarH::CORNER_COUNT);
    // The corners take the same face turn as the handle.
    EXPECT_TRUE(std::equal(expected, expected + 16, corners[0]->m_matModel));
    // Corners at (x1, y2), (x2, y2), (x1, y1), (x2, y1), height z1.
    const int want[4][3] = {
        {1016, 508, -254}, {3048, 508, -254}, {1016, -508, -254}, {3048, -508, -254}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::equal(want[i], want[i] + 3, corners[i]->m_pt)) << "corner " << i;
    }
}

TEST_F(ZUpperHandle, HiddenOutsideTheFrontViewOrWithTheLimitOffYetHovered) {
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -508, 0, 5080, 508, 800, 0}});
    ASSERT_TRUE(initResult);
    screen->Select(0);
    CAreaObject3DPlanarH& area = *screen->Area(0);
    const POINT at = CentreOf(*area.GetZMark());
    // drawn reports whether the handle alone changes the picture: it draws with the given state,
    // draws again with the limit off, and leaves the limit off.
    auto drawn = [&](BOOL front, BOOL zUpper) {
        area.SetViewState(front, zUpper);
        CPicture with(screen->Width(), screen->Height());
        area.Draw3D(with.DC(), &m_info.GetConverted());
        area.SetViewState(front, FALSE);
        CPicture without(screen->Width(), screen->Height());
        area.Draw3D(without.DC(), &m_info.GetConverted());
        return with.Pixels() != without.Pixels();
    };
    EXPECT_TRUE(drawn(TRUE, TRUE));
    EXPECT_FALSE(drawn(FALSE, TRUE)) << "top view";
    EXPECT_FALSE(drawn(TRUE, FALSE)) << "limit off";
    // The red identify corners: in the front view only.
    auto corners = [&](BOOL front) {
        area.SetViewState(front, FALSE);
        CPicture picture(screen->Width(), screen->Height());
        area.Draw3D(picture.DC(), &m_info.GetConverted());
        // Only red pixels, the identify corners' colour, are counted.
        return picture.Count(RGB(255, 0, 0));
    };
    EXPECT_GT(corners(TRUE), 0);
    EXPECT_EQ(corners(FALSE), 0);

    // Its square still counts: hovering sets its state, and the arrow is
    // the cursor there.
    int redraw = 0;
    // HitTest finds the handle even with the limit off, as the last draw left it.
    EXPECT_EQ(area.HitTest(at.x, at.y), CAreaObject3DVEK::HIT_ZMARK);
    // OnMouseMove returns 1 for the hover; the UI pointer may be null here.
    EXPECT_EQ(area.OnMouseMove(0, at, nullptr, &redraw), 1);
    EXPECT_TRUE(area.GetZMark()->m_bHover);
    EXPECT_EQ(area.OnSetCursor(at, 0), 1);
}

TEST_F(ZUpperHandle, RotaryHandleSlidesAlongTheAxisOnly) {
    auto screen = MakeScreen<CRotaryScreen, CScanParamRotaryH>(RotaryMode(),
                                                               {{1000, 0, 200, 5000, 1800, 800}});
    ASSERT_TRUE(initResult);
    screen->Select(0);
    CAreaObject3DRotaryH& area = *screen->Area(0);
    CZUpperMark& handle = *area.GetZMark();
    // The rotary handle starts at the middle of x, (1000 + 5000) / 2 = 3000, at y 0 and at the
    // third value, 200, as its height.
    EXPECT_EQ(handle.m_pt[0], 3000);
    EXPECT_EQ(handle.m_pt[1], 0);
    EXPECT_EQ(handle.m_pt[2], 200);
    POINT at = CentreOf(handle);
    int redraw = 0;
    // The hover comes first, then the press on the hovered handle starts the drag.
    ASSERT_EQ(area.OnMouseMove(0, at, nullptr, &redraw), 1);
    ASSERT_EQ(area.OnLButtonDown(MK_LBUTTON, at, &redraw), 1);
    // Straight down: nothing moves.
    EXPECT_EQ(area.OnMouseMove(MK_LBUTTON, POINT{at.x, at.y + 30}, nullptr, &redraw), 1);
    EXPECT_EQ(handle.m_pt[0], 3000);
    EXPECT_EQ(handle.m_pt[2], 200);
    // To the right: along the axis, the height kept.
    EXPECT_EQ(area.OnMouseMove(MK_LBUTTON, POINT{at.x + 20, at.y + 30}, nullptr, &redraw), 1);
    EXPECT_GT(handle.m_pt[0], 3000);
    EXPECT_EQ(handle.m_pt[1], 0);
    EXPECT_EQ(handle.m_pt[2], 200);
    // The release ends both the drag and the hover, although it is at the handle.
    area.OnLButtonUp(0, at, nullptr, &redraw);
    EXPECT_FALSE(handle.m_bDrag);
    EXPECT_FALSE(handle.m_bHover);
}

TEST_F(ZUpperHandle, ASecondMeasurementWhileOneRunsIsRefused) {
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -508, 0, 5080, 508, 800, 0}});
    ASSERT_TRUE(initResult);
    screen->Select(0);
    ScriptedMessageBox boxes;
    CZUpperJob running{};
    // The job pointers are set to local jobs so the screen sees a measurement, and then an
    // identify, as running.
    g_pZUpperJob.store(&running);
    const POINT handle = CentreOf(*screen->Area(0)->GetZMark());
    screen->OnLButtonDblClk(0, handle);
    // StartZUpperQuery, called directly while the job runs, returns 1 and adds to the boxes.
    EXPECT_EQ(screen->StartZUpperQuery(), 1);
    CIdentifyJob moving{};
    g_pIdentifyJob.store(&moving);
    screen->OnLButtonDblClk(0, CentreOf(*screen->Area(0)->GetIdentifyMarks()[0]));
    // Both pointers are cleared before any ASSERT can return, so no global is left pointing at the
    // locals.
    g_pZUpperJob.store(nullptr);
    g_pIdentifyJob.store(nullptr);
    const std::vector<ScriptedMessageBox::Call> calls = boxes.Calls();
    // The three attempts yield three boxes, all with the busy text.
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_STREQ(call.text, "The machine is busy. Please wait until it becomes ready.");
    }
}

TEST_F(ZUpperHandle, IdentifyCornersAreHitBeforeTheHandle) {
    auto screen = MakeScreen<CPlanarScreen, CScanParamPlanarH>(
        PlanarMode(), {{1016, -508, 0, 5080, 508, 800, 0}});
    ASSERT_TRUE(initResult);
    screen->Select(0);
    CAreaObject3DPlanarH& area = *screen->Area(0);
    const COpMarkArray& corners = area.GetIdentifyMarks();
    for (int i = 0; i < corners.GetSize(); ++i) {
        const POINT at = CentreOf(*corners[i]);
        // Each corner's centre hits its own index, ahead of the handle's code.
        EXPECT_EQ(area.HitTest(at.x, at.y), i);
        int redraw = 0;
        EXPECT_EQ(area.OnMouseMove(0, at, nullptr, &redraw), 1);
        for (int j = 0; j < corners.GetSize(); ++j) {
            // Hovering one corner clears the hover of every other.
            EXPECT_EQ(corners[j]->m_bHover, j == i) << i << " " << j;
        }
        // The arrow is set first so that only OnSetCursor can put the identify cursor there.
        SetCursor(LoadStandardCursor(IDC_ARROW));
        EXPECT_EQ(area.OnSetCursor(at, 0), 1);
        EXPECT_EQ(GetCursor(), LoadCursor(IDC_VEK_IDENTIFY)) << "the library's identify cursor";
    }
    EXPECT_NE(LoadCursor(IDC_VEK_IDENTIFY), nullptr);
    EXPECT_EQ(area.HitTest(-100, -100), CAreaObject3DVEK::HIT_NONE);
    // An unselected area takes no hover.
    screen->Select(-1);
    int redraw = 0;
    EXPECT_EQ(area.OnMouseMove(0, CentreOf(*corners[0]), nullptr, &redraw), 0);
    EXPECT_EQ(area.OnSetCursor(CentreOf(*corners[0]), 0), 0);
}

} // namespace
} // namespace preview3d
