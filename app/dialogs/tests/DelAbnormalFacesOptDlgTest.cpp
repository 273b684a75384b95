// The Delete Abnormal Faces options dialog: slider mapping, enabling by the
// check boxes, and what OK gives back.
#include "app/dialogs/DelAbnormalFacesOptDlg.h"
#include "app/dialogs/tests/ScriptedDialog.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

namespace {

using CScriptedDelAbnormalDlg = TScriptedDialog<CDelAbnormalFacesOptDlg>;

class DelAbnormalFacesOptDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    // The dialog with the program's start values.
    static void Fill(CDelAbnormalFacesOptDlg& dlg) {
        // Fill sets 65 degrees and a pitch of 6, with both checks on.
        dlg.m_bAngle = 1;
        dlg.m_nAngle = 65;
        dlg.m_bLength = 1;
        dlg.m_nLength = 6;
        dlg.m_bExcludeEmpty = 1;
    }
};

TEST_F(DelAbnormalFacesOptDlgTest, OpensWithTheRecordOnTheSliders) {
    CDelAbnormalFacesOptDlg dlg;
    Fill(dlg);
    ASSERT_TRUE(dlg.Create(IDD_DEL_ABNORMAL_FACES)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.GetWindowText(), "Delete Abnormal Faces");
    // Both start values sit at position 5 on sliders of 0 to 10: 40 + 5×5 = 65 degrees, and 5 + 1
    // = 6 for the pitch.
    EXPECT_EQ(SliderPos(dlg, IDC_DELAB_ANGLE_SLIDER), 5);
    EXPECT_EQ(SliderPos(dlg, IDC_DELAB_LENGTH_SLIDER), 5);
    EXPECT_EQ(dlg.m_pAngleSlider->GetRangeMin(), 0);
    EXPECT_EQ(dlg.m_pAngleSlider->GetRangeMax(), 10);
    EXPECT_EQ(dlg.m_pLengthSlider->GetRangeMax(), 10);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_DELAB_ANGLE), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_DELAB_LENGTH), 1u);
    // Without the caller's leave the exclusion is shown but cannot be changed.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_DELAB_EXCLUDE_EMPTY), 1u);
    EXPECT_FALSE(IsItemEnabled(dlg, IDC_DELAB_EXCLUDE_EMPTY));
    dlg.DestroyWindow();
}

TEST_F(DelAbnormalFacesOptDlgTest, SlidersMapToDegreesAndPitches) {
    // Each case drags both sliders and reads the values OK gives back. Degrees are 40 plus 5 per
    // position, so 3 gives 55, and the pitch is the position plus 1, so 7 gives 8. The ends 0 and
    // 10 give 40 and 90 degrees and pitches of 1 and 11.
    const struct {
        int angle, length; // slider positions
        int nAngle, nLength;
    } cases[] = {{10, 10, 90, 11}, {0, 0, 40, 1}, {3, 7, 55, 8}};
    for (const auto& c : cases) {
        CScriptedDelAbnormalDlg dlg;
        Fill(dlg);
        // Runs inside DoModal; the posted OK is handled after both drags, so the values read
        // afterwards are the dragged ones.
        dlg.onInit = [&c](CScriptedDelAbnormalDlg& d) {
            DragSlider(d, IDC_DELAB_ANGLE_SLIDER, c.angle);
            DragSlider(d, IDC_DELAB_LENGTH_SLIDER, c.length);
            PostClick(d, IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nAngle, c.nAngle) << c.angle;
        EXPECT_EQ(dlg.m_nLength, c.nLength) << c.length;
    }
}

TEST_F(DelAbnormalFacesOptDlgTest, UncheckingDisablesTheSliderAndItsLabelsAtOnce) {
    CDelAbnormalFacesOptDlg dlg;
    Fill(dlg);
    ASSERT_TRUE(dlg.Create(IDD_DEL_ABNORMAL_FACES)) << dlg.GetTemplateError();
    // The member follows the click at once, before any OK.
    ClickCheck(dlg, IDC_DELAB_ANGLE);
    EXPECT_EQ(dlg.m_bAngle, 0);
    // Unchecking Angle disables its slider and both of its end labels, while every Length item
    // stays enabled.
    for (const int id : {IDC_DELAB_ANGLE_SLIDER, IDC_DELAB_ANGLE_SMALL, IDC_DELAB_ANGLE_LARGE})
        EXPECT_FALSE(IsItemEnabled(dlg, id)) << id;
    for (const int id : {IDC_DELAB_LENGTH_SLIDER, IDC_DELAB_LENGTH_SHORT, IDC_DELAB_LENGTH_LONG})
        EXPECT_TRUE(IsItemEnabled(dlg, id)) << id;
    // Length is then unchecked and Angle checked again, showing that each box enables only its own
    // items.
    ClickCheck(dlg, IDC_DELAB_LENGTH);
    EXPECT_FALSE(IsItemEnabled(dlg, IDC_DELAB_LENGTH_SHORT));
    ClickCheck(dlg, IDC_DELAB_ANGLE);
    EXPECT_TRUE(IsItemEnabled(dlg, IDC_DELAB_ANGLE_SLIDER));
    // The slider keeps its place through the round trip.
    EXPECT_EQ(SliderPos(dlg, IDC_DELAB_ANGLE_SLIDER), 5);
    dlg.DestroyWindow();
}

TEST_F(DelAbnormalFacesOptDlgTest, OKGivesTheChecksAndCancelLeavesTheRecord) {
    CScriptedDelAbnormalDlg ok;
    Fill(ok);
    // The caller's leave that makes the exclusion editable.
    ok.m_bExcludeEnabled = 1;
    ok.onInit = [](CScriptedDelAbnormalDlg& d) {
        EXPECT_TRUE(IsItemEnabled(d, IDC_DELAB_EXCLUDE_EMPTY));
        // Exclude and Length are unchecked, and Angle is left checked.
        ClickCheck(d, IDC_DELAB_EXCLUDE_EMPTY);
        ClickCheck(d, IDC_DELAB_LENGTH);
        PostClick(d, IDOK);
    };
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.m_bAngle, 1);
    EXPECT_EQ(ok.m_bLength, 0);
    EXPECT_EQ(ok.m_bExcludeEmpty, 0);
    // The sliders were not touched, so OK gives back the start values.
    EXPECT_EQ(ok.m_nAngle, 65);
    EXPECT_EQ(ok.m_nLength, 6);

    CScriptedDelAbnormalDlg cancel;
    Fill(cancel);
    // After Cancel the members keep the values Fill set.
    cancel.onInit = [](CScriptedDelAbnormalDlg& d) { PostClick(d, IDCANCEL); };
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    EXPECT_EQ(cancel.m_nAngle, 65);
}

} // namespace
