// The print commands of the 3D view: File > Print and Print Direct (the
// view's print loop, then the floating-point unit reset), Print Preview
// (the program's preview view with the framework's preview toolbar) and
// Page Setup (the page setup dialog on the view's print rectangle, from the
// menu or from the preview).
#pragma once

#include "platform/core/Types.h"

class C3DGLView;

// Prints the view, with the print dialog unless direct.
void PrintView(C3DGLView& view, BOOL direct);
// Opens the print preview of the view; "Command failed." when it cannot.
void ShowPrintPreview(C3DGLView& view);
// Runs the page setup dialog on the view's print rectangle and client size;
// the rectangle comes back unless cancelled. The dialog's result.
INT_PTR RunPageSetup(C3DGLView& view);
// File > Page Setup of the view, also from its print preview: the dialog runs
// while the preview (if any) still shows. Cancelled, everything stays as it
// was, the preview too. Otherwise the preview, which shows the old
// rectangle, closes, and the dialog's Preview button opens it anew.
void PageSetupCommand(C3DGLView& view);
