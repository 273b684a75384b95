// CPrinterDC: the device context of a printer (or of the print preview's
// pages). It draws like every CDC, with the same pixel rules, into an image
// of the page at the printer's resolution; each finished page is handed to
// the printer whole. GetDeviceCaps answers for the printer: HORZRES and
// VERTRES the printable area in pixels, LOGPIXELSX/Y its resolution.
#pragma once

#include "platform/ui/gdi/Dc.h"

#include <memory>

namespace ui {
struct PrinterDcAccess;
} // namespace ui

// Print job results.
constexpr int SP_ERROR = -1;

class CPrinterDC : public CDC {
public:
    CPrinterDC();
    ~CPrinterDC() override;

    // A DC for the application's printer, as the print and page setup
    // dialogs last set it; FALSE when the desktop has no printer.
    BOOL CreateForApplicationPrinter();

    // The job: a name for the printer's queue, then the pages.
    int StartDoc(LPCTSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int GetPageCount() const;

    // The printer's state, known only inside the layer.
    struct Impl;

private:
    friend struct ui::PrinterDcAccess;
    std::unique_ptr<Impl> m_printer;
};
