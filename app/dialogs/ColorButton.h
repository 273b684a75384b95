// CColorButton: an owner-drawn swatch button showing one colour; pressing it
// lets the user choose another in the colour dialog, which offers the
// program's sixteen custom colours.
#pragma once

#include "platform/ui/controls/Controls.h"

class CColorButton : public CButton {
public:
    // Opens the colour dialog on m_crColor (fully open); on OK takes the
    // chosen colour and the edited custom colours, TRUE. FALSE on Cancel or
    // when the button has no window.
    BOOL ChooseColour();
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    COLORREF m_crColor = 0;
    COLORREF* m_pCustColors = nullptr; // the 16 custom colours, owned by the dialog
};
