/*
 * Tests dialogs built from templates: one template giving texts in each language, fixed sizes,
 * data exchange into and out of controls with range checks and localized refusals, modal end
 * codes, spin steps the parent may refuse, push-like radio groups, template parse errors and owner
 * drawing. SettingsDialog is created from template IDD_SETTINGS in the UiTest resource module that
 * the fixture selects. DoubleDialog and the other dialogs get a template parsed from text and are
 * created with Create(0). Message boxes are caught by ScriptedMessageBox so that each refusal's
 * text and type can be read back.
 */
#include "UiTestSupport.h"

#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/GuiThread.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr UINT IDD_SETTINGS = 100;
constexpr int IDC_LABEL = 1000;
constexpr int IDC_COUNT = 1001;
constexpr int IDC_SPIN = 1002;
// First radio of the resolution group; IDC_FINE + 1 is the second, which DDX_Radio index 1 checks.
constexpr int IDC_FINE = 1003;
constexpr int IDC_GRID = 1005;
constexpr int IDC_MODE = 1006;
// Private message that the DoModal test posts to end a dialog with the code carried in wParam.
constexpr UINT WM_FINISH = WM_USER + 7;

class SettingsDialog : public CDialog {
public:
    SettingsDialog() : CDialog(IDD_SETTINGS) {}

    // Starting values that Create writes into the controls: count 5, the second radio (index 1),
    // grid checked and the third mode.
    int m_nCount = 5;
    int m_nResolution = 1;
    int m_bGrid = 1;
    int m_nMode = 2;
    // Counts OnInitDialog calls; each Create is expected to run it once.
    int initCalls = 0;
    // Runs at the end of OnInitDialog, once the controls are filled; tests use it to act on the
    // dialog from inside DoModal.
    std::function<void(SettingsDialog&)> onInit;

protected:
    // Each line moves a value one way: from controls to members when saving, and from members to
    // controls otherwise. DDV_MinMaxInt right after DDX_Text checks the count just read and
    // refuses anything outside 0..32767.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 0, 32767);
        DDX_Radio(pDX, IDC_FINE, m_nResolution);
        DDX_Check(pDX, IDC_GRID, m_bGrid);
        DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    }
    BOOL OnInitDialog() override {
        ++initCalls;
        // The combo is filled before CDialog::OnInitDialog so that the exchange can select index
        // 2. The item data become 10, 20 and 30 for Plane, Rotary and Line.
        auto* mode = static_cast<CComboBox*>(GetDlgItem(IDC_MODE));
        for (const char* name : {"Plane", "Rotary", "Line"}) {
            const int index = mode->AddString(name);
            mode->SetItemData(index, static_cast<DWORD_PTR>((index + 1) * 10));
        }
        CDialog::OnInitDialog();
        if (onInit) {
            onInit(*this);
        }
        return TRUE;
    }
};

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Templates and strings come from the UiTest resource module. The language starts as
        // English and TearDown resets it, so a test that switches language leaves none behind.
        AfxSetResourceModule("UiTest");
        SetResourceLanguage("en");
    }
    void TearDown() override { SetResourceLanguage("en"); }
};

TEST_F(DialogTest, TemplateInTwoLanguagesBuildsSameControlsWithDifferentTexts) {
    struct Texts {
        std::string caption, label, fine, grid, cancel;
    };
    // Builds a fresh dialog in the given language and collects its texts while it exists; every
    // control id must be present whatever the language.
    auto build = [](const char* language) {
        SetResourceLanguage(language);
        SettingsDialog dialog;
        EXPECT_TRUE(dialog.Create(IDD_SETTINGS)) << dialog.GetTemplateError();
        Texts texts{dialog.GetWindowText(), dialog.GetDlgItemText(IDC_LABEL),
                    dialog.GetDlgItemText(IDC_FINE), dialog.GetDlgItemText(IDC_GRID),
                    dialog.GetDlgItemText(IDCANCEL)};
        for (int id :
             {IDC_LABEL, IDC_COUNT, IDC_SPIN, IDC_FINE, IDC_GRID, IDC_MODE, IDOK, IDCANCEL}) {
            EXPECT_NE(dialog.GetDlgItem(id), nullptr) << language << " " << id;
        }
        EXPECT_EQ(dialog.initCalls, 1);
        return texts;
    };
    const Texts english = build("en");
    const Texts german = build("de");
    EXPECT_EQ(english.caption, "Settings");
    EXPECT_EQ(german.caption, "Einstellungen");
    EXPECT_EQ(english.label, "Count:");
    EXPECT_EQ(german.label, "Anzahl:");
    EXPECT_EQ(german.fine, "Fein");
    EXPECT_EQ(english.grid, "Show grid"); // from the string table
    EXPECT_EQ(german.grid, "Gitter zeigen");
    EXPECT_EQ(german.cancel, "Abbrechen");
    // A language the template lacks falls back to English.
    EXPECT_EQ(build("fr").label, "Count:");
}

// A dialog takes the size its template gives, which the user cannot change;
// the program moves and sizes it, and the user still cannot resize it.
TEST_F(DialogTest, TheProgramSizesADialogTheUserCannotResize) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SETTINGS)) << dialog.GetTemplateError();
    QWidget* widget = ui::WidgetOf(&dialog);
    ASSERT_NE(widget, nullptr);
    CRect made;
    dialog.GetWindowRect(&made);
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
    // Moving by 10 and 20 while growing by 60 and 30 shifts the right edge by 70 and the bottom by
    // 50. Minimum and maximum stay equal, now at the new size.
    dialog.MoveWindow(made.left + 10, made.top + 20, made.Width() + 60, made.Height() + 30);
    CRect moved;
    dialog.GetWindowRect(&moved);
    EXPECT_EQ(moved, CRect(made.left + 10, made.top + 20, made.right + 70, made.bottom + 50));
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
    EXPECT_EQ(widget->maximumSize(), QSize(moved.Width(), moved.Height()));
    dialog.DestroyWindow();
}

TEST_F(DialogTest, DataExchangeFillsControlsAndReadsThemBack) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
    // Create has already written the members: count 5, radio index 1, and mode 2, whose item data
    // is 30.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), "5");
    EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(IDC_FINE + 1))->GetCheck(), 1);
    EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(IDC_MODE))->GetCurSel(), 2);
    EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(IDC_MODE))->GetItemData(2), 30u);

    // The surrounding blanks are accepted and 123 is read. With IDC_FINE checked and its neighbour
    // cleared, DDX_Radio reads index 0.
    dialog.SetDlgItemText(IDC_COUNT, " 123 ");
    static_cast<CButton*>(dialog.GetDlgItem(IDC_FINE))->SetCheck(1);
    static_cast<CButton*>(dialog.GetDlgItem(IDC_FINE + 1))->SetCheck(0);
    static_cast<CButton*>(dialog.GetDlgItem(IDC_GRID))->SetCheck(0);
    static_cast<CComboBox*>(dialog.GetDlgItem(IDC_MODE))->SetCurSel(0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nCount, 123);
    EXPECT_EQ(dialog.m_nResolution, 0);
    EXPECT_EQ(dialog.m_bGrid, 0);
    EXPECT_EQ(dialog.m_nMode, 0);
}

TEST_F(DialogTest, RangeValidationRefusesOutOfRangeAndMalformedValues) {
    ScriptedMessageBox boxes;
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"40000", "Please enter an integer between 0 and 32767."},
        {"-1", "Please enter an integer between 0 and 32767."},
        {"12x", "Please enter an integer."},
        {"", "Please enter an integer."},
    };
    // Out-of-range values get the range message, while malformed or empty text gets the plain
    // integer one; each refusal shows one exclamation box.
    for (const auto& c : refused) {
        // Cleared before each case so that Calls() holds only this refusal.
        boxes.Clear();
        dialog.SetDlgItemText(IDC_COUNT, c.text);
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.text;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.text;
        EXPECT_STREQ(boxes.LastText(), c.message);
        EXPECT_TRUE(boxes.Calls()[0].type & MB_ICONEXCLAMATION);
        // The offending text is selected for correction.
        auto* edit = qobject_cast<QLineEdit*>(ui::WidgetOf(dialog.GetDlgItem(IDC_COUNT)));
        EXPECT_EQ(edit->selectedText().toStdString(), c.text);
    }
    // The bound itself is accepted, since the range includes 32767.
    dialog.SetDlgItemText(IDC_COUNT, "32767");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nCount, 32767);
}

TEST_F(DialogTest, DoModalReturnsAnyEndCode) {
    SettingsDialog custom;
    // The message is posted from onInit, so it is handled once DoModal's loop runs. The handler
    // ends the dialog with wParam, so DoModal returns 1011 and the window is gone afterwards.
    custom.onInit = [](SettingsDialog& d) {
        d.SetMessageHandler(WM_FINISH, [&d](WPARAM code, LPARAM) {
            d.EndDialog(static_cast<int>(code));
            return LRESULT{0};
        });
        d.PostMessage(WM_FINISH, 1011);
    };
    EXPECT_EQ(custom.DoModal(), 1011);
    EXPECT_EQ(custom.m_hWnd, nullptr);

    // OK validates and stores; the dialog then ends with IDOK.
    SettingsDialog ok;
    ok.onInit = [](SettingsDialog& d) {
        d.SetDlgItemText(IDC_COUNT, "77");
        // A posted IDOK click runs the exchange, so the 77 typed in onInit reaches m_nCount.
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.m_nCount, 77);

    // Escape goes through OnCancel. The task finds the dialog by its handle:
    // it runs in the dialog's loop, or never once the dialog is gone.
    SettingsDialog cancel;
    cancel.onInit = [](SettingsDialog& d) {
        ui::PostToGuiThread([hWnd = d.m_hWnd] {
            if (QWidget* widget = ui::LookupWidget(hWnd)) {
                static_cast<QDialog*>(widget)->reject();
            }
        });
    };
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);

    // A missing template fails.
    CDialog missing(999);
    // Id 999 has no template, so DoModal gives -1 and the reason is kept in GetTemplateError.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.GetTemplateError().empty());
}

TEST_F(DialogTest, SpinStepsUpdateBuddyAndNotifyParent) {
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_SPIN));
    EXPECT_EQ(spin->GetBuddy(), dialog.GetDlgItem(IDC_COUNT));
    // SetPos writes the position into the buddy IDC_COUNT; the range 0..3 leaves one step up from
    // 2.
    spin->SetRange32(0, 3);
    spin->SetPos(2);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), "2");
    std::vector<int> deltas;
    std::vector<int> positions;
    dialog.SetMessageHandler(WM_NOTIFY, [&](WPARAM, LPARAM lParam) {
        const auto* notify = reinterpret_cast<const NMUPDOWN*>(lParam);
        deltas.push_back(notify->iDelta);
        // A nonzero reply to WM_NOTIFY refuses the step. Starting at 2, +1 notifies at 2 and moves
        // to 3 with one WM_VSCROLL. The next +1 notifies at 3 and is refused. The -1 also notifies
        // at 3 and is refused, so the position stays 3.
        return LRESULT{notify->iPos == 3 ? 1 : 0}; // refuse steps from 3
    });
    dialog.SetMessageHandler(WM_VSCROLL, [&](WPARAM wParam, LPARAM) {
        // HIWORD is cast to SHORT so that a negative position keeps its sign.
        positions.push_back(static_cast<SHORT>(HIWORD(wParam)));
        return LRESULT{0};
    });
    spin->Step(1);
    spin->Step(1); // refused by the parent
    spin->Step(-1);
    EXPECT_EQ(deltas, (std::vector<int>{1, 1, -1}));
    EXPECT_EQ(positions, (std::vector<int>{3}));
    EXPECT_EQ(spin->GetPos(), 3);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), "3");
}

// Push-like radio buttons (the mode buttons of the scan-area dialogs) look
// like push buttons and stay one of a group.
TEST_F(DialogTest, PushLikeRadioButtonsAreExclusivePushButtons) {
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate(
        "dialog 0 0 120 30\n"
        "control button 10 2 2 30 12 WS_CHILD|WS_VISIBLE|WS_GROUP|BS_AUTORADIOBUTTON|BS_PUSHLIKE "
        "\"Rotate\"\n"
        "control button 11 34 2 30 12 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|BS_PUSHLIKE \"Move\"\n"
        "control button 12 66 2 30 12 WS_CHILD|WS_VISIBLE|WS_GROUP|BS_AUTOCHECKBOX|BS_PUSHLIKE "
        "\"Grid\"\n",
        t, error))
        << error;
    CDialog dialog;
    dialog.SetTemplate(t);
    ASSERT_TRUE(dialog.Create(0));
    auto push = [&](int id) {
        return qobject_cast<QPushButton*>(ui::WidgetOf(dialog.GetDlgItem(id)));
    };
    auto check = [&](int id) { return static_cast<CButton*>(dialog.GetDlgItem(id))->GetCheck(); };
    ASSERT_NE(push(10), nullptr);
    ASSERT_NE(push(11), nullptr);
    ASSERT_NE(push(12), nullptr);
    push(10)->click();
    EXPECT_EQ(check(10), BST_CHECKED);
    // Clicking 11 unchecks 10, its group partner. 12 starts a new group with WS_GROUP and is a
    // check box, so clicking toggles it without touching 11.
    push(11)->click();
    EXPECT_EQ(check(10), BST_UNCHECKED);
    EXPECT_EQ(check(11), BST_CHECKED);
    push(12)->click();
    EXPECT_EQ(check(12), BST_CHECKED);
    push(12)->click();
    EXPECT_EQ(check(12), BST_UNCHECKED);
    EXPECT_EQ(check(11), BST_CHECKED);
    dialog.DestroyWindow();
}

TEST(DialogTemplateTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"control button 1 0 0 10 10 WS_CHILD \"x\"\n", "no dialog line"},
        {"dialog 0 0 10\n", "line 1"},
        {"dialog 0 0 10 10\ncontrol button x 0 0 10 10 WS_CHILD\n", "line 2"},
        {"dialog 0 0 10 10\ncontrol button 1 0 0 10 10 WS_NONSENSE\n", "line 2"},
        {"dialog 0 0 10 10\ncaption en=\"open\n", "line 2"},
        {"dialog 0 0 10 10\n\ncontrol edit 1 0 0 -5 10 WS_CHILD\n", "line 3"},
        {"dialog 0 0 10 10\nfont 0 \"x\"\n", "line 2"},
        {"dialog 0 0 10 10\nbogus\n", "line 2"},
    };
    for (const auto& c : cases) {
        DialogTemplate t;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, t, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
    DialogTemplate t;
    std::string error;
    // A valid line reads x, y, width and height as a rect, so 1,2,30,40 gives 31 at right and 42
    // at bottom. It also accepts a number in the style, an escape in a language-tagged text, and
    // #12 as a string id.
    ASSERT_TRUE(ParseDialogTemplate("dialog 1 2 30 40\ncontrol edit 7 1 2 3 4 WS_CHILD|0x10 "
                                    "ja=\"\\x41\" #12\n",
                                    t, error))
        << error;
    EXPECT_EQ(t.rect, CRect(1, 2, 31, 42));
    ASSERT_EQ(t.controls.size(), 1u);
    EXPECT_EQ(t.controls[0].style, WS_CHILD | 0x10);
    EXPECT_EQ(t.controls[0].text.Resolve("ja"), "A");
    EXPECT_EQ(t.controls[0].text.stringId, 12u);
}

} // namespace

namespace {

class RedButton : public CButton {
public:
    int draws = 0;
    // Counts its calls and fills the whole item red, so a test can tell from the counter and the
    // pixels that the framework drew through it.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        item->pDC->FillSolidRect(&item->rcItem, RGB(255, 0, 0));
    }
};

class DoubleDialog : public CDialog {
public:
    double m_dHeight = 1.5;
    RedButton m_button;

protected:
    // DDX_Control first attaches m_button to control 11, so GetDlgItem(11) returns it. The height
    // is then exchanged and checked against -2.5..300.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 11, m_button);
        DDX_Text(pDX, 10, m_dHeight);
        DDV_MinMaxDouble(pDX, m_dHeight, -2.5, 300.0);
    }
};

DialogTemplate TwoControlTemplate() {
    DialogTemplate t;
    std::string error;
    // Uses EXPECT rather than ASSERT, since googletest's ASSERT macros work only in functions
    // returning void.
    EXPECT_TRUE(
        ParseDialogTemplate("dialog 0 0 100 40\n"
                            "control edit 10 5 5 50 12 WS_CHILD|WS_VISIBLE\n"
                            "control button 11 60 5 30 14 WS_CHILD|WS_VISIBLE|BS_OWNERDRAW\n",
                            t, error))
        << error;
    return t;
}

TEST_F(DialogTest, DoubleExchangeUsesCFormattingAndRangeMessage) {
    ScriptedMessageBox boxes;
    DoubleDialog dialog;
    dialog.SetTemplate(TwoControlTemplate());
    ASSERT_TRUE(dialog.Create(0));
    EXPECT_EQ(dialog.GetDlgItemText(10), "1.5");
    // 300.5 is refused with the range message, its bounds printed as -2.5 and 300; 1,5 is not a
    // number in English; -2.25 lies inside the range and is stored.
    dialog.SetDlgItemText(10, "300.5");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(boxes.LastText(), "Please enter a number between -2.5 and 300.");
    dialog.SetDlgItemText(10, "1,5");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(boxes.LastText(), "Please enter a number.");
    dialog.SetDlgItemText(10, "-2.25");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(dialog.m_dHeight, -2.25);
}

// The exchange in each language: real numbers shown and read in the
// language's decimal mark (a point read everywhere), and every refusal told
// with the framework's message of the language, its numbers in that mark.
TEST_F(DialogTest, ExchangeSpeaksEachLanguageWithItsDecimalMark) {
    const struct {
        const char* language;
        const char* shown; // 1.5, and 2.5 after "2,5" or "2.5" was read
        const char* afterComma;
        const char* number;
        const char* numberRange;
        const char* integer;
        const char* characters;
    } cases[] = {
        {"en", "1.5", "2.5", "Please enter a number.",
         "Please enter a number between -2.5 and 300.", "Please enter an integer.",
         "Please enter no more than 3 characters."},
        {"ja", "1.5", "2.5",
         "\u6570\u5024\u3092\u5165\u529B\u3057\u3066\u304F\u3060\u3055\u3044\u3002",
         "-2.5 \u304B\u3089 300 \u307E\u3067\u306E\u6570\u5024\u3092\u5165\u529B\u3057\u3066\u304F"
         "\u3060\u3055\u3044\u3002",
         "\u6574\u6570\u3092\u5165\u529B\u3057\u3066\u304F\u3060\u3055\u3044\u3002",
         "3 \u6587\u5B57\u4EE5\u5185\u3067\u5165\u529B\u3057\u3066\u304F\u3060\u3055\u3044\u3002"},
        {"fr", "1,5", "2,5", "Entrez un nombre.", "Entrez un nombre compris entre -2,5 et 300.",
         "Entrez un entier.", "Entrez au plus 3 caract\u00E8res."},
        {"it", "1,5", "2,5", "Immettere un numero.", "Immettere un numero compreso tra -2,5 e 300.",
         "Immettere un numero intero.", "Immettere al massimo 3 caratteri."},
        {"de", "1,5", "2,5", "Geben Sie eine Zahl ein.",
         "Geben Sie eine Zahl zwischen -2,5 und 300 ein.", "Geben Sie eine ganze Zahl ein.",
         "Geben Sie h\u00F6chstens 3 Zeichen ein."},
        {"es", "1,5", "2,5", "Escriba un n\u00FAmero.", "Escriba un n\u00FAmero entre -2,5 y 300.",
         "Escriba un n\u00FAmero entero.", "Escriba como m\u00E1ximo 3 caracteres."},
    };
    ScriptedMessageBox boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(SetResourceLanguage(c.language));
        DoubleDialog dialog;
        dialog.SetTemplate(TwoControlTemplate());
        ASSERT_TRUE(dialog.Create(0));
        EXPECT_EQ(dialog.GetDlgItemText(10), c.shown);
        // Comma languages are told apart by how 1.5 was shown.
        const bool commaLanguage = std::string(c.shown) == "1,5";
        for (const char* typed : {"2.5", "2,5"}) {
            boxes.Clear();
            dialog.m_dHeight = 1.5;
            dialog.SetDlgItemText(10, typed);
            // 2.5 is read in every language, 2,5 only where the comma is the decimal mark; a
            // refusal leaves the member at the 1.5 set above.
            const bool readable = commaLanguage || std::string(typed) == "2.5";
            EXPECT_EQ(dialog.UpdateData(TRUE) != FALSE, readable) << typed;
            if (readable) {
                EXPECT_DOUBLE_EQ(dialog.m_dHeight, 2.5) << typed;
                EXPECT_TRUE(dialog.UpdateData(FALSE));
                EXPECT_EQ(dialog.GetDlgItemText(10), c.afterComma) << typed;
            } else {
                EXPECT_STREQ(boxes.LastText(), c.number) << typed;
                EXPECT_DOUBLE_EQ(dialog.m_dHeight, 1.5) << typed;
            }
        }
        // Trailing letters and plain words are refused as not a number in every language.
        for (const char* typed : {"1,5in", "abc"}) {
            dialog.SetDlgItemText(10, typed);
            EXPECT_FALSE(dialog.UpdateData(TRUE)) << typed;
            EXPECT_STREQ(boxes.LastText(), c.number) << typed;
        }
        dialog.SetDlgItemText(10, "300,5");
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        // In a comma language 300,5 is a number above 300 and gets the range message; elsewhere it
        // is malformed.
        EXPECT_STREQ(boxes.LastText(), commaLanguage ? c.numberRange : c.number);
        // An exchange object in the saving direction lets DDV_MaxChars be called directly. Four
        // characters against the limit of 3 throw Failure, and the box text is checked afterwards.
        CDataExchange dx(&dialog, TRUE);
        EXPECT_THROW(DDV_MaxChars(&dx, "abcd", 3), CDataExchange::Failure);
        EXPECT_STREQ(boxes.LastText(), c.characters);
        dialog.DestroyWindow();

        SettingsDialog settings;
        ASSERT_TRUE(settings.Create(IDD_SETTINGS));
        settings.SetDlgItemText(IDC_COUNT, "2,5");
        // The count field takes an integer, so 2,5 is refused in every language with the integer
        // message.
        EXPECT_FALSE(settings.UpdateData(TRUE));
        EXPECT_STREQ(boxes.LastText(), c.integer);
        settings.DestroyWindow();
    }
}

TEST_F(DialogTest, OwnerDrawButtonIsPaintedByItsDrawItem) {
    DoubleDialog dialog;
    dialog.SetTemplate(TwoControlTemplate());
    ASSERT_TRUE(dialog.Create(0));
    EXPECT_EQ(dialog.GetDlgItem(11), &dialog.m_button); // attached by DDX_Control
    // grab() renders the button, which runs DrawItem at least once; the centre pixel then shows
    // the red fill.
    const QImage face = ui::WidgetOf(&dialog.m_button)->grab().toImage();
    EXPECT_GE(dialog.m_button.draws, 1);
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(255, 0, 0));
}

} // namespace
