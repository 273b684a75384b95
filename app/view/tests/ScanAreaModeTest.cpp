// The main view's scan-area mode driven by Qt mouse input on the offscreen
// view, on the plane sample scan (VEK-0 machine) and a rotary scan made
// here: each rescan kind asks for its gesture, which adds one picked area of its scan mode, a
// click on the background adds none (and drops them all for the kinds whose
// click means "start again"), a rotary line clicked without a drag is a full
// turn, plane kinds refuse a turntable that does not turn about Y, Ctrl+Z
// takes back the newest picked area only, and the status pane shows the
// surface cursor's position.
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/frame/ProgStatusBar.h"
#include "app/rescan/tests/RescanModeRecords.h"
#include "app/selection/ScanToolSetup.h"
#include "app/selection/Select.h"
#include "app/selection/SelectPlanar.h"
#include "app/selection/SelectPoint.h"
#include "app/selection/SelectScanEx.h"
#include "app/shell/CommandTable.h"
#include "app/shell/MainFrameIds.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RotaryObject.h"
#include "model/scan/ScanHeader.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/ui/qt/WindowAccess.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The driver's modes: a rotary mode, a plane mode on a turntable about Y and
// a plane mode without a turntable.
constexpr int ROTARY_MODE = 0;
constexpr int TURNTABLE_MODE = 1;
constexpr int PLANE_MODE = 2;

constexpr const char* PLANE_SAMPLE = "plane-scan.vkj";
// A rotary scan about the vertical axis made in the test (the rotary sample
// turns about a horizontal axis, which the rotary tools have no geometry for).
constexpr const char* ROTARY_SCAN = nullptr;

// A top-left pixel with no data under it.
const QPoint BACKGROUND(3, 3);

// The text an update handler gave its pane.
class CPaneText : public CCmdUI {
public:
    explicit CPaneText(UINT id) { m_nID = id; }
    void SetText(LPCTSTR text) override { shown = text != nullptr ? text : ""; }
    std::string shown = "(not set)";
};

class ScanAreaMode : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The turntable's reach covers the sample scans (a metre each way, 5 cm deep).
        tagSCANMODEINFO turntable = TurntableModeRecord();
        const int reach[6] = {-40000, -40000, -2000, 40000, 40000, 2000};
        std::copy(std::begin(reach), std::end(reach), std::begin(turntable.HardClip));
        m_drv.m_modes = {RotaryModeRecord(), turntable, m_drv.m_modes[0]};
        m_host.m_getDrvIf = [this](BOOL, BOOL) { return static_cast<CSkavoBaseDrvIf*>(&m_drv); };
        OpenProgram();
        m_pWidget = ui::WidgetOf(View());
        ASSERT_NE(m_pWidget, nullptr);
    }

    void OpenScan(const char* name) {
        if (name == ROTARY_SCAN) {
            AddRotaryScan();
            return;
        }
        const std::string path = std::string(SKAVO_SAMPLES_DIR) + "/" + name;
        m_pDoc = dynamic_cast<CSkavoDoc*>(m_pTemplate->OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_pDoc, nullptr) << path;
        ASSERT_TRUE(m_pDoc->HasData()) << path;
        Pump();
    }
    // A ridged cylinder scanned in the rotary mode: 72 angles 5 degrees apart
    // on 20 rows 100 steps apart, about 40 mm from the axis; seen from the side.
    void AddRotaryScan() {
        constexpr int ANGLES = 72, ROWS = 20, ANGLE_STEP = 50, ROW_PITCH = 100;
        m_pDoc = dynamic_cast<CSkavoDoc*>(m_pTemplate->OpenDocumentFile(nullptr)); // a new one
        ASSERT_NE(m_pDoc, nullptr);
        auto rotary = std::make_unique<C3DRotaryObject>();
        rotary->Reset();
        const tagSCAN_PARAM block{};
        FillScanHeader(rotary->m_header, m_drv.m_modes[ROTARY_MODE], block);
        RefreshWorkCoordSys(rotary->m_header);
        tagSCAN_AREA* area = rotary->GetAreaParam();
        area->x1 = 0;
        area->x2 = (ANGLES - 1) * ANGLE_STEP;
        area->y1 = 0;
        area->y2 = (ROWS - 1) * ROW_PITCH;
        area->nPitchX = ANGLE_STEP;
        area->nPitchY = ROW_PITCH;
        area->nLineMode = 3;
        std::vector<tagSCAN_POINT> line(ANGLES);
        for (int r = 0; r < ROWS; ++r) {
            for (int i = 0; i < ANGLES; ++i) {
                line[static_cast<size_t>(i)] =
                    tagSCAN_POINT{i * ANGLE_STEP, r * ROW_PITCH, 1500 + 60 * ((i + r) % 3), 1};
            }
            rotary->AddScanData(line.data(), static_cast<int>(line.size() * sizeof(line[0])), FALSE,
                                nullptr);
        }
        // As after a first rotary scan: turned upright (the axis along z).
        C3DObjComplex& objects = *Doc()->m_pObjects;
        objects.m_objRot[0] = 90.0f;
        rotary->UpdateWorldCoords(objects.m_objRot);
        rotary->CreatePolyMesh(FALSE, nullptr, nullptr);
        objects.Add(rotary.release());
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_INITIAL);
        View()->SetCameraAngles(60.0f, 0.0f, 30.0f);
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        Pump();
    }

    // The rescan of the kind chosen as the user chooses it.
    void StartRescan(int kind) {
        Command(kind == SCAN_TOOL_PICK ? ID_RESCAN : CommandOfKind(kind));
        Pump();
        ASSERT_TRUE(View()->IsAreaMode());
        ASSERT_EQ(View()->GetToolKind(), kind);
    }
    static UINT CommandOfKind(int kind) {
        switch (kind) {
        case SCAN_TOOL_ROTARY:
            return ID_RESCAN_FIRST;
        case SCAN_TOOL_PLANAR:
            return ID_RESCAN_FIRST + 1;
        case SCAN_TOOL_LINE_ROTARY:
            return ID_RESCAN_FIRST + 2;
        case SCAN_TOOL_LINE_PLANAR:
            return ID_RESCAN_FIRST + 3;
        default:
            return ID_RESCAN_FIRST + 4;
        }
    }

    // The pixel of a vertex of the first object that the pick tool finds
    // there, near the given fractions of its rows and points.
    QPoint PickablePixel(double rowFraction, double pointFraction) {
        C3DObject* object = Doc()->m_pObjects->GetAt(0);
        CSelect probe(View()->GetDevice());
        const INT_PTR rows = object->m_grid.GetSize();
        const auto r0 = static_cast<INT_PTR>(rowFraction * static_cast<double>(rows - 1));
        for (INT_PTR dr = 0; dr < rows; ++dr) {
            const INT_PTR r = (r0 + dr) % rows;
            CVertexArray& row = *object->m_grid[r];
            const INT_PTR n = row.GetSize();
            const auto i0 = static_cast<INT_PTR>(pointFraction * static_cast<double>(n - 1));
            for (INT_PTR di = 0; di < n; ++di) {
                CVertex& v = row.ElementAt((i0 + di) % n);
                if (v.m_pViewVertex == nullptr) {
                    continue;
                }
                const POINT* p = v.m_pViewVertex->GetPixel(0);
                if (p->x > 5 && p->y > 5 && probe.PickVertex(p->x, p->y) == &v) {
                    return QPoint(p->x, p->y);
                }
            }
        }
        ADD_FAILURE() << "no pickable vertex";
        return QPoint(0, 0);
    }
    // The pixel of a raw point of the plane tool's mode on its turntable position.
    QPoint PlanePixel(int x, int y) {
        auto* planar = dynamic_cast<CSelectPlanar*>(View()->GetScanTool());
        EXPECT_NE(planar, nullptr);
        if (planar == nullptr) {
            return QPoint(0, 0);
        }
        IGLViewScreen* screen = View()->GetDevice()->GetScreenCtrl()->GetActiveScreen();
        const int raw[3] = {x, y, 0};
        POINT pt{0, 0};
        planar->RawToPixel(raw, &pt, planar->UpdateSurfaceIndex(screen->GetTransform()),
                           screen->GetTransform());
        return QPoint(pt.x, pt.y);
    }

    void Press(QPoint at) { QTest::mousePress(m_pWidget, Qt::LeftButton, Qt::NoModifier, at); }
    void Release(QPoint at) { QTest::mouseRelease(m_pWidget, Qt::LeftButton, Qt::NoModifier, at); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        QTest::mouseMove(m_pWidget, (from + to) / 2);
        QTest::mouseMove(m_pWidget, to);
        Release(to);
    }
    void Click(QPoint at) {
        Press(at);
        Release(at);
    }

    int AreasOf(int mode) const {
        const CScanAreaParamArray2D& areas = View()->GetScanAreas();
        return mode < areas.GetModeCount() ? static_cast<int>(areas.GetMode(mode).size()) : 0;
    }
    int AllAreas() const {
        int n = 0;
        for (int mode = 0; mode < View()->GetScanAreas().GetModeCount(); ++mode) {
            n += AreasOf(mode);
        }
        return n;
    }
    const tagSCAN_AREA& NewestArea(int mode) const {
        return *View()->GetScanAreas().GetMode(mode).back().pArea;
    }

    // Each kind's gesture: a drag over the data (a click for the point tool).
    void PickWithKind(int kind) {
        switch (kind) {
        case SCAN_TOOL_POINT:
            Click(PickablePixel(0.5, 0.5));
            break;
        case SCAN_TOOL_PLANAR:
            Drag(QPoint(100, 180), QPoint(300, 320));
            break;
        case SCAN_TOOL_LINE_PLANAR:
            Drag(QPoint(200, 180), QPoint(200, 320));
            break;
        case SCAN_TOOL_PICK: // beside the plane sample's rescan of its middle
            Drag(PickablePixel(0.75, 0.2), PickablePixel(0.95, 0.5));
            break;
        default: // the rotary tools
            Drag(PickablePixel(0.3, 0.4), PickablePixel(0.6, 0.5));
            break;
        }
        Pump();
    }

    CScriptedDrvIf m_drv;
    QWidget* m_pWidget = nullptr;
};

struct KindCase {
    int kind;
    const char* sample;
    int mode;                 // the scan mode its areas go to
    int areasAfterBackground; // a click on the background then
    const char* gesture;      // what the status bar asks for while picking
};

class EachKind : public ScanAreaMode, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EachKind, ItsGestureAddsOneAreaOfItsModeAndABackgroundClickNone) {
    const KindCase& c = GetParam();
    OpenScan(c.sample);
    StartRescan(c.kind);
    const std::string hint = Frame()->GetStatusBar()->GetPaneText(0).GetString();
    EXPECT_EQ(hint.rfind(c.gesture, 0), 0u) << hint;
    PickWithKind(c.kind);
    EXPECT_EQ(AreasOf(c.mode), 1);
    EXPECT_EQ(AllAreas(), 1);
    if (c.kind != SCAN_TOOL_PICK) {
        EXPECT_NE(View()->GetScanTool(), nullptr);
    }
    Click(BACKGROUND);
    Pump();
    EXPECT_EQ(AllAreas(), c.areasAfterBackground);
    EXPECT_EQ(AreasOf(c.mode), c.areasAfterBackground);
    EXPECT_TRUE(View()->IsAreaMode());
}

// Kinds 0, 4 and 6 take a click as "start again"; the others ignore it.
INSTANTIATE_TEST_SUITE_P(
    ScanAreaMode, EachKind,
    ::testing::Values(KindCase{SCAN_TOOL_PICK, PLANE_SAMPLE, PLANE_MODE, 0, "Drag a box"},
                      KindCase{SCAN_TOOL_POINT, PLANE_SAMPLE, TURNTABLE_MODE, 1, "Click a point"},
                      KindCase{SCAN_TOOL_POINT, ROTARY_SCAN, ROTARY_MODE, 1, "Click a point"},
                      KindCase{SCAN_TOOL_ROTARY, ROTARY_SCAN, ROTARY_MODE, 1, "Drag a box"},
                      KindCase{SCAN_TOOL_PLANAR, PLANE_SAMPLE, TURNTABLE_MODE, 0, "Drag a box"},
                      KindCase{SCAN_TOOL_LINE_ROTARY, ROTARY_SCAN, ROTARY_MODE, 1, "Drag a line"},
                      KindCase{SCAN_TOOL_LINE_PLANAR, PLANE_SAMPLE, TURNTABLE_MODE, 0,
                               "Drag a line"}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        return "Kind" + std::to_string(info.param.kind) + "Mode" + std::to_string(info.param.mode);
    });

// The box of a plane drag is the one under the mouse, in the turntable
// mode's steps (within a pixel's worth of steps).
TEST_F(ScanAreaMode, APlaneDragBecomesTheBoxUnderTheMouse) {
    OpenScan(PLANE_SAMPLE);
    StartRescan(SCAN_TOOL_PLANAR);
    const QPoint from = PlanePixel(1000, 2000);
    const QPoint to = PlanePixel(3000, 5000);
    const QPoint step = PlanePixel(1000, 2000) - PlanePixel(0, 0);
    const int stepsPerPixel = 1 + 1000 / std::max(1, std::abs(step.x()));
    Drag(from, to);
    ASSERT_EQ(AreasOf(TURNTABLE_MODE), 1);
    const tagSCAN_AREA& area = NewestArea(TURNTABLE_MODE);
    EXPECT_NEAR(area.x1, 1000, stepsPerPixel);
    EXPECT_NEAR(area.y1, 2000, stepsPerPixel);
    EXPECT_NEAR(area.x2, 3000, stepsPerPixel);
    EXPECT_NEAR(area.y2, 5000, stepsPerPixel);
}

TEST_F(ScanAreaMode, ABackgroundClickWithThePointToolAddsNoPoint) {
    OpenScan(PLANE_SAMPLE);
    StartRescan(SCAN_TOOL_POINT);
    Click(BACKGROUND);
    EXPECT_EQ(AllAreas(), 0);
    auto* point = dynamic_cast<CSelectPoint*>(View()->GetScanTool());
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->GetPoints().empty());
}

TEST_F(ScanAreaMode, ARotaryLineClickedWithoutADragIsAFullTurn) {
    OpenScan(ROTARY_SCAN);
    StartRescan(SCAN_TOOL_LINE_ROTARY);
    Click(PickablePixel(0.5, 0.5));
    ASSERT_EQ(AreasOf(ROTARY_MODE), 1);
    const tagSCAN_AREA& area = NewestArea(ROTARY_MODE);
    const tagSCANMODEINFO& mode = m_drv.m_modes[ROTARY_MODE];
    EXPECT_EQ(area.x1, mode.HardClip[0]);
    EXPECT_EQ(area.x2, mode.HardClip[3]);
    EXPECT_EQ(area.y1, area.y2); // at the clicked height
}

// The plane kinds have no geometry for a turntable that does not turn about
// Y, and neither has the point tool on plane data, whose points it scans in
// that mode: choosing one says that the scanner cannot rescan the data that
// way and leaves the view as it was, out of the scan-area mode or in it with
// the kind and the areas picked before.
TEST_F(ScanAreaMode, PlaneKindsAndPointsOnPlaneDataRefuseATurntableNotAboutY) {
    m_drv.m_modes[TURNTABLE_MODE].RotateAxis = 1;
    OpenScan(PLANE_SAMPLE);
    CString expected;
    expected.LoadString(IDS_CANNOT_RESCAN_THIS_WAY);
    for (const bool picking : {false, true}) {
        if (picking) {
            StartRescan(SCAN_TOOL_PICK);
            PickWithKind(SCAN_TOOL_PICK);
            ASSERT_EQ(AreasOf(PLANE_MODE), 1);
        }
        const int toolKind = View()->GetToolKind();
        for (const int kind : {SCAN_TOOL_PLANAR, SCAN_TOOL_LINE_PLANAR, SCAN_TOOL_POINT}) {
            const std::string what = std::to_string(kind) + (picking ? " while picking" : "");
            ScriptedMessageBox boxes;
            Command(CommandOfKind(kind));
            Pump();
            ASSERT_EQ(boxes.Calls().size(), 1u) << what;
            EXPECT_EQ(boxes.Calls()[0].text, expected) << what;
            EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_EQ(View()->IsAreaMode(), picking) << what;
            EXPECT_EQ(View()->GetToolKind(), toolKind) << what;
            EXPECT_EQ(AllAreas(), picking ? 1 : 0) << what;
            if (!picking) {
                EXPECT_EQ(View()->GetScanTool(), nullptr) << what;
            }
        }
    }
}

// A kind whose tool cannot be made (here the scanner's connection is lost
// just as the tool is made) leaves the view in the mode it was in, with what
// that mode shows: the coordinates mode its bar, the select mode its
// sub-mode; the modes before it stay what they were.
TEST_F(ScanAreaMode, AToolThatCannotBeMadeLeavesTheModeAsItWas) {
    OpenScan(PLANE_SAMPLE);
    m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* {
        return View()->IsAreaMode() ? nullptr : &m_drv;
    };
    struct Case {
        const char* what;
        UINT command;
        int mouseMode;
        int selectMode;
        bool bar;
    };
    const Case cases[] = {
        {"coordinates", ID_VIEW_COORDINATES, CSkavoView::MOUSE_MODE_COORDINATES,
         CSkavoView::SELECT_MODE_NONE, true},
        {"rectangle selection", ID_SELECT_RECT, CSkavoView::MOUSE_MODE_SELECT,
         CSkavoView::SELECT_MODE_RECT, false},
        {"move", ID_MOVE_VIEW, CSkavoView::MOUSE_MODE_MOVE, CSkavoView::SELECT_MODE_NONE, false},
    };
    for (const Case& c : cases) {
        Command(ID_ROTATE_VIEW);
        Command(c.command);
        Pump();
        ASSERT_EQ(View()->GetMouseMode(), c.mouseMode) << c.what;
        ASSERT_EQ(View()->m_pCoordBar != nullptr, c.bar) << c.what;
        const int prevMouseMode = View()->m_nPrevMouseMode;
        const int prevSelectMode = View()->m_nPrevSelectMode;
        Command(CommandOfKind(SCAN_TOOL_PLANAR));
        Pump();
        EXPECT_FALSE(View()->IsAreaMode()) << c.what;
        EXPECT_EQ(View()->GetMouseMode(), c.mouseMode) << c.what;
        EXPECT_EQ(View()->GetSelectMode(), c.selectMode) << c.what;
        EXPECT_EQ(View()->m_pCoordBar != nullptr, c.bar) << c.what;
        EXPECT_EQ(View()->m_nPrevMouseMode, prevMouseMode) << c.what;
        EXPECT_EQ(View()->m_nPrevSelectMode, prevSelectMode) << c.what;
    }
}

// A box keeps a pointer to the scan it was picked on; that scan deleted
// before the Scan command (the Scan List's Delete, an undo after leaving the
// mode), the box goes with it, so that the Scan command never reads the
// freed scan.
TEST_F(ScanAreaMode, ABoxWhoseScanWasDeletedGoesWithIt) {
    OpenScan(PLANE_SAMPLE);
    StartRescan(SCAN_TOOL_PICK);
    PickWithKind(SCAN_TOOL_PICK);
    ASSERT_EQ(AreasOf(PLANE_MODE), 1);
    C3DObject* scan = Doc()->m_pObjects->GetAt(0);
    Doc()->m_pObjects->RemoveAt(0);
    delete scan;
    Doc()->UpdateAllViews(nullptr, UPDATE_HINT_REMOVE_DELETED);
    Pump();
    EXPECT_EQ(AllAreas(), 0);
}

// Ctrl+Z in the mode takes back the newest picked area of the tool's mode
// and its overlay, never a step of the document.
TEST_F(ScanAreaMode, CtrlZTakesBackOnlyTheNewestPickedArea) {
    struct Case {
        int kind;
        int mode;
    } cases[] = {{SCAN_TOOL_PICK, PLANE_MODE}, {SCAN_TOOL_PLANAR, TURNTABLE_MODE}};
    OpenScan(PLANE_SAMPLE);
    Doc()->PushUndoSnapshot();
    const int undoStep = Doc()->m_undo.GetCur();
    ASSERT_GE(undoStep, 0);
    for (const Case& c : cases) {
        StartRescan(c.kind);
        if (c.kind == SCAN_TOOL_PICK) {
            // Both beside the rescan of the middle, which would cut them.
            Drag(PickablePixel(0.02, 0.1), PickablePixel(0.15, 0.3));
            Drag(PickablePixel(0.75, 0.6), PickablePixel(0.95, 0.9));
        } else {
            Drag(PlanePixel(100, 200), PlanePixel(400, 500));
            Drag(PlanePixel(500, 600), PlanePixel(900, 1200));
        }
        ASSERT_EQ(AreasOf(c.mode), 2) << c.kind;
        const tagSCAN_AREA first = *View()->GetScanAreas().GetMode(c.mode).front().pArea;
        QTest::keyClick(m_pWidget, Qt::Key_Z, Qt::ControlModifier);
        Pump();
        ASSERT_EQ(AreasOf(c.mode), 1) << c.kind;
        const tagSCAN_AREA& kept = NewestArea(c.mode);
        EXPECT_EQ(kept.x1, first.x1) << c.kind;
        EXPECT_EQ(kept.y2, first.y2) << c.kind;
        if (auto* planar = dynamic_cast<CSelectPlanar*>(View()->GetScanTool())) {
            EXPECT_EQ(planar->GetPlanarAreas().size(), 1u);
        }
        EXPECT_EQ(Doc()->m_undo.GetCur(), undoStep) << c.kind;
        EXPECT_TRUE(Doc()->HasData());
    }
}

TEST_F(ScanAreaMode, TheStatusPaneShowsTheSurfaceCursorsPosition) {
    OpenScan(PLANE_SAMPLE);
    CPaneText before(ID_INDICATOR_AREA);
    ASSERT_TRUE(View()->OnCmdMsg(ID_INDICATOR_AREA, CN_UPDATE_COMMAND_UI, &before, nullptr));
    EXPECT_EQ(before.shown, "");
    StartRescan(SCAN_TOOL_POINT);
    // From a point beside it: the pointer may rest there already (an earlier
    // case of the process moved it so), and a move to where it is is none.
    const QPoint at = PickablePixel(0.5, 0.5);
    QTest::mouseMove(m_pWidget, at + QPoint(2, 2));
    QTest::mouseMove(m_pWidget, at);
    Pump();
    auto* cursor = dynamic_cast<CSelectScanEx*>(View()->GetScanTool());
    ASSERT_NE(cursor, nullptr);
    CPaneText after(ID_INDICATOR_AREA);
    ASSERT_TRUE(View()->OnCmdMsg(ID_INDICATOR_AREA, CN_UPDATE_COMMAND_UI, &after, nullptr));
    EXPECT_NE(after.shown.find("[mm]"), std::string::npos) << after.shown;
    EXPECT_EQ(after.shown, cursor->GetText().GetString());
    // The message pane keeps the mode's hint over the frame's prompts.
    const std::string hint = Frame()->GetStatusBar()->GetPaneText(0).GetString();
    EXPECT_EQ(hint.rfind("Click a point", 0), 0u) << hint;
}

TEST_F(ScanAreaMode, ThePlaneGuideTurnsTheCameraAboutTheTurntableOnly) {
    OpenScan(PLANE_SAMPLE);
    StartRescan(SCAN_TOOL_PLANAR);
    float x0 = 0, y0 = 0, z0 = 0;
    View()->GetCameraAngles(&x0, &y0, &z0);
    EXPECT_FLOAT_EQ(x0, 90.0f); // facing the turntable
    // Space held: a rotate drag.
    QTest::keyPress(m_pWidget, Qt::Key_Space);
    Press(QPoint(300, 200));
    QTest::mouseMove(m_pWidget, QPoint(340, 260));
    Release(QPoint(340, 260));
    QTest::keyRelease(m_pWidget, Qt::Key_Space);
    float x = 0, y = 0, z = 0;
    View()->GetCameraAngles(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, x0);
    EXPECT_FLOAT_EQ(y, y0);
    EXPECT_FLOAT_EQ(z, z0 - 20.0f);
    // The arrows turn by one degree about the turntable; Up and Down not at all.
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(m_pWidget, key);
    }
    View()->GetCameraAngles(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, x0);
    EXPECT_FLOAT_EQ(z, z0 - 19.0f);
}

TEST_F(ScanAreaMode, ARightClickEndsTheModeWithTheToolAndItsGuides) {
    OpenScan(PLANE_SAMPLE);
    StartRescan(SCAN_TOOL_LINE_PLANAR);
    IGLViewScreen* screen = View()->GetDevice()->GetScreenCtrl()->GetActiveScreen();
    EXPECT_EQ(screen->GetProjectionType(), GLVIEW_PROJECTION_ORTHOGRAPHIC);
    const int buffersWithCursor = View()->GetDevice()->GetVertexBufferCtrl()->GetCount();
    QTest::mouseClick(m_pWidget, Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
    Pump();
    EXPECT_FALSE(View()->IsAreaMode());
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ROTATE);
    EXPECT_EQ(View()->GetScanTool(), nullptr);
    EXPECT_EQ(screen->GetProjectionType(), GLVIEW_PROJECTION_PERSPECTIVE);
    // The reference overlay of the surface cursor is gone.
    EXPECT_LT(View()->GetDevice()->GetVertexBufferCtrl()->GetCount(), buffersWithCursor);
}

// The red overlays of the picked areas (and the surface cursor's reference
// overlay) live in the device's buffer list while the tool keeps pointing at
// them. Whatever the view does to that list (the Scan List's Delete, which
// removes the buffers of deleted objects; leaving the mode, which hides the
// cursor and does the same; an edit, after which every buffer is built
// again), every buffer the tool holds is still one of the list, the picked
// area keeps its overlay, and taking the area back leaves every object's
// buffer in place.
TEST_F(ScanAreaMode, ToolOverlaysOutliveTheViewsRemovalsAndRebuilds) {
    enum Action { SCAN_LIST_DELETE, LEAVE_MODE, EDIT };
    struct Case {
        int kind;
        const char* sample;
    } cases[] = {{SCAN_TOOL_POINT, PLANE_SAMPLE},
                 {SCAN_TOOL_PLANAR, PLANE_SAMPLE},
                 {SCAN_TOOL_LINE_PLANAR, PLANE_SAMPLE},
                 {SCAN_TOOL_ROTARY, ROTARY_SCAN},
                 {SCAN_TOOL_LINE_ROTARY, ROTARY_SCAN}};
    IGLViewVertexBufferCtrl* list = nullptr;
    const auto inList = [&](IGLViewVertexBuffer* buffer) {
        return std::find(list->Begin(), list->End(), buffer) != list->End();
    };
    const auto overlays = [](const CSelect* tool) {
        std::vector<IGLViewVertexBuffer*> buffers;
        tool->CollectOverlays(buffers);
        return buffers;
    };
    ScriptedMessageBox boxes;
    for (const Case& c : cases) {
        for (const Action action : {SCAN_LIST_DELETE, LEAVE_MODE, EDIT}) {
            const std::string what =
                "kind " + std::to_string(c.kind) + ", action " + std::to_string(action);
            OpenScan(c.sample);
            StartRescan(c.kind);
            PickWithKind(c.kind);
            ASSERT_EQ(AllAreas(), 1) << what;
            CSelect* tool = View()->GetScanTool();
            ASSERT_NE(tool, nullptr) << what;
            list = View()->GetDevice()->GetVertexBufferCtrl();
            std::vector<IGLViewVertexBuffer*> cursor;
            if (auto* scanEx = dynamic_cast<CSelectScanEx*>(tool)) {
                scanEx->CollectCursorOverlays(cursor);
            }
            const size_t held = overlays(tool).size();
            ASSERT_GT(held, cursor.size()) << what << ": the area has its overlay";

            switch (action) {
            case SCAN_LIST_DELETE: {
                // The last scan of the tree (the plane sample's rescan of
                // its middle; the rotary scan itself).
                C3DObjArray all;
                Doc()->m_pObjects->CollectAll(all);
                Doc()->DeleteObjects({all[all.GetSize() - 1]});
                Doc()->UpdateAllViews(nullptr, UPDATE_HINT_REMOVE_DELETED);
                Doc()->UpdateAllViews(nullptr, UPDATE_HINT_ADD_ALL);
                break;
            }
            case LEAVE_MODE:
                Command(ID_CANCEL_AREA_MODE);
                break;
            case EDIT:
                Command(ID_INVERT);
                break;
            }
            Pump();
            ASSERT_EQ(View()->GetScanTool(), tool) << what << ": the tool stays";
            const std::vector<IGLViewVertexBuffer*> after = overlays(tool);
            EXPECT_EQ(after.size(), action == LEAVE_MODE ? held - cursor.size() : held) << what;
            for (IGLViewVertexBuffer* buffer : after) {
                EXPECT_TRUE(inList(buffer)) << what << ": the tool holds a removed buffer";
            }

            // The area taken back removes its overlay and nothing else (the
            // drawing thread reads the list: stopped first, as the view does).
            const int before = list->GetCount();
            g_drawThreadCtrl.Stop();
            tool->RemoveLastArea();
            EXPECT_EQ(before - list->GetCount(), static_cast<int>(held - cursor.size())) << what;
            C3DObjComplex& objects = *Doc()->m_pObjects;
            for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
                EXPECT_TRUE(inList(objects[i]->m_pBuffer)) << what << ": object " << i;
            }
            EXPECT_TRUE(boxes.Calls().empty()) << what << ": " << boxes.LastText();
            Doc()->SetModifiedFlag(FALSE); // the next scan opens without a question
        }
    }
}

// With SKAVO_ARTIFACT_DIR set, a picture of the window for each tool kind
// with one area picked and a second one being dragged, for a person to look at.
TEST_F(ScanAreaMode, PicturesOfEachToolForALook) {
    const char* folder = std::getenv("SKAVO_ARTIFACT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "no SKAVO_ARTIFACT_DIR";
    }
    const auto save = [&](int kind) {
        EXPECT_TRUE(WaitUntilDrawn()) << kind;
        const std::string path =
            std::string(folder) + "/scan-area-kind" + std::to_string(kind) + ".png";
        EXPECT_TRUE(m_pWidget->window()->grab().save(QString::fromStdString(path))) << path;
    };
    struct Picture {
        int kind;
        const char* sample;
    } pictures[] = {{SCAN_TOOL_POINT, PLANE_SAMPLE},
                    {SCAN_TOOL_PLANAR, PLANE_SAMPLE},
                    {SCAN_TOOL_LINE_PLANAR, PLANE_SAMPLE},
                    {SCAN_TOOL_ROTARY, ROTARY_SCAN},
                    {SCAN_TOOL_LINE_ROTARY, ROTARY_SCAN}};
    for (const Picture& picture : pictures) {
        OpenScan(picture.sample);
        if (picture.sample == PLANE_SAMPLE) {
            View()->SetCameraAngles(0.0f, 0.0f, 0.0f); // the plane tools face position 0
        }
        StartRescan(picture.kind);
        PickWithKind(picture.kind);
        QPoint from, to;
        switch (picture.kind) {
        case SCAN_TOOL_POINT:
            Click(PickablePixel(0.8, 0.3));
            QTest::mouseMove(m_pWidget, PickablePixel(0.3, 0.7));
            save(picture.kind);
            continue;
        case SCAN_TOOL_PLANAR:
            from = QPoint(380, 200);
            to = QPoint(560, 300);
            break;
        case SCAN_TOOL_LINE_PLANAR:
            from = QPoint(380, 240);
            to = QPoint(560, 250);
            break;
        default:
            from = PickablePixel(0.7, 0.2);
            to = PickablePixel(0.8, 0.35);
            break;
        }
        Press(from);
        QTest::mouseMove(m_pWidget, to);
        save(picture.kind);
        Release(to);
        Command(ID_CANCEL_AREA_MODE);
    }
}

} // namespace
