// CSkavoApp: the program's application object. It names the program, keeps
// the profile under the company key, shows the progress of long operations
// in the main frame, and makes the one document template: the document, the
// main frame and the main view.
#pragma once

#include "app/dialogs/CheckedMessageBoxDlg.h"
#include "app/frame/ProgressDisplays.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"

#include <memory>

class CSkavoApp : public CWinApp {
public:
    CSkavoApp();
    ~CSkavoApp() override;

    // The profile, the recent-file list of 10, the template, and the file
    // named on the command line (else a new document) in the main frame.
    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR path) override;

    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

private:
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    CMainFrameProgressDisplayFactory m_progressDisplays;
    CCheckedMessageBoxDlg m_checkedMessageBox; // the document's checked questions
};
