/*
 * Keeps the module's application object in a file-wide pointer. The constructor sets it, and the
 * destructor clears it only while it still points to that object. AfxWinMain makes the Qt
 * application and then runs InitInstance, Run and ExitInstance; Run's exit code wins when nonzero,
 * else ExitInstance's.
 */
#include "platform/ui/WinApp.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/QtApplication.h"

#include <QApplication>

namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR appName, LPCTSTR resourceModule) {
    g_app = this;
    if (appName != nullptr) {
        m_strAppName = appName;
        m_profile.SetProfileName(appName);
        AfxSetAppName(appName);
    }
    if (resourceModule != nullptr) {
        AfxSetResourceModule(resourceModule);
    }
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    // Messages for windows outside the main frame, or with no frame as main window, are not
    // consumed.
    if (frame == nullptr || target == nullptr || target->GetTopLevelParent() != frame) {
        return FALSE;
    }
    return frame->PreTranslateMessage(pMsg);
}

int CWinApp::Run() {
    ui::EnsureQtApplication();
    m_nExitCode = QApplication::exec();
    ui::CancelPendingSends();
    return m_nExitCode;
}

void CWinApp::BeginWaitCursor() {
    ++m_nWaitCursors;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    // The counter keeps restoreOverrideCursor calls matched to setOverrideCursor, so an extra
    // EndWaitCursor does nothing.
    if (m_nWaitCursors > 0) {
        --m_nWaitCursors;
        QApplication::restoreOverrideCursor();
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

void PostQuitMessage(int exitCode) {
    QCoreApplication::exit(exitCode);
}

int AfxWinMain(int, char**) {
    ui::EnsureQtApplication();
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return 1;
    }
    int code = 0;
    if (app->InitInstance()) {
        code = app->Run();
    }
    const int exitCode = app->ExitInstance();
    return code != 0 ? code : exitCode;
}
