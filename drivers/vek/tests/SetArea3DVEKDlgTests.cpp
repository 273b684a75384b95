// The family-VEK 3D set-area dialogs on their own templates: the planar
// dialog's surfaces (count, spread round the turn, one shared window), its
// depth, offset and angle fields and spins, the rotary dialog's height,
// quality and raster, the Z-upper limit, the dialogs kept open while a
// machine action of the preview runs, and the pictures on their buttons and
// beside their fields.
#include "Preview3DFixture.h"
#include "platform/ui/tests/ScriptedModal.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/tests/ControlImages.h"
#include "drivers/vek/MachineJobs.h"
#include "drivers/vek/ViewScreen3DVEK.h"
#include "drivers/vek/setarea3d/PlanarFields.h"
#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using preview3d::AreaSpec;
using CScriptedPlanarDlg = CScripted<CSetArea3DPlanarHDlg>;
using CScriptedRotaryDlg = CScripted<CSetArea3DRotaryHDlg>;

// The text each refused Scan or Cancel click shows while a machine job is registered; the busy
// test expects exactly three such boxes with it.
constexpr const char* kBusy = "The machine is busy. Please wait until it becomes ready.";

// The planar mode of the preview tests with 360 turntable positions:
// 1016 steps an inch on every axis, y and z from -800 to 800.
tagSCANMODEINFO PlanarMode360() {
    tagSCANMODEINFO mode = preview3d::PlanarMode();
    // 360 positions make one position a degree, so a surface count n spreads surfaces 360 / n
    // positions apart and the angle fields wrap at 360.
    mode.AxisRotReso = 360;
    return mode;
}

class SetArea3DVEKDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    // The two job pointers are globals, so they are cleared here too, so that a job left
    // registered by a failing test is not seen as a busy machine by the next dialog.
    void TearDown() override {
        g_pZUpperJob.store(nullptr);
        g_pIdentifyJob.store(nullptr);
        SetResourceLanguage(nullptr);
    }
    // Runs a dialog of type Dialog on the mode and areas; its result.
    template <class Dialog, class Param>
    INT_PTR Run(const tagSCANMODEINFO& mode, const std::vector<AreaSpec>& areas,
                std::function<void(Dialog&)> script, int rescan = 0,
                std::unique_ptr<Dialog>* keep = nullptr) {
        // The mode is set before the parameter object is built from m_info, so the block is
        // checked against this test's mode.
        m_info.Set(mode);
        m_param = std::make_unique<Param>(&m_info);
        // The block is a temporary vector whose data stays valid until SetBlock returns, at the
        // end of the full expression.
        EXPECT_TRUE(m_param->SetBlock(
            reinterpret_cast<const tagSCAN_PARAM*>(preview3d::Block(areas, rescan).data())));
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(dialog->Init(mode.AxisRotReso > 0 ? 1 : 0, m_param.get(), nullptr, 1, nullptr));
        dialog->script = std::move(script);
        // DoModal runs the script and returns the code it ended with; the areas and header are
        // then copied out so the checks can read them after the dialog is destroyed at the end of
        // Run.
        const INT_PTR result = dialog->DoModal();
        m_areas.clear();
        for (int i = 0; i < dialog->GetParam()->GetAreaCount(); ++i) {
            m_areas.push_back(*dialog->GetParam()->GetArea(i));
        }
        m_header = *dialog->GetParam()->GetParam();
        // Passing keep moves the dialog out to the caller instead of destroying it here.
        if (keep != nullptr) {
            *keep = std::move(dialog);
        }
        return result;
    }
    INT_PTR RunPlanar(const std::vector<AreaSpec>& areas,
                      std::function<void(CScriptedPlanarDlg&)> script, int rescan = 0) {
        return Run<CScriptedPlanarDlg, CScanParamPlanarH>(PlanarMode360(), areas, std::move(script),
                                                          rescan);
    }
    // Item n - 1 of the combo is n surfaces. SetCurSel does not notify the dialog, so the
    // selection change is sent by hand for the dialog to spread the surfaces.
    static void ChooseSurfaces(CScriptedPlanarDlg& d, int count) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PLANAR_SURFACES));
        ASSERT_NE(combo, nullptr);
        combo->SetCurSel(count - 1);
        d.Notify(IDC_PLANAR_SURFACES, CBN_SELCHANGE);
    }

    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    std::vector<tagSCAN_AREA> m_areas;
    tagSCAN_PARAM m_header{};
    ScriptedMessageBox m_boxes;
};

// The fields run x1, y1, z1, x2, y2, a sixth value and the surface index, as the checks below read
// them back; y spans -400..400, an 800-step depth centred on offset 0.
const AreaSpec kSurface{1016, -400, 0, 5080, 400, 800, 0};

TEST_F(SetArea3DVEKDlgTest, SurfacesSpreadRoundTheTurnAndGoBackToOne) {
    std::vector<std::string> angles;
    int offset = -1, viewAreas = 0, viewAreasAfter = 0;
    bool offsetLocked = false, offsetFree = false, nextEnabled = false;
    size_t choices = 0;
    // The area starts at y 0..800, off centre; after going back to one surface it is re-centred on
    // offset 0 with the same 800-step depth, giving -400..400.
    RunPlanar({{1016, 0, 0, 5080, 800, 800, 0}}, [&](CScriptedPlanarDlg& d) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PLANAR_SURFACES));
        choices = static_cast<size_t>(combo->GetCount());
        // With more than one surface the offset is held at 0 and its field is disabled.
        ChooseSurfaces(d, 3);
        offset = d.GetOffset();
        offsetLocked = !d.Enabled(IDC_PLANAR_OFFSET);
        nextEnabled = d.Enabled(IDC_PLANAR_NEXT_SURFACE);
        viewAreas = d.GetView()->GetAreaCount();
        for (int k = 0; k < 3; ++k) {
            angles.push_back(d.Text(IDC_PLANAR_ANGLE));
            d.Click(IDC_PLANAR_NEXT_SURFACE);
        }
        EXPECT_EQ(d.GetCurArea(), 0) << "back to the first after the last";
        ChooseSurfaces(d, 1);
        viewAreasAfter = d.GetView()->GetAreaCount();
        offsetFree = d.Enabled(IDC_PLANAR_OFFSET);
        d.End(IDOK);
    });
    // Six choices: one to six surfaces.
    EXPECT_EQ(choices, 6u);
    EXPECT_EQ(angles, (std::vector<std::string>{"0.00", "120.00", "240.00"}));
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(offsetLocked);
    EXPECT_TRUE(nextEnabled);
    EXPECT_EQ(viewAreas, 3);
    // Back to one surface: the last two are gone from the parameters and the
    // view, and the offset can be edited again.
    EXPECT_EQ(viewAreasAfter, 1);
    EXPECT_TRUE(offsetFree);
    ASSERT_EQ(m_areas.size(), 1u);
    // One surface takes a step of the whole turn, 360 / 1 = 360.
    EXPECT_EQ(m_header.bZUpper, 360) << "the surface step";
    // Each surface re-centred on the offset 0 with its depth.
    EXPECT_EQ(m_areas[0].y1, -400);
    EXPECT_EQ(m_areas[0].y2, 400);
}

// 360 positions over 3 surfaces gives a step of 120, stored in the header's bZUpper and used as
// the indices 0, 120 and 240.
TEST_F(SetArea3DVEKDlgTest, ThreeSurfacesTakeIndicesAThirdOfATurnApart) {
    RunPlanar({kSurface}, [&](CScriptedPlanarDlg& d) {
        ChooseSurfaces(d, 3);
        d.End(IDOK);
    });
    ASSERT_EQ(m_areas.size(), 3u);
    EXPECT_EQ(m_areas[0].nSurfaceIndex, 0);
    EXPECT_EQ(m_areas[1].nSurfaceIndex, 120);
    EXPECT_EQ(m_areas[2].nSurfaceIndex, 240);
    EXPECT_EQ(m_header.bZUpper, 120);
}

TEST_F(SetArea3DVEKDlgTest, AWidthEditOnOneSurfaceReachesAllOfThem) {
    RunPlanar({{1016, -400, 0, 5080, 400, 800, 0},
               {1016, -400, 0, 5080, 400, 800, 120},
               {1016, -400, 0, 5080, 400, 800, 240}},
              [&](CScriptedPlanarDlg& d) {
                  d.Click(IDC_PLANAR_NEXT_SURFACE);
                  d.Enter(IDC_AREA_X2, "150"); // mm
                  d.End(IDOK);
              });
    ASSERT_EQ(m_areas.size(), 3u);
    // 150 mm at 1016 steps an inch is 150 / 25.4 × 1016 = 6000 steps, applied to every surface,
    // not only the second one being edited.
    EXPECT_EQ(m_areas[1].x2, 6000);
    for (const tagSCAN_AREA& area : m_areas) {
        EXPECT_EQ(area.x1, 1016);
        EXPECT_EQ(area.x2, 6000);
    }
    // Their angles stay their own.
    EXPECT_EQ(m_areas[0].nSurfaceIndex, 0);
    EXPECT_EQ(m_areas[2].nSurfaceIndex, 240);
}

TEST_F(SetArea3DVEKDlgTest, OffsetIsClampedAndTheDepthFitsAroundIt) {
    int offsetBeyond = 0;
    std::string depthText, offsetText;
    tagSCAN_AREA fitted{};
    RunPlanar({kSurface}, [&](CScriptedPlanarDlg& d) {
        d.Enter(IDC_PLANAR_OFFSET, "-10"); // -400 steps
        d.Enter(IDC_PLANAR_DEPTH, "30");   // 1200 steps: 2 x 400 + 1200 > 1600
        fitted = *d.GetParam()->GetArea(0);
        depthText = d.Text(IDC_PLANAR_DEPTH);
        d.Enter(IDC_PLANAR_OFFSET, "100"); // beyond the machine's y range
        offsetBeyond = d.GetOffset();
        offsetText = d.Text(IDC_PLANAR_OFFSET);
        d.End(IDOK);
    });
    // Half the 1200-step depth on each side of -400 would pass the machine's -800, so the depth
    // shrinks to 800 steps, y -800..0, shown as 800 / 1016 × 25.4 = 20.0 mm.
    EXPECT_EQ(fitted.y1, -800);
    EXPECT_EQ(fitted.y2, 0);
    EXPECT_EQ(depthText, "20.0");
    // 100 mm is about 4000 steps, held at the y limit of 800 (shown as 20.0 mm); no depth fits
    // beyond it, so y1 and y2 meet there.
    EXPECT_EQ(offsetBeyond, 800);
    EXPECT_EQ(offsetText, "20.0");
    // No room is left round an offset at the edge.
    EXPECT_EQ(m_areas[0].y1, 800);
    EXPECT_EQ(m_areas[0].y2, 800);
}

TEST_F(SetArea3DVEKDlgTest, AngleSpinWrapsRoundTheTurn) {
    std::vector<std::string> texts;
    RunPlanar({kSurface}, [&](CScriptedPlanarDlg& d) {
        // Down from position 0 wraps to 359; two steps up then pass 0 and reach 1.
        d.Spin(IDC_PLANAR_SPIN_ANGLE, false);
        texts.push_back(d.Text(IDC_PLANAR_ANGLE));
        d.Spin(IDC_PLANAR_SPIN_ANGLE, true);
        d.Spin(IDC_PLANAR_SPIN_ANGLE, true);
        texts.push_back(d.Text(IDC_PLANAR_ANGLE));
        d.Enter(IDC_PLANAR_ANGLE, "-90");
        d.End(IDOK);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"359.00", "1.00"}));
    // -90 degrees is read as the position 360 - 90 = 270.
    EXPECT_EQ(m_areas[0].nSurfaceIndex, 270);
}

TEST_F(SetArea3DVEKDlgTest, DepthAndOffsetSpinsStayInsideTheMachine) {
    // MinPitch x 2: the spins step 0.1 mm in x steps, 4 steps.
    std::vector<std::pair<int, int>> seen;
    RunPlanar({{1016, -2, 0, 5080, 2, 800, 0}}, [&](CScriptedPlanarDlg& d) {
        auto record = [&] {
            seen.emplace_back(d.GetParam()->GetArea(0)->y1, d.GetParam()->GetArea(0)->y2);
        };
        d.Spin(IDC_PLANAR_SPIN_DEPTH, false); // at the least depth: kept
        record();
        d.Spin(IDC_PLANAR_SPIN_DEPTH, true);
        record();
        d.Spin(IDC_PLANAR_SPIN_OFFSET, true);
        record();
        d.Enter(IDC_PLANAR_OFFSET, "19.9");   // 796 steps: y2 800
        d.Spin(IDC_PLANAR_SPIN_OFFSET, true); // would leave the machine
        record();
        d.End(IDOK);
    });
    // Depth 4 is the least, so spinning down keeps -2..2; up adds 4, giving -4..4; the offset spin
    // moves the centre to 4, giving 0..8; 19.9 mm is 796 steps, giving 792..800, and one more step
    // would pass 800, so it is refused.
    const std::vector<std::pair<int, int>> expected{{-2, 2}, {-4, 4}, {0, 8}, {792, 800}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SetArea3DVEKDlgTest, ScanAndCancelWaitForTheMachineActions) {
    std::vector<int> point;
    const INT_PTR result = RunPlanar({kSurface}, [&](CScriptedPlanarDlg& d) {
        CZUpperJob measuring{};
        // While a job is registered, Scan and Cancel each raise the busy box and leave the dialog
        // open; two clicks here and one with the identify job make the three boxes.
        g_pZUpperJob.store(&measuring);
        d.Click(IDC_SCAN);
        d.Click(IDCANCEL);
        // The jobs are locals of the script, so each pointer is cleared before its job goes out of
        // scope.
        g_pZUpperJob.store(nullptr);
        CIdentifyJob moving{};
        g_pIdentifyJob.store(&moving);
        d.Click(IDC_SCAN);
        g_pIdentifyJob.store(nullptr);
        // The measurement's end: the handle's point goes into the parameters.
        const int measured[2] = {1234, 56};
        // The point is put in the view first; the done message makes the dialog copy it into the
        // header's ptZUpperX and ptZUpperY.
        d.ViewVEK()->SetZUpperPoint(measured);
        d.SendMessage(WM_ZUPPER_DONE);
        const tagSCAN_PARAM* header = d.GetParam()->GetParam();
        point = {header->ptZUpperX, header->ptZUpperY};
        d.End(IDOK);
    });
    // IDOK comes from the script's own End, showing that none of the busy clicks ended the dialog.
    EXPECT_EQ(result, IDOK) << "the dialog stayed open";
    const std::vector<ScriptedMessageBox::Call> calls = m_boxes.Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_STREQ(call.text, kBusy);
    }
    EXPECT_EQ(point, (std::vector<int>{1234, 56}));
}

TEST_F(SetArea3DVEKDlgTest, PickedAreasShareTheHeightAndKeepTheirWindow) {
    std::vector<bool> enabled;
    // The rescan argument 1 makes the block hold picked areas, which lock the depth, offset, angle
    // and surface fields.
    RunPlanar(
        {{1016, -400, 100, 5080, 400, 800, 0}, {1016, -200, 100, 3000, 200, 800, 90}},
        [&](CScriptedPlanarDlg& d) {
            for (int id :
                 {IDC_PLANAR_DEPTH, IDC_PLANAR_OFFSET, IDC_PLANAR_ANGLE, IDC_PLANAR_SURFACES}) {
                enabled.push_back(d.Enabled(id));
            }
            // Half a millimetre at 1016 steps an inch is 20 steps, added to z1 of both areas, 100
            // to 120.
            d.Spin(IDC_3D_SPIN_Z, true); // half a millimetre: 20 steps
            // Text typed into the disabled fields and a full exchange both ways leave y, x2 and
            // the surface index as stored.
            d.Type(IDC_PLANAR_DEPTH, "5");
            d.Type(IDC_PLANAR_ANGLE, "45");
            d.UpdateData(TRUE);
            d.UpdateData(FALSE);
            d.End(IDOK);
        },
        1);
    EXPECT_EQ(enabled, std::vector<bool>(4, false));
    ASSERT_EQ(m_areas.size(), 2u);
    EXPECT_EQ(m_areas[0].z1, 120);
    EXPECT_EQ(m_areas[1].z1, 120);
    EXPECT_EQ(m_areas[0].y1, -400);
    EXPECT_EQ(m_areas[1].x2, 3000);
    EXPECT_EQ(m_areas[1].nSurfaceIndex, 90);
}

TEST_F(SetArea3DVEKDlgTest, RotaryHeightQualityAndZUpperLimit) {
    std::string z;
    bool measureEnabled = false;
    std::vector<int> handle;
    const INT_PTR result = Run<CScriptedRotaryDlg, CScanParamRotaryH>(
        preview3d::RotaryMode(), {{1000, 0, 200, 5000, 1800, 800}}, [&](CScriptedRotaryDlg& d) {
            // z1 200 steps reads 5.0 in this mode, so the 10 entered next becomes 400 steps.
            z = d.Text(IDC_3D_Z);
            d.Enter(IDC_3D_Z, "10");
            d.Check(IDC_3D_DRAFT, TRUE);
            d.Check(IDC_3D_ZUPPER, TRUE);
            // The measure button is enabled only once the Z-upper box is checked.
            measureEnabled = d.Enabled(IDC_3D_ZUPPER_MEASURE);
            int point[2] = {0, 0};
            d.ViewVEK()->GetZUpperPoint(point);
            handle = {point[0], point[1]};
            d.Click(IDC_SCAN);
        });
    EXPECT_EQ(result, IDC_SCAN);
    EXPECT_EQ(z, "5.0");
    EXPECT_EQ(m_areas[0].z1, 400);
    EXPECT_EQ(m_areas[0].bDraft, 1);
    EXPECT_EQ(m_header.bZUpper, 1);
    EXPECT_TRUE(measureEnabled);
    // The handle went to the stored point (the block's 0, 0).
    EXPECT_EQ(handle, (std::vector<int>{m_header.ptZUpperX, m_header.ptZUpperY}));
}

TEST_F(SetArea3DVEKDlgTest, RotaryButtonsShowTheirIconsAndFieldsTheirPictures) {
    Run<CScriptedRotaryDlg, CScanParamRotaryH>(
        preview3d::RotaryMode(), {{1000, 0, 200, 5000, 1800, 800}}, [&](CScriptedRotaryDlg& d) {
            d.Check(IDC_3D_ZUPPER, TRUE); // the measure button is enabled with the limit
            // Each entry names a control, an image resource and an index within it; the measure
            // button is included only after the check above enables it.
            control_images::ExpectPictures(d, {{IDC_VIEW_ROTATE, 331, 1},
                                               {IDC_VIEW_FIT, 331, 4},
                                               {IDC_VIEW_TOP, 27042, 0},
                                               {IDC_VIEW_FRONT, 27042, 1},
                                               {IDC_3D_ZUPPER_MEASURE, 332, 5},
                                               {IDC_ROTARY_WIDTH_PICTURE, 2007, -1},
                                               {IDC_ROTARY_TURN_PICTURE, 133, -1},
                                               {IDC_3D_HEIGHT_PICTURE, 27044, -1}});
            d.End(IDCANCEL);
        });
}

TEST_F(SetArea3DVEKDlgTest, PlanarButtonsShowTheirIconsAndFieldsTheirPictures) {
    // Two surfaces: the next-surface and measure buttons are enabled.
    RunPlanar({kSurface, kSurface}, [&](CScriptedPlanarDlg& d) {
        // With two surfaces the next-surface and measure buttons are enabled, so their pictures
        // are checked in that state.
        ChooseSurfaces(d, 2);
        control_images::ExpectPictures(d, {{IDC_VIEW_TOP, 27043, 0},
                                           {IDC_VIEW_FRONT, 27043, 1},
                                           {IDC_PLANAR_NEXT_SURFACE, 132, 0},
                                           {IDC_3D_ZUPPER_MEASURE, 332, 5},
                                           {IDC_PLANAR_WIDTH_PICTURE, 2004, -1},
                                           {IDC_PLANAR_DEPTH_PICTURE, 2005, -1},
                                           {IDC_PLANAR_OFFSET_PICTURE, 2006, -1},
                                           {IDC_3D_HEIGHT_PICTURE, 27045, -1},
                                           {IDC_PLANAR_ANGLE_PICTURE, 137, -1}});
        d.End(IDCANCEL);
    });
}

// The top and front view buttons show the initials of each language over
// their pictures, in both dialogs.
TEST_F(SetArea3DVEKDlgTest, ViewButtonsShowTheInitialsOfEachLanguage) {
    // Both dialogs are built once per language from kViewInitials, so each picks up that
    // language's resources.
    for (const control_images::ViewInitials& initials : control_images::kViewInitials) {
        SetResourceLanguage(initials.language);
        Run<CScriptedRotaryDlg, CScanParamRotaryH>(
            preview3d::RotaryMode(), {{1000, 0, 200, 5000, 1800, 800}}, [&](CScriptedRotaryDlg& d) {
                control_images::ExpectViewInitials(d, initials);
                d.End(IDCANCEL);
            });
        RunPlanar({kSurface}, [&](CScriptedPlanarDlg& d) {
            control_images::ExpectViewInitials(d, initials);
            d.End(IDCANCEL);
        });
    }
    // The language is reset here as well as in TearDown, so a failing check inside the loop does
    // not leave it set.
    SetResourceLanguage(nullptr);
}

// The rotary dialog is used here without running it; Init alone prepares GetAreaGrid.
TEST(SetArea3DRotaryHDlg, RasterRunsAcrossTheEndOfTheTurningRange) {
    const tagSCANMODEINFO mode = preview3d::RotaryMode();
    CScanModeInfo info;
    info.Set(mode);
    CScanParamRotaryH param(&info);
    ASSERT_TRUE(param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(
        preview3d::Block({{1000, 0, 200, 5000, 1800, 800}}).data())));
    CSetArea3DRotaryHDlg dialog;
    ASSERT_TRUE(dialog.Init(0, &param, nullptr, 1, nullptr));
    struct Case {
        int y1, y2, columns, lines;
    };
    // Pitches 20: columns over 4000 steps; lines over the turn, wrapping when y2 < y1.
    for (const Case& c :
         {Case{0, 1800, 200, 90}, Case{1500, 300, 200, 30}, Case{900, 900, 200, 90}}) {
        tagSCAN_AREA area = preview3d::Area({1000, c.y1, 200, 5000, c.y2, 800});
        int columns = 0, lines = 0;
        dialog.GetAreaGrid(&area, &columns, &lines);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(lines, c.lines) << c.y1 << ".." << c.y2;
    }
}

TEST(PlanarFields, TextsAndParsesOfDepthOffsetAndAngle) {
    tagSCANMODEINFO mode = PlanarMode360();
    mode.Resolution[0] = 1270;
    // The y resolution is twice the x, so depths and offsets are kept to multiples of 2 y steps.
    mode.Resolution[1] = 2540; // 100 steps a millimetre; ratio 2
    const CPlanarFields mm(mode, 1);
    const CPlanarFields inch(mode, 0);
    // The tenth of a millimetre is cut, with a tolerance of 0.005 mm.
    struct Text {
        int steps;
        const char* text;
    };
    // 1269 steps is 12.69 mm and still shows 12.6: the tenth is cut, not rounded.
    for (const Text& t : {Text{1264, "12.6"}, Text{1260, "12.6"}, Text{1269, "12.6"},
                          Text{1270, "12.7"}, Text{-1264, "-12.6"}}) {
        EXPECT_STREQ(mm.DepthText(0, t.steps), t.text) << t.steps;
    }
    // A depth from -1270 to 1270 is 2540 steps, one inch at 2540 steps an inch.
    EXPECT_STREQ(inch.DepthText(-1270, 1270), "1.000");
    EXPECT_STREQ(mm.OffsetText(-500), "-5.0");
    // Depths: positive, within the range (1600), multiples of the ratio.
    EXPECT_EQ(mm.ParseDepth(5.01), 500);
    EXPECT_EQ(mm.ParseDepth(-5.01), 500);
    // 100 mm is 10000 steps, held at the 1600-step y range; 0.03 mm is 3 steps, brought to the
    // multiple 2.
    EXPECT_EQ(mm.ParseDepth(100), 1600);
    EXPECT_EQ(mm.ParseDepth(0.03), 2);
    // Offsets: multiples of the ratio, inside the hard clip.
    EXPECT_EQ(mm.ParseOffset(-0.03), -4);
    EXPECT_EQ(mm.ParseOffset(50), 800);
    EXPECT_EQ(mm.ParseOffset(-50), -800);
    // Angles: the nearest position round the turn.
    EXPECT_EQ(mm.ParseAngle(-90), 270);
    // 719.6 degrees is nearest 720, two whole turns, so position 0.
    EXPECT_EQ(mm.ParseAngle(719.6), 0);
    EXPECT_STREQ(mm.AngleText(120), "120.00");
    EXPECT_EQ(mm.StepAngle(0, FALSE), 359);
    EXPECT_EQ(mm.StepAngle(359, TRUE), 0);
    // 360 positions over 7 surfaces gives 51 after integer division.
    EXPECT_EQ(mm.SurfaceStep(7), 51);
}

TEST(PlanarFields, AMachineWithoutTurntablePositionsHasOnlyPositionZero) {
    // Zero or negative position counts both collapse every angle to position 0.
    for (const int positions : {0, -3}) {
        tagSCANMODEINFO mode = PlanarMode360();
        mode.AxisRotReso = positions;
        const CPlanarFields fields(mode, 1);
        EXPECT_EQ(fields.ParseAngle(90), 0);
        EXPECT_EQ(fields.StepAngle(0, FALSE), 0);
        EXPECT_STREQ(fields.AngleText(5), "0.00");
        EXPECT_EQ(fields.SurfaceStep(3), 0);
    }
    // Spin steps never divide by zero, even for a tiny x resolution.
    tagSCANMODEINFO coarse = PlanarMode360();
    coarse.Resolution[0] = 100;
    EXPECT_EQ(CPlanarFields(coarse, 1).SpinStep(), 1);
    // With no x resolution the ratio comes out as 0 instead of being computed by a division.
    coarse.Resolution[0] = 0;
    EXPECT_EQ(CPlanarFields(coarse, 1).Ratio(), 0);
}

} // namespace
