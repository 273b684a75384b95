// Checks of a dialog as it shows on screen against its template: every
// control's text fits its control, measured with the dialog font and the
// room the control's kind leaves for text; controls that do not overlap in
// the template do not overlap on screen; no control reaches outside the
// dialog. Hidden controls are checked too: the dialog may show them later.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

#include <string>
#include <vector>

struct DialogLayoutProblem {
    enum Kind { TextDoesNotFit, ControlsOverlap, OutsideDialog };
    Kind kind;
    int control = -1; // index of the control line in the template
    int other = -1;   // the other control of an overlap
    std::string detail;
};

// The problems of a dialog built from its template (Create or DoModal).
std::vector<DialogLayoutProblem> CheckDialogLayout(const CDialog& dialog);

// "<kind> <control>: <detail>", naming controls by class, id and text.
std::string DescribeLayoutProblem(const DialogTemplate& dialogTemplate,
                                  const DialogLayoutProblem& problem);
