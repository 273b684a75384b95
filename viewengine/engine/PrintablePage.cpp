// The printable area of the application's printer in twips.
#include "viewengine/engine/PrintablePage.h"

#include "platform/core/MulDiv.h"
#include "platform/ui/printing/PrinterDc.h"

namespace {
constexpr int TWIPS_PER_INCH = 1440;
} // namespace

SIZE GetPrintablePageTwips() {
    CPrinterDC printer;
    if (!printer.CreateForApplicationPrinter()) {
        return PRINTABLE_PAGE_DEFAULT_TWIPS;
    }
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    // A zero or negative resolution would make the division below divide by zero or give a
    // meaningless size.
    if (dpiX <= 0 || dpiY <= 0) {
        return PRINTABLE_PAGE_DEFAULT_TWIPS;
    }
    // Pixels times 1440 over pixels per inch: for example, 4800 pixels at 600 dpi give 11520
    // twips, which is 8 inches.
    const SIZE page{MulDiv(printer.GetDeviceCaps(HORZRES), TWIPS_PER_INCH, dpiX),
                    MulDiv(printer.GetDeviceCaps(VERTRES), TWIPS_PER_INCH, dpiY)};
    return page.cx > 0 && page.cy > 0 ? page : PRINTABLE_PAGE_DEFAULT_TWIPS;
}
