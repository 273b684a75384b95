// CBmpButton: an owner-drawn push button that shows bitmaps of the module's
// resources instead of a face and a caption: one for the button up, down
// (pressed), with the focus and disabled, laid over the dialog through a
// mask (black where the button covers the dialog, white where the dialog
// shows through). The program's Scan button and the Update button of the
// family-QRN dialogs' time estimate are such buttons. Faces drawn without
// words get the button's own text (the template's caption, in the current
// language) drawn over them in a given area.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/GdiObjects.h"

class CBmpButton : public CButton {
public:
    // The bitmaps by resource id, 0 for none; up, down, focus and disabled
    // get the desktop's button colours for their classic greys. 1 when the
    // up bitmap and every other one given loaded, else 0.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0, UINT mask = 0);
    // The width and height of the up bitmap.
    CSize GetSize() const;
    // From the item's top-left corner at the up bitmap's size: the mask with
    // SRCAND, then the image with SRCPAINT. When the selection changed
    // (ODA_SELECT) the down image for a pressed button, else the focus image
    // with the focus, else up; otherwise the disabled image for a disabled
    // button, else focus or up in the same way. A missing image is replaced
    // by the up image.
    // Then, with a caption area, the button's window text centred in that
    // area of the face, in the button's font: button-text colour, shadow
    // colour when the disabled image is shown, one pixel right and down when
    // the down image is.
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    // Where on the faces (in their pixels) the text goes; an empty area, the
    // default, draws no text (faces that carry their own words).
    void SetCaptionArea(const CRect& area) { m_captionArea = area; }

    CBitmap m_bitmap;         // up
    CBitmap m_bitmapSel;      // down
    CBitmap m_bitmapFocus;    // with the focus
    CBitmap m_bitmapDisabled; // disabled
    CBitmap m_bitmapMask;     // where the button covers the dialog (black)

private:
    void DrawCaption(CDC& dc, int x, int y, bool pressed, bool disabled);

    CRect m_captionArea;
};
