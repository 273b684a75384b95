// File > Print, Print Preview and Page Setup of the 3D view.
#include "app/print/ViewPrintCommands.h"

#include "app/print/FloatingPointReset.h"
#include "app/print/MyPreviewView.h"
#include "app/print/PrintPageSetupDlg.h"
#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/Messages.h"
#include "viewengine/engine/3DGLView.h"

void PrintView(C3DGLView& view, BOOL direct) {
    if (direct) {
        view.OnFilePrintDirect();
    } else {
        view.OnFilePrint();
    }
    // This runs after both print paths.
    ResetFloatingPointUnit();
}

void ShowPrintPreview(C3DGLView& view) {
    auto* state = new CPrintPreviewState;
    if (!view.DoPrintPreview(IDD_PREVIEW_TOOLBAR, &view, &NewPreviewView<CMyPreviewView>, state)) {
        // The state is deleted here only when the preview did not start.
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

INT_PTR RunPageSetup(C3DGLView& view) {
    CPrintPageSetupDlg dialog(&view);
    dialog.m_rcPrint = view.GetPrintArea();
    CRect client;
    view.GetClientRect(&client);
    dialog.m_nAspectWidth = client.Width();
    dialog.m_nAspectHeight = client.Height();
    const INT_PTR result = dialog.DoModal();
    // A DoModal result of -1 means the dialog did not run. OK and Preview both store the
    // rectangle.
    if (result != IDCANCEL && result != -1) {
        view.SetPrintArea(dialog.m_rcPrint);
    }
    return result;
}

void PageSetupCommand(C3DGLView& view) {
    const INT_PTR result = RunPageSetup(view);
    if (result == IDCANCEL || result == -1) {
        return;
    }
    CWnd* parent = view.GetParent();
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        // The preview, which still shows the old rectangle, is closed before the Preview button
        // reopens it.
        frame->ClosePrintPreview();
    }
    if (result == IDC_PAGESETUP_PREVIEW && parent != nullptr) {
        // The preview is reopened through the parent's own command.
        parent->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    }
}
