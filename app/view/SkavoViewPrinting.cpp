// The main view's print, print preview and page setup commands.
#include "app/view/SkavoView.h"

#include "app/print/MyPreviewView.h"
#include "app/print/PrintPageSetupDlg.h"
#include "app/print/ViewPrintCommands.h"
#include "platform/ui/windows/Messages.h"

void CSkavoView::MapPrintCommands() {
    MapCommand(ID_FILE_PRINT, &CSkavoView::OnFilePrint);
    MapCommand(ID_FILE_PRINT_DIRECT, &CSkavoView::OnFilePrintDirect);
    MapCommand(ID_FILE_PRINT_PREVIEW, &CSkavoView::OnFilePrintPreview);
    MapCommand(ID_FILE_PAGE_SETUP, &CSkavoView::OnFilePageSetup);
}

void CSkavoView::OnFilePrint() {
    PrintView(*this, FALSE);
}

void CSkavoView::OnFilePrintDirect() {
    PrintView(*this, TRUE);
}

void CSkavoView::OnFilePrintPreview() {
    ShowPrintPreview(*this);
}

void CSkavoView::OnFilePageSetup() {
    if (RunPageSetup(*this) == IDC_PAGESETUP_PREVIEW && GetParent() != nullptr) {
        GetParent()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    }
}
