// CStdToolBar: the main frame's standard toolbar (bar 200). Its Scan button is
// a large bitmap button laid over a widened separator; its Rescan button shows
// the image of the scanner family last used.
#pragma once

#include "app/frame/FrameToolBars.h"
#include "platform/ui/controls/BmpButton.h"

class CStdToolBar : public CFrameToolBar {
public:
    BOOL Create(CFrameWnd* pFrame);
    // The Rescan button's image for family QRN (TRUE) or family VEK.
    void SetRescanImage(BOOL bFamilyQRN);

    CBmpButton m_btnScan;
    int m_nRescanImageVEK = -1;
    int m_nRescanImageQRN = -1;
    CFrameWnd* m_pFrame = nullptr;
};
