#include "app/SkavoApp.h"

#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"

namespace {

constexpr LPCTSTR kCompanyKey = "Mestiv VZ Corporation";
constexpr UINT kRecentFiles = 10;

} // namespace

CSkavoApp::CSkavoApp() : CWinApp("Skavo3", "Skavo") {}

CSkavoApp::~CSkavoApp() = default;

BOOL CSkavoApp::InitInstance() {
    SetRegistryKey(kCompanyKey);
    SetProgressDisplayFactory(&m_progressDisplays);
    ICheckedMessageBox::Install(&m_checkedMessageBox);
    LoadStdProfileSettings(kRecentFiles);
    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return static_cast<CDocument*>(new CSkavoDoc()); },
        [] { return static_cast<CFrameWnd*>(new CMainFrame()); }, &CSkavoView::CreateObject);
    // A file named on the command line that fails to open leaves a new document.
    const char* path = m_argc > 1 ? m_argv[1] : nullptr;
    m_pDocTemplate->OpenDocumentFile(path);
    if (m_pMainWnd == nullptr) {
        return FALSE;
    }
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

CDocument* CSkavoApp::OpenDocumentFile(LPCTSTR path) {
    return m_pDocTemplate != nullptr ? m_pDocTemplate->OpenDocumentFile(path) : nullptr;
}

int CSkavoApp::ExitInstance() {
    m_pDocTemplate.reset();
    SetProgressDisplayFactory(nullptr);
    ICheckedMessageBox::Install(nullptr);
    return CWinApp::ExitInstance();
}
