// The main view's print, print preview and page setup commands.
#include "app/view/SkavoView.h"

#include "app/print/MyPreviewView.h"
#include "app/print/ViewPrintCommands.h"

void CSkavoView::MapPrintCommands() {
    // Each command hands the whole view to a shared print helper.
    MapCommand(ID_FILE_PRINT, &CSkavoView::OnFilePrint);
    MapCommand(ID_FILE_PRINT_DIRECT, &CSkavoView::OnFilePrintDirect);
    MapCommand(ID_FILE_PRINT_PREVIEW, &CSkavoView::OnFilePrintPreview);
    MapCommand(ID_FILE_PAGE_SETUP, &CSkavoView::OnFilePageSetup);
}

void CSkavoView::OnFilePrint() {
    PrintView(*this, FALSE);
}

void CSkavoView::OnFilePrintDirect() {
    // This differs from OnFilePrint only in the TRUE flag passed to PrintView.
    PrintView(*this, TRUE);
}

void CSkavoView::OnFilePrintPreview() {
    ShowPrintPreview(*this);
}

void CSkavoView::OnFilePageSetup() {
    PageSetupCommand(*this);
}
