// Shows the expression edit control evaluating a few typed texts, the
// joystick button assignment dialog after a user's choice, the 3D
// previews and the rotary and planar set-area dialogs, and the rectangle
// scan-area dialog with its table view. With
// --screenshots <folder> it saves a PNG of each dialog there and exits;
// --language <code> picks the language of the texts; --ruler-font <pixels>
// draws the table view's ruler labels in a font of that character height.
#include "Dialog3DDemo.h"
#include "PreviewDemo.h"
#include "RectDialogDemo.h"
#include "drivers/vek/CustomizeJoystickDlg.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/EvalEdit.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "platform/ui/windows/WindowImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Row i of the expressions dialog uses the controls IDC_TYPED + i, IDC_FIELD + i and IDC_RESULT +
// i; with five rows the fields are 300 to 304.
constexpr UINT IDD_EXPRESSIONS = 100;
constexpr int IDC_TYPED = 200;
constexpr int IDC_FIELD = 300;
constexpr int IDC_RESULT = 400;

// kRows follows the array's length, so each text added here needs controls with the matching ids
// in the dialog template.
const char* const kTyped[] = {"2*(3+4)", "2*3in", "1+2in", "4/0", "-0.04"};
constexpr int kRows = sizeof kTyped / sizeof kTyped[0];

// Each field is given its text, then asked for its value as a dialog's data
// exchange would.
void EvaluateRows(CDialog& dialog, CEvalEdit (&fields)[kRows]) {
    for (int i = 0; i < kRows; ++i) {
        CEvalEdit& field = fields[i];
        // Binding the CEvalEdit object to the template's edit control lets GetValue read the text
        // set on it below.
        field.SubclassDlgItem(IDC_FIELD + i, &dialog);
        field.m_nDecimals = 1;
        dialog.SetDlgItemText(IDC_TYPED + i, kTyped[i]);
        field.SetWindowText(kTyped[i]);
        double value = 0;
        CString result;
        // Three outcomes: the value; a failure with no error text; a failure with the error text
        // shown in quotes.
        if (field.GetValue(value, nullptr)) {
            result.Format("= %g", value);
        } else if (field.GetError().IsEmpty()) {
            result = "fails: no number";
        } else {
            result.Format("fails: \"%s\"", field.GetError().GetString());
        }
        dialog.SetDlgItemText(IDC_RESULT + i, result);
    }
}

// What a user's choice of button 1 for +Z does.
void ChooseButtonOneForPlusZ(CCustomizeJoystickDlg& dialog) {
    // The cast gives null when the control is missing or is not a combo box; then no choice is
    // made and the dialog shows as created.
    auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(IDC_JOY_PLUS_Z));
    if (list != nullptr) {
        // Selecting the first entry is followed by a CBN_SELCHANGE notification sent by hand,
        // since it is the dialog's handler for that notification that reacts to a user's pick.
        list->SetCurSel(0);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JOY_PLUS_Z, CBN_SELCHANGE), 0);
    }
}

// Nothing ever sets this local event, so the wait always runs for the full time while still
// dispatching messages, which lets the windows paint.
void Pump(DWORD milliseconds) {
    CEvent never;
    WaitPumpingMessages(never.m_hObject, milliseconds);
}

bool Save(const CWnd& wnd, const std::string& folder, const std::string& name) {
    // For example folder "out", name "joystick" and language "de" give out/joystick-de.png.
    const std::string path = folder + "/" + name + "-" + GetResourceLanguage() + ".png";
    const bool saved = SaveWindowImage(wnd, path.c_str());
    std::printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    std::string screenshots;
    int rulerFontHeight = 0;
    // Unknown arguments and an option without a value are ignored. The language is set before any
    // dialog is created, so every text uses it. atoi returns 0 for a text that is not a number,
    // which leaves the default ruler font.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) {
            screenshots = argv[++i];
        } else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            SetResourceLanguage(argv[++i]);
        } else if (std::strcmp(argv[i], "--ruler-font") == 0 && i + 1 < argc) {
            rulerFontHeight = std::atoi(argv[++i]);
        }
    }
    // The application and the message pump are set up before the first window is created.
    ui::EnsureQtApplication();
    ui::InstallGuiMessagePump();

    CDialog expressions;
    CEvalEdit fields[kRows];
    if (!expressions.Create(IDD_EXPRESSIONS)) {
        std::fprintf(stderr, "%s\n", expressions.GetTemplateError().c_str());
        return 1;
    }
    EvaluateRows(expressions, fields);
    expressions.MoveWindow(20, 20, 560, 260);

    std::unique_ptr<CCustomizeJoystickDlg> joystick;
    {
        // VEKDrv's resources are current only inside this block, while the joystick template is
        // created; the other driver dialogs open their own scopes.
        CResourceModuleScope module("VEKDrv");
        joystick = std::make_unique<CCustomizeJoystickDlg>();
        if (!joystick->Create(IDD_CUSTOMIZE_JOYSTICK)) {
            std::fprintf(stderr, "%s\n", joystick->GetTemplateError().c_str());
            return 1;
        }
    }
    ChooseButtonOneForPlusZ(*joystick);
    CRect rect;
    joystick->GetWindowRect(&rect);
    joystick->MoveWindow(600, 20, rect.Width(), rect.Height());
    joystick->ShowWindow(SW_SHOW);

    CPreviewDemo rotary(CPreviewDemo::Kind::Rotary);
    CPreviewDemo planar(CPreviewDemo::Kind::Planar);
    CPreviewDemo planarTop(CPreviewDemo::Kind::PlanarTop);
    // The || stops at the first preview that fails, so the later ones are not shown.
    if (!rotary.Show(20, 320) || !planar.Show(440, 320) || !planarTop.Show(860, 320)) {
        std::fprintf(stderr, "the 3D previews could not be shown\n");
        return 1;
    }

    // The rotary and planar settings dialogs.
    CDialog3DDemo rotaryDialog(true);
    CDialog3DDemo planarDialog(false);
    if (!rotaryDialog.Show(20, 400) || !planarDialog.Show(660, 400)) {
        std::fprintf(stderr, "the 3D settings dialogs could not be shown\n");
        return 1;
    }

    CRectDialogDemo rectangle(rulerFontHeight);
    if (!rectangle.Show(620, 200)) {
        std::fprintf(stderr, "the rectangle dialog could not be shown\n");
        return 1;
    }

    // With no screenshot folder the program runs until the expressions and joystick dialogs are
    // both hidden; the other windows do not keep it running.
    if (screenshots.empty()) {
        while (expressions.IsWindowVisible() || joystick->IsWindowVisible()) {
            Pump(100);
        }
        return 0;
    }
    // 700 milliseconds of pumping lets each window paint before its picture is taken.
    Pump(700);
    // The && stops at the first picture that cannot be saved, so later pictures are not saved and
    // the exit code is 1.
    const bool saved = Save(expressions, screenshots, "evaledit") &&
                       Save(*joystick, screenshots, "joystick") &&
                       Save(rotary.GetWindow(), screenshots, "preview-rotary") &&
                       Save(planar.GetWindow(), screenshots, "preview-planar") &&
                       Save(planarTop.GetWindow(), screenshots, "preview-planar-top") &&
                       Save(rotaryDialog.GetDialog(), screenshots, "rotary-27005") &&
                       Save(planarDialog.GetDialog(), screenshots, "planar-27007") &&
                       Save(rectangle.GetDialog(), screenshots, "rectangle") &&
                       Save(rectangle.GetViewWindow(), screenshots, "table-view");
    return saved ? 0 : 1;
}
