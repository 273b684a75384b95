// The main frame's Scan List window: made hidden with the frame, shown and
// hidden on request, its placement saved when the frame closes and used
// again by the next frame.
#include "app/frame/tests/FrameTestSupport.h"
#include "app/scanlist/ObjListDlg.h"

#include <memory>

namespace {

using ScanListFrameTest = FrameTest;

// After Open the list's window already exists (m_hWnd set) but stays hidden until ShowScanList
// asks for it, and ShowScanList(FALSE) hides it again.
TEST_F(ScanListFrameTest, ListIsMadeHiddenAndShownOnRequest) {
    Open();
    ASSERT_NE(m_pFrame->GetScanList(), nullptr);
    EXPECT_NE(m_pFrame->GetScanList()->m_hWnd, nullptr);
    EXPECT_FALSE(m_pFrame->IsScanListVisible());
    m_pFrame->ShowScanList(TRUE);
    EXPECT_TRUE(m_pFrame->IsScanListVisible());
    m_pFrame->ShowScanList(FALSE);
    EXPECT_FALSE(m_pFrame->IsScanListVisible());
}

// The placement is set relative to the work area, so the 220 by 300 rectangle lies on the work
// area whatever the desktop's layout.
TEST_F(ScanListFrameTest, PlacementIsSavedAtCloseAndRestoredByTheNextFrame) {
    Open();
    m_pFrame->ShowScanList(TRUE);
    const RECT work = CFrameWnd::GetWorkArea();
    WINDOWPLACEMENT placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition =
        RECT{work.left + 40, work.top + 30, work.left + 260, work.top + 330};
    m_pFrame->GetScanList()->SetWindowPlacement(&placement);
    WINDOWPLACEMENT before;
    // The expected values are read back from the window, not taken from the placement set above,
    // so any adjustment the window system made still matches.
    ASSERT_TRUE(m_pFrame->GetScanList()->GetWindowPlacement(&before));
    Close();

    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("ObjList", "Placement", &data, &size));
    // GetProfileBinary hands over a buffer the caller must free; the unique_ptr<BYTE[]> releases
    // it with delete[].
    const std::unique_ptr<BYTE[]> owned(data);
    // 44 bytes is the size of a Win32 WINDOWPLACEMENT.
    EXPECT_EQ(size, 44u);

    Open();
    WINDOWPLACEMENT after;
    ASSERT_TRUE(m_pFrame->GetScanList()->GetWindowPlacement(&after));
    EXPECT_EQ(after.rcNormalPosition.left, before.rcNormalPosition.left);
    EXPECT_EQ(after.rcNormalPosition.top, before.rcNormalPosition.top);
    EXPECT_EQ(after.rcNormalPosition.right, before.rcNormalPosition.right);
    // The list was shown at Close, and the next frame shows it again.
    EXPECT_TRUE(m_pFrame->IsScanListVisible());
}

} // namespace
