// The Create Polygon Mesh options dialog: the gap-size and detail sliders and
// the solid check box.
#include "app/dialogs/Pt2MeshOptDlg.h"
#include "app/dialogs/tests/ScriptedDialog.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

namespace {

using CScriptedPt2MeshDlg = TScriptedDialog<CPt2MeshOptDlg>;

// The Qt application must exist before any dialog is created. English resources make the caption
// match.
class Pt2MeshOptDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

// Gap position p shows 2^p: 2→4, 3→8, 4→16, 5→32. Detail positions in the cases: 0→1, 2→5, 3→10,
// 5→50, 6→100, 9→1000. Other values snap to a slider position: 12→16, 7→5, 150→100. Out-of-range
// values clamp: 64→32, 2000→1000, 1 or 0→4, 0 or -3→1. Create writes the shown value back into the
// members, and the two text labels stay empty.
TEST_F(Pt2MeshOptDlgTest, OpensWithTheSlidersAtTheValues) {
    // Values the sliders cannot show move to the nearest they can.
    const struct {
        int gap, detail;
        int gapPos, detailPos;
        int shownGap, shownDetail;
    } cases[] = {
        {8, 5, 3, 2, 8, 5},     {4, 1, 2, 0, 4, 1},   {32, 1000, 5, 9, 32, 1000},
        {16, 50, 4, 5, 16, 50}, {12, 7, 4, 2, 16, 5}, {64, 2000, 5, 9, 32, 1000},
        {1, 0, 2, 0, 4, 1},     {0, -3, 2, 0, 4, 1},  {2, 150, 2, 6, 4, 100},
    };
    for (const auto& c : cases) {
        CPt2MeshOptDlg dlg;
        dlg.m_nGapSize = c.gap;
        dlg.m_nDetail = c.detail;
        ASSERT_TRUE(dlg.Create(IDD_PT2MESH_OPTIONS)) << dlg.GetTemplateError();
        EXPECT_EQ(SliderPos(dlg, IDC_PT2MESH_GAP), c.gapPos) << c.gap;
        EXPECT_EQ(SliderPos(dlg, IDC_PT2MESH_DETAIL), c.detailPos) << c.detail;
        EXPECT_EQ(dlg.m_nGapSize, c.shownGap) << c.gap;
        EXPECT_EQ(dlg.m_nDetail, c.shownDetail) << c.detail;
        EXPECT_EQ(dlg.GetDlgItemText(IDC_PT2MESH_GAP_TEXT), "");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_PT2MESH_DETAIL_TEXT), "");
        dlg.DestroyWindow();
    }
}

// Gap positions run 2 to 5 and detail positions 0 to 9, the ranges behind the mapping above.
TEST_F(Pt2MeshOptDlgTest, SliderRanges) {
    CPt2MeshOptDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PT2MESH_OPTIONS)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.GetWindowText(), "Polygonization Options");
    EXPECT_EQ(dlg.m_pGapSlider->GetRangeMin(), 2);
    EXPECT_EQ(dlg.m_pGapSlider->GetRangeMax(), 5);
    EXPECT_EQ(dlg.m_pDetailSlider->GetRangeMin(), 0);
    EXPECT_EQ(dlg.m_pDetailSlider->GetRangeMax(), 9);
    dlg.DestroyWindow();
}

// Each drag sends a thumb-track message and then an end-scroll message, as a real drag does. The
// solid box starts unticked, so one ClickCheck gives 1.
TEST_F(Pt2MeshOptDlgTest, MovedSlidersAndTheCheckBoxGiveTheValues) {
    const struct {
        int gapPos, detailPos;
        int gap, detail;
    } cases[] = {{5, 9, 32, 1000}, {2, 0, 4, 1}, {4, 6, 16, 100}, {3, 3, 8, 10}};
    for (const auto& c : cases) {
        CScriptedPt2MeshDlg dlg;
        dlg.onInit = [&c](CScriptedPt2MeshDlg& d) {
            DragSlider(d, IDC_PT2MESH_GAP, c.gapPos);
            DragSlider(d, IDC_PT2MESH_DETAIL, c.detailPos);
            ClickCheck(d, IDC_PT2MESH_SOLID);
            PostClick(d, IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nGapSize, c.gap) << c.gapPos;
        EXPECT_EQ(dlg.m_nDetail, c.detail) << c.detailPos;
        EXPECT_EQ(dlg.m_bMakeSolid, 1);
    }
}

// ClickCheck is handled immediately, so m_bMakeSolid follows the box before any OK.
TEST_F(Pt2MeshOptDlgTest, TheSolidCheckBoxShowsTheValue) {
    CPt2MeshOptDlg dlg;
    dlg.m_bMakeSolid = 1;
    ASSERT_TRUE(dlg.Create(IDD_PT2MESH_OPTIONS)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PT2MESH_SOLID), 1u);
    ClickCheck(dlg, IDC_PT2MESH_SOLID);
    EXPECT_EQ(dlg.m_bMakeSolid, 0);
    dlg.DestroyWindow();
}

} // namespace
