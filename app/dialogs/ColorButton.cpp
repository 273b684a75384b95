/*
 * DrawItem paints a push-button frame around a filled rectangle in m_crColor, and ChooseColour
 * changes that colour through the colour dialog. The custom colours are copied in from
 * m_pCustColors and copied back only on OK.
 */
#include "app/dialogs/ColorButton.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/SysColor.h"

#include <algorithm>

namespace {

constexpr int CUSTOM_COLOR_COUNT = 16;
// Margins inside the frame: the focus frame, then the swatch.
constexpr int FOCUS_INSET = 3;
constexpr int SWATCH_INSET = 2;

} // namespace

BOOL CColorButton::ChooseColour() {
    if (m_hWnd == nullptr)
        return FALSE;
    COLORREF custom[CUSTOM_COLOR_COUNT];
    // Without shared custom colours, all 16 start white.
    std::fill(std::begin(custom), std::end(custom), RGB(255, 255, 255));
    if (m_pCustColors != nullptr)
        std::copy(m_pCustColors, m_pCustColors + CUSTOM_COLOR_COUNT, custom);
    CColorDialog dialog(m_crColor, CC_RGBINIT | CC_FULLOPEN, this);
    dialog.m_cc.lpCustColors = custom;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_crColor = dialog.GetColor();
    if (m_pCustColors != nullptr)
        std::copy(std::begin(custom), std::end(custom), m_pCustColors);
    return TRUE;
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = drawItem->pDC;
    CRect rect(drawItem->rcItem);
    const bool pushed = (drawItem->itemState & ODS_SELECTED) != 0;
    dc->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    // A pressed button draws its focus frame and swatch one pixel down and to the right.
    if (pushed)
        rect.OffsetRect(1, 1);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CPen* oldPen = dc->SelectObject(&pen);
    // For a 40×20 button, the focus frame is 34×14 and the swatch is 30×10.
    rect.DeflateRect(FOCUS_INSET, FOCUS_INSET);
    if (drawItem->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&rect);
    rect.DeflateRect(SWATCH_INSET, SWATCH_INSET);
    CBrush brush(m_crColor);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    // The previous pen and brush are put back before the local ones are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}
