// The view-screen framework of the scan-area dialogs on an off-screen dialog:
// the camera placed on the areas, the mouse modes (rotate, move, zoom by
// click, right click, rectangle and wheel), fitting, degenerate bounds, the
// area list, buffered drawing and the picture control's forwarding.
#include "PictureDialog.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/view/PictCtrl.h"
#include "drivers/framework/view/ViewScreen3D.h"
#include "platform/geometry/3DSoftTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/virtualdc/VirtualDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace view_screen {
namespace {

constexpr int kRes = 1000;

// Corners of an area in steps.
struct Box {
    int x1, y1, z1, x2, y2, z2;
};

// A block of box areas.
std::vector<int32_t> BlockOf(const std::vector<Box>& boxes, int rescan = 0) {
    // The eight header words come first. Word 0 is set at the end to the whole block's size in
    // bytes, word 6 to the rescan flag and word 7 to the area count, because the size is known
    // only after the loop; the other header words stay zero.
    std::vector<int32_t> words(8, 0);
    for (const Box& b : boxes) {
        tagSCAN_AREA area{};
        // Each record carries its own full size. The tests further down show records with an nSize
        // of 3 or 46 being refused, so the full size is what lets these areas through.
        area.nSize = sizeof area;
        area.nPitchX = area.nPitchY = 10;
        area.nLineMode = 1;
        area.nAreaForm = SCAN_AREA_BOX;
        area.x1 = b.x1;
        area.y1 = b.y1;
        area.z1 = b.z1;
        area.x2 = b.x2;
        area.y2 = b.y2;
        area.z2 = b.z2;
        // The record is appended as 32-bit words, sizeof area / 4 of them, straight after the
        // header or the previous record.
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    // For one area of S bytes the vector holds 8 + S/4 words, so word 0 becomes 32 + S. An empty
    // list leaves an eight-word header with a count of 0.
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[6] = rescan;
    words[7] = static_cast<int32_t>(boxes.size());
    return words;
}

// A family's area object for the tests: list 0 the eight corners of the
// area's box in inches, list 1 its lower rectangle.
class CBoxArea3D : public CAreaObject3D {
public:
    using CAreaObject3D::CAreaObject3D;

    void Reset() override {}
    // Corner bit 0 picks x2 over x1, bit 1 picks y2 and bit 2 picks z2. Corner 5 (binary 101) is
    // therefore (x2, y1, z2), and corner 7, which a later test reads, is (x2, y2, z2).
    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override {
        CVertexArray& list = NewTableVerts();
        for (int corner = 0; corner < 8; ++corner) {
            list.Add(Vertex(mode, corner & 1 ? area->x2 : area->x1,
                            corner & 2 ? area->y2 : area->y1, corner & 4 ? area->z2 : area->z1));
        }
        return 1;
    }
    // The rescan flag is kept and each build is counted so the tests can see a rebuild. The list
    // holds two points at z1, the opposite corners of the lower rectangle.
    BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                           int rescan) override {
        m_bRescanArea = rescan;
        ++areaBuilds;
        CVertexArray& list = NewAreaVerts();
        list.Add(Vertex(mode, area->x1, area->y1, area->z1));
        list.Add(Vertex(mode, area->x2, area->y2, area->z1));
        return 1;
    }
    BOOL BuildExtraVertices(const tagSCANMODEINFO*, const tagSCAN_AREA*) override { return 1; }
    void Draw3D(CDC*, const tagSCANMODEINFO*) override {}
    void DrawTable(CDC*, const tagSCANMODEINFO*) override {}
    void DrawArea(CDC*, const tagSCANMODEINFO*) override {}
    // Only Draw leaves a trace: it appends this object to drawOrder. drawOrder must point at a
    // vector before any Draw call, as CreateAreaObject and the object test arrange.
    void Draw(CDC*) override { drawOrder->push_back(this); }

    // These accessors expose the protected vertex lists and the rescan flag so the tests can
    // assert on them.
    const CVertexArray* Table() const { return m_pTableVerts; }
    const CVertexArray* AreaList() const { return m_pAreaVerts; }
    const CVertexArray* Outline() const { return m_pOutlineVerts; }
    BOOL Rescan() const { return m_bRescanArea; }

    int areaBuilds = 0;
    std::vector<const CAreaObjectBase*>* drawOrder = nullptr;

private:
    // Steps become inches per axis by dividing by that axis's resolution. With the fixture's 1000,
    // x = 3500 gives 3.5.
    static CVertex Vertex(const tagSCANMODEINFO* mode, int x, int y, int z) {
        CVertex v{};
        v.model[0] = static_cast<float>(x) / mode->Resolution[0];
        v.model[1] = static_cast<float>(y) / mode->Resolution[1];
        v.model[2] = static_cast<float>(z) / mode->Resolution[2];
        return v;
    }
};

// A family's view for the tests: 3 degrees about X per vertical mouse step,
// as the family-VEK previews turn.
class CTestScreen3D : public CViewScreen3D {
public:
    using CViewScreen3D::CViewScreen3D;

    // Every area object the screen creates is a CBoxArea3D, and each one records its draws into
    // this screen's drawOrder.
    CAreaObjectBase* CreateAreaObject() override {
        auto* object = new CBoxArea3D(m_pDlg);
        object->drawOrder = &drawOrder;
        return object;
    }
    // Only vertical movement turns the view. Moving up (a smaller y) gives +3 degrees about X and
    // moving down gives -3, whatever the distance. A purely horizontal move leaves the transform
    // as it was.
    void Rotate(C3DTransform* transform, const POINT* last, const POINT* now) override {
        if (now->y == last->y) {
            return;
        }
        float m[16];
        MakeRotationX(m, (now->y < last->y ? 3.0f : -3.0f) * GLVIEW_DEG_TO_RAD);
        transform->ApplyRotation(m);
    }
    // The result is null when the object at i is not a CBoxArea3D.
    CBoxArea3D* Box3D(int i) const { return dynamic_cast<CBoxArea3D*>(m_aAreas.GetAt(i)); }
    using CViewScreen3D::DrawRubberBand;

    std::vector<const CAreaObjectBase*> drawOrder;
};

class ViewScreenTest : public ::testing::Test {
protected:
    // Resolution is 1000 steps per inch on each axis, and the hard clip spans 0..8000 x 0..4000 x
    // 0..2000 steps (8 x 4 x 2 inches). m_mode must be filled in before m_info.Set converts it.
    void SetUp() override {
        CreatePictureDialog(m_dialog);
        std::memset(&m_mode, 0, sizeof m_mode);
        for (int i = 0; i < 3; ++i) {
            m_mode.Resolution[i] = kRes;
        }
        const int clip[6] = {0, 0, 0, 8000, 4000, 2000};
        std::memcpy(m_mode.HardClip, clip, sizeof clip);
        m_info.Set(m_mode);
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // The screen on the given areas; Init's result in initResult.
    std::unique_ptr<CTestScreen3D> Screen(const std::vector<Box>& boxes, int rescan = 0) {
        // The rescan argument lands in header word 6. Every call hands m_param a fresh block, so
        // m_param.GetArea afterwards refers to the latest screen's areas.
        m_param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(BlockOf(boxes, rescan).data()));
        auto screen = std::make_unique<CTestScreen3D>(&m_dialog);
        // The result is stored rather than asserted, so that tests such as the empty-area one can
        // still inspect a failed Init.
        initResult = screen->Init(m_dialog.GetDlgItem(kPictureControl), &m_info.GetConverted(),
                                  &m_param, "VEK-0", 1);
        return screen;
    }

    // The world point shown at a pixel (at the depth of the camera's target).
    static void Unproject(const C3DTransform& t, POINT pixel, float world[3]) {
        float ndc[3], w;
        t.WorldToNDC(t.GetCamera()->target, ndc, &w);
        t.PixelToNDC(&pixel, ndc[2], ndc);
        t.NDCToWorld(ndc, w, world);
    }
    // No w is wanted here, only the pixel the point lands on.
    static POINT ProjectPoint(const C3DTransform& t, const float world[3]) {
        float ndc[3];
        t.WorldToNDC(world, ndc, nullptr);
        POINT p;
        t.NDCToPixel(ndc, &p);
        return p;
    }
    // This is the orthographic window's height in world inches. A zoom in by 1.5 divides it by
    // 1.5.
    static float WindowHeight(const C3DTransform& t) {
        return t.GetCamera()->orthoTop - t.GetCamera()->orthoBottom;
    }
    static float WindowWidth(const C3DTransform& t) {
        return t.GetCamera()->orthoRight - t.GetCamera()->orthoLeft;
    }
    // Expects the world point shown at pt before an action to be shown there after it.
    template <class Action>
    static void ExpectPointStaysUnder(CTestScreen3D& screen, POINT pt, Action action) {
        float world[3];
        Unproject(*screen.GetTransform(), pt, world);
        action();
        const POINT after = ProjectPoint(*screen.GetTransform(), world);
        EXPECT_NEAR(after.x, pt.x, 1);
        EXPECT_NEAR(after.y, pt.y, 1);
    }
    // Button down and up happen at the same point with no move between them. This zooms in zoom
    // mode and turns nothing in rotate mode; the changed count is discarded.
    static void Click(CTestScreen3D& screen, POINT pt, UINT flags = MK_LBUTTON) {
        int changed = 0;
        screen.OnLButtonDown(flags, pt, &changed);
        screen.OnLButtonUp(flags, pt, nullptr, &changed);
    }

    CDialog m_dialog;
    tagSCANMODEINFO m_mode;
    CScanModeInfo m_info;
    // m_param is built from &m_info, so it must stay declared after m_info for m_info to be
    // constructed first.
    CScanParamRect m_param{&m_info};
    BOOL initResult = 0;
};

TEST_F(ViewScreenTest, InitPlacesTheOrthographicCameraOnTheAreas) {
    // A box twice as wide as high (8 x 4 inches) seen from the front.
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    CRect picture;
    m_dialog.GetDlgItem(kPictureControl)->GetClientRect(&picture);
    const CRect& view = screen->GetViewRect();
    // The view rect is six pixels narrower and six pixels shorter than the picture control's
    // client area.
    EXPECT_EQ(view.Width(), picture.Width() - 6);
    EXPECT_EQ(view.Height(), picture.Height() - 6);

    const C3DTransform& t = *screen->GetTransform();
    const tagGLVIEW_CAMERA& c = *t.GetCamera();
    EXPECT_EQ(c.projection, 0);
    // The viewport is inset 10 pixels from the view's left and right sides.
    EXPECT_EQ(c.viewport.left, 10);
    EXPECT_EQ(c.viewport.right, view.Width() - 10);
    // The pixel counts are inclusive, hence the +1 on each side.
    const float aspect = static_cast<float>(c.viewport.right - c.viewport.left + 1) /
                         static_cast<float>(c.viewport.bottom - c.viewport.top + 1);
    ASSERT_LT(aspect, 2.0f); // the box is the wider: the width is kept
    EXPECT_NEAR(c.orthoLeft, 0.0f, 1e-5f);
    EXPECT_NEAR(c.orthoRight, 8.0f, 1e-5f);
    // The box is 8 x 4 inches, so its aspect is 2. A viewport narrower than 2 keeps x at 0..8 and
    // stretches the height to 8/aspect about y = 2; with an aspect of 1.6, for example, the window
    // runs from y = -0.5 to 4.5.
    EXPECT_NEAR(WindowHeight(t), 8.0f / aspect, 1e-4f);
    EXPECT_NEAR((c.orthoTop + c.orthoBottom) / 2, 2.0f, 1e-5f);
    // The diagonal is sqrt(64 + 16 + 1) = 9, so the eye sits 45 inches in front of the target. The
    // target's z of 0.5 is the middle of the box's 0..1 inch depth.
    const float diagonal = std::sqrt(8.0f * 8 + 4 * 4 + 1);
    EXPECT_NEAR(c.eye[2] - c.target[2], 5 * diagonal, 1e-4f);
    EXPECT_NEAR(c.target[2], 0.5f, 1e-6f);

    // Every corner is projected inside the viewport.
    const CBoxArea3D* box = screen->Box3D(0);
    ASSERT_NE(box->Table(), nullptr);
    ASSERT_NE(box->Outline(), nullptr); // made empty for the outline points
    EXPECT_EQ(box->Outline()->GetSize(), 0);
    for (INT_PTR i = 0; i < box->Table()->GetSize(); ++i) {
        const int* s = box->Table()->GetAt(i).screen;
        // x gets one pixel of slack at the viewport edges for rounding; y must fall within the
        // viewport exactly.
        EXPECT_GE(s[0], c.viewport.left - 1);
        EXPECT_LE(s[0], c.viewport.right + 1);
        EXPECT_GE(s[1], c.viewport.top);
        EXPECT_LE(s[1], c.viewport.bottom);
    }
    // The axis symbol's camera: the main one turned -90 degrees about Z.
    float angles[3];
    screen->GetAxisTransform()->GetAngles(angles);
    EXPECT_EQ(angles[2], -90.0f);
}

TEST_F(ViewScreenTest, InitFailsWithoutAreas) {
    // The block has only its header, with an area count of 0.
    auto screen = Screen({});
    EXPECT_FALSE(initResult);
}

// A single point, or a flat set of points, has bounds without extent: the
// camera still gets a usable window and every projection stays finite.
TEST_F(ViewScreenTest, DegenerateBoundsGiveAUsableCamera) {
    // The three boxes are a single point, a line along x and a line along y, each with no depth.
    for (const Box& box : {Box{3000, 2000, 500, 3000, 2000, 500}, Box{1000, 2000, 0, 5000, 2000, 0},
                           Box{3000, 1000, 0, 3000, 3000, 0}}) {
        auto screen = Screen({box});
        ASSERT_TRUE(initResult);
        const C3DTransform& t = *screen->GetTransform();
        EXPECT_GT(WindowWidth(t), 0.0f);
        EXPECT_GT(WindowHeight(t), 0.0f);
        EXPECT_TRUE(std::isfinite(WindowWidth(t)) && std::isfinite(WindowHeight(t)));
        ASSERT_TRUE(screen->FitView());
        EXPECT_GT(WindowHeight(t), 0.0f);
        EXPECT_TRUE(std::isfinite(WindowHeight(t)));
        // The click happens in the default rotate mode, with no move between down and up, so it
        // must not shift or turn the view.
        Click(*screen, screen->ViewCentre());
        // The point is the box's middle in inches: the sum of two corners divided by 2 * 1000. For
        // the first box this gives (3.0, 2.0, 0.5).
        const float point[3] = {(box.x1 + box.x2) / 2000.0f, (box.y1 + box.y2) / 2000.0f,
                                (box.z1 + box.z2) / 2000.0f};
        const POINT p = ProjectPoint(t, point);
        EXPECT_NEAR(p.x, screen->ViewCentre().x, 2);
        EXPECT_NEAR(p.y, screen->ViewCentre().y, 2);
    }
}

TEST_F(ViewScreenTest, ClickZoomsInAndRightClickOutAboutThePoint) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    screen->SetMouseMode(VIEW3D_ZOOM);
    const C3DTransform& t = *screen->GetTransform();
    const float height = WindowHeight(t);
    const POINT pt{60, 45};
    ExpectPointStaysUnder(*screen, pt, [&] { Click(*screen, pt); });
    // The axis symbol's camera zooms by the same factor as the main camera.
    EXPECT_NEAR(WindowHeight(t), height / 1.5f, 1e-4f);
    EXPECT_NEAR(WindowHeight(*screen->GetAxisTransform()), height / 1.5f, 1e-4f);

    const POINT other{120, 80};
    ExpectPointStaysUnder(*screen, other, [&] {
        int changed = 0;
        screen->OnRButtonUp(0, other, nullptr, &changed);
    });
    // The right click's factor of 2/3 multiplies the height by 1.5, which brings it back to about
    // the starting height.
    EXPECT_NEAR(WindowHeight(t), height / 1.5f / 0.6666667f, 1e-3f);
    EXPECT_EQ(screen->GetMouseMode(), VIEW3D_ZOOM);

    // Outside the view, or in another mode, the clicks do nothing.
    const float now = WindowHeight(t);
    // A negative x lies left of the view rect, so this click is outside it.
    Click(*screen, POINT{-5, 10});
    screen->SetMouseMode(VIEW3D_MOVE);
    int changed = 0;
    screen->OnRButtonUp(0, pt, nullptr, &changed);
    // The comparison is exact: neither of the two ignored clicks touched the window.
    EXPECT_EQ(WindowHeight(t), now);
}

TEST_F(ViewScreenTest, ZoomRectangleFillsTheView) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    screen->SetMouseMode(VIEW3D_ZOOM);
    const C3DTransform& t = *screen->GetTransform();
    const float height = WindowHeight(t);
    // The band is 60 x 30 pixels and its centre is (70, 45).
    const CRect band(40, 30, 100, 60);
    float centre[3];
    Unproject(t, band.CenterPoint(), centre);
    int changed = 0;
    screen->OnLButtonDown(MK_LBUTTON, band.TopLeft(), &changed);
    // The intermediate move drags the rubber band; only the button-up applies the zoom.
    screen->OnMouseMove(MK_LBUTTON, POINT{70, 50}, nullptr, &changed);
    screen->OnMouseMove(MK_LBUTTON, band.BottomRight(), nullptr, &changed);
    screen->OnLButtonUp(MK_LBUTTON, band.BottomRight(), nullptr, &changed);
    const CRect& view = screen->GetViewRect();
    // The smaller of the two ratios is used, so the whole band stays visible in the view.
    const float factor = std::min(static_cast<float>(view.Width()) / band.Width(),
                                  static_cast<float>(view.Height()) / band.Height());
    EXPECT_NEAR(WindowHeight(t), height / factor, 1e-3f);
    const POINT shown = ProjectPoint(t, centre);
    EXPECT_NEAR(shown.x, screen->ViewCentre().x, 1);
    EXPECT_NEAR(shown.y, screen->ViewCentre().y, 1);
}

TEST_F(ViewScreenTest, WheelZoomsOneStepPerMessage) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    const C3DTransform& t = *screen->GetTransform();
    POINT inside = screen->GetViewRect().CenterPoint();
    // The wheel takes screen coordinates, unlike the button handlers, so the view's centre is
    // converted from dialog coordinates.
    m_dialog.ClientToScreen(&inside);
    float height = WindowHeight(t);
    // Deltas of 120 and 240 each zoom by exactly 1.1: one step per message, not per notch.
    for (short delta : {120, 240}) {
        EXPECT_TRUE(screen->OnMouseWheel(0, delta, inside));
        EXPECT_NEAR(WindowHeight(t), height / 1.1f, 1e-4f) << delta;
        height = WindowHeight(t);
    }
    EXPECT_TRUE(screen->OnMouseWheel(0, -120, inside));
    // 0.90909 is 1/1.1, so a zoom out undoes one step in.
    EXPECT_NEAR(WindowHeight(t), height / 0.90909f, 1e-4f);
    height = WindowHeight(t);
    POINT outside{screen->GetViewRect().right + 5, screen->GetViewRect().top};
    m_dialog.ClientToScreen(&outside);
    // A point 5 pixels right of the view is refused: the call returns false and the window is left
    // unchanged.
    EXPECT_FALSE(screen->OnMouseWheel(0, 120, outside));
    EXPECT_EQ(WindowHeight(t), height);
}

TEST_F(ViewScreenTest, TwoThreeDegreeTurnsEqualOneOfSixDegrees) {
    auto dragged = Screen({{0, 0, 0, 8000, 4000, 1000}});
    // Both screens get the same boxes; initResult checked afterwards belongs to the second.
    auto turned = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    int changed = 0;
    dragged->OnLButtonDown(MK_LBUTTON, POINT{50, 50}, &changed);
    // Moving from 50,50 to 50,40 is upward, giving +3 degrees, and the return value 1 reports a
    // change.
    EXPECT_EQ(dragged->OnMouseMove(MK_LBUTTON, POINT{50, 40}, nullptr, &changed), 1);
    EXPECT_EQ(dragged->OnMouseMove(MK_LBUTTON, POINT{50, 40}, nullptr, &changed), 0); // no move
    // Moving from 50,40 to 49,20 is upward again, so +3 more; the one-pixel change in x does not
    // matter to Rotate.
    EXPECT_EQ(dragged->OnMouseMove(MK_LBUTTON, POINT{49, 20}, nullptr, &changed), 1);
    dragged->OnLButtonUp(MK_LBUTTON, POINT{49, 20}, nullptr, &changed);
    float six[16];
    MakeRotationX(six, 6 * GLVIEW_DEG_TO_RAD);
    turned->GetTransform()->ApplyRotation(six);
    const float* a = dragged->GetTransform()->GetViewMatrix();
    const float* b = turned->GetTransform()->GetViewMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
    }
    // The areas were projected again through the turned camera.
    const auto& v = dragged->Box3D(0)->Table()->GetAt(7);
    const POINT p = ProjectPoint(*dragged->GetTransform(), v.model);
    EXPECT_EQ(v.screen[0], p.x);
    EXPECT_EQ(v.screen[1], p.y);
}

TEST_F(ViewScreenTest, ShiftDragMovesThePictureAndRestoresTheMode) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    const C3DTransform& t = *screen->GetTransform();
    const float* view = t.GetViewMatrix();
    const std::vector<float> before(view, view + 16);
    const POINT start{80, 60};
    float world[3];
    Unproject(t, start, world);
    int changed = 0;
    screen->OnLButtonDown(MK_LBUTTON | MK_SHIFT, start, &changed);
    // Shift held at button-down switches to move mode for this drag alone.
    EXPECT_EQ(screen->GetMouseMode(), VIEW3D_MOVE);
    screen->OnMouseMove(MK_LBUTTON | MK_SHIFT, POINT{95, 40}, nullptr, &changed);
    // Shift is already released at button-up, yet the mode still returns to rotate.
    screen->OnLButtonUp(MK_LBUTTON, POINT{95, 40}, nullptr, &changed);
    EXPECT_EQ(screen->GetMouseMode(), VIEW3D_ROTATE);
    EXPECT_EQ(std::vector<float>(view, view + 16), before); // moved, not turned
    const POINT moved = ProjectPoint(t, world);
    // Moving only translates the camera, so the world point grabbed at (80, 60) ends up under the
    // release point (95, 40).
    EXPECT_NEAR(moved.x, 95, 1);
    EXPECT_NEAR(moved.y, 40, 1);
}

TEST_F(ViewScreenTest, FitViewShowsEveryAreaAgain) {
    auto screen = Screen({{0, 0, 0, 2000, 1000, 500}, {6000, 3000, 0, 8000, 4000, 2000}});
    ASSERT_TRUE(initResult);
    screen->SetMouseMode(VIEW3D_ZOOM);
    // Two zoom clicks near the corner push part of the areas out of the viewport.
    Click(*screen, POINT{10, 10});
    Click(*screen, POINT{10, 10});
    ASSERT_TRUE(screen->FitView());
    const tagGLVIEW_CAMERA& c = *screen->GetTransform()->GetCamera();
    for (int a = 0; a < 2; ++a) {
        const auto* table = screen->Box3D(a)->Table();
        for (INT_PTR i = 0; i < table->GetSize(); ++i) {
            const int* s = table->GetAt(i).screen;
            EXPECT_GE(s[0], c.viewport.left - 1);
            EXPECT_LE(s[0], c.viewport.right + 1);
            EXPECT_GE(s[1], c.viewport.top - 1);
            EXPECT_LE(s[1], c.viewport.bottom + 1);
        }
    }
    // The top view fits at 0.9 of that.
    const float height = WindowHeight(*screen->GetTransform());
    screen->SetTopView(1);
    ASSERT_TRUE(screen->FitView());
    EXPECT_NEAR(WindowHeight(*screen->GetTransform()), height / 0.9f, 1e-3f);
}

TEST_F(ViewScreenTest, AreaListSelectionAddAndRemove) {
    const std::vector<Box> three = {
        {0, 0, 0, 1000, 1000, 0}, {2000, 0, 0, 3000, 1000, 0}, {4000, 0, 0, 5000, 1000, 0}};
    auto screen = Screen(three);
    ASSERT_TRUE(initResult);
    EXPECT_EQ(screen->GetAreaCount(), 3);
    // Index 0 is removed from three areas; the result is 1, the index of the last remaining area.
    EXPECT_EQ(screen->RemoveArea(0), 1); // the last of the two left
    EXPECT_EQ(screen->GetAreaOf(0)->x1, 2000);
    screen = Screen(three);
    EXPECT_EQ(screen->RemoveArea(2), 1);
    // An index past the end changes nothing and still returns 1, and two areas remain.
    EXPECT_EQ(screen->RemoveArea(7), 1); // no such area
    EXPECT_EQ(screen->GetAreaOf(2), nullptr);

    // The first area of the current block serves as a template for the new area.
    tagSCAN_AREA added = *m_param.GetArea(0);
    added.x1 = 7000;
    // The new area's index is returned, and that area becomes the selected one.
    EXPECT_EQ(screen->AddArea(&added), 2);
    EXPECT_EQ(screen->GetSelected(), 2);
    EXPECT_EQ(screen->GetAreaOf(2)->x1, 7000);
    tagSCAN_AREA broken = added;
    broken.nSize = 3;
    // A record whose nSize is 3 is refused with -1 and the count stays at 3.
    EXPECT_EQ(screen->AddArea(&broken), -1);
    EXPECT_EQ(screen->GetAreaCount(), 3);
}

TEST_F(ViewScreenTest, UpdateAreasRebuildsAndReattaches) {
    auto screen = Screen({{0, 0, 0, 1000, 1000, 0}, {2000, 0, 0, 3000, 1000, 0}});
    ASSERT_TRUE(initResult);
    // Init built each area's list once.
    EXPECT_EQ(screen->Box3D(0)->areaBuilds, 1);
    tagSCAN_AREA* area = m_param.GetArea(1);
    area->x2 = 3500;
    // Only area 1 is rebuilt, and the update selects it.
    ASSERT_TRUE(screen->UpdateAreas(&m_param, 1));
    EXPECT_EQ(screen->GetAreaOf(1)->x2, 3500);
    EXPECT_EQ(screen->GetSelected(), 1);
    EXPECT_EQ(screen->Box3D(1)->areaBuilds, 2);
    // Point 1 of the area list is (x2, y2, z1), so its x is 3500 / 1000 = 3.5 inches.
    EXPECT_NEAR(screen->Box3D(1)->AreaList()->GetAt(1).model[0], 3.5f, 1e-6f);
    // A rescan flag of 1 in header word 6 reaches BuildAreaVertices as its rescan argument.
    auto rescanned = Screen({{0, 0, 0, 1000, 1000, 0}}, 1);
    EXPECT_TRUE(rescanned->Box3D(0)->Rescan());
}

TEST_F(ViewScreenTest, BufferedDrawingFillsOnlyTheViewAndDrawsTheAxes) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    CRect client;
    m_dialog.GetClientRect(&client);
    CDC reference;
    CVirtualDC dialogDC;
    const RECT whole{0, 0, client.right, client.bottom};
    ASSERT_TRUE(dialogDC.Create(&reference, &whole));
    constexpr COLORREF kGrey = RGB(90, 90, 90);
    // The grey fill marks every pixel that DrawBuffered leaves alone.
    dialogDC.FillSolidRect(0, 0, client.right + 1, client.bottom + 1, kGrey);
    screen->DrawBuffered(&dialogDC);

    const CRect& view = screen->GetViewRect();
    // The view rect is half-open: left and top are painted white, while right and bottom lie
    // outside and stay grey.
    EXPECT_EQ(dialogDC.GetPixel(view.left - 1, view.top), kGrey);
    EXPECT_EQ(dialogDC.GetPixel(view.left, view.top), RGB(255, 255, 255));
    EXPECT_EQ(dialogDC.GetPixel(view.right - 1, view.bottom - 1), RGB(255, 255, 255));
    EXPECT_EQ(dialogDC.GetPixel(view.right, view.top), kGrey);
    // The axis symbol: a line of each colour near the lower left corner.
    int red = 0, green = 0, blue = 0;
    // This scans the 60 x 60 pixel square at the view's lower left corner.
    for (int y = view.bottom - 60; y < view.bottom; ++y) {
        for (int x = view.left; x < view.left + 60; ++x) {
            const COLORREF c = dialogDC.GetPixel(x, y);
            red += c == RGB(255, 0, 0);
            green += c == RGB(0, 255, 0);
            blue += c == RGB(0, 0, 255);
        }
    }
    EXPECT_GE(red, 15);
    EXPECT_GE(green, 15);
    EXPECT_EQ(blue, 0); // Z points at the viewer: not drawn
}

TEST_F(ViewScreenTest, RubberBandIsDrawnWithXorAndErasedAgain) {
    auto screen = Screen({{0, 0, 0, 8000, 4000, 1000}});
    ASSERT_TRUE(initResult);
    screen->SetMouseMode(VIEW3D_ZOOM);
    int changed = 0;
    screen->OnLButtonDown(MK_LBUTTON, POINT{10, 10}, &changed);
    CDC reference;
    CVirtualDC dc;
    const RECT whole{0, 0, 400, 300};
    ASSERT_TRUE(dc.Create(&reference, &whole));
    dc.FillSolidRect(0, 0, 401, 301, RGB(0, 0, 0));
    const CRect& view = screen->GetViewRect();
    const POINT start{10, 10};
    // The band's coordinates are view-relative, so its pixels lie offset by view.left and
    // view.top. XOR on black draws white.
    screen->DrawRubberBand(&dc, start, start, POINT{50, 40});
    EXPECT_EQ(dc.GetPixel(view.left + 10, view.top + 20), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(view.left + 30, view.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(view.left + 30, view.top + 20), RGB(0, 0, 0)); // hollow
    // The old band is drawn again to erase it by XOR before the new band to (70, 30) is drawn.
    screen->DrawRubberBand(&dc, start, POINT{50, 40}, POINT{70, 30});
    EXPECT_EQ(dc.GetPixel(view.left + 30, view.top + 39), RGB(0, 0, 0)); // old bottom erased
    EXPECT_EQ(dc.GetPixel(view.left + 60, view.top + 10), RGB(255, 255, 255));
    // Back on the start's row the band is empty: the last one is still erased.
    screen->DrawRubberBand(&dc, start, POINT{70, 30}, POINT{70, 10});
    for (int x = view.left; x < view.right; ++x) {
        for (int y = view.top; y < view.bottom; ++y) {
            ASSERT_EQ(dc.GetPixel(x, y), RGB(0, 0, 0)) << x << "," << y;
        }
    }
}

// The area objects of the framework: their copy, selection, drawing order,
// bounds and outline.
TEST_F(ViewScreenTest, AreaObjectsKeepTheirOwnCopy) {
    // A fresh object has no area until one is attached.
    CBoxArea3D object(&m_dialog);
    std::vector<const CAreaObjectBase*> order;
    object.drawOrder = &order;
    EXPECT_EQ(object.GetArea(), nullptr);
    tagSCAN_AREA area =
        *reinterpret_cast<const tagSCAN_AREA*>(BlockOf({{1, 2, 3, 4, 5, 6}}).data() + 8);
    // The two hard-clip corner triples are passed, the second one first.
    ASSERT_TRUE(object.Attach(&area, &m_mode.HardClip[3], &m_mode.HardClip[0]));
    // Editing the local record after Attach must not show through, which proves the object holds
    // its own copy.
    area.x1 = 99;
    EXPECT_EQ(object.GetArea()->x1, 1);
    const int corner[3] = {7, 8, 9};
    // Point 1 is the second corner, (x2, y2, z2).
    object.SetPoint(1, corner);
    EXPECT_EQ(object.GetArea()->x2, 7);
    EXPECT_EQ(object.GetArea()->z2, 9);
    tagSCAN_AREA bad = area;
    // A size of 46 is refused: the attach fails and the previous copy is kept.
    bad.nSize = 46;
    EXPECT_FALSE(object.Attach(&bad, &m_mode.HardClip[3], &m_mode.HardClip[0]));
    EXPECT_EQ(object.GetArea()->x2, 7); // the old copy stays

    // A single-point record is copied whole and reads zeros after it.
    tagSCAN_AREA point = area;
    point.nSize = SCAN_AREA_POINT_SIZE;
    ASSERT_TRUE(object.Attach(&point, &m_mode.HardClip[3], &m_mode.HardClip[0]));
    EXPECT_EQ(object.GetArea()->x2, 0);

    // Nothing built yet: no bounds, no outline, projection skips the lists.
    float min[3] = {-1, -1, -1}, max[3] = {-2, -2, -2};
    // No lists have been built yet, so the call fails and min is left untouched.
    EXPECT_FALSE(object.GetModelBounds(nullptr, min, max, TRUE));
    EXPECT_EQ(min[0], -1);
    C3DSoftTransform camera;
    // With no lists, projection and outline drawing have nothing to do, and the white pixel stays
    // white.
    object.TransformVertices(&camera);
    CDC reference;
    CVirtualDC dc;
    const RECT small{0, 0, 9, 9};
    ASSERT_TRUE(dc.Create(&reference, &small));
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 255, 255));
    object.DrawOutline(&dc);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));

    // Bounds extend the given ones without init.
    object.BuildTableVertices(&m_mode, object.GetArea());
    float lo[3] = {-5, 0, 0}, hi[3] = {0, 0, 0};
    // With init FALSE the bounds only widen the given ones. lo[0] stays at -5, and hi[1] rises
    // from 0 to y1's 0.002.
    EXPECT_TRUE(object.GetModelBounds(nullptr, lo, hi, FALSE));
    EXPECT_EQ(lo[0], -5);
    EXPECT_FLOAT_EQ(hi[1], 0.002f);

    CAreaObjectArray array;
    CBoxArea3D second(&m_dialog);
    second.drawOrder = &order;
    array.Add(&object);
    array.Add(&second);
    array.Select(0);
    EXPECT_TRUE(object.IsSelected());
    // The selected object is drawn last, and Draw returns its index, 0.
    EXPECT_EQ(array.Draw(&dc), 0);
    EXPECT_EQ(order, (std::vector<const CAreaObjectBase*>{&second, &object}));
    array.Select(-1);
    EXPECT_FALSE(object.IsSelected() || second.IsSelected());
    order.clear();
    // With nothing selected the objects are drawn in list order and Draw returns -1.
    EXPECT_EQ(array.Draw(&dc), -1);
    EXPECT_EQ(order, (std::vector<const CAreaObjectBase*>{&object, &second}));
    array.RemoveAll();
}

// The picture control passes the mouse to the dialog in its coordinates.
class CRecordingDialog : public CDialog {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        POINT point;
    };
    std::vector<Received> received;

protected:
    // Every message from WM_MOUSEMOVE to WM_MOUSEWHEEL is recorded with its signed coordinates and
    // consumed. That range covers all the messages this test sends.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
            received.push_back({message, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ViewScreenTest, PictureControlForwardsTheMouseToTheDialog) {
    CRecordingDialog dialog;
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 200 150\n"
                                    "control static 1086 30 20 100 80 "
                                    "WS_CHILD|WS_VISIBLE|SS_NOTIFY|SS_BLACKFRAME\n",
                                    t, error));
    dialog.SetTemplate(t);
    ASSERT_TRUE(dialog.Create(0));
    CPictCtrl picture;
    ASSERT_TRUE(picture.SubclassDlgItem(kPictureControl, &dialog));
    CRect rect;
    picture.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    // A positive offset makes a missing translation of the coordinates show up as a failure.
    ASSERT_GT(rect.left, 0);

    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                             WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE};
    for (UINT message : messages) {
        picture.SendMessage(message, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 7));
    }
    ASSERT_EQ(dialog.received.size(), std::size(messages));
    for (size_t i = 0; i < std::size(messages); ++i) {
        EXPECT_EQ(dialog.received[i].message, messages[i]);
        EXPECT_EQ(dialog.received[i].wParam, MK_LBUTTON | MK_SHIFT);
        // Point (5, 7) in the control arrives as the control's position in the dialog plus (5, 7).
        EXPECT_EQ(dialog.received[i].point.x, rect.left + 5);
        EXPECT_EQ(dialog.received[i].point.y, rect.top + 7);
    }
    dialog.received.clear();
    // The wheel's position is in screen coordinates and arrives unchanged, along with the negative
    // delta packed into wParam's high word.
    picture.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)),
                        MAKELPARAM(400, 300));
    ASSERT_EQ(dialog.received.size(), 1u);
    EXPECT_EQ(dialog.received[0].wParam, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)));
    EXPECT_EQ(dialog.received[0].point.x, 400);
    EXPECT_EQ(dialog.received[0].point.y, 300);
    dialog.DestroyWindow();
}

} // namespace
} // namespace view_screen
