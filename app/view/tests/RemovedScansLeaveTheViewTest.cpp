// Scans taken out of the document leave the view: a surface, a line scan or
// a point scan, on rotary or plane data, scanned after a first surface and
// then removed by Undo or by the Scan List's Delete. After each step the
// view's buffers are exactly the display buffers of the document's objects,
// and the box the view fits to is the one of what the document holds: the
// first surface's alone once the scan is gone, the first surface's and the
// scan's once Redo or Undo brought it back.
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/scanlist/ObjListDlg.h"
#include "app/shell/CommandTable.h"
#include "app/shell/DriverCallbacks.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Removal { UNDO, SCAN_LIST_DELETE };

// A removable kind of scan, made after a first surface of the same data.
struct RemovableScan {
    const char* name;
    int coordSysX;     // the mode's x axis: RECTANGULAR (plane data) or ROTARY
    int scanKind;      // 0 surface, 1 line, 2 point
    int lines, points; // of the scan
    const char* type;  // the class of its object
};

const RemovableScan kRemovableScans[] = {
    {"PlaneSurface", RECTANGULAR, 0, 4, 10, "RECT"}, {"PlaneLine", RECTANGULAR, 1, 1, 10, "LINE"},
    {"PlanePoint", RECTANGULAR, 2, 1, 1, "POINT"},   {"RotarySurface", ROTARY, 0, 4, 10, "ROTARY"},
    {"RotaryLine", ROTARY, 1, 1, 10, "LINE"},        {"RotaryPoint", ROTARY, 2, 1, 1, "POINT"},
};

void PrintTo(const RemovableScan& c, std::ostream* out) {
    *out << c.name;
}

using RemovedScanCase = std::tuple<RemovableScan, Removal>;

// The world box of the buffers the view fits to (Fit to Screen and the fits
// while scanning): visible, pickable buffers only.
using Box = std::array<std::array<float, 3>, 2>;

class RemovedScans : public ViewTest, public ::testing::WithParamInterface<RemovedScanCase> {
protected:
    static const RemovableScan& Kind() { return std::get<0>(GetParam()); }
    static Removal HowRemoved() { return std::get<1>(GetParam()); }

    void SetUp() override {
        ViewTest::SetUp();
        m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* { return &m_drv; };
        m_drv.m_modes[0].CoordSys[0] = Kind().coordSysX;
        OpenProgram();
    }

    // A scan of the kind through the view's scan messages, lines of the
    // given width, each the driver's next row.
    void Scan(int scanKind, int lines, int points) {
        m_drv.SetAreaLines({lines}, points);
        reinterpret_cast<tagSCAN_PARAM*>(m_drv.m_block.data())->nScanKind = scanKind;
        ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
        for (int i = 0; i < lines; ++i) {
            m_drv.QueueLine(points);
            ASSERT_EQ(Send(WM_SCANLINE, static_cast<WPARAM>(points)), 0);
        }
        ASSERT_EQ(Send(WM_SCANEND, 1), 0);
        Pump();
    }

    IGLViewVertexBufferCtrl* Buffers() const { return View()->GetDevice()->GetVertexBufferCtrl(); }

    Box FitBox() const {
        Box box{};
        EXPECT_TRUE(Buffers()->GetTransformedBounds(box[0].data(), box[1].data()));
        return box;
    }

    void RemoveTheScan() {
        const C3DObject* scan = Doc()->m_pObjects->GetAt(1);
        if (HowRemoved() == Removal::UNDO) {
            Command(ID_EDIT_UNDO);
            Pump();
            return;
        }
        CObjListDlg* list = Frame()->GetScanList();
        ASSERT_NE(list, nullptr);
        list->SetDocument(Doc());
        CObjTreeCtrl& tree = list->GetTree();
        HTREEITEM item = tree.GetRootItem();
        while (item != nullptr && list->GetModel().ObjectOf(item) != scan) {
            item = tree.NextInPreorder(item);
        }
        ASSERT_NE(item, nullptr) << "the scan is in the Scan List";
        tree.SelectItem(item);
        list->OnDelete();
        Pump();
    }

    CScriptedDrvIf m_drv;
};

TEST_P(RemovedScans, LeaveTheViewAndItsFitAndComeBackWithTheirStep) {
    const RemovableScan& c = Kind();
    ASSERT_NO_FATAL_FAILURE(Scan(0, 10, 10));
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    const Box firstOnly = FitBox();

    // The second scan goes into the same document, beyond the first.
    Doc()->m_bNewDocOnScan = FALSE;
    ASSERT_NO_FATAL_FAILURE(Scan(c.scanKind, c.lines, c.points));
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    ASSERT_STREQ(Doc()->m_pObjects->GetAt(1)->GetTypeName(), c.type);
    ExpectShowsExactlyTheDocument("scanned");
    const Box both = FitBox();
    ASSERT_NE(both, firstOnly) << "the scan widens the view";

    ASSERT_NO_FATAL_FAILURE(RemoveTheScan());
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectShowsExactlyTheDocument("removed");
    EXPECT_EQ(FitBox(), firstOnly) << "removed";

    // The step that brings it back: Redo of the undone scan, Undo of the
    // deletion (whose Redo then deletes it again).
    Command(HowRemoved() == Removal::UNDO ? ID_EDIT_REDO : ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    EXPECT_STREQ(Doc()->m_pObjects->GetAt(1)->GetTypeName(), c.type);
    ExpectShowsExactlyTheDocument("back");
    EXPECT_EQ(FitBox(), both) << "back";
    if (HowRemoved() == Removal::SCAN_LIST_DELETE) {
        Command(ID_EDIT_REDO);
        Pump();
        ASSERT_EQ(Doc()->GetObjectCount(), 1);
        ExpectShowsExactlyTheDocument("deleted again");
        EXPECT_EQ(FitBox(), firstOnly) << "deleted again";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovedScans,
                         ::testing::Combine(::testing::ValuesIn(kRemovableScans),
                                            ::testing::Values(Removal::UNDO,
                                                              Removal::SCAN_LIST_DELETE)),
                         [](const ::testing::TestParamInfo<RemovedScanCase>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Removal::UNDO ? "Undone"
                                                                              : "Deleted");
                         });

} // namespace
