// Layer-internal: the printer the module prints on. The print and page
// setup dialogs change it; the print loop and the preview print on it
// (the preview keeps its pages as pictures). It
// draws pages at kPrintResolution unless the printer is set otherwise.
#pragma once

#include "platform/ui/printing/PrinterDc.h"

#include <QImage>
#include <QPrinter>

#include <vector>

namespace ui {

constexpr int kPrintResolution = 300;

QPrinter& ApplicationPrinter();
// Whether the printer can print: to a named file, or on a printer the
// desktop has.
bool PrinterAvailable(const QPrinter& printer);
// Points the DC at another printer (the preview's).
BOOL CreatePrinterDcFor(CPrinterDC& dc, QPrinter& printer);
// A DC laid out as the application printer's pages that keeps each finished
// page as a picture (the print preview's); the pictures of the last job.
BOOL CreatePreviewDc(CPrinterDC& dc);
const std::vector<QImage>& PreviewPagesOf(const CPrinterDC& dc);

} // namespace ui
