// The page setup dialog on an off-screen GUI: the rectangle shown in the
// user's unit and the language's decimal mark, typed values read in that
// mark and kept on the paper, texts that are not numbers refused, the
// picture under the mouse, and its results.
#include "app/print/PrintPageSetupDlg.h"

#include "app/print/PrintRectGeometry.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/testing/TestDocumentHost.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/NumberLanguages.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CUnitHost : public CTestDocumentHost {
public:
    // The preference's unit decides which unit the dialog opens in.
    explicit CUnitHost(int unit) { m_pref.m_nUnit = unit; }
};

// Starts on the rectangle (1, 1)-(2, 1.5) inches of a view twice as wide as high.
class CScriptedPageSetupDlg : public CPrintPageSetupDlg {
public:
    CScriptedPageSetupDlg() {
        // In twips, this is (1, 1)-(2, 1.5) inches, which is 25.4 mm on each side of the top-left
        // corner and a height of 12.7 mm.
        m_rcPrint = RECT{1440, 1440, 2880, 2160};
        m_nAspectWidth = 2;
        m_nAspectHeight = 1;
    }
    // The hook runs after the base initialisation, so the fields, the labels and the picture's
    // rectangles are already filled in.
    std::function<void(CScriptedPageSetupDlg&)> onInit;
    void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void Type(int id, const char* text) {
        SetDlgItemText(id, text);
        // Setting the text does not leave the field, so nothing is read until Leave sends the
        // kill-focus notification.
        Leave(id);
    }
    // The focus leaves the field.
    void Leave(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0); }
    void Mouse(UINT message, POINT p) {
        // The button-down flag is sent with presses and moves but not with the release.
        SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    // Presses at from, moves to each point in turn and lets go there.
    void Drag(POINT from, std::vector<POINT> path) {
        Mouse(WM_LBUTTONDOWN, from);
        for (const POINT& p : path) {
            Mouse(WM_MOUSEMOVE, p);
        }
        // The path must hold at least one point, because the release happens at its last point.
        Mouse(WM_LBUTTONUP, path.back());
    }

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CPrintPageSetupDlg::OnInitDialog();
        if (onInit) {
            onInit(*this);
        }
        return result;
    }
};

void ExpectRect(const RECT& r, RECT expected) {
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class PrintPageSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    // Runs the dialog on the rectangle with the script, ending with Cancel
    // unless the script ended it.
    INT_PTR Run(CScriptedPageSetupDlg& dlg, std::function<void(CScriptedPageSetupDlg&)> script) {
        dlg.onInit = [script](CScriptedPageSetupDlg& d) {
            script(d);
            // Cancel is posted, so it is handled only after the script's own messages. If the
            // script ended the dialog, DoModal returns that result instead.
            d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        return dlg.DoModal();
    }
};

TEST_F(PrintPageSetupDlgTest, TheRectangleShowsInTheUsersUnit) {
    const struct {
        int unit;
        std::vector<std::string> texts; // left, top, width, height, right, bottom
        std::string position;
    } cases[] = {
        {PRINT_UNIT_MM, {"25.4", "25.4", "25.4", "12.7", "50.8", "38.1"}, "Position(mm)"},
        {PRINT_UNIT_INCH, {"1.00", "1.00", "1.00", "0.50", "2.00", "1.50"}, "Position(inch)"},
    };
    for (const auto& c : cases) {
        CUnitHost host(c.unit);
        CScriptedPageSetupDlg dlg;
        std::vector<std::string> texts;
        std::string position;
        std::string paperWidth;
        SIZE paper{};
        EXPECT_EQ(Run(dlg,
                      [&](CScriptedPageSetupDlg& d) {
                          for (int id :
                               {IDC_PAGESETUP_LEFT, IDC_PAGESETUP_TOP, IDC_PAGESETUP_WIDTH,
                                IDC_PAGESETUP_HEIGHT, IDC_PAGESETUP_RIGHT, IDC_PAGESETUP_BOTTOM}) {
                              texts.push_back(d.GetDlgItemText(id));
                          }
                          position = d.GetDlgItemText(IDC_PAGESETUP_POSITION);
                          paperWidth = d.GetDlgItemText(IDC_PAGESETUP_PAPER_WIDTH);
                          paper = d.m_sizePaper;
                      }),
                  IDCANCEL);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(position, c.position);
        EXPECT_GT(paper.cx, 0);
        EXPECT_GT(paper.cy, 0);
        CString expected;
        // The paper width label is formatted with the unit's decimals, for whatever paper the
        // printer reports.
        expected.Format("%.*f", UnitDecimals(c.unit), TwipsToUnit(paper.cx, c.unit));
        EXPECT_EQ(paperWidth, std::string(expected));
    }
}

// Fields and labels alike are in the decimal mark of the texts' language.
TEST_F(PrintPageSetupDlgTest, FieldsAndLabelsInTheDecimalMarkOfEachLanguage) {
    const struct {
        const char* language;
        char mark;
        std::vector<std::string> edits;  // left, height
        std::vector<std::string> labels; // right, bottom
    } cases[] = {
        {"en", '.', {"25.4", "12.7"}, {"50.8", "38.1"}},
        {"ja", '.', {"25.4", "12.7"}, {"50.8", "38.1"}},
        {"fr", ',', {"25,4", "12,7"}, {"50,8", "38,1"}},
        {"it", ',', {"25,4", "12,7"}, {"50,8", "38,1"}},
        {"de", ',', {"25,4", "12,7"}, {"50,8", "38,1"}},
        {"es", ',', {"25,4", "12,7"}, {"50,8", "38,1"}},
    };
    CUnitHost host(PRINT_UNIT_MM);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        CScriptedPageSetupDlg dlg;
        std::vector<std::string> edits;
        std::vector<std::string> labels;
        std::string paperWidth;
        SIZE paper{};
        Run(dlg, [&](CScriptedPageSetupDlg& d) {
            for (int id : {IDC_PAGESETUP_LEFT, IDC_PAGESETUP_HEIGHT}) {
                edits.push_back(d.GetDlgItemText(id));
            }
            for (int id : {IDC_PAGESETUP_RIGHT, IDC_PAGESETUP_BOTTOM}) {
                labels.push_back(d.GetDlgItemText(id));
            }
            paperWidth = d.GetDlgItemText(IDC_PAGESETUP_PAPER_WIDTH);
            paper = d.m_sizePaper;
        });
        EXPECT_EQ(edits, c.edits);
        EXPECT_EQ(labels, c.labels);
        CString expected;
        expected.Format("%.1f", TwipsToUnit(paper.cx, PRINT_UNIT_MM));
        // The expected label is built with a point, which is then swapped for the language's mark.
        expected.Replace('.', c.mark);
        EXPECT_EQ(paperWidth, std::string(expected));
    }
    // The language is restored so that later tests start in English.
    SetResourceLanguage("en");
}

// A width typed in each language: the comma between digits is the decimal
// mark of the comma languages (in English and Japanese it ends the number),
// a point reads everywhere, "in" converts nothing in the program's fields,
// and a text that is not a number is refused with the language's message,
// leaving the rectangle exactly as it was.
TEST_F(PrintPageSetupDlgTest, ATypedWidthIsReadInTheDecimalMarkOfEachLanguage) {
    struct Typed {
        const char* text;
        double width;      // millimetres read; 0: refused
        const char* shown; // the width field afterwards
    };
    const Typed pointLanguage[] = {
        {"120,5", 120, "120.0"}, {"120.5", 120.5, "120.5"}, {"1,5in", 1, "1.0"}, {"abc", 0, "1.0"}};
    // In comma languages both marks read, and the field shows the comma.
    const Typed commaLanguage[] = {{"120,5", 120.5, "120,5"},
                                   {"120.5", 120.5, "120,5"},
                                   {"1,5in", 1.5, "1,5"},
                                   {"abc", 0, "1,5"}};
    CUnitHost host(PRINT_UNIT_MM);
    ScriptedMessageBox boxes;
    for (const NumberLanguage& c : kNumberLanguages) {
        SetResourceLanguage(c.language);
        CScriptedPageSetupDlg dlg;
        Run(dlg, [&](CScriptedPageSetupDlg& d) {
            for (const Typed& typed : c.comma ? commaLanguage : pointLanguage) {
                SCOPED_TRACE(std::string(c.language) + " " + typed.text);
                boxes.Clear();
                const RECT before = d.m_rcPrint;
                d.Type(IDC_PAGESETUP_WIDTH, typed.text);
                const RECT& after = d.m_rcPrint;
                if (typed.width == 0) {
                    ExpectRect(after, before);
                    EXPECT_STREQ(boxes.LastText(), c.notANumber);
                } else {
                    EXPECT_TRUE(boxes.Calls().empty());
                    EXPECT_EQ(after.left, 1440);
                    // The left side stays at 1440 because the width was the side edited. The
                    // height is half the width to within MulDiv's rounding.
                    EXPECT_EQ(after.right - after.left, UnitToTwips(typed.width, PRINT_UNIT_MM));
                    EXPECT_NEAR(after.bottom - after.top, (after.right - after.left) / 2, 1);
                }
                EXPECT_EQ(d.GetDlgItemText(IDC_PAGESETUP_WIDTH), typed.shown);
            }
        });
    }
    SetResourceLanguage("en");
}

TEST_F(PrintPageSetupDlgTest, ATypedWidthPastTheEdgeEndsAtTheEdge) {
    CUnitHost host(PRINT_UNIT_MM);
    CScriptedPageSetupDlg dlg;
    RECT typed{};
    SIZE paper{};
    std::string widthText;
    Run(dlg, [&](CScriptedPageSetupDlg& d) {
        paper = d.m_sizePaper;
        // 5000 mm is wider than any paper the test expects, so the right side is cut to the paper
        // and the height follows the shortened width.
        d.Type(IDC_PAGESETUP_WIDTH, "5000");
        typed = d.m_rcPrint;
        widthText = d.GetDlgItemText(IDC_PAGESETUP_WIDTH);
        // The edited side is reset once the field has been left.
        EXPECT_EQ(d.m_nEditedField, PRINT_EDITED_NONE);
    });
    EXPECT_EQ(typed.left, 1440);
    EXPECT_EQ(typed.right, paper.cx);
    EXPECT_NEAR(typed.bottom - typed.top, (paper.cx - 1440) / 2, 1);
    CString expected;
    expected.Format("%.1f", TwipsToUnit(paper.cx - 1440, PRINT_UNIT_MM));
    EXPECT_EQ(widthText, std::string(expected));
}

TEST_F(PrintPageSetupDlgTest, AnExpressionIsEvaluatedAndGarbageIsRefused) {
    CUnitHost host(PRINT_UNIT_MM);
    ScriptedMessageBox boxes;
    CScriptedPageSetupDlg dlg;
    RECT afterSum{}, afterGarbage{};
    Run(dlg, [&](CScriptedPageSetupDlg& d) {
        // 10+15.4 evaluates to 25.4 mm, which is 1440 twips: the same left as before, so the width
        // and the right side of 2880 are unchanged.
        d.Type(IDC_PAGESETUP_LEFT, "10+15.4");
        afterSum = d.m_rcPrint;
        d.Type(IDC_PAGESETUP_TOP, "abc");
        afterGarbage = d.m_rcPrint;
        // After the refusal, the top field shows its old value again.
        EXPECT_EQ(d.GetDlgItemText(IDC_PAGESETUP_TOP), "25.4");
    });
    EXPECT_EQ(afterSum.left, 1440);
    EXPECT_EQ(afterSum.right, 2880);
    ExpectRect(afterGarbage, afterSum);
    // Only the garbage raised a message; the expression did not.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_STREQ(boxes.LastText(), "Please enter a number.");
}

// Preview and OK end the dialog only with fields that are numbers: the
// first click, on "abc", is refused; the second, on 50.8 mm, ends it.
TEST_F(PrintPageSetupDlgTest, PreviewAndOKStayOpenOnAFieldThatIsNotANumber) {
    // The retype message is posted behind the click, so the refused click is handled first. The
    // handler then fixes the field and clicks again directly.
    constexpr UINT kRetype = WM_APP + 5;
    CUnitHost host(PRINT_UNIT_MM);
    ScriptedMessageBox boxes;
    for (const int button : {IDC_PAGESETUP_PREVIEW, IDOK}) {
        SCOPED_TRACE(button);
        CScriptedPageSetupDlg dlg;
        dlg.onInit = [&](CScriptedPageSetupDlg& d) {
            d.SetMessageHandler(kRetype, [&d, button](WPARAM, LPARAM) {
                d.SetDlgItemText(IDC_PAGESETUP_LEFT, "50.8");
                d.Click(button);
                return LRESULT{0};
            });
            d.SetDlgItemText(IDC_PAGESETUP_LEFT, "abc");
            d.PostMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            d.PostMessage(kRetype, 0, 0);
        };
        boxes.Clear();
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_EQ(boxes.Calls().size(), 1u);
        // 50.8 mm are 2880 twips, and the width of 1440 is kept, giving a right side of 4320.
        EXPECT_EQ(dlg.m_rcPrint.left, 2880);
        EXPECT_EQ(dlg.m_rcPrint.right, 4320);
    }
}

// The focus passing through fields left as they were shown moves nothing:
// read back, the height's rounded 75.2 mm would make the width 150.4 mm.
TEST_F(PrintPageSetupDlgTest, LeavingUntouchedFieldsKeepsTheRectangle) {
    CUnitHost host(PRINT_UNIT_MM);
    CScriptedPageSetupDlg dlg;
    RECT typed{};
    std::vector<RECT> after;
    std::string width;
    Run(dlg, [&](CScriptedPageSetupDlg& d) {
        d.Type(IDC_PAGESETUP_WIDTH, "150.5");
        typed = d.m_rcPrint;
        // Three rounds of leaving every field are made; any read-back of a rounded text would show
        // up as a change.
        for (int round = 0; round < 3; ++round) {
            for (int id : {IDC_PAGESETUP_HEIGHT, IDC_PAGESETUP_LEFT, IDC_PAGESETUP_TOP,
                           IDC_PAGESETUP_WIDTH}) {
                d.Leave(id);
                after.push_back(d.m_rcPrint);
            }
        }
        width = d.GetDlgItemText(IDC_PAGESETUP_WIDTH);
    });
    EXPECT_EQ(typed.right - typed.left, UnitToTwips(150.5, PRINT_UNIT_MM));
    for (const RECT& r : after) {
        ExpectRect(r, typed);
    }
    EXPECT_EQ(width, "150.5");
}

TEST_F(PrintPageSetupDlgTest, DraggingTheAreaPastThePageStopsAtTheEdge) {
    CUnitHost host(PRINT_UNIT_MM);
    CScriptedPageSetupDlg dlg;
    RECT moved{};
    Run(dlg, [&](CScriptedPageSetupDlg& d) {
        const POINT from = Centre(d.m_picture.GetPrintArea());
        EXPECT_EQ(d.m_picture.HitTest(from), PAGESETUP_HIT_MOVE);
        // A small first step and then a large one: the rectangle stops at the origin and keeps its
        // size of 1440 by 720.
        d.Drag(from, {POINT{from.x - 10, from.y - 10}, POINT{from.x - 400, from.y - 400}});
        moved = d.m_rcPrint;
    });
    ExpectRect(moved, RECT{0, 0, 1440, 720});
}

TEST_F(PrintPageSetupDlgTest, CornerDragsKeepTheAspectAndIgnoreVerticalMoves) {
    CUnitHost host(PRINT_UNIT_INCH);
    CScriptedPageSetupDlg dlg;
    // This is a 2:1 rectangle, 2880 by 1440 twips, and its aspect is also 2:1.
    dlg.m_rcPrint = RECT{1440, 1440, 4320, 2880};
    dlg.m_nAspectWidth = 200;
    dlg.m_nAspectHeight = 100;
    std::vector<RECT> after;
    RECT start{};
    Run(dlg, [&](CScriptedPageSetupDlg& d) {
        start = d.m_rcPrint;
        for (int hit = PAGESETUP_HIT_TOP_LEFT; hit <= PAGESETUP_HIT_BOTTOM_RIGHT; ++hit) {
            const POINT from = Centre(d.m_picture.GetHandle(hit));
            EXPECT_EQ(d.m_picture.HitTest(from), hit);
            // A purely vertical drag moves no side, so each corner must leave the rectangle as it
            // was.
            d.Drag(from, {POINT{from.x, from.y + 30}});
            after.push_back(d.m_rcPrint);
        }
        const POINT corner = Centre(d.m_picture.GetHandle(PAGESETUP_HIT_BOTTOM_RIGHT));
        // The bottom-right drag widens the rectangle, keeping its left and top.
        d.Drag(corner, {POINT{corner.x + 25, corner.y + 3}});
        after.push_back(d.m_rcPrint);
        const POINT topLeft = Centre(d.m_picture.GetHandle(PAGESETUP_HIT_TOP_LEFT));
        // Dragging the top-left corner far out stops the left side at the paper, and the rectangle
        // keeps the 2:1 ratio to within 2 twips.
        d.Drag(topLeft, {POINT{topLeft.x - 500, topLeft.y}});
        after.push_back(d.m_rcPrint);
    });
    ASSERT_EQ(after.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        ExpectRect(after[i], start);
    }
    EXPECT_GT(after[4].right, start.right);
    EXPECT_EQ(after[4].left, start.left);
    EXPECT_EQ(after[4].top, start.top);
    for (const RECT& r : {after[4], after[5]}) {
        EXPECT_NEAR(r.right - r.left, 2 * (r.bottom - r.top), 2);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
    }
    EXPECT_EQ(after[5].left, 0) << "the top-left corner stops at the paper";
}

TEST_F(PrintPageSetupDlgTest, PreviewReturnsItsCodeWithTheTypedRectangle) {
    CUnitHost host(PRINT_UNIT_MM);
    CScriptedPageSetupDlg dlg;
    dlg.onInit = [](CScriptedPageSetupDlg& d) {
        // The field is never left, so only the Preview click's exchange reads "50.8".
        d.SetDlgItemText(IDC_PAGESETUP_LEFT, "50.8");
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGESETUP_PREVIEW, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDC_PAGESETUP_PREVIEW);
    EXPECT_EQ(dlg.m_rcPrint.left, 2880);
    EXPECT_EQ(dlg.m_rcPrint.right, 4320);
}

TEST_F(PrintPageSetupDlgTest, ThePicturePaintsPageShadowAreaAndHandles) {
    CUnitHost host(PRINT_UNIT_MM);
    CScriptedPageSetupDlg dlg;
    dlg.m_rcPrint = RECT{1440, 1440, 4320, 2880};
    // The dialog is created modeless, so its picture can be inspected without a message loop; it
    // is destroyed at the end.
    ASSERT_TRUE(dlg.Create(IDD_PRINT_PAGE_SETUP)) << dlg.GetTemplateError();
    const CPageSetupPicture& picture = dlg.m_picture;
    const RECT page = picture.GetPage();
    const RECT area = picture.GetPrintArea();
    EXPECT_LT(page.left, area.left);
    EXPECT_LT(page.top, area.top);
    // The shadow is drawn 5 pixels right of the page.
    EXPECT_EQ(picture.GetShadow().left, page.left + 5);
    // The page keeps the paper's aspect.
    EXPECT_NEAR(static_cast<double>(page.bottom - page.top) / (page.right - page.left),
                static_cast<double>(dlg.m_sizePaper.cy) / dlg.m_sizePaper.cx, 0.02);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memory, 600, 500));
    memory.SelectObject(&bitmap);
    // The picture is painted into a 600 by 500 memory bitmap, and the colours are then checked at
    // known points.
    picture.Paint(&memory);
    EXPECT_EQ(memory.GetPixel(page.left + 2, page.bottom - 3), RGB(255, 255, 255)) << "page";
    EXPECT_EQ(memory.GetPixel(page.right + 2, page.bottom + 2), RGB(128, 128, 128)) << "shadow";
    EXPECT_EQ(memory.GetPixel(area.left, area.top), RGB(0, 0, 0)) << "handle";
    // This point lies 6 pixels below the top of the print area, clear of its corner handles.
    const POINT inside{(area.left + area.right) / 2, area.top + 6};
    EXPECT_EQ(memory.GetPixel(inside.x, inside.y), RGB(192, 192, 192)) << "print area";
    EXPECT_EQ(memory.GetPixel(page.right - 1, page.top + 1), RGB(0, 0, 0)) << "page outline";
    dlg.DestroyWindow();
}

} // namespace
