#include "app/SkavoApp.h"

#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameIds.h"
#include "document/SkavoDoc.h"

namespace {

constexpr LPCTSTR kCompanyKey = "Mestiv VZ Corporation";

} // namespace

CSkavoApp::CSkavoApp() : CWinApp("Skavo3", "Skavo") {}

CSkavoApp::~CSkavoApp() = default;

BOOL CSkavoApp::InitInstance() {
    SetRegistryKey(kCompanyKey);
    SetProgressDisplayFactory(&m_progressDisplays);
    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return static_cast<CDocument*>(new CSkavoDoc()); },
        [] { return static_cast<CFrameWnd*>(new CMainFrame()); }, nullptr);
    if (m_pDocTemplate->OpenDocumentFile(nullptr) == nullptr || m_pMainWnd == nullptr) {
        return FALSE;
    }
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CSkavoApp::ExitInstance() {
    m_pDocTemplate.reset();
    SetProgressDisplayFactory(nullptr);
    return CWinApp::ExitInstance();
}
