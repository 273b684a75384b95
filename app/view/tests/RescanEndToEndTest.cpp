// A rescan from the program's side, as a user makes it: a surface scanned on
// the simulated family-VEK machine through the real library, the Rescan
// button, a box dragged with the mouse over the surface in the view, File >
// Scan through the library's own dialog; the rescanned part is put under the
// surface as its sub-scan, and one Undo takes it away again (Redo brings it
// back).
#include "RescanThroughTheView.h"

#include "app/selection/Select.h"
#include "app/shell/CommandTable.h"
#include "app/shell/MainFrameIds.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "model/mesh/Vertex.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/ui/qt/WindowAccess.h"
#include "stringids/SkavoStringIds.h"
#include "viewengine/buffers/GLViewVertex.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<std::vector<tagPOINT3D>>;

// The rows of a box scan without their first and last point and without the
// first and last row: what a sub-scan keeps of its lines.
Lines WithoutEdges(Lines lines) {
    lines.erase(lines.begin());
    lines.pop_back();
    for (std::vector<tagPOINT3D>& line : lines) {
        line.erase(line.begin());
        line.pop_back();
    }
    return lines;
}

class RescanEndToEnd : public RescanThroughTheView {
protected:
    // A plane scan of 21 x 13 points, 10 steps apart, kept in the document
    // as it was scanned.
    void ScanTheSurface() {
        m_host.m_pref.m_nRescanAlloc = 1; // rescans go under their source
        ASSERT_NO_FATAL_FAILURE(Connect(m_surface));
        ASSERT_TRUE(DrvIf()->DoScanning(0, nullptr));
        ASSERT_TRUE(WaitForScanEnd());
        ASSERT_EQ(Doc()->GetObjectCount(), 1);
        ASSERT_NE(Surface(), nullptr);
        m_pWidget = Widget();
        ASSERT_NE(m_pWidget, nullptr);
    }
    C3DRectObject* Surface() const {
        return dynamic_cast<C3DRectObject*>(Doc()->m_pObjects->GetAt(0));
    }
    QPoint PixelOfRaw(int x, int y) const {
        return RescanThroughTheView::PixelOfRaw(*Surface(), x, y);
    }
    void DragOverRaw(int x1, int y1, int x2, int y2) {
        RescanThroughTheView::DragOverRaw(*Surface(), x1, y1, x2, y2);
    }
    size_t SubScanCount() const { return Surface()->m_subScans.size(); }

    const tagSCAN_AREA m_surface = MakeBoxArea(0, 0, 200, 120, 400, 10, 10);
    QWidget* m_pWidget = nullptr;
};

TEST_F(RescanEndToEnd, ABoxPickedInTheViewIsRescannedUnderItsSurfaceAndUndoneInOneStep) {
    ASSERT_NO_FATAL_FAILURE(ScanTheSurface());
    const Lines surfaceLines = LinesOf(*Surface());
    ExpectSameLines(surfaceLines, ExpectedSurfaceLines(m_surface));
    const INT_PTR surfaceFacets = Surface()->m_facets.GetSize();
    ASSERT_GT(surfaceFacets, 0);

    // The Rescan button: the scan-area mode with the pick tool.
    Command(ID_RESCAN);
    EXPECT_TRUE(View()->IsAreaMode());
    EXPECT_EQ(View()->GetToolKind(), 0);

    // A box from (40, 30) to (140, 90) dragged over the surface.
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(40, 30, 140, 90));
    ASSERT_TRUE(View()->GetScanAreas().HasAreas(0));
    const CScanAreaParamArray& picked = View()->GetScanAreas().GetMode(0);
    ASSERT_EQ(picked.size(), 1u);
    const tagSCAN_AREA box = *picked[0].pArea; // a copy: the area goes with the scan
    EXPECT_EQ(picked[0].pSource, Surface());
    EXPECT_EQ((std::vector<int>{box.x1, box.y1, box.z1, box.x2, box.y2, box.z2}),
              (std::vector<int>{40, 30, m_surface.z1, 140, 90, m_surface.z2}));
    EXPECT_EQ(box.nPitchX, 10);
    EXPECT_EQ(box.nPitchY, 10);

    // File > Scan sends the box; the library's dialog scans it.
    WhenTheDialogShows(kScanButton);
    Command(ID_FILE_SCAN);
    EXPECT_TRUE(m_bDialogShown);
    ASSERT_TRUE(WaitForScanEnd(2));

    ASSERT_EQ(Doc()->GetObjectCount(), 1) << "no scan of its own";
    ASSERT_EQ(SubScanCount(), 1u);
    const C3DRectObject* sub = Surface()->m_subScans[0];
    EXPECT_EQ(sub->m_pParent, Surface());
    const Lines subLines = WithoutEdges(ExpectedSurfaceLines(box));
    ExpectSameLines(LinesOf(*sub), subLines);
    ExpectSameLines(LinesOf(*Surface()), surfaceLines);
    EXPECT_FALSE(View()->GetScanAreas().HasAreas(0)) << "the scanned areas are dropped";
    const std::vector<tagSCAN_AREA> driverAreas = DriverScanAreas(*DrvIf(), 0);
    ASSERT_EQ(driverAreas.size(), 1u) << "the driver has its own block back";
    EXPECT_EQ(driverAreas[0].x2, m_surface.x2);

    // Out of the scan-area mode; then one Undo.
    LeaveAreaMode();
    ASSERT_FALSE(View()->IsAreaMode());
    Command(ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    EXPECT_EQ(SubScanCount(), 0u);
    ExpectSameLines(LinesOf(*Surface()), surfaceLines);
    EXPECT_EQ(Surface()->m_facets.GetSize(), surfaceFacets);

    Command(ID_EDIT_REDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ASSERT_EQ(SubScanCount(), 1u);
    ExpectSameLines(LinesOf(*Surface()->m_subScans[0]), subLines);
    EXPECT_EQ(Surface()->m_subScans[0]->m_pParent, Surface());
}

// A rotary scan of the family-QRN machine (mode 0: the first axis turns,
// 3600 steps a turn): half a turn, heights 40 to 200.
class RotaryRescanEndToEnd : public RescanThroughTheView {
protected:
    static constexpr int kRotaryScanButton = 1011;
    static constexpr int kRotaryDialogMark = 27112;

    const tagSCAN_AREA m_turn = MakeBoxArea(0, 40, 1800, 200, 0, 100, 40);
};

TEST_F(RotaryRescanEndToEnd, ASectorPickedOnARotaryScanIsScannedBesideItAndUndoneInOneStep) {
    ASSERT_NO_FATAL_FAILURE(ConnectQrn(m_turn));
    ASSERT_TRUE(DrvIf()->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd());
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    const C3DObject* first = Doc()->m_pObjects->GetAt(0);
    const Lines firstLines = LinesOf(*first);
    ASSERT_GE(firstLines.size(), 4u);

    // Rotary Rescan from the pop-up: the rotary tool; a sector dragged from
    // one vertex to another.
    Command(ID_RESCAN_FIRST);
    EXPECT_TRUE(View()->IsAreaMode());
    ASSERT_EQ(View()->GetToolKind(), 3);
    // Vertices on the side turned to the viewer, where a press meets them.
    const int a0 = PickableAngle(*first, 80, 200);
    const int a1 = PickableAngle(*first, 160, a0 + 300);
    ASSERT_GE(a0, 0);
    ASSERT_GE(a1, 0);
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(*first, a0, 80, a1, 160));
    ASSERT_TRUE(View()->GetScanAreas().HasAreas(0));
    const CScanAreaParamArray& picked = View()->GetScanAreas().GetMode(0);
    ASSERT_EQ(picked.size(), 1u);
    const tagSCAN_AREA sector = *picked[0].pArea;
    EXPECT_EQ(picked[0].pSource, nullptr);
    EXPECT_NEAR(sector.x1, a0, 2);
    EXPECT_NEAR(sector.x2, a1, 2);
    EXPECT_NEAR(sector.y1, 80, 2);
    EXPECT_NEAR(sector.y2, 160, 2);

    // File > Scan sends the sector; the library's rotary dialog scans it.
    WhenTheDialogShows(kRotaryScanButton, {kRotaryDialogMark});
    Command(ID_FILE_SCAN);
    EXPECT_TRUE(m_bDialogShown);
    ASSERT_TRUE(WaitForScanEnd(2));
    ASSERT_EQ(Doc()->GetObjectCount(), 2) << "a rotary rescan is a scan of its own";
    const C3DObject* rescan = Doc()->m_pObjects->GetAt(1);
    const Lines rescanLines = LinesOf(*rescan);
    ASSERT_FALSE(rescanLines.empty());
    for (const std::vector<tagPOINT3D>& line : rescanLines) {
        for (const tagPOINT3D& p : line) {
            EXPECT_TRUE(p.x >= sector.x1 && p.x <= sector.x2 && p.y >= sector.y1 &&
                        p.y <= sector.y2)
                << p.x << ", " << p.y;
        }
    }
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(0)), firstLines);

    LeaveAreaMode();
    ASSERT_FALSE(View()->IsAreaMode());
    Command(ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(0)), firstLines);
    Command(ID_EDIT_REDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(1)), rescanLines);
}

// A document begun with a plane scan on a turntable about X is not stood
// upright (its objects keep their own frame); a sector picked on a rotary
// scan added to it is still the one between the picked vertices.
TEST_F(RotaryRescanEndToEnd, ASectorPickedInADocumentNotStoodUprightIsTheOnePicked) {
    ASSERT_NO_FATAL_FAILURE(ConnectQrn(m_turn));
    std::vector<int32_t> plane = MakeScanBlock({MakeBoxArea(-1000, 40, 1000, 400, 0, 100, 40)});
    ASSERT_TRUE(DrvIf()->SetScanParam(1, reinterpret_cast<tagSCAN_PARAM*>(plane.data())));
    ASSERT_TRUE(DrvIf()->DoScanning(1, nullptr));
    ASSERT_TRUE(WaitForScanEnd());
    Doc()->m_bNewDocOnScan = FALSE;
    ASSERT_TRUE(DrvIf()->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd(2));
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    EXPECT_EQ(Doc()->m_pObjects->m_objRot[0], 0.0f) << "not stood upright";
    const C3DObject& turn = *Doc()->m_pObjects->GetAt(1);

    Command(ID_RESCAN_FIRST);
    ASSERT_EQ(View()->GetToolKind(), 3);
    const int a0 = PickableAngle(turn, 80, 200);
    const int a1 = PickableAngle(turn, 160, a0 + 300);
    ASSERT_GE(a0, 0);
    ASSERT_GE(a1, 0);
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(turn, a0, 80, a1, 160));
    ASSERT_TRUE(View()->GetScanAreas().HasAreas(0));
    const tagSCAN_AREA& sector = *View()->GetScanAreas().GetMode(0)[0].pArea;
    EXPECT_NEAR(sector.x1, a0, 2);
    EXPECT_NEAR(sector.x2, a1, 2);
    EXPECT_NEAR(sector.y1, 80, 2);
    EXPECT_NEAR(sector.y2, 160, 2);
}

} // namespace

TEST_F(RescanEndToEnd, AClickWithoutADragDropsThePickedBoxes) {
    ASSERT_NO_FATAL_FAILURE(ScanTheSurface());
    Command(ID_RESCAN);
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(40, 30, 140, 90));
    ASSERT_TRUE(View()->GetScanAreas().HasAreas(0));
    QTest::mouseClick(m_pWidget, Qt::LeftButton, Qt::NoModifier, PixelOfRaw(100, 60));
    Pump();
    EXPECT_TRUE(View()->IsAreaMode());
    EXPECT_FALSE(View()->GetScanAreas().HasAreas(0));
    ASSERT_EQ(View()->GetScanAreas().GetModeCount(), DrvIf()->GetNumberOfScanModes())
        << "picking goes on with fresh arrays";
}

// The family-VEK machine VEK-0R has no area mode on rectangular axes
// without a turntable, which the pick tool of its rescan works in: the
// Rescan button says that this scanner cannot rescan the data that way, and
// the view stays in the mouse mode it was in, its camera unturned.
TEST_F(RescanEndToEnd, AScannerWithoutAModeForThePickToolSaysSoAndKeepsTheMode) {
    VekSimConfig config;
    config.firmware = "V1.00 VEK-0R";
    ASSERT_NO_FATAL_FAILURE(Connect(MakeBoxArea(0, 0, 200, 120, 0, 10, 10), config));
    ASSERT_TRUE(DrvIf()->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd());
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ASSERT_EQ(View()->FindScanMode(0), -1);
    View()->SetMouseMode(CSkavoView::MOUSE_MODE_ZOOM);
    float before[3] = {};
    View()->GetCameraAngles(&before[0], &before[1], &before[2]);

    ScriptedMessageBox boxes;
    Command(ID_RESCAN);
    Pump();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    CString expected;
    expected.LoadString(IDS_CANNOT_RESCAN_THIS_WAY);
    EXPECT_EQ(boxes.Calls()[0].text, expected);
    EXPECT_FALSE(View()->IsAreaMode());
    EXPECT_EQ(View()->GetMouseMode(), CSkavoView::MOUSE_MODE_ZOOM);
    EXPECT_EQ(View()->GetToolKind(), -1);
    float after[3] = {};
    View()->GetCameraAngles(&after[0], &after[1], &after[2]);
    EXPECT_EQ(std::vector<float>(after, after + 3), std::vector<float>(before, before + 3));
}

TEST_F(RescanEndToEnd, BoxesPickedOnASurfaceThatIsDeletedAreDropped) {
    ASSERT_NO_FATAL_FAILURE(ScanTheSurface());
    Command(ID_RESCAN);
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(40, 30, 140, 90));
    ASSERT_NO_FATAL_FAILURE(DragOverRaw(150, 20, 190, 110));
    ASSERT_EQ(View()->GetScanAreas().GetMode(0).size(), 2u);

    // Delete in the Scan List: the surface goes, then the views hear of it.
    Doc()->DeleteObjects({Surface()});
    Doc()->UpdateAllViews(nullptr, HINT_REMOVE_DELETED_ITEMS);
    Doc()->UpdateAllViews(nullptr, HINT_ADD_OBJECTS_AND_SUBSCANS);
    Pump();
    EXPECT_EQ(Doc()->GetObjectCount(), 0);
    EXPECT_FALSE(View()->GetScanAreas().HasAreas(0));
}
