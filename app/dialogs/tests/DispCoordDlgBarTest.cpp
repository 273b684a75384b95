// The coordinate bar: placement, number formats in both units, distances,
// and closing through the owner's Coordinates command.
#include "app/dialogs/DispCoordDlgBar.h"
#include "app/shell/CommandTable.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "platform/core/resources/Language.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/WindowExStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DispCoordDlgBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        // The unit is a program-wide preference, saved here so that TearDown can restore it for
        // later tests.
        m_unitBefore = GetDocumentHost().GetPreference().m_nUnit;
        // A frame with a child view: the bar is opened on the view, but its owner is expected to
        // be the frame.
        ASSERT_TRUE(m_frame.Create("Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr));
        ASSERT_TRUE(m_view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_frame));
        // Records the id and lParam of every WM_COMMAND that reaches the frame; this is how the
        // bar's close requests are seen. The handler does nothing else.
        m_frame.SetMessageHandler(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) {
            m_commands.push_back({static_cast<UINT>(LOWORD(wParam)), lParam});
            return LRESULT{0};
        });
    }
    void TearDown() override {
        GetDocumentHost().GetPreference().m_nUnit = m_unitBefore;
        // Destroying the frame also destroys the view; each test destroys its own bar.
        m_frame.DestroyWindow();
    }
    // A bar opened in the unit (the object deletes itself with its window).
    CDispCoordDlgBar* Open(int metric) {
        // 1 gives millimetres and 0 inches, as the expected unit texts show.
        GetDocumentHost().GetPreference().m_nUnit = metric;
        auto* bar = new CDispCoordDlgBar();
        // 120, 90 is where the first test finds the bar's top-left corner.
        EXPECT_TRUE(bar->Create(&m_view, 120, 90)) << bar->GetTemplateError();
        return bar;
    }
    static std::string Field(const CDispCoordDlgBar& bar, int id) { return bar.GetDlgItemText(id); }

    struct Command {
        UINT id;
        LPARAM lParam;
    };
    CWnd m_frame;
    CWnd m_view;
    std::vector<Command> m_commands;
    int m_unitBefore = 1;
};

TEST_F(DispCoordDlgBarTest, OpensAsAToolWindowOfTheFrameAtThePoint) {
    CDispCoordDlgBar* bar = Open(1);
    EXPECT_EQ(bar->m_pOwner, &m_frame);
    EXPECT_EQ(bar->GetWindowText(), "Coordinates and Distances");
    EXPECT_TRUE(bar->IsWindowVisible());
    // The extended style is exactly WS_EX_TOOLWINDOW, with no other flag.
    EXPECT_EQ(GetWindowStyleEx(bar), WS_EX_TOOLWINDOW);
    CRect rect;
    bar->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 90);
    EXPECT_EQ(Field(*bar, IDC_COORD_UNIT), "mm");
    // The fields stay empty until a point is shown, although the stored values are zero.
    EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X), "");
    EXPECT_EQ(Field(*bar, IDC_COORD_LENGTH), "");
    // The stored positions start at zero.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(bar->m_start[axis], 0.0f);
        EXPECT_EQ(bar->m_end[axis], 0.0f);
        EXPECT_EQ(bar->m_current[axis], 0.0f);
    }
    bar->DestroyWindow();
}

TEST_F(DispCoordDlgBarTest, ShowsPositionsDistancesAndLength) {
    CDispCoordDlgBar* bar = Open(1);
    const float current[3] = {1.5f, -2.25f, 1000.0f};
    const float start[3] = {1.0f, 2.0f, 3.0f};
    const float end[3] = {4.0f, 6.0f, 15.0f};
    bar->ShowPoint(current);
    bar->SetStartPoint(start);
    bar->SetEndPoint(end);
    // Each distance is end minus start on its axis (4-1=3, 6-2=4, 15-3=12), and the length is
    // their Euclidean norm, sqrt(9+16+144) = 13. Millimetres show three decimals.
    const std::pair<int, const char*> expected[] = {
        {IDC_COORD_CURRENT_X, "1.500"},        {IDC_COORD_CURRENT_X + 1, "-2.250"},
        {IDC_COORD_CURRENT_X + 2, "1000.000"}, {IDC_COORD_START_X, "1.000"},
        {IDC_COORD_START_X + 2, "3.000"},      {IDC_COORD_END_X + 1, "6.000"},
        {IDC_COORD_DISTANCE_X, "3.000"},       {IDC_COORD_DISTANCE_X + 1, "4.000"},
        {IDC_COORD_DISTANCE_X + 2, "12.000"},  {IDC_COORD_LENGTH, "13.000"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Field(*bar, id), text) << id;
    bar->DestroyWindow();
}

// The values in the decimal mark of the texts' language, in both units.
TEST_F(DispCoordDlgBarTest, ValuesInTheDecimalMarkOfEachLanguage) {
    // Only the decimal mark changes with the language. Millimetres keep three decimals and inches
    // five, and 25.4 mm shows as 1 inch.
    const struct {
        const char* language;
        const char* millimetres;
        const char* inches;
    } cases[] = {{"en", "-2.250", "1.00000"}, {"ja", "-2.250", "1.00000"},
                 {"fr", "-2,250", "1,00000"}, {"it", "-2,250", "1,00000"},
                 {"de", "-2,250", "1,00000"}, {"es", "-2,250", "1,00000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        CDispCoordDlgBar* bar = Open(1);
        const float current[3] = {25.4f, -2.25f, 0.0f};
        bar->ShowPoint(current);
        EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X + 1), c.millimetres);
        bar->OnUnitChanged(FALSE);
        EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X), c.inches);
        bar->DestroyWindow();
    }
    // Sets the texts back to English for whatever runs after this test.
    SetResourceLanguage("en");
}

TEST_F(DispCoordDlgBarTest, TheSamePositionTwiceGivesZeroDistances) {
    // Both units, millimetres first; zero distances still show the unit's number of decimals.
    for (const int metric : {1, 0}) {
        CDispCoordDlgBar* bar = Open(metric);
        const float p[3] = {7.0f, 8.0f, 9.0f};
        bar->SetStartPoint(p);
        bar->SetEndPoint(p);
        const char* zero = metric ? "0.000" : "0.00000";
        for (const int id : {IDC_COORD_DISTANCE_X, IDC_COORD_DISTANCE_X + 1,
                             IDC_COORD_DISTANCE_X + 2, IDC_COORD_LENGTH})
            EXPECT_EQ(Field(*bar, id), zero) << id;
        bar->DestroyWindow();
    }
}

TEST_F(DispCoordDlgBarTest, AUnitChangeShowsEveryValueAgain) {
    CDispCoordDlgBar* bar = Open(1);
    const float current[3] = {25.4f, 0.0f, -50.8f};
    const float start[3] = {0.0f, 0.0f, 0.0f};
    const float end[3] = {0.0f, 254.0f, 0.0f};
    bar->ShowPoint(current);
    bar->SetStartPoint(start);
    bar->SetEndPoint(end);
    // Every field is shown again from the stored values: 25.4 mm is 1 inch, -50.8 mm is -2, and
    // 254 mm is 10.
    bar->OnUnitChanged(FALSE);
    EXPECT_EQ(Field(*bar, IDC_COORD_UNIT), "inch");
    EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X), "1.00000");
    EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X + 2), "-2.00000");
    EXPECT_EQ(Field(*bar, IDC_COORD_START_X + 1), "0.00000");
    EXPECT_EQ(Field(*bar, IDC_COORD_END_X + 1), "10.00000");
    EXPECT_EQ(Field(*bar, IDC_COORD_DISTANCE_X + 1), "10.00000");
    EXPECT_EQ(Field(*bar, IDC_COORD_LENGTH), "10.00000");
    // Back in millimetres, the length is 254.000 again.
    bar->OnUnitChanged(TRUE);
    EXPECT_EQ(Field(*bar, IDC_COORD_UNIT), "mm");
    EXPECT_EQ(Field(*bar, IDC_COORD_LENGTH), "254.000");
    bar->DestroyWindow();
}

TEST_F(DispCoordDlgBarTest, AnEarlyUnitChangeShowsZeros) {
    CDispCoordDlgBar* bar = Open(0);
    // Before any point is shown, a unit change fills the fields from the zero values, with the
    // three decimals of millimetres.
    bar->OnUnitChanged(TRUE);
    EXPECT_EQ(Field(*bar, IDC_COORD_CURRENT_X), "0.000");
    EXPECT_EQ(Field(*bar, IDC_COORD_LENGTH), "0.000");
    bar->DestroyWindow();
}

TEST_F(DispCoordDlgBarTest, CloseAndEscapeAskTheOwnerToEndTheMode) {
    CDispCoordDlgBar* bar = Open(1);
    // WM_CLOSE and Cancel each lead to one ID_VIEW_COORDINATES command at the owner, with lParam
    // 0, and OK leads to none, so two are expected.
    bar->SendMessage(WM_CLOSE);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Enter does nothing.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Waits up to 2 s for the two commands, then 50 ms more so that a late third command would
    // still be counted.
    PumpMessagesUntil([this] { return m_commands.size() >= 2; }, 2000);
    PumpMessagesUntil([] { return false; }, 50);
    ASSERT_EQ(m_commands.size(), 2u);
    for (const Command& command : m_commands) {
        EXPECT_EQ(command.id, static_cast<UINT>(ID_VIEW_COORDINATES));
        EXPECT_EQ(command.lParam, 0);
    }
    // The bar stays until the owner's command destroys it.
    EXPECT_TRUE(bar->IsWindowVisible());
    bar->DestroyWindow();
}

} // namespace
