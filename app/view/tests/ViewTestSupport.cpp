/*
 * Builds and tears down the program the view tests run against. SetUp prepares the Qt application,
 * the GUI message pump, the English resources and the live-display preferences; OpenProgram then
 * builds a single-document template from the fixture's document and view makers and opens a new
 * document in a 640 by 480 frame. The other helpers send messages and commands to the view or
 * frame, compare the view engine's buffers with the document's objects, and pump events until a
 * drawing is done. TearDown destroys the frame before it releases the template.
 */
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/ScanProgDlg.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/resources/Language.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"

#include <QApplication>

#include <algorithm>

namespace {

// The display buffer of the object and those of its sub-scans.
void CollectDisplayBuffers(const C3DObject* object, std::vector<IGLViewVertexBuffer*>& out) {
    // The buffer is pushed even when it is null, so ExpectShowsExactlyTheDocument can count the
    // objects that have none.
    out.push_back(object->m_pBuffer);
    // Only surface objects have sub-scans to descend into; any other object adds just its own
    // buffer.
    if (const auto* surface = dynamic_cast<const C3DRectObject*>(object)) {
        for (const C3DRectObject* child : surface->m_subScans) {
            CollectDisplayBuffers(child, out);
        }
    }
}

} // namespace

void ViewTest::SetUp() {
    ui::EnsureQtApplication();
    ui::InstallGuiMessagePump();
    SetResourceLanguage("en");
    // The live display is on and nothing is played at the scan's end.
    m_host.m_pref.m_bDispData = TRUE;
    m_host.m_pref.m_bDispDataFast = FALSE;
    m_host.m_pref.m_bNotifyScanEnd = FALSE;
    m_host.m_pref.m_nGL = 0;
}

void ViewTest::TearDown() {
    // The frame is destroyed while the template still exists, and the pump then lets the messages
    // of that teardown run.
    if (m_pTemplate && m_pTemplate->GetFrame() != nullptr) {
        m_pTemplate->GetFrame()->DestroyWindow();
    }
    m_pTemplate.reset();
    Pump();
}

void ViewTest::OpenProgram() {
    // The document maker calls m_newDocument through this, so a test that replaces it before
    // OpenProgram gets its own document.
    m_pTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [this] { return static_cast<CDocument*>(m_newDocument()); },
        [] { return static_cast<CFrameWnd*>(new CMainFrame()); }, m_newView);
    m_pDoc = dynamic_cast<CSkavoDoc*>(m_pTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(m_pDoc, nullptr);
    CFrameWnd* frame = m_pTemplate->GetFrame();
    ASSERT_NE(frame, nullptr);
    m_pView = dynamic_cast<CSkavoView*>(frame->GetActiveView());
    ASSERT_NE(m_pView, nullptr);
    frame->MoveWindow(0, 0, 640, 480);
    Pump();
}

CMainFrame* ViewTest::Frame() const {
    return m_pTemplate ? dynamic_cast<CMainFrame*>(m_pTemplate->GetFrame()) : nullptr;
}

LRESULT ViewTest::Send(UINT message, WPARAM wParam) {
    return ::SendMessage(m_pView->m_hWnd, message, wParam, 0);
}

void ViewTest::Command(UINT id) {
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

int ViewTest::PressStopAtTheBox() {
    int pressed = 0;
    if (CScanProgDlg* dialog = View()->GetScanProgDlg()) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        pressed = 1;
    }
    PumpPendingMessages();
    return pressed;
}

void ViewTest::ExpectShowsExactlyTheDocument(const std::string& when) const {
    std::vector<IGLViewVertexBuffer*> wanted;
    const C3DObjComplex& objects = *Doc()->m_pObjects;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        CollectDisplayBuffers(objects.GetAt(i), wanted);
    }
    EXPECT_EQ(std::count(wanted.begin(), wanted.end(), nullptr), 0)
        << when << ": an object is not shown";
    IGLViewVertexBufferCtrl* buffers = View()->GetDevice()->GetVertexBufferCtrl();
    std::vector<IGLViewVertexBuffer*> shown(buffers->Begin(), buffers->End());
    // Both lists are sorted, so only which buffers appear and how often counts, not the order in
    // which the engine keeps them.
    std::sort(wanted.begin(), wanted.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, wanted) << when;
}

void ViewTest::Pump() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

bool ViewTest::WaitUntilDrawn() const {
    // Each poll pumps the events before it checks both flags; the limit is 60000 milliseconds.
    return PumpMessagesUntil(
        [this] {
            Pump();
            return !m_pView->IsRedrawNeeded() && !m_pView->IsDrawing();
        },
        60000);
}
