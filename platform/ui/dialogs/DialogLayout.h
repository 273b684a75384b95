// Checks of a dialog as it shows on screen against its template: every
// control's text fits its control, measured with the dialog font and the
// room the control's kind leaves for text; controls that do not overlap in
// the template do not overlap on screen; no control reaches outside the
// dialog, nor, in a dialog of its own (not a strip inside a window), into the
// margin along its edges. Hidden controls are checked too: the dialog may
// show them later.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

#include <string>
#include <vector>

// The margin, in dialog units, that a dialog keeps free along its edges.
constexpr int kDialogEdgeMarginUnits = 3;

struct DialogLayoutProblem {
    enum Kind { TextDoesNotFit, ControlsOverlap, OutsideDialog, AtDialogEdge };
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
