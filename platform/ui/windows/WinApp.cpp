/*
 * Implements the application object and the program's entry. AfxWinMain takes the object that
 * registered itself in g_app and runs InitInstance, Run and ExitInstance in that order. Run turns
 * Qt's loop and flags it in the shared process state. PostQuitMessage checks that flag, and once
 * the loop ends, pending cross-thread sends are released. The recent-file list is read by
 * LoadStdProfileSettings and written by ExitInstance. The File menu's recent-file commands are
 * routed to OnOpenRecentFile and OnUpdateRecentFileMenu.
 */
#include "platform/ui/windows/WinApp.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/MenuCmdUI.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/windows/GuiThread.h"

#include <QApplication>

#include <algorithm>

namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR appName, LPCTSTR resourceModule) {
    // The most recently constructed object becomes the one AfxGetApp returns.
    g_app = this;
    if (appName != nullptr) {
        m_strAppName = appName;
        m_profile.SetProfileName(appName);
        AfxSetAppName(appName);
    }
    if (resourceModule != nullptr) {
        AfxSetResourceModule(resourceModule);
    }
    // Maps every id from the first to the sixteenth recent-file command to one handler, which gets
    // the id and turns it into a list index.
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile);
    MapUpdateCommandUI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu);
}

int CWinApp::ExitInstance() {
    if (m_pRecentFileList != nullptr) {
        m_pRecentFileList->WriteList(m_profile);
    }
    return m_nExitCode;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "Recent File List",
                                                          "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList(m_profile);
}

void CWinApp::AddToRecentFileList(LPCTSTR path) {
    if (m_pRecentFileList != nullptr) {
        m_pRecentFileList->Add(path);
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR) {
    return nullptr;
}

void CWinApp::OnOpenRecentFile(UINT nID) {
    // For example, ID_FILE_MRU_FILE1 + 2 gives index 2. The range checks below drop ids beyond the
    // list's current count.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (m_pRecentFileList == nullptr || index < 0 || index >= m_pRecentFileList->GetCount()) {
        return;
    }
    const CString path = (*m_pRecentFileList)[index];
    if (OpenDocumentFile(path) == nullptr) {
        m_pRecentFileList->Remove(index); // a file that no longer opens leaves the list
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    auto* item = dynamic_cast<CMenuCmdUI*>(pCmdUI);
    if (m_pRecentFileList == nullptr || item == nullptr) {
        // Without a list, or for an update that does not come from a menu, the item is only
        // enabled or disabled by whether there are files.
        pCmdUI->Enable(m_pRecentFileList != nullptr && m_pRecentFileList->GetCount() > 0);
        return;
    }
    CMenu* menu = item->m_pMenu;
    const UINT first = m_pRecentFileList->GetStartId();
    // The menu's own text for the first item is captured once, before it is deleted, so that it
    // can serve as the greyed placeholder later.
    if (m_strRecentFileItem.IsEmpty()) {
        menu->GetMenuString(first, m_strRecentFileItem, MF_BYCOMMAND);
    }
    // GetSize slots are deleted rather than count, so that items inserted by an earlier update are
    // removed even after the list has shrunk.
    for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
        menu->DeleteMenu(first + static_cast<UINT>(i), MF_BYCOMMAND);
    }
    const int count = m_pRecentFileList->GetCount();
    if (count == 0) {
        menu->InsertMenu(item->m_nIndex, MF_BYPOSITION | MF_GRAYED, first, m_strRecentFileItem);
    }
    for (int i = 0; i < count; ++i) {
        menu->InsertMenu(item->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION,
                         first + static_cast<UINT>(i), m_pRecentFileList->GetMenuText(i));
    }
    // The update goes on after the items put in; their states are set.
    item->m_nIndex += static_cast<UINT>(std::max(count, 1) - 1);
    // The item count changed with the inserts and deletes, so the upper bound of the walk is
    // recomputed. For example, with count 3 the index above advanced by 2, past the new items.
    item->m_nIndexMax = menu->GetMenuItemCount();
    item->m_bEnableChanged = TRUE;
}

CWinApp::~CWinApp() {
    // The pointer is cleared only if it still names this object, so that destroying an older
    // object leaves a newer registration in place.
    if (g_app == this) {
        g_app = nullptr;
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return CWnd::WalkPreTranslateTree(pMsg);
}

int CWinApp::Run() {
    ui::EnsureQtApplication();
    ui::ProcessState& state = ui::GuiState();
    // The flag brackets exec so that PostQuitMessage calls Qt's exit only while this loop runs.
    state.applicationLoopRunning = true;
    m_nExitCode = QApplication::exec();
    state.applicationLoopRunning = false;
    // Once the loop has ended, no one serves blocked sends any more, so they are completed here.
    ui::CancelPendingSends();
    return m_nExitCode;
}

void CWinApp::BeginWaitCursor() {
    // The counter lets EndWaitCursor restore only as many overrides as were set. Extra End calls
    // do nothing.
    ++m_nWaitCursors;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursors > 0) {
        --m_nWaitCursors;
        QApplication::restoreOverrideCursor();
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

void PostQuitMessage(int exitCode) {
    // Without the application loop there is nothing to end: Qt's quit would
    // stay set in the thread and end every loop started later at once (the
    // modal loops of dialogs and message boxes), which the application loop
    // alone clears when it starts.
    const ui::ProcessState* state = ui::SharedState();
    if (state != nullptr && state->applicationLoopRunning) {
        QCoreApplication::exit(exitCode);
    }
}

int AfxWinMain(int argc, char** argv) {
    ui::EnsureQtApplication();
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        // With no application object constructed, there is nothing to run: exit code 1.
        return 1;
    }
    app->m_argc = argc;
    app->m_argv = argv;
    int code = 0;
    if (app->InitInstance()) {
        code = app->Run();
    }
    const int exitCode = app->ExitInstance();
    // A non-zero code from Run wins. Otherwise ExitInstance's code is returned.
    return code != 0 ? code : exitCode;
}
