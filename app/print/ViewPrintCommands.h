// The print commands of the 3D view: File > Print and Print Direct (the
// view's print loop, then the floating-point unit reset), Print Preview
// (the program's preview view with the framework's preview toolbar) and
// Page Setup (the page setup dialog on the view's print rectangle).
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
