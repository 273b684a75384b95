// The program's windows as it starts and as the user handles them: the
// splash is a caption-less picture above the main window, and a drag of the
// main window's border leaves the view's picture alone until it ends, when
// the view draws once at its new size.
#include "SkavoAppFixture.h"

#include "app/view/SkavoView.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/WindowExStyle.h"

#include <QWidget>

#include <string>

namespace {

TEST_F(SkavoAppTest, TheSplashIsACaptionlessPictureAboveTheMainWindow) {
    ASSERT_TRUE(Start());
    CSplashWnd* splash = CSplashWnd::GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    EXPECT_EQ(splash->GetOwner(), m_app.GetMainFrame());
    EXPECT_EQ(GetWindowStyleEx(splash) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    QWidget* widget = ui::WidgetOf(splash);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no caption, no frame";
    EXPECT_EQ(widget->frameGeometry(), widget->geometry());
    CRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(400, 250)) << "bitmap 140 at its own size";
}

class SkavoAppBorderDragTest : public SkavoAppTest {
protected:
    void SetUp() override {
        SkavoAppTest::SetUp();
        ASSERT_TRUE(StartWithoutSplash());
        m_pFrame = m_app.GetMainFrame();
        m_pFrame->MoveWindow(0, 0, 700, 500);
        ASSERT_NE(m_app.OpenDocumentFile(Sample("plane-scan.vkj").c_str()), nullptr);
        m_pView = dynamic_cast<CSkavoView*>(m_pFrame->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        Pump();
        ASSERT_FALSE(m_pView->IsRedrawNeeded()) << "the scan is drawn";
    }

    CMainFrame* m_pFrame = nullptr;
    CSkavoView* m_pView = nullptr;
};

TEST_F(SkavoAppBorderDragTest, WhileTheBorderIsDraggedTheViewDrawsNothingNewAndOnceAtTheEnd) {
    m_pFrame->SendMessage(WM_ENTERSIZEMOVE);
    EXPECT_TRUE(m_pFrame->IsBorderDrag());
    EXPECT_FALSE(m_pView->IsReady());
    for (int width : {740, 780, 820}) {
        m_pFrame->MoveWindow(0, 0, width, 540);
        Pump();
    }
    EXPECT_TRUE(m_pView->IsRedrawNeeded()) << "the new size waits for the drag's end";

    m_pFrame->SendMessage(WM_EXITSIZEMOVE);
    EXPECT_FALSE(m_pFrame->IsBorderDrag());
    Pump();
    EXPECT_TRUE(m_pView->IsReady());
    EXPECT_FALSE(m_pView->IsRedrawNeeded()) << "drawn at the new size";
}

} // namespace
