/*
 * Builds the standard toolbar from its resource and adds a large owner-drawn Scan button. That
 * button covers a separator that replaces the Scan command's own button and is made exactly as
 * wide as the bitmap. Create also appends the QRN Rescan image and records both Rescan image
 * indices. SetRescanImage later swaps the Rescan button between these two indices and leaves its
 * id and style as they are.
 */
#include "app/frame/StdToolBar.h"

#include "app/shell/MainFrameIds.h"

BOOL CStdToolBar::Create(CFrameWnd* pFrame) {
    m_pFrame = pFrame;
    if (!CreateFrameToolBar(*this, pFrame, IDR_STD_TOOLBAR)) {
        return FALSE;
    }
    if (!m_btnScan.LoadBitmaps(IDB_SCAN_UP, IDB_SCAN_DOWN, IDB_SCAN_UP, IDB_SCAN_DISABLED,
                               IDB_SCAN_MASK)) {
        return FALSE;
    }
    const CSize size = m_btnScan.GetSize();
    // The button starts off-screen and is moved once its slot's rectangle is known.
    if (!m_btnScan.Create("Scan", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                          CRect(-size.cx, -size.cy, 0, 0), this, ID_FILE_SCAN)) {
        return FALSE;
    }
    // The Scan command's button becomes a slot as wide as the bitmap button.
    const int index = CommandToIndex(ID_FILE_SCAN);
    // The slot keeps the command's id, so CommandToIndex still finds it and the button can be
    // placed over it.
    SetButtonInfo(index, ID_FILE_SCAN, TBBS_SEPARATOR, size.cx);
    CRect slot;
    GetItemRect(index, &slot);
    m_btnScan.MoveWindow(slot.left, slot.top, size.cx, size.cy);
    m_btnScan.ShowWindow(SW_SHOW);
    // The family-QRN Rescan image follows the strip; the family-VEK one ends it.
    m_nRescanImageQRN = AddBitmap(IDB_RESCAN_QRN);
    // The VEK index is taken as the one just before QRN's, and the bar test checks that the two
    // stay adjacent.
    m_nRescanImageVEK = m_nRescanImageQRN - 1;
    return TRUE;
}

void CStdToolBar::SetRescanImage(BOOL bFamilyQRN) {
    const int index = CommandToIndex(ID_RESCAN);
    // On a bar without a Rescan button, the call does nothing.
    if (index < 0) {
        return;
    }
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    // Only the image changes: the id and style are read first so they can be written back
    // unchanged.
    GetButtonInfo(index, id, style, image);
    SetButtonInfo(index, id, style, bFamilyQRN ? m_nRescanImageQRN : m_nRescanImageVEK);
}
