// The layout check of dialogs: texts that do not fit their controls, controls
// that overlap on screen but not in the template, texts side by side that run
// together, controls outside the dialog or in the margin along its edges.
#include "UiTestSupport.h"

#include "platform/ui/dialogs/DialogLayout.h"

#include <string>

namespace {

// Puts each problem's description on its own line for failure messages; an empty list gives an
// empty string. The dialog must hold a template, since the template pointer is dereferenced.
std::string Described(const CDialog& dialog, const std::vector<DialogLayoutProblem>& problems) {
    std::string text;
    for (const DialogLayoutProblem& p : problems) {
        text += DescribeLayoutProblem(*dialog.GetDialogTemplate(), p) + "\n";
    }
    return text;
}

// Every case sits in this 200 by 100 dialog with one named font, so its texts are measured in one
// known font.
constexpr const char* kHeader = "dialog 0 0 200 100\nfont 8 \"DejaVu Sans\"\n";

class DialogLayoutTest : public UiTest {};

TEST_F(DialogLayoutTest, DialogWhoseTextsHaveRoomHasNoProblem) {
    CDialog dialog;
    // Statics 15 and 16 touch at x 150 like the pouce pair below, yet pass. The spin at 0 0 is not
    // flagged at the edge; UDS_AUTOBUDDY with UDS_ALIGNRIGHT ties it to the edit before it.
    dialog.SetTemplate(ParsedTemplate(
        (std::string(kHeader) +
         "control button -1 5 5 120 50 WS_CHILD|WS_VISIBLE|BS_GROUPBOX \"Resolution\"\n"
         "control button 10 12 18 80 10 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON \"&Fine\"\n"
         "control static 11 12 32 100 16 WS_CHILD|WS_VISIBLE \"Two short lines of text\"\n"
         "control edit 12 130 5 50 12 WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_AUTOHSCROLL\n"
         "control spin 13 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY|UDS_ALIGNRIGHT\n"
         "control combobox 14 130 22 60 60 WS_CHILD|WS_VISIBLE|CBS_DROPDOWNLIST\n"
         "control static 15 130 40 20 8 WS_CHILD|WS_VISIBLE \"mm\"\n"
         "control static 16 150 40 5 8 WS_CHILD|WS_VISIBLE \"-\"\n"
         "control button 1 140 80 50 14 WS_CHILD|WS_VISIBLE|BS_DEFPUSHBUTTON \"OK\"\n")
            .c_str()));
    ASSERT_TRUE(dialog.Create(0));
    const auto problems = CheckDialogLayout(dialog);
    EXPECT_TRUE(problems.empty()) << Described(dialog, problems);
}

TEST_F(DialogLayoutTest, FindsEachFaultAtItsControl) {
    // One set of template lines and the single problem it must raise. Control and other are
    // positions in the template's control list (0 the first, 1 the second, -1 none), not control
    // ids, as the group box with id -1 at position 0 shows.
    struct Case {
        const char* name;
        const char* controls;
        // The Schieben cases differ only in width: at 30 the label reaches the frame, while 32 and
        // 34 hold the label but not the style's full margin on both sides. Push-like radio buttons
        // are measured as push buttons.
        DialogLayoutProblem::Kind kind;
        // In the combo case the static starts 12 units below the combo's top, and the closed box
        // is expected to reach past it.
        int control;
        int other;
    } cases[] = {
        {"word longer than its static",
         "control static 1 5 5 20 8 WS_CHILD|WS_VISIBLE \"Unmeasurably\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"wrapped static taller than its control",
         "control static 1 5 5 60 8 WS_CHILD|WS_VISIBLE \"one two three four five six\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push button too narrow",
         "control button 1 5 5 20 14 WS_CHILD|WS_VISIBLE \"Cancel everything\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push button whose label reaches its frame",
         "control button 1 5 5 30 14 WS_CHILD|WS_VISIBLE \"Schieben\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push button whose label fits inside but not with the style's margin",
         "control button 1 5 5 32 14 WS_CHILD|WS_VISIBLE \"Schieben\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push-like radio button whose label fits inside but not with the style's margin",
         "control button 1 5 5 32 14 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|BS_PUSHLIKE "
         "\"Schieben\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push button whose label keeps the style's margin on one side only",
         "control button 1 5 5 34 14 WS_CHILD|WS_VISIBLE \"Schieben\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push-like radio button whose label reaches its frame",
         "control button 1 5 5 30 14 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|BS_PUSHLIKE "
         "\"Schieben\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"check box text beside its box",
         "control button 1 5 5 40 10 WS_CHILD|WS_VISIBLE|BS_AUTOCHECKBOX \"Z upper limit\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"group caption longer than the frame",
         "control button -1 5 5 40 30 WS_CHILD|WS_VISIBLE|BS_GROUPBOX \"Circumferential\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"push button lower than a line", "control button 1 5 5 50 5 WS_CHILD|WS_VISIBLE \"OK\"\n",
         DialogLayoutProblem::TextDoesNotFit, 0, -1},
        {"control beyond the right edge",
         "control button 1 170 5 50 14 WS_CHILD|WS_VISIBLE \"OK\"\n",
         DialogLayoutProblem::OutsideDialog, 0, -1},
        {"hidden control below the bottom", "control static 1 5 95 20 8 WS_CHILD \"a\"\n",
         DialogLayoutProblem::OutsideDialog, 0, -1},
        {"button touching the bottom edge",
         "control button 1 5 86 50 14 WS_CHILD|WS_VISIBLE \"OK\"\n",
         DialogLayoutProblem::AtDialogEdge, 0, -1},
        {"button in the margin on the right",
         "control button 1 148 5 50 14 WS_CHILD|WS_VISIBLE \"OK\"\n",
         DialogLayoutProblem::AtDialogEdge, 0, -1},
        {"static in the margin at the top-left corner",
         "control static 1 1 1 40 8 WS_CHILD|WS_VISIBLE \"Port :\"\n",
         DialogLayoutProblem::AtDialogEdge, 0, -1},
        {"static whose text runs into the next static's",
         "control static 1 5 5 20 8 WS_CHILD|WS_VISIBLE \"pouce\"\n"
         "control static 2 25 5 5 8 WS_CHILD|WS_VISIBLE \"-\"\n",
         DialogLayoutProblem::TextsRunTogether, 0, 1},
        {"static whose text runs into a radio button on its line",
         "control static 1 5 5 20 8 WS_CHILD|WS_VISIBLE \"pouce\"\n"
         "control button 2 25 4 30 10 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON \"X\"\n",
         DialogLayoutProblem::TextsRunTogether, 0, 1},
        {"closed combo box taller than templates lay it out",
         "control combobox 1 5 5 60 60 WS_CHILD|WS_VISIBLE|CBS_DROPDOWNLIST\n"
         "control static 2 5 17 60 8 WS_CHILD|WS_VISIBLE \"a\"\n",
         DialogLayoutProblem::ControlsOverlap, 0, 1},
    };
    // The edge cases in numbers: 170+50 reaches 220, past the right edge at 200. 95+8 reaches 103,
    // below 100, although that static is hidden. 86+14 ends exactly at 100. 148+50 ends at 198 and
    // 1,1 starts at 1; both lie inside the dialog but in its margin. The first test's OK at
    // 140+50, ending at 190, passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialog dialog;
        dialog.SetTemplate(ParsedTemplate((std::string(kHeader) + c.controls).c_str()));
        // Each case gets a fresh dialog, so problems from one case do not carry into the next.
        ASSERT_TRUE(dialog.Create(0));
        const auto problems = CheckDialogLayout(dialog);
        // Exactly one problem is required, so each case keeps its controls clear of the margin, at
        // 5,5 or similar, unless the margin is what it tests.
        ASSERT_EQ(problems.size(), 1u) << Described(dialog, problems);
        EXPECT_EQ(problems[0].kind, c.kind);
        EXPECT_EQ(problems[0].control, c.control);
        EXPECT_EQ(problems[0].other, c.other);
    }
}

// The strip has WS_CHILD style. Its buttons start at x 1 and end at 198, inside the margin a
// top-level dialog must keep, yet no problem is reported.
TEST_F(DialogLayoutTest, AStripInsideAWindowMayUseItsEdges) {
    CDialog strip;
    strip.SetTemplate(
        ParsedTemplate("dialog 0 0 200 20\nstyle WS_CHILD|WS_VISIBLE\n"
                       "font 8 \"DejaVu Sans\"\n"
                       "control button 1 1 2 60 16 WS_CHILD|WS_VISIBLE \"Print\"\n"
                       "control button 2 138 2 60 16 WS_CHILD|WS_VISIBLE \"Close\"\n"));
    ASSERT_TRUE(strip.Create(0));
    const auto problems = CheckDialogLayout(strip);
    EXPECT_TRUE(problems.empty()) << Described(strip, problems);
}

} // namespace
