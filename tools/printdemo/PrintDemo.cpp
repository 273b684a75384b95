// Shows the printing windows on a sample plane scan in a frame: the page
// setup dialog on the view's print rectangle, then the print preview. With
// --screenshots <folder> it saves a PNG of each and exits; --language
// <code> picks the language of the texts; --scan <file> opens another scan.
#include "app/print/PrintPageSetupDlg.h"
#include "app/print/ViewPrintCommands.h"
#include "document/SkavoDoc.h"
#include "platform/core/resources/Language.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/WindowImage.h"
#include "viewengine/engine/3DGLView.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kMainFrameId = 128;

// The document's scan objects in the 3D view.
class CScanView : public C3DGLView {
public:
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        static_cast<CSkavoDoc*>(GetDocument())->DrawObjects(buffers, FALSE, FALSE, TRUE);
    }
};

void Pump(DWORD milliseconds) {
    CEvent never;
    WaitPumpingMessages(never.m_hObject, milliseconds);
}

// Shows the window a moment, and saves its picture when asked.
void Show(const CWnd& wnd, const std::string& folder, const char* name) {
    Pump(500);
    if (folder.empty()) {
        Pump(2000);
        return;
    }
    const std::string path = folder + "/" + name + "-" + GetResourceLanguage() + ".png";
    const bool saved = SaveWindowImage(wnd, path.c_str());
    std::printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string scan = SKAVO_SAMPLE_SCAN;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--screenshots") == 0) {
            folder = argv[i + 1];
        } else if (std::strcmp(argv[i], "--language") == 0) {
            SetResourceLanguage(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--scan") == 0) {
            scan = argv[i + 1];
        }
    }
    ui::EnsureQtApplication();
    CSkavoDoc doc;
    if (!doc.OpenDocumentFile(scan.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", scan.c_str());
        return 1;
    }
    auto* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewView = [] { return static_cast<CView*>(new CScanView); };
    context.m_pCurrentDoc = &doc;
    if (!frame->LoadFrame(kMainFrameId, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        return 1;
    }
    frame->InitialUpdateFrame(&doc, TRUE);
    frame->MoveWindow(20, 20, 900, 640);
    auto* view = static_cast<C3DGLView*>(frame->GetActiveView());
    Show(*frame, folder, "view");

    CPrintPageSetupDlg setup(view);
    setup.m_rcPrint = view->GetPrintArea();
    CRect client;
    view->GetClientRect(&client);
    setup.m_nAspectWidth = client.Width();
    setup.m_nAspectHeight = client.Height();
    if (setup.Create(IDD_PRINT_PAGE_SETUP, view)) {
        setup.ShowWindow(SW_SHOW);
        Show(setup, folder, "page-setup");
        setup.DestroyWindow();
    }

    ShowPrintPreview(*view);
    Show(*frame, folder, "preview");
    frame->DestroyWindow();
    return 0;
}
