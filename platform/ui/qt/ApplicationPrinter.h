// Layer-internal: the printer the module prints on. The print and page
// setup dialogs change it; the print loop and the preview print on it. It
// draws pages at kPrintResolution unless the printer is set otherwise.
#pragma once

#include "platform/ui/PrinterDc.h"

#include <QPrinter>

namespace ui {

constexpr int kPrintResolution = 300;

QPrinter& ApplicationPrinter();
// Whether the printer can print: a file, or a printer the desktop has.
bool PrinterAvailable(const QPrinter& printer);
// Points the DC at another printer (the preview's).
BOOL CreatePrinterDcFor(CPrinterDC& dc, QPrinter& printer);

} // namespace ui
