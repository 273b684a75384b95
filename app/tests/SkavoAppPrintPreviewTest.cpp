// Printing and the print preview in the running program: the print
// rectangle of a freshly started program has the view's aspect; the
// preview's Page Setup button, clicked as a user clicks it, opens Page Setup
// over the preview, which a cancelled dialog leaves as it was, OK closes and
// the dialog's Preview button shows anew; a document opened or started while the
// preview shows closes the preview and shows in the view; exiting during
// the preview keeps the bars the preview hid.
#include "SkavoAppFixture.h"

#include "app/print/MyPreviewView.h"
#include "app/print/PrintPageSetupDlg.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "platform/ui/qt/WindowAccess.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

class SkavoAppPrintPreviewTest : public SkavoAppTest {
protected:
    void SetUp() override {
        SkavoAppTest::SetUp();
        ASSERT_TRUE(StartWithoutSplash());
        m_pFrame = m_app.GetMainFrame();
        m_pView = dynamic_cast<CSkavoView*>(m_pFrame->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        ASSERT_NE(m_app.OpenDocumentFile(Sample("plane-scan.vkj").c_str()), nullptr);
        Pump();
    }

    // Opens the print preview as File > Print Preview does.
    CMyPreviewView* ShowPreview() {
        Menu(ID_FILE_PRINT_PREVIEW);
        return dynamic_cast<CMyPreviewView*>(m_pFrame->GetActiveView());
    }
    // Clicks the preview's Page Setup button as a user does; the page setup
    // dialog is answered with the button.
    void ClickPageSetup(CMyPreviewView* preview, int button) {
        CWnd* setup = preview->GetToolBar()->GetDlgItem(static_cast<int>(ID_PREVIEW_PAGE_SETUP));
        ASSERT_NE(setup, nullptr);
        AnswerNextDialog<CPrintPageSetupDlg>(button);
        QWidget* widget = ui::WidgetOf(setup);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        Pump();
    }
    // The display buffers the main view holds.
    int BufferCount() const {
        IGLViewDevice* device = m_pView->GetDevice();
        return device != nullptr ? device->GetVertexBufferCtrl()->GetCount() : -1;
    }

    CMainFrame* m_pFrame = nullptr;
    CSkavoView* m_pView = nullptr;
};

TEST_F(SkavoAppPrintPreviewTest, ThePrintRectangleStartsWithTheViewsAspect) {
    // As started: the frame was sized before it showed.
    CRect client;
    m_pView->GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    const RECT area = m_pView->GetPrintArea();
    ASSERT_GT(area.right - area.left, 0);
    EXPECT_NEAR(static_cast<double>(area.bottom - area.top) / (area.right - area.left),
                static_cast<double>(client.Height()) / client.Width(), 0.01);
}

TEST_F(SkavoAppPrintPreviewTest, ACancelledPageSetupLeavesThePreviewAsItWas) {
    CMyPreviewView* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMIN, 0);
    const int zoom = preview->GetZoom();
    ASSERT_GT(zoom, 0);
    const RECT area = m_pView->GetPrintArea();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ClickPageSetup(preview, IDCANCEL);
        EXPECT_EQ(m_nAnswered, time) << "Page Setup opened";
        EXPECT_EQ(m_pFrame->GetActiveView(), preview);
        EXPECT_EQ(m_pView->GetPreviewView(), preview);
        EXPECT_TRUE(preview->IsWindowVisible());
        EXPECT_EQ(preview->GetZoom(), zoom);
        const RECT now = m_pView->GetPrintArea();
        EXPECT_TRUE(now.left == area.left && now.top == area.top && now.right == area.right &&
                    now.bottom == area.bottom);
    }
}

TEST_F(SkavoAppPrintPreviewTest, PageSetupInThePreviewShowsItAnewOrClosesIt) {
    CMyPreviewView* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMIN, 0);
    // The dialog's Preview button: the preview shows again, from its start.
    ClickPageSetup(preview, IDC_PAGESETUP_PREVIEW);
    EXPECT_EQ(m_nAnswered, 1);
    preview = dynamic_cast<CMyPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(m_pView->GetPreviewView(), preview);
    EXPECT_EQ(preview->GetZoom(), 0);
    // OK: back to the view.
    ClickPageSetup(preview, IDOK);
    EXPECT_EQ(m_nAnswered, 2);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_EQ(m_pView->GetPreviewView(), nullptr);
}

TEST_F(SkavoAppPrintPreviewTest, ADocumentOpenedOrStartedDuringThePreviewShowsInTheView) {
    // What the view holds for the rotary sample opened the ordinary way.
    ASSERT_NE(m_app.OpenDocumentFile(Sample("rotary-scan.vkj").c_str()), nullptr);
    Pump();
    const int rotaryBuffers = BufferCount();
    ASSERT_GT(rotaryBuffers, 0);
    ASSERT_NE(m_app.OpenDocumentFile(Sample("plane-scan.vkj").c_str()), nullptr);
    Pump();

    struct Case {
        const char* what;
        std::function<void()> change;
        int buffers; // what the view holds afterwards
    };
    const std::vector<Case> cases = {
        {"File Open", [this] { m_app.OpenDocumentFile(Sample("rotary-scan.vkj").c_str()); },
         rotaryBuffers},
        {"File New", [this] { Menu(ID_FILE_NEW); }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(ShowPreview(), nullptr) << c.what;
        c.change();
        Pump();
        EXPECT_EQ(m_pView->GetPreviewView(), nullptr) << c.what;
        EXPECT_EQ(m_pFrame->GetActiveView(), m_pView) << c.what;
        EXPECT_EQ(BufferCount(), c.buffers) << c.what;
    }
}

TEST_F(SkavoAppPrintPreviewTest, ExitingDuringThePreviewKeepsTheBarsForTheNextStart) {
    ASSERT_NE(ShowPreview(), nullptr);
    Exit();
    for (UINT bar : {IDR_STD_TOOLBAR, IDR_EDITVIEW_TOOLBAR, IDR_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        CString key;
        key.Format("Bar%u", bar);
        EXPECT_EQ(m_app.GetProfileInt("CtrlBars1\\State", key, 0), 1u) << bar << " shown";
    }
}

} // namespace
