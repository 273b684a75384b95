/*
 * Edits the view options through its public members. OnInitDialog fills the method combo and
 * subclasses the five colour buttons, giving each its colour and the shared custom-colour array.
 * OnCommand keeps m_nMethod in step with the combo and, on a button click, lets that button choose
 * a colour and copies the result into the matching member. SwatchOf ties each control id to its
 * button and colour member, so both loops work from the same table. DoDataExchange moves only the
 * back-faces check box.
 */
#include "app/dialogs/ViewOptionDlg.h"

#include "platform/core/strings/String.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>

namespace {

// The number of entries in SwatchOf's table; the loops use indices 0 to 4.
constexpr int SWATCH_COUNT = 5;
// The number of colours SetCustomColors and GetCustomColors copy; the arrays passed must hold at
// least this many.
constexpr int CUSTOM_COLOR_COUNT = 16;

} // namespace

CViewOptionDlg::CViewOptionDlg(CWnd* pParent)
    : CDialog(IDD_VIEW_OPTIONS, pParent), m_pBtnWire(std::make_unique<CColorButton>()),
      m_pBtnRender(std::make_unique<CColorButton>()),
      m_pBtnBackTop(std::make_unique<CColorButton>()),
      m_pBtnBackBottom(std::make_unique<CColorButton>()),
      m_pBtnEdge(std::make_unique<CColorButton>()) {}

void CViewOptionDlg::SetCustomColors(const COLORREF colors[16]) {
    std::copy(colors, colors + CUSTOM_COLOR_COUNT, m_crCustom);
}

void CViewOptionDlg::GetCustomColors(COLORREF colors[16]) const {
    std::copy(m_crCustom, m_crCustom + CUSTOM_COLOR_COUNT, colors);
}

// The table is built on each call because its entries point into this object; index must be 0 to
// SWATCH_COUNT - 1.
CViewOptionDlg::Swatch CViewOptionDlg::SwatchOf(int index) {
    const Swatch swatches[SWATCH_COUNT] = {
        {IDC_VIEWOPT_WIRE, m_pBtnWire.get(), &m_crWire},
        {IDC_VIEWOPT_RENDER, m_pBtnRender.get(), &m_crRender},
        {IDC_VIEWOPT_BACK_TOP, m_pBtnBackTop.get(), &m_crBackTop},
        {IDC_VIEWOPT_BACK_BOTTOM, m_pBtnBackBottom.get(), &m_crBackBottom},
        {IDC_VIEWOPT_EDGE, m_pBtnEdge.get(), &m_crEdge},
    };
    return swatches[index];
}

void CViewOptionDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VIEWOPT_BACK_FACES, m_bBackFaces);
}

void CViewOptionDlg::FillMethods() {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VIEWOPT_METHOD));
    if (combo == nullptr)
        return;
    // Emptied first so the items are index 0 software and index 1 OpenGL, the same numbers as the
    // method values given to SetCurSel.
    combo->ResetContent();
    combo->AddString(LoadStringResource(IDS_METHOD_SOFTWARE));
    if (m_bOpenGL) {
        combo->AddString(LoadStringResource(IDS_METHOD_OPENGL));
        // A stored value beyond the two methods is taken as OpenGL.
        if (m_nMethod != VIEWOPT_METHOD_SOFTWARE)
            m_nMethod = VIEWOPT_METHOD_OPENGL;
    } else {
        // Without OpenGL only software is listed, and the stored method is forced to match it.
        m_nMethod = VIEWOPT_METHOD_SOFTWARE;
    }
    combo->SetCurSel(m_nMethod);
}

BOOL CViewOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillMethods();
    for (int i = 0; i < SWATCH_COUNT; ++i) {
        const Swatch swatch = SwatchOf(i);
        // If a control cannot be subclassed, the dialog closes as cancelled.
        if (!swatch.button->SubclassDlgItem(swatch.id, this)) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        swatch.button->m_crColor = *swatch.color;
        // All five buttons point at the same m_crCustom array, which GetCustomColors copies out.
        swatch.button->m_pCustColors = m_crCustom;
        swatch.button->Invalidate();
    }
    return TRUE;
}

BOOL CViewOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_VIEWOPT_METHOD && code == CBN_SELCHANGE) {
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VIEWOPT_METHOD));
        const int selected = combo != nullptr ? combo->GetCurSel() : CB_ERR;
        // The method is found from the item's text, not its index. No selection, or any text other
        // than the OpenGL string, gives software.
        const CString text = selected >= 0 ? combo->GetItemText(selected) : CString();
        m_nMethod = text == LoadStringResource(IDS_METHOD_OPENGL) ? VIEWOPT_METHOD_OPENGL
                                                                  : VIEWOPT_METHOD_SOFTWARE;
        return TRUE;
    }
    if (code == BN_CLICKED) {
        for (int i = 0; i < SWATCH_COUNT; ++i) {
            const Swatch swatch = SwatchOf(i);
            if (swatch.id != id)
                continue;
            // A chooser that returns false leaves the member unchanged; the click counts as
            // handled either way.
            if (swatch.button->ChooseColour()) {
                *swatch.color = swatch.button->m_crColor;
                swatch.button->Invalidate();
                swatch.button->UpdateWindow();
            }
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
