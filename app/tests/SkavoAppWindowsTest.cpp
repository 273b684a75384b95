// The program's windows as it starts and as the user handles them: the
// splash is a caption-less picture above the main window.
#include "SkavoAppFixture.h"

#include "platform/ui/WindowExStyle.h"
#include "platform/ui/qt/WindowAccess.h"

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

} // namespace
