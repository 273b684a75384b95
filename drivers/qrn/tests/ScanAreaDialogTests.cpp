// The family-QRN scan-area dialogs on their templates: the planar dialog's
// surfaces (centred on the axis when they follow the one shown), widths and
// offsets in multiples of the planar quantum, its angle controls by the
// machine's kind, typed angles wrapped into one turn and the areas that
// follow the one shown; the rotary dialog's pitch in degrees or divisions
// and its picked areas; the pictures on the dialogs' buttons and beside
// their fields; the Update button's caption, drawn in the user's language
// over a face without words; the progress dialog's percentage.
#include "ModeRecords.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/setarea/SetArea3DDlg.h"
#include "drivers/framework/tests/ControlImages.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/qrn/QRNDrv.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/setarea/PreviewProgressDlg.h"
#include "drivers/qrn/setarea/SetArea3DPlanarDlg.h"
#include "drivers/qrn/setarea/SetArea3DRotaryDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/NumberLanguages.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/tests/ScriptedModal.h"
#include "platform/ui/windows/WindowImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CScriptedPlanarDlg = CScripted<CSetArea3DPlanarDlg>;
using CScriptedRotaryDlg = CScripted<CSetArea3DRotaryDlg>;

// Runs a real scan-area dialog modally with a script of control actions. Afterwards it keeps a
// copy of the parameter the dialog ended with, so the tests can check the resulting areas.
class ScanAreaDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Qt application must exist before any dialog is created. English is set so captions and
        // decimal marks are English unless a test switches language; TearDown restores the default
        // with nullptr.
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    void TearDown() override { SetResourceLanguage(nullptr); }

    // Loads the mode, builds a Param from the block and initialises the dialog. The first Init
    // argument is 0 for a rotary mode and 1 otherwise. DoModal then runs with the script attached.
    // The dialog's parameter is copied into m_result whether the script ended with IDOK or
    // IDCANCEL.
    template <class Dialog, class Param>
    INT_PTR Run(const tagSCANMODEINFO& mode, const std::vector<int32_t>& block,
                std::function<void(Dialog&)> script) {
        m_info.Set(mode);
        m_param = std::make_unique<Param>(&m_info);
        // The block's first words are a tagSCAN_PARAM header and its areas follow. A block the
        // parameter rejects fails the test but the dialog still runs.
        EXPECT_TRUE(m_param->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data())));
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(
            dialog->Init(mode.CoordSys[0] == ROTARY ? 0 : 1, m_param.get(), nullptr, 1, &m_driver));
        dialog->script = std::move(script);
        const INT_PTR result = dialog->DoModal();
        // The dialog is destroyed when Run returns, so its parameter is copied into a fresh Param
        // first.
        m_result = std::make_unique<Param>(&m_info);
        m_result->Copy(*dialog->GetParam());
        return result;
    }
    INT_PTR RunPlanar(const tagSCANMODEINFO& mode, const std::vector<int32_t>& block,
                      std::function<void(CScriptedPlanarDlg&)> script) {
        return Run<CScriptedPlanarDlg, CScanParamPlanar>(mode, block, std::move(script));
    }
    // Reads m_result without a null check, so it is valid only after a Run.
    const tagSCAN_AREA& Area(int i) const { return *m_result->GetArea(i); }

    // m_param and m_result hold a pointer to m_info. Declared first, m_info is destroyed after
    // both.
    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    std::unique_ptr<CScanParam> m_result;
    CQRNDrv m_driver;
};

// Areas are boxes from x1 to x2, 800 steps wide and centred on the axis by default. Their surface
// angles are 0, 90, 180 and so on, one per area.
std::vector<int32_t> PlanarBlock(int areas, int x1 = -400, int x2 = 400) {
    std::vector<tagSCAN_AREA> list;
    for (int i = 0; i < areas; ++i) {
        tagSCAN_AREA area = MakeBoxArea(x1, 0, x2, 1000, 3000, 4, 20);
        area.nSurfaceAngle = i * 90;
        list.push_back(area);
    }
    return MakeScanBlock(list);
}

TEST_F(ScanAreaDialogTest, ThreeSurfacesAreSpreadOverTheTurnAndOneRemovesThem) {
    int viewAreas = -1;
    std::vector<int> angles;
    int step = -1;
    RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
        auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SURFACES));
        ASSERT_NE(list, nullptr);
        // Six choices of surface count; index 2 stands for three surfaces.
        EXPECT_EQ(list->GetCount(), 6);
        list->SetCurSel(2); // "3"
        d.Notify(IDC_SURFACES, CBN_SELCHANGE);
        for (int i = 0; i < d.GetParam()->GetAreaCount(); ++i) {
            angles.push_back(d.GetParam()->GetArea(i)->nSurfaceAngle);
        }
        step = d.GetParam()->GetParam()->bZUpper;
        EXPECT_EQ(d.GetView()->GetAreaCount(), 3);
        EXPECT_TRUE(d.Enabled(IDC_SEL_PLANE));
        // Going back to one surface leaves a single area in the view and disables IDC_SEL_PLANE.
        // The result keeps that one area.
        list->SetCurSel(0); // "1"
        d.Notify(IDC_SURFACES, CBN_SELCHANGE);
        viewAreas = d.GetView()->GetAreaCount();
        EXPECT_FALSE(d.Enabled(IDC_SEL_PLANE));
        d.End(IDOK);
    });
    // Three surfaces are spread over the turn as 0, 120 and 240 degrees. The dialog keeps the
    // 120-degree step in bZUpper.
    EXPECT_EQ(angles, (std::vector<int>{0, 120, 240}));
    EXPECT_EQ(step, 120);
    EXPECT_EQ(viewAreas, 1);
    EXPECT_EQ(m_result->GetAreaCount(), 1);
}

TEST_F(ScanAreaDialogTest, SurfacesThatFollowTheOneShownAreCentredOnTheAxis) {
    // An area 800 steps wide whose centre lies 600 steps off the axis.
    const struct {
        bool eachKeepsItsOwn;
        int x1, x2, offset;
    } cases[] = {{false, -400, 400, 0}, {true, 200, 1000, 600}};
    for (const auto& c : cases) {
        int offset = -1;
        std::string offsetText;
        RunPlanar(PlanarRecord(), PlanarBlock(1, 200, 1000), [&](CScriptedPlanarDlg& d) {
            // The starting offset is the area's centre: (200 + 1000) / 2 = 600.
            EXPECT_EQ(d.GetOffset(), 600);
            if (c.eachKeepsItsOwn) {
                d.Check(IDC_EACH_SURFACE, TRUE);
            }
            auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SURFACES));
            ASSERT_NE(list, nullptr);
            list->SetCurSel(2); // "3"
            d.Notify(IDC_SURFACES, CBN_SELCHANGE);
            offset = d.GetOffset();
            offsetText = d.Text(IDC_OFFSET);
            d.End(IDOK);
        });
        ASSERT_EQ(m_result->GetAreaCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Area(i).x1, c.x1) << c.eachKeepsItsOwn << " surface " << i;
            EXPECT_EQ(Area(i).x2, c.x2) << c.eachKeepsItsOwn << " surface " << i;
        }
        EXPECT_EQ(offset, c.offset) << c.eachKeepsItsOwn;
        EXPECT_EQ(offsetText, c.eachKeepsItsOwn ? "7.5" : "0.0") << c.eachKeepsItsOwn;
    }
}

TEST_F(ScanAreaDialogTest, WidthAndOffsetAreCutToMultiplesOfTheQuantum) {
    std::string width, offset;
    RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
        // The quantum is 2 steps: 10.0125 mm is 801 steps, cut to 800 and shown as 10.0. The
        // offset of 81 steps is cut to 80 and shown as 1.0. The area becomes 80 - 400 to 80 + 400.
        EXPECT_EQ(d.Quantum(), 2);
        EXPECT_TRUE(d.Enabled(IDC_OFFSET)) << "one surface";
        d.Enter(IDC_WIDTH, "10.0125"); // 801 steps
        width = d.Text(IDC_WIDTH);
        d.Enter(IDC_OFFSET, "1.0125"); // 81 steps
        offset = d.Text(IDC_OFFSET);
        d.End(IDOK);
    });
    EXPECT_EQ(width, "10.0");
    EXPECT_EQ(offset, "1.0");
    EXPECT_EQ(Area(0).x1, 80 - 400);
    EXPECT_EQ(Area(0).x2, 80 + 400);
}

// The planar width typed in each language (12 mm is 960 steps): read in the
// language's decimal mark and shown in it, a text that is not a number
// refused with the language's message; a spin's finer step then stays, as
// the untouched field is not read back from its rounded text.
TEST_F(ScanAreaDialogTest, ThePlanarWidthIsInTheDecimalMarkOfEachLanguage) {
    // Captures message boxes instead of showing them, so the refusal text can be read back.
    ScriptedMessageBox boxes;
    for (const NumberLanguage& c : kNumberLanguages) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        // Comma languages read "12,5" as 12.5 mm, which is 1000 steps; the others end up showing
        // 12.0, which is 960 steps. Both are expected to stay through the refused "abc".
        const char* const width = c.comma ? "12,5" : "12.0"; // after "12,5"
        std::string shown, afterGarbage;
        CString refusal;
        RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
            d.Enter(IDC_WIDTH, "12,5");
            shown = d.Text(IDC_WIDTH);
            boxes.Clear();
            d.Enter(IDC_WIDTH, "abc");
            afterGarbage = d.Text(IDC_WIDTH);
            refusal = boxes.LastText();
            d.Spin(IDC_SPIN_WIDTH, true);
            d.End(IDOK);
        });
        EXPECT_EQ(shown, width);
        EXPECT_EQ(afterGarbage, width);
        EXPECT_STREQ(refusal, c.notANumber);
        // The extra 2 is one spin step of the quantum, added to the exact width rather than to one
        // read back from the rounded text.
        EXPECT_EQ(Area(0).x2 - Area(0).x1, (c.comma ? 1000 : 960) + 2);
    }
}

TEST_F(ScanAreaDialogTest, AWidthThatDoesNotFitBesideTheOffsetIsCut) {
    RunPlanar(PlanarRecord(), PlanarBlock(1, 0, 200), [&](CScriptedPlanarDlg& d) {
        EXPECT_EQ(d.GetOffset(), 100);
        d.Enter(IDC_WIDTH, "60"); // 4800 steps, more than the span of 4000
        d.End(IDOK);
    });
    // 4000 - 2 x 100 wide, about the offset.
    EXPECT_EQ(Area(0).x2 - Area(0).x1, 3800);
    // 3800 steps about offset 100 runs from -1800 to 2000.
    EXPECT_EQ(Area(0).x1, 100 - 1900);
}

// Three identical surfaces follow the shown one, so the offset is disabled. One spin widens every
// area symmetrically from 800 to 802 steps, while each keeps its own angle.
TEST_F(ScanAreaDialogTest, SurfacesFollowTheOneShownUnlessEachKeepsItsOwn) {
    bool offsetEnabled = true;
    RunPlanar(PlanarRecord(), PlanarBlock(3), [&](CScriptedPlanarDlg& d) {
        EXPECT_FALSE(d.Checked(IDC_EACH_SURFACE)) << "all surfaces alike";
        offsetEnabled = d.Enabled(IDC_OFFSET);
        d.Spin(IDC_SPIN_WIDTH, true);
        d.End(IDOK);
    });
    EXPECT_FALSE(offsetEnabled);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Area(i).x1, -401) << i;
        EXPECT_EQ(Area(i).x2, 401) << i;
        EXPECT_EQ(Area(i).nSurfaceAngle, i * 90) << "angles stay";
    }
}

// The two areas differ in width, so the dialog starts with each keeping its own. The spin widens
// only the shown first area, from 800 to 802, and leaves the second at 400.
TEST_F(ScanAreaDialogTest, DifferentSurfacesStartWithEachKeepingItsOwn) {
    std::vector<tagSCAN_AREA> areas = {MakeBoxArea(-400, 0, 400, 1000, 3000, 4, 20),
                                       MakeBoxArea(-200, 0, 200, 1000, 3000, 4, 20)};
    RunPlanar(PlanarRecord(), MakeScanBlock(areas), [&](CScriptedPlanarDlg& d) {
        EXPECT_TRUE(d.Checked(IDC_EACH_SURFACE));
        EXPECT_TRUE(d.Enabled(IDC_OFFSET));
        d.Spin(IDC_SPIN_WIDTH, true);
        d.End(IDOK);
    });
    EXPECT_EQ(Area(0).x2 - Area(0).x1, 802);
    EXPECT_EQ(Area(1).x2 - Area(1).x1, 400);
}

TEST_F(ScanAreaDialogTest, AnACUnitModeShowsTheAAndCAngles) {
    tagSCANMODEINFO ac = PlanarRecord();
    ac.RotateAxis = ROTATE_AXIS_AC;
    // Only the first twelve of the eighteen unit values are given; the rest are zero.
    const int unit[18] = {3600, -900, 900, 1, 1, 1, 0, 0, 0, 3600, 0, 3600};
    std::memcpy(ac.ACUnit, unit, sizeof unit);
    tagSCAN_AREA area[2] = {};
    area[0] = MakeBoxArea(-400, 0, 400, 1000, 3000, 4, 20);
    area[0].nSize = SCAN_AREA_AC_SIZE;
    area[0].nKind = SCAN_AREA_AC_KIND;
    SetAreaACAngles(&area[0], 450, 900);
    // The block is built by hand because the AC area has its own size: a header in the first 8
    // int32 words, then the area. nSize counts bytes, four per word.
    std::vector<int32_t> block(8 + SCAN_AREA_AC_SIZE / 4);
    tagSCAN_PARAM header{};
    header.nSize = static_cast<int32_t>(block.size() * 4);
    header.nAreas = 1;
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + 8, &area[0], SCAN_AREA_AC_SIZE);
    std::string a, c;
    RunPlanar(ac, block, [&](CScriptedPlanarDlg& d) {
        EXPECT_TRUE(d.Visible(IDC_A_ANGLE));
        EXPECT_TRUE(d.Visible(IDC_C_ANGLE));
        EXPECT_FALSE(d.Visible(IDC_ANGLE));
        a = d.Text(IDC_A_ANGLE);
        c = d.Text(IDC_C_ANGLE);
        d.Enter(IDC_C_ANGLE, "180");
        d.Enter(IDC_A_ANGLE, "120"); // above the A axis's 90 degrees
        d.End(IDOK);
    });
    // Angles are stored in tenths of a degree: 450 shows as 45.00 and 900 as 90.00. The typed A of
    // 120 is expected to be held to 900, and C of 180 becomes 1800.
    EXPECT_EQ(a, "45.00");
    EXPECT_EQ(c, "90.00");
    int32_t aSteps = 0, cSteps = 0;
    GetAreaACAngles(&Area(0), aSteps, cSteps);
    EXPECT_EQ(aSteps, 900);
    EXPECT_EQ(cSteps, 1800);
}

// Two surfaces at 0 and 90 degrees. Clicking IDC_SEL_PLANE shows the second at 90.00, and one spin
// down leaves it at 89.
TEST_F(ScanAreaDialogTest, AMachineWithoutTheUnitShowsTheTurntableAngle) {
    std::string angle;
    RunPlanar(PlanarRecord(), PlanarBlock(2), [&](CScriptedPlanarDlg& d) {
        EXPECT_TRUE(d.Visible(IDC_ANGLE));
        EXPECT_FALSE(d.Visible(IDC_A_ANGLE));
        EXPECT_FALSE(d.Visible(IDC_C_ANGLE));
        d.Click(IDC_SEL_PLANE);
        angle = d.Text(IDC_ANGLE);
        d.Spin(IDC_SPIN_ANGLE, false);
        d.End(IDOK);
    });
    EXPECT_EQ(angle, "90.00");
    EXPECT_EQ(Area(1).nSurfaceAngle, 89);
}

TEST_F(ScanAreaDialogTest, ATypedTurntableAngleIsWrappedIntoOneTurn) {
    // The machine takes the angle as a turntable position from 0 to 359.
    const struct {
        const char* typed;
        int position;
        const char* shown;
    } cases[] = {{"-90", 270, "270.00"}, {"-450", 270, "270.00"}, {"725", 5, "5.00"}};
    for (const auto& c : cases) {
        std::string shown;
        RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
            d.Enter(IDC_ANGLE, c.typed);
            shown = d.Text(IDC_ANGLE);
            d.End(IDOK);
        });
        EXPECT_EQ(Area(0).nSurfaceAngle, c.position) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
}

TEST_F(ScanAreaDialogTest, PickedPlanarAreasKeepTheirRangesAndOffsets) {
    std::vector<int32_t> block = PlanarBlock(1);
    // Setting bRescan marks the area as picked, and the dialog is expected to lock every range and
    // surface control.
    reinterpret_cast<tagSCAN_PARAM*>(block.data())->bRescan = 1;
    RunPlanar(PlanarRecord(), block, [&](CScriptedPlanarDlg& d) {
        const int disabled[] = {IDC_SURFACES, IDC_WIDTH, IDC_OFFSET,      IDC_AREA_Y1,
                                IDC_AREA_Y2,  IDC_ANGLE, IDC_EACH_SURFACE};
        for (const int id : disabled) {
            EXPECT_FALSE(d.Enabled(id)) << id;
        }
        d.End(IDOK);
    });
}

TEST_F(ScanAreaDialogTest, TheRotaryPitchSwitchesBetweenDegreesAndDivisions) {
    std::string degrees, divisions, back;
    const std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    Run<CScriptedRotaryDlg, CScanParamRotary>(RotaryRecord(), block, [&](CScriptedRotaryDlg& d) {
        EXPECT_TRUE(d.Checked(IDC_PITCH_DEGREES));
        degrees = d.Text(IDC_PITCH_X);
        d.Check(IDC_PITCH_DIVISIONS, TRUE);
        divisions = d.Text(IDC_PITCH_X);
        EXPECT_TRUE(d.IsPitchInDivisions());
        d.Check(IDC_PITCH_DEGREES, TRUE);
        back = d.Text(IDC_PITCH_X);
        d.End(IDCANCEL);
    });
    // 3.60 degrees and 100 divisions are the same pitch; switching back shows 3.60 again, so the
    // round trip does not drift.
    EXPECT_EQ(degrees, "3.60");
    EXPECT_EQ(divisions, "100");
    EXPECT_EQ(back, "3.60");
}

TEST_F(ScanAreaDialogTest, PickedRotaryAreasDisableTheRanges) {
    std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    reinterpret_cast<tagSCAN_PARAM*>(block.data())->bRescan = 1;
    std::string unit;
    Run<CScriptedRotaryDlg, CScanParamRotary>(RotaryRecord(), block, [&](CScriptedRotaryDlg& d) {
        for (const int id :
             {IDC_AREA_X1, IDC_AREA_X2, IDC_AREA_Y1, IDC_AREA_Y2, IDC_SPIN_X1, IDC_SPIN_Y2}) {
            EXPECT_FALSE(d.Enabled(id)) << id;
        }
        // Only the pitch stays editable for a picked rotary area.
        EXPECT_TRUE(d.Enabled(IDC_PITCH_X));
        unit = d.Text(5008);
        d.End(IDCANCEL);
    });
    EXPECT_EQ(unit, "mm");
}

// A sector picked in the program's view that reaches below the machine's
// lowest height (or above its highest) is shown as the scan takes it:
// clipped to the limits. A plane box picked beyond the width likewise.
TEST_F(ScanAreaDialogTest, PickedAreasAreShownClippedToTheMachinesLimits) {
    // The picked heights run from -2190 to 2080. The bottom is expected to be clipped to 0, and
    // 2080 shows as 52.0, 40 steps to the millimetre. The plane box below starts at -2500 and is
    // clipped to -2000.
    std::vector<int32_t> rotary = MakeScanBlock({MakeBoxArea(900, -2190, 1800, 2080, 0, 36, 20)});
    reinterpret_cast<tagSCAN_PARAM*>(rotary.data())->bRescan = 1;
    std::string bottom, top;
    Run<CScriptedRotaryDlg, CScanParamRotary>(RotaryRecord(), rotary, [&](CScriptedRotaryDlg& d) {
        bottom = d.Text(IDC_AREA_Y1);
        top = d.Text(IDC_AREA_Y2);
        d.End(IDOK);
    });
    EXPECT_EQ(bottom, "0.0");
    EXPECT_EQ(top, "52.0");
    EXPECT_EQ(Area(0).y1, 0);
    EXPECT_EQ(Area(0).y2, 2080);

    std::vector<int32_t> plane = PlanarBlock(1, -2500, 1000);
    reinterpret_cast<tagSCAN_PARAM*>(plane.data())->bRescan = 1;
    RunPlanar(PlanarRecord(), plane, [&](CScriptedPlanarDlg& d) { d.End(IDOK); });
    EXPECT_EQ(Area(0).x1, -2000);
    EXPECT_EQ(Area(0).x2, 1000);
}

TEST_F(ScanAreaDialogTest, RotaryViewButtonsShowTheirIconsAndRangesTheirPictures) {
    const std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    Run<CScriptedRotaryDlg, CScanParamRotary>(RotaryRecord(), block, [&](CScriptedRotaryDlg& d) {
        // Each entry names a control, a picture resource and an index, with -1 given for the
        // pictures beside fields.
        control_images::ExpectPictures(d, {{IDC_VIEW_TOP, 27042, 0},
                                           {IDC_VIEW_FRONT, 27042, 1},
                                           {IDC_ROTARY_HEIGHT_PICTURE, 27036, -1},
                                           {IDC_ROTARY_TURN_PICTURE, 133, -1}});
        d.End(IDCANCEL);
    });
}

TEST_F(ScanAreaDialogTest, PlanarButtonsShowTheirIconsAndFieldsTheirPictures) {
    // Two surfaces: the next-surface button is enabled.
    RunPlanar(PlanarRecord(), PlanarBlock(2), [&](CScriptedPlanarDlg& d) {
        control_images::ExpectPictures(d, {{IDC_VIEW_TOP, 27043, 0},
                                           {IDC_VIEW_FRONT, 27043, 1},
                                           {IDC_SEL_PLANE, 132, 0},
                                           {IDC_PLANAR_HEIGHT_PICTURE, 134, -1},
                                           {IDC_PLANAR_WIDTH_PICTURE, 135, -1},
                                           {IDC_PLANAR_OFFSET_PICTURE, 136, -1},
                                           {IDC_PLANAR_ANGLE_PICTURE, 137, -1}});
        d.End(IDCANCEL);
    });
}

// The top and front view buttons show the initials of each language over
// their pictures, in both dialogs.
TEST_F(ScanAreaDialogTest, ViewButtonsShowTheInitialsOfEachLanguage) {
    const std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    for (const control_images::ViewInitials& initials : control_images::kViewInitials) {
        SetResourceLanguage(initials.language);
        Run<CScriptedRotaryDlg, CScanParamRotary>(
            RotaryRecord(), block, [&](CScriptedRotaryDlg& d) {
                control_images::ExpectViewInitials(d, initials);
                d.End(IDCANCEL);
            });
        RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
            control_images::ExpectViewInitials(d, initials);
            d.End(IDCANCEL);
        });
    }
    // Restores the default language, which TearDown would also do.
    SetResourceLanguage(nullptr);
}

// Where the pixels of the button's picture differ from the up face: the
// caption's ink, as left, top, right and bottom (empty when there is none).
CRect InkOverFace(CWnd& button) {
    CBitmap shown, face;
    CRect ink;
    if (!GetWindowImage(button.m_hWnd, shown) ||
        !LoadBitmapResource(face, 27039, LR_LOADMAP3DCOLORS)) {
        return ink;
    }
    CDC shownDc, faceDc;
    shownDc.CreateCompatibleDC(nullptr);
    faceDc.CreateCompatibleDC(nullptr);
    CBitmap* oldShown = shownDc.SelectObject(&shown);
    CBitmap* oldFace = faceDc.SelectObject(&face);
    const CSize size = face.GetSize();
    bool any = false;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if (shownDc.GetPixel(x, y) == faceDc.GetPixel(x, y)) {
                continue;
            }
            ink = any ? CRect(std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                              std::max<int>(ink.right, x + 1), std::max<int>(ink.bottom, y + 1))
                      : CRect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    // The DCs' original bitmaps are selected back before the DCs and bitmaps are destroyed.
    shownDc.SelectObject(oldShown);
    faceDc.SelectObject(oldFace);
    return ink;
}

// The width of the text in the button's font.
int TextWidth(CWnd& button, const std::string& text) {
    // A memory DC with the button's font measures the caption so it can be compared with the ink
    // found on the button.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(button.GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

TEST_F(ScanAreaDialogTest, UpdateShowsTheTemplatesCaptionOfTheLanguageOverAFaceWithoutWords) {
    // The face the caption goes on carries no ink right of its clock.
    CBitmap face;
    ASSERT_TRUE(LoadBitmapResource(face, 27039, LR_LOADMAP3DCOLORS));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&face);
        // The pixel at 22,12 serves as the plain colour. Rows 3 to 20 and columns 21 to 99 must
        // all match it, so any ink found there later comes from the caption.
        const COLORREF plain = dc.GetPixel(22, 12);
        for (int y = 3; y < 21; ++y) {
            for (int x = 21; x < 100; ++x) {
                ASSERT_EQ(dc.GetPixel(x, y), plain) << "a word on the face at " << x << ", " << y;
            }
        }
        dc.SelectObject(old);
    }
    // The template's caption of each language.
    const struct {
        const char* language;
        const char* caption;
    } cases[] = {{"en", "Update"},     {"de", "Aktualisieren"}, {"ja", "\u66F4\u65B0"},
                 {"fr", "Actualiser"}, {"it", "Aggiorna"},      {"es", "Actualizar"}};
    const std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        Run<CScriptedRotaryDlg, CScanParamRotary>(
            RotaryRecord(), block, [&](CScriptedRotaryDlg& d) {
                CWnd* button = d.GetDlgItem(IDC_UPDATE_TIME);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->GetWindowText(), c.caption);
                const CRect ink = InkOverFace(*button);
                ASSERT_FALSE(ink.IsRectEmpty()) << "no caption drawn";
                // The caption's own width, inside the area right of the clock.
                EXPECT_NEAR(ink.Width(), TextWidth(*button, c.caption), 2);
                EXPECT_GE(ink.left, 21);
                EXPECT_LE(ink.right, 101);
                EXPECT_GE(ink.top, 2);
                EXPECT_LE(ink.bottom, 22);
                d.End(IDCANCEL);
            });
    }
}

// Degrees and the memory estimate in the units of the library's string
// table of each language and in its decimal mark, in both dialogs.
TEST_F(ScanAreaDialogTest, DegreesAndMemoryAreInTheLanguagesUnits) {
    const struct {
        const char* language;
        const char* degrees;
        const char* memory;
    } cases[] = {{"en", "deg.", "1.500 MBytes"},  {"ja", "\u5EA6", "1.500 MB"},
                 {"fr", "\u00B0", "1,500 Mo"},    {"it", "\u00B0", "1,500 MB"},
                 {"de", "\u00B0", "1,500 MByte"}, {"es", "\u00B0", "1,500 MB"}};
    const std::vector<int32_t> rotary = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        std::vector<std::string> shown;
        Run<CScriptedRotaryDlg, CScanParamRotary>(RotaryRecord(), rotary,
                                                  [&](CScriptedRotaryDlg& d) {
                                                      shown.push_back(d.Text(5003));
                                                      shown.push_back(d.Text(28005));
                                                      d.End(IDCANCEL);
                                                  });
        RunPlanar(PlanarRecord(), PlanarBlock(1), [&](CScriptedPlanarDlg& d) {
            for (const int label : {5006, 5012, 5014}) {
                shown.push_back(d.Text(label));
            }
            d.End(IDCANCEL);
        });
        // Two rotary labels and three planar labels make five degree units.
        EXPECT_EQ(shown, std::vector<std::string>(5, c.degrees));
        // 1536 gives 1.500, that is 1536 / 1024, with the language's decimal mark.
        EXPECT_STREQ(FormatMemoryEstimate(1536), c.memory);
    }
}

// The dialog is only initialised, never shown, so GetAreaGrid can be called directly.
TEST_F(ScanAreaDialogTest, TheRotaryGridCountsAWrappingRange) {
    CSetArea3DRotaryDlg dialog;
    m_info.Set(RotaryRecord());
    CScanParamRotary param(&m_info);
    const std::vector<int32_t> block = MakeScanBlock({MakeBoxArea(0, 0, 3600, 1000, 0, 36, 20)});
    param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data()));
    ASSERT_TRUE(dialog.Init(0, &param, nullptr, 1, &m_driver));
    const struct {
        int x1, x2, pitch, columns;
    } cases[] = {{100, 100, 36, 1}, {0, 3600, 36, 100}, {0, 3601, 36, 101}, {3500, 100, 36, 6}};
    for (const auto& c : cases) {
        const tagSCAN_AREA area = MakeBoxArea(c.x1, 0, c.x2, 45, 0, c.pitch, 20);
        int columns = 0, lines = 0;
        dialog.GetAreaGrid(&area, &columns, &lines);
        EXPECT_EQ(columns, c.columns) << c.x1 << ".." << c.x2;
        EXPECT_EQ(lines, 3);
    }
}

TEST(ProgressPercent, OfThePositionShownModuloAHundred) {
    // 3 of 7 truncates 42.86 to 42%. The end shows 100%, while 15 of 7, 214%, shows 14%. A range
    // with equal ends gives 0%.
    EXPECT_STREQ(CProgressDlg::PercentText(0, 0, 7), "0%");
    EXPECT_STREQ(CProgressDlg::PercentText(3, 0, 7), "42%");
    EXPECT_STREQ(CProgressDlg::PercentText(7, 0, 7), "100%");
    EXPECT_STREQ(CProgressDlg::PercentText(15, 0, 7), "14%") << "past the end: 214 modulo 100";
    EXPECT_STREQ(CProgressDlg::PercentText(5, 5, 5), "0%") << "an empty range";
}

} // namespace
