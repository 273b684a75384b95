// The five kinds of the Rescan pop-up, each run end to end on the simulated
// family-QRN machine whose rotary and plane modes both scan line segments
// (model QRN-560): a first scan of the data (rotary or plane) through the
// real library, the kind chosen as the pop-up sends it, the area picked with
// the mouse on the view as the kind's tool takes it, File > Scan through the
// library (its scan-area dialog, or at once for points). The new scan object
// has the kind's class, rows and points, shows in the view and the Scan List
// with its property text, goes with one Undo and comes back with Redo, and
// a project saved with it reopens with the same points.
#include "RescanThroughTheView.h"

#include "app/frame/MainFrame.h"
#include "app/frame/RescanMenu.h"
#include "app/scanlist/ObjListDlg.h"
#include "app/selection/ScanToolSetup.h"
#include "app/selection/SelectPlanar.h"
#include "app/shell/MainFrameIds.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"
#include "tools/qrn-sim/QrnSimModels.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::vector<tagPOINT3D>>;

// Modes of the machine.
constexpr int kRotaryMode = 0;
constexpr int kPlaneMode = 1;
// Across the plane mode's swing axis (8000 steps from the plane, 7200 steps
// a turn), one step of the axis near its middle: 8000 * tan(0.05 degrees).
constexpr int kSwingStep = 7;
// Marks of the library's two scan-area dialogs beside their Scan button.
constexpr int kRotaryDialogMark = 27112; // "div."
constexpr int kPlaneDialogMark = 27058;  // "Surfaces to Scan"

// A rescan kind as the pop-up offers it and what it makes.
struct RescanKindCase {
    const char* name;
    UINT nCommand;      // the pop-up's item
    int nToolKind;      // the tool the view takes up
    int nMode;          // the mode of the data and of the rescan
    const char* type;   // the class of the new scan object
    UINT nPropertyType; // the first line of its property text
};

const RescanKindCase kKinds[] = {
    {"RotaryRescan", ID_RESCAN_FIRST + 0, SCAN_TOOL_ROTARY, kRotaryMode, "ROTARY", IDS_ROTARY_SCAN},
    {"PlaneRescan", ID_RESCAN_FIRST + 1, SCAN_TOOL_PLANAR, kPlaneMode, "RECT", IDS_PLANE_SCAN},
    {"RotaryLineSegmentScan", ID_RESCAN_FIRST + 2, SCAN_TOOL_LINE_ROTARY, kRotaryMode, "LINE",
     IDS_LINE_SEGMENT_SCAN},
    {"PlaneLineSegmentScan", ID_RESCAN_FIRST + 3, SCAN_TOOL_LINE_PLANAR, kPlaneMode, "LINE",
     IDS_LINE_SEGMENT_SCAN},
    {"PointScan", ID_RESCAN_FIRST + 4, SCAN_TOOL_POINT, kRotaryMode, "POINT", IDS_POINT_SCAN},
};

// The object: a cylinder of gentle ripples, so that a drag up the turn is
// more vertical than round the axis.
int RippledCylinder(int x, int y) {
    return 2000 + (7 * x + 3 * y) % 500 / 10;
}

void PrintTo(const RescanKindCase& c, std::ostream* out) {
    *out << c.name;
}

Lines AsLines(const std::vector<std::vector<QrnSimPoint>>& streamed) {
    Lines lines;
    for (const std::vector<QrnSimPoint>& line : streamed) {
        lines.emplace_back();
        for (const QrnSimPoint& p : line) {
            lines.back().push_back(tagPOINT3D{p.x, p.y, p.z});
        }
    }
    return lines;
}

// The Scan List's item of the object, null when it has none.
HTREEITEM ItemOf(CObjListDlg& list, const C3DObject* object, HTREEITEM item) {
    for (; item != nullptr; item = list.GetTree().GetNextSiblingItem(item)) {
        if (list.GetModel().ObjectOf(item) == object) {
            return item;
        }
        if (HTREEITEM found = ItemOf(list, object, list.GetTree().GetChildItem(item))) {
            return found;
        }
    }
    return nullptr;
}

class RescanKindsOnSim : public RescanThroughTheView,
                         public ::testing::WithParamInterface<RescanKindCase> {
protected:
    // The machine, and a first scan of the kind's data: a whole turn of
    // 36 angles on 11 heights, or a plane of 21 x 13 points on the
    // turntable's first position.
    void ScanTheData(int mode) {
        QrnSimConfig config;
        ASSERT_TRUE(UseQrnSimModel("QRN-560", config));
        config.surface = &RippledCylinder;
        ASSERT_NO_FATAL_FAILURE(ConnectQrn(m_turn, config));
        std::vector<int32_t> plane = MakeScanBlock({m_plane});
        ASSERT_TRUE(
            DrvIf()->SetScanParam(kPlaneMode, reinterpret_cast<tagSCAN_PARAM*>(plane.data())));
        ASSERT_TRUE(DrvIf()->DoScanning(mode, nullptr));
        ASSERT_TRUE(WaitForScanEnd());
        ASSERT_EQ(Doc()->GetObjectCount(), 1);
        m_nStreamed = m_qrnSim->StreamedLines().size();
    }
    C3DObject* Data() const { return Doc()->m_pObjects->GetAt(0); }

    // Where the plane tool draws a raw point of its mode.
    QPoint PlanePixel(int x, int y) const {
        auto* planar = dynamic_cast<CSelectPlanar*>(View()->GetScanTool());
        EXPECT_NE(planar, nullptr);
        if (planar == nullptr) {
            return QPoint();
        }
        IGLViewScreen* screen = View()->GetDevice()->GetScreenCtrl()->GetActiveScreen();
        const int raw[3] = {x, y, 0};
        POINT pt{0, 0};
        planar->RawToPixel(raw, &pt, planar->GetSurfaceIndex(), screen->GetTransform());
        return QPoint(pt.x, pt.y);
    }

    // The kind's gesture on the data: a sector dragged between two vertices,
    // a line dragged up the turn at one angle, a point clicked on a vertex,
    // a box or a vertical line dragged on the plane.
    void Pick(int kind) {
        switch (kind) {
        case SCAN_TOOL_ROTARY: {
            const int a0 = PickableAngle(*Data(), 120, 0);
            ASSERT_GE(a0, 0);
            const int a1 = PickableAngle(*Data(), 320, a0 + 300);
            ASSERT_GE(a1, 0);
            DragOverRaw(*Data(), a0, 120, a1, 320);
            break;
        }
        case SCAN_TOOL_LINE_ROTARY: {
            const int a = PickableAngle(*Data(), 120, 0);
            ASSERT_GE(a, 0);
            DragOverRaw(*Data(), a, 120, a, 360);
            break;
        }
        case SCAN_TOOL_POINT: {
            const int a = PickableAngle(*Data(), 200, 0);
            ASSERT_GE(a, 0);
            const QPoint at = PixelOfRaw(*Data(), a, 200);
            QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, at);
            Pump();
            break;
        }
        case SCAN_TOOL_PLANAR:
            Drag(PlanePixel(-500, 700), PlanePixel(400, 1300));
            break;
        default: // a line along the height
            Drag(PlanePixel(-300, 600), PlanePixel(-300, 1400));
            break;
        }
    }

    // The new object's rows against what the machine sent for it.
    static void ExpectRowsOfKind(const RescanKindCase& c, const tagSCAN_AREA& picked,
                                 const Lines& rows, const Lines& sent) {
        ASSERT_FALSE(rows.empty());
        switch (c.nToolKind) {
        case SCAN_TOOL_POINT: // the point at the picked angle and height
            ASSERT_EQ(rows.size(), 1u);
            ASSERT_EQ(rows[0].size(), 1u);
            EXPECT_EQ(rows[0][0].x, picked.x1);
            EXPECT_EQ(rows[0][0].y, picked.y1);
            EXPECT_EQ(rows[0][0].z, RippledCylinder(picked.x1, picked.y1));
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent[0][0].x, picked.x1) << "the turn starts at the point";
            break;
        case SCAN_TOOL_ROTARY:
        case SCAN_TOOL_LINE_ROTARY: // rotary points as measured
            ExpectSameLines(rows, sent);
            for (const std::vector<tagPOINT3D>& row : rows) {
                for (const tagPOINT3D& p : row) {
                    EXPECT_TRUE(p.x >= picked.x1 && p.x <= picked.x2 && p.y >= picked.y1 &&
                                p.y <= picked.y2)
                        << p.x << ", " << p.y;
                }
            }
            break;
        default: { // plane points: across the box on the pitch, row by row
            ASSERT_EQ(rows.size(), sent.size());
            const bool line = c.nToolKind == SCAN_TOOL_LINE_PLANAR;
            for (size_t r = 0; r < rows.size(); ++r) {
                const std::vector<tagPOINT3D>& row = rows[r];
                ASSERT_EQ(row.size(),
                          line ? sent[r].size()
                               : static_cast<size_t>((picked.x2 - picked.x1) / picked.nPitchX + 1))
                    << "row " << r;
                for (size_t i = 0; i < row.size(); ++i) {
                    const tagPOINT3D& p = row[i];
                    // A line along the height lies where the swing axis
                    // stops, at most one of its steps beyond the picked x;
                    // a box's rows are put on the pitch's grid.
                    if (line) {
                        EXPECT_LE(std::abs(p.x - picked.x1), kSwingStep)
                            << "row " << r << " point " << i;
                    } else {
                        EXPECT_EQ(p.x, picked.x1 + picked.nPitchX * int(i))
                            << "row " << r << " point " << i;
                    }
                    EXPECT_EQ(p.y, line ? std::min(picked.y1 + picked.nPitchY * int(i), picked.y2)
                                        : std::min(picked.y1 + picked.nPitchY * int(r), picked.y2))
                        << "row " << r << " point " << i;
                }
            }
            break;
        }
        }
    }

    const tagSCAN_AREA m_turn = MakeBoxArea(0, 40, 3600, 440, 0, 100, 40);
    const tagSCAN_AREA m_plane = MakeBoxArea(-1000, 400, 1000, 1600, 0, 100, 100);
    size_t m_nStreamed = 0; // lines the machine sent before the rescan
};

TEST_P(RescanKindsOnSim, IsPickedScannedShownUndoneAndSaved) {
    const RescanKindCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ScanTheData(c.nMode));
    const Lines dataRows = LinesOf(*Data());

    // All five kinds are on offer with this machine.
    std::vector<tagSCANMODEINFO> modes(2);
    for (int m = 0; m < 2; ++m) {
        ASSERT_GT(
            DrvIf()->GetScanModeInfo(m, &modes[static_cast<size_t>(m)], SCANMODEINFO_BASE_SIZE), 0);
    }
    EXPECT_EQ(ChooseRescanMenu(modes), static_cast<UINT>(IDR_RESCAN_MENU_FULL));

    // The kind from the pop-up, the area picked with the mouse.
    if (c.nMode == kPlaneMode) {
        View()->SetCameraAngles(0.0f, 0.0f, 0.0f); // facing the first surface
    }
    Command(c.nCommand);
    Pump();
    ASSERT_TRUE(View()->IsAreaMode());
    ASSERT_EQ(View()->GetToolKind(), c.nToolKind);
    ASSERT_NE(View()->GetScanTool(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Pick(c.nToolKind));
    ASSERT_TRUE(View()->GetScanAreas().HasAreas(c.nMode));
    ASSERT_EQ(View()->GetScanAreas().GetMode(c.nMode).size(), 1u);
    const tagSCAN_AREA picked = *View()->GetScanAreas().GetMode(c.nMode)[0].pArea;
    if (c.nToolKind == SCAN_TOOL_LINE_ROTARY || c.nToolKind == SCAN_TOOL_LINE_PLANAR) {
        EXPECT_EQ(picked.x1, picked.x2);
        EXPECT_LT(picked.y1, picked.y2);
        EXPECT_EQ(picked.nLineMode, 16) << "lines along the height";
    }

    // File > Scan: through the library's dialog, points at once.
    if (c.nToolKind != SCAN_TOOL_POINT) {
        WhenTheDialogShows(kScanButton,
                           {c.nMode == kRotaryMode ? kRotaryDialogMark : kPlaneDialogMark});
    }
    Command(ID_FILE_SCAN);
    ASSERT_TRUE(WaitForScanEnd(2));
    if (c.nToolKind != SCAN_TOOL_POINT) {
        EXPECT_TRUE(m_bDialogShown);
    }

    // The new object in the document, the view and the Scan List.
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    ExpectSameLines(LinesOf(*Data()), dataRows);
    const C3DObject* scanned = Doc()->m_pObjects->GetAt(1);
    EXPECT_STREQ(scanned->GetTypeName(), c.type);
    const std::vector<std::vector<QrnSimPoint>> streamed = m_qrnSim->StreamedLines();
    const Lines sent =
        AsLines({streamed.begin() + static_cast<std::ptrdiff_t>(m_nStreamed), streamed.end()});
    const Lines rows = LinesOf(*scanned);
    ASSERT_NO_FATAL_FAILURE(ExpectRowsOfKind(c, picked, rows, sent));
    EXPECT_NE(scanned->m_pBuffer, nullptr) << "on show";
    CObjListDlg* list = Frame()->GetScanList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(m_host.m_scanListBinds.empty());
    list->SetDocument(m_host.m_scanListBinds.back()); // as the program's host binds it
    HTREEITEM item = ItemOf(*list, scanned, list->GetTree().GetRootItem());
    ASSERT_NE(item, nullptr) << "in the Scan List";
    EXPECT_STREQ(list->GetTree().GetItemText(item).GetString(), scanned->m_szName);
    CString property;
    scanned->GetPropertyText(property);
    const std::string text = property.GetString();
    EXPECT_EQ(text.substr(0, text.find("\r\n")), LoadStringResource(c.nPropertyType).GetString());

    // One Undo takes it away, from the view too; Redo brings it back.
    LeaveAreaMode();
    ASSERT_FALSE(View()->IsAreaMode());
    Command(ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectSameLines(LinesOf(*Data()), dataRows);
    ExpectShowsExactlyTheDocument("undone");
    Command(ID_EDIT_REDO);
    Pump();
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    ExpectShowsExactlyTheDocument("redone");
    EXPECT_STREQ(Doc()->m_pObjects->GetAt(1)->GetTypeName(), c.type);
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(1)), rows);

    // Saved and opened again: the same points.
    const std::string path = m_folder.Path(std::string(c.name) + ".vkj");
    ASSERT_TRUE(Doc()->DoSave(path.c_str()));
    m_pDoc = dynamic_cast<CSkavoDoc*>(m_pTemplate->OpenDocumentFile(path.c_str()));
    ASSERT_NE(m_pDoc, nullptr);
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    EXPECT_STREQ(Doc()->m_pObjects->GetAt(1)->GetTypeName(), c.type);
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(0)), dataRows);
    ExpectSameLines(LinesOf(*Doc()->m_pObjects->GetAt(1)), rows);
}

INSTANTIATE_TEST_SUITE_P(PopUpKinds, RescanKindsOnSim, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<RescanKindCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
