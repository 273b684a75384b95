// Checks of a dialog as it shows on screen against its template: every
// control's text fits its control, measured with the dialog font and the
// room the control's kind leaves for text (a push button's label the style's
// button margin from its frame on each side); controls that do not overlap
// in the template do not overlap on screen; the texts of controls without a
// frame (statics, check boxes, radio buttons) side by side on a line keep
// two word spaces apart; no control reaches outside the dialog, nor, in a
// dialog of its own (not a strip inside a window), into the margin along its
// edges. Hidden controls are checked too: the dialog may show them later.
#pragma once

#include "platform/ui/dialogs/Dialog.h"

#include <string>
#include <vector>

// The margin, in dialog units, that a dialog keeps free along its edges.
constexpr int kDialogEdgeMarginUnits = 3;

struct DialogLayoutProblem {
    enum Kind { TextDoesNotFit, ControlsOverlap, OutsideDialog, AtDialogEdge, TextsRunTogether };
    Kind kind;
    int control = -1; // index of the control line in the template
    int other = -1;   // the other control of an overlap
    std::string detail;
};

// The problems of a dialog built from its template (Create or DoModal).
std::vector<DialogLayoutProblem> CheckDialogLayout(const CDialog& dialog);

// Whether the text of any control, of a dialog or made in code, shows whole
// in it as the check demands of a dialog's controls; when not, detail (if
// given) says what the text needs and has.
bool ControlTextFits(const CWnd& control, std::string* detail = nullptr);

// "<kind> <control>: <detail>", naming controls by class, id and text.
std::string DescribeLayoutProblem(const DialogTemplate& dialogTemplate,
                                  const DialogLayoutProblem& problem);
