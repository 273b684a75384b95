// The printable area of the application's printer, in twips (1/1440 inch):
// where the print rectangle of a view may lie. Without a printer (or one
// that reports no printable area) a default page stands in, so that the
// print rectangle and the page setup always have a page to work on.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

// The default page: A4 less quarter-inch margins.
constexpr SIZE PRINTABLE_PAGE_DEFAULT_TWIPS{11906 - 720, 16838 - 720};

// HORZRES x 1440 / LOGPIXELSX by VERTRES x 1440 / LOGPIXELSY of the
// application's printer, or the default page.
SIZE GetPrintablePageTwips();
