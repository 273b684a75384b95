// The View Options dialog and its colour swatches on an off-screen GUI.
#include "app/dialogs/ViewOptionDlg.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/SysColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs onInit after the base OnInitDialog, so a test can read and drive the controls from inside
// DoModal's modal loop.
class CScriptedViewOptionDlg : public CViewOptionDlg {
public:
    std::function<void(CScriptedViewOptionDlg&)> onInit;

protected:
    BOOL OnInitDialog() override {
        // The base runs first, so the controls already show the members set before DoModal when
        // the script inspects them.
        const BOOL result = CViewOptionDlg::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
};

// A Qt application must exist before any window is made. English resources make captions and
// messages comparable.
class ViewOptionDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
};

// Each case gives the OpenGL flag, the stored method, the expected items and selection, and the
// method after OK. Stored 2 with OpenGL selects item 1 and returns 1. Without OpenGL only Software
// is offered, so stored 1 comes back as 0.
TEST_F(ViewOptionDlgTest, MethodsOfferedFollowWhetherOpenGLIsUsable) {
    const struct {
        int openGL, stored;
        std::vector<CString> items;
        int selected, result;
    } cases[] = {
        {1, 2, {"Software", "OpenGL"}, 1, 1},
        {1, 0, {"Software", "OpenGL"}, 0, 0},
        {0, 1, {"Software"}, 0, 0},
    };
    for (const auto& c : cases) {
        CScriptedViewOptionDlg dlg;
        dlg.m_bOpenGL = c.openGL;
        dlg.m_nMethod = c.stored;
        // c is captured by reference; the lambda runs only inside DoModal, while c is alive.
        dlg.onInit = [&c](CScriptedViewOptionDlg& d) {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_VIEWOPT_METHOD));
            ASSERT_NE(combo, nullptr);
            std::vector<CString> items;
            for (int i = 0; i < combo->GetCount(); ++i)
                items.push_back(combo->GetItemText(i));
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(combo->GetCurSel(), c.selected);
            // Posting queues the OK click, so the modal loop handles it after OnInitDialog
            // returns. DoModal then ends with IDOK.
            d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nMethod, c.result) << c.openGL << " " << c.stored;
    }
}

TEST_F(ViewOptionDlgTest, ChoosingSoftwareAndBackFacesComeBackAfterOK) {
    CScriptedViewOptionDlg dlg;
    dlg.m_bOpenGL = 1;
    dlg.m_nMethod = 1;
    dlg.m_bBackFaces = 1;
    dlg.onInit = [](CScriptedViewOptionDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VIEWOPT_BACK_FACES), BST_CHECKED);
        // The selection is set in code and followed by an explicit CBN_SELCHANGE, so the dialog
        // reacts as it would to the user's choice.
        dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_VIEWOPT_METHOD))->SetCurSel(0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWOPT_METHOD, CBN_SELCHANGE), 0);
        d.CheckDlgButton(IDC_VIEWOPT_BACK_FACES, BST_UNCHECKED);
        // OK is posted last, so it is handled after these changes, which OK stores back into the
        // members.
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMethod, 0);
    EXPECT_EQ(dlg.m_bBackFaces, 0);
}

TEST_F(ViewOptionDlgTest, SwatchesAreTheButtonsOfTheirColours) {
    // A modeless Create keeps the window alive, so the swatch members can be compared with the
    // template's controls.
    CViewOptionDlg dlg;
    dlg.m_crWire = 0x0000FF;
    dlg.m_crEdge = 0x00FF00;
    // Only entry 0 is set; the other fifteen are zero.
    const COLORREF custom[16] = {0x123456};
    dlg.SetCustomColors(custom);
    ASSERT_TRUE(dlg.Create(IDD_VIEW_OPTIONS)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.m_pBtnWire->m_hWnd, dlg.GetDlgItem(IDC_VIEWOPT_WIRE)->m_hWnd);
    EXPECT_EQ(dlg.m_pBtnWire->m_crColor, 0x0000FFu);
    EXPECT_EQ(dlg.m_pBtnEdge->m_crColor, 0x00FF00u);
    // The swatches point at the dialog's custom colour array instead of holding their own.
    EXPECT_EQ(dlg.m_pBtnBackBottom->m_pCustColors, dlg.m_crCustom);
    // Zeroed, so back[0] can equal 0x123456 only if GetCustomColors copied it.
    COLORREF back[16] = {};
    dlg.GetCustomColors(back);
    EXPECT_EQ(back[0], 0x123456u);
    dlg.DestroyWindow();
}

// Draws the swatch into a bitmap as the button's owner would have it drawn.
struct SwatchPicture {
    SwatchPicture(CColorButton& button, UINT state) {
        // A memory DC compatible with the screen, with a 40 by 20 bitmap selected and rcItem
        // covering all of it, so DrawItem draws into pixels the test can read.
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 20));
        dc.SelectObject(&bitmap);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.pDC = &dc;
        item.rcItem = CRect(0, 0, 40, 20);
        button.DrawItem(&item);
    }
    CDC dc;
    CBitmap bitmap;
};

TEST_F(ViewOptionDlgTest, SwatchShowsItsColourInsideAFrameAndFocus) {
    CColorButton button;
    button.m_crColor = RGB(10, 200, 30);
    SwatchPicture plain(button, 0);
    // The centre (20, 10) shows the colour. The corner (1, 1) is frame, and (5, 5) falls on the
    // outline.
    EXPECT_EQ(plain.dc.GetPixel(20, 10), RGB(10, 200, 30)) << "the colour inside";
    EXPECT_NE(plain.dc.GetPixel(1, 1), RGB(10, 200, 30)) << "the button's frame outside";
    EXPECT_EQ(plain.dc.GetPixel(5, 5), GetSysColor(COLOR_BTNTEXT)) << "the swatch's outline";

    SwatchPicture focused(button, ODS_FOCUS);
    // The focus dots fall on (3, 3), between the button's frame and the swatch's outline.
    EXPECT_NE(focused.dc.GetPixel(3, 3), plain.dc.GetPixel(3, 3)) << "the focus frame's dots";
    EXPECT_EQ(focused.dc.GetPixel(20, 10), RGB(10, 200, 30));
}

} // namespace
