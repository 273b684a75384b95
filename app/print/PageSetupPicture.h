// The picture of the page in the page setup dialog: the paper fitted into
// the preview frame with a drop shadow, the print rectangle on it with its
// four corner handles, the scale between picture pixels and paper twips,
// the hit test of the mouse and the painting (off-screen, then one blit).
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

class CDC;

// What a point of the picture hits (also the dialog's drag modes).
constexpr int PAGESETUP_HIT_NONE = 0;
constexpr int PAGESETUP_HIT_MOVE = 1;
constexpr int PAGESETUP_HIT_TOP_LEFT = 2;
constexpr int PAGESETUP_HIT_TOP_RIGHT = 3;
constexpr int PAGESETUP_HIT_BOTTOM_LEFT = 4;
constexpr int PAGESETUP_HIT_BOTTOM_RIGHT = 5;

class CPageSetupPicture {
public:
    // Lays the picture out in frame (dialog client pixels) for the paper
    // (twips, both sides positive) and the print rectangle (twips).
    void Layout(const RECT& frame, SIZE paper, const RECT& printTwips);

    int HitTest(POINT point) const;
    // Picture pixels as paper twips.
    int PixelsToTwips(int pixels) const;
    // Paints the whole picture area on dc (dialog client coordinates).
    void Paint(CDC* dc) const;

    const RECT& GetPage() const { return m_rcPage; }
    const RECT& GetShadow() const { return m_rcShadow; }
    const RECT& GetPrintArea() const { return m_rcPrintArea; }
    // PAGESETUP_HIT_TOP_LEFT ... PAGESETUP_HIT_BOTTOM_RIGHT.
    const RECT& GetHandle(int hit) const { return m_rcHandles[hit - PAGESETUP_HIT_TOP_LEFT]; }
    // The frame with the shadow's 5 pixels to the right and bottom.
    RECT GetArea() const;

private:
    RECT m_rcFrame{};
    RECT m_rcPage{};
    RECT m_rcShadow{};
    RECT m_rcPrintArea{};
    RECT m_rcHandles[4]{};
    int m_nPagePixels = 1; // page width in pixels
    int m_nPaperTwips = 1; // paper width in twips
};
