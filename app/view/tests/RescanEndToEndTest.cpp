// A rescan from the program's side, as a user makes it: a surface scanned on
// the simulated family-VEK machine through the real library, the Rescan
// button, a box dragged with the mouse over the surface in the view, File >
// Scan through the library's own dialog; the rescanned part is put under the
// surface as its sub-scan, and one Undo takes it away again (Redo brings it
// back).
#include "ScanEndToEndFixture.h"

#include "app/frame/MainFrameIds.h"
#include "app/shell/CommandTable.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "model/ObjComplex.h"
#include "model/RectObject.h"
#include "model/Vertex.h"
#include "platform/ui/qt/WindowAccess.h"
#include "viewengine/GLViewVertex.h"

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

class RescanEndToEnd : public ScanEndToEndFixture {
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
        m_pWidget = ui::WidgetOf(View());
        ASSERT_NE(m_pWidget, nullptr);
    }
    C3DRectObject* Surface() const {
        return dynamic_cast<C3DRectObject*>(Doc()->m_pObjects->GetAt(0));
    }
    // Where the surface's vertex of the raw position is drawn now.
    QPoint PixelOfRaw(int x, int y) const {
        for (INT_PTR r = 0; r < Surface()->m_grid.GetSize(); ++r) {
            const CVertexArray& row = *Surface()->m_grid[r];
            for (INT_PTR i = 0; i < row.GetSize(); ++i) {
                const CVertex& v = row.GetAt(i);
                if (v.m_ptRaw.x == x && v.m_ptRaw.y == y && v.m_pViewVertex != nullptr) {
                    const POINT* p = v.m_pViewVertex->GetPixel(0);
                    return QPoint(p->x, p->y);
                }
            }
        }
        ADD_FAILURE() << "no vertex at " << x << ", " << y;
        return QPoint();
    }
    // The left button pressed on one vertex, dragged to the other, released.
    void DragOverRaw(int x1, int y1, int x2, int y2) {
        Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_REDRAW);
        Pump();
        const QPoint from = PixelOfRaw(x1, y1);
        const QPoint to = PixelOfRaw(x2, y2);
        ASSERT_NE(from, to);
        QTest::mousePress(m_pWidget, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(m_pWidget, (from + to) / 2);
        QTest::mouseMove(m_pWidget, to);
        QTest::mouseRelease(m_pWidget, Qt::LeftButton, Qt::NoModifier, to);
        Pump();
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

    // Out of the scan-area mode with the right button; then one Undo.
    QTest::mouseClick(m_pWidget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    Pump();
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
