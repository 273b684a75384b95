// Progress of long operations in the main frame: the status bar's bar and
// Cancel button, the dialog while the status bar is hidden, the mapping of
// work units onto the range, the redraw throttle, and the status text once an
// operation has ended.
#include "FrameTestSupport.h"

#include "app/frame/ProgStatusBar.h"
#include "app/frame/ProgressDisplays.h"
#include "platform/core/resources/Language.h"

#include <QDialog>
#include <QLabel>

#include <memory>

namespace {

// Counts what the facade hands to the frame's display.
class CountingDisplay : public IProgressDisplay {
public:
    explicit CountingDisplay(IProgressDisplay* inner) : m_inner(inner) {}
    BOOL Begin(const char* text, int lower, int upper, int step, BOOL cancelable) override {
        return m_inner->Begin(text, lower, upper, step, cancelable);
    }
    void SetPos(int pos) override {
        ++draws;
        m_inner->SetPos(pos);
    }
    BOOL CheckCancel() override { return m_inner->CheckCancel(); }
    void End() override { m_inner->End(); }
    int draws = 0;

private:
    std::unique_ptr<IProgressDisplay> m_inner;
};

class ProgressDisplayTest : public FrameTest {
protected:
    // A facade drawing on the display the program would choose now, with a
    // clock the test moves.
    std::unique_ptr<CProgress> MakeProgress() {
        m_pDisplay = new CountingDisplay(m_factory.CreateDisplay());
        return std::make_unique<CProgress>(m_pDisplay, [this] { return m_nNow; });
    }
    CProgressCtrl* Bar() { return m_pFrame->GetStatusBar()->GetProgressCtrl(); }

    CMainFrameProgressDisplayFactory m_factory;
    CountingDisplay* m_pDisplay = nullptr;
    DWORD m_nNow = 100000;
};

TEST_F(ProgressDisplayTest, WorkUnitsMapOntoTheRangeAndTheLastPositionShowsAtOnce) {
    Open();
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Saving", 0, 100, 10, 200, FALSE));
    EXPECT_EQ(g_bProgressActive, 1);
    m_nNow += 600;
    EXPECT_TRUE(progress->SetPos(50));
    EXPECT_EQ(Bar()->GetPos(), 25);
    EXPECT_TRUE(Bar()->IsWindowVisible());
    EXPECT_EQ(std::string(m_pFrame->GetStatusBar()->GetPaneText(0)), "Saving");
    m_nNow += 10; // within 500 ms of the last redraw
    EXPECT_TRUE(progress->SetPos(120));
    EXPECT_EQ(Bar()->GetPos(), 25) << "a redraw within 500 ms";
    EXPECT_TRUE(progress->SetPos(200));
    EXPECT_EQ(Bar()->GetPos(), 100) << "the last position is drawn at once";
    progress->End();
    EXPECT_EQ(g_bProgressActive, 0);
    EXPECT_EQ(Bar(), nullptr);
}

// Every operation that shows its progress in the status bar (an export, a
// save, a mesh) gives the pane back with the idle text, in the language.
TEST_F(ProgressDisplayTest, AnEndedOperationLeavesTheIdleTextInTheLanguage) {
    const struct {
        const char* language;
        const char* idle;
    } cases[] = {{"en", "Ready"}, {"fr", "Prêt"}, {"ja", "レディ"}};
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        Open();
        auto progress = MakeProgress();
        ASSERT_TRUE(progress->Begin("Saving file...", 0, 100, 10, 100, FALSE));
        m_nNow += 600;
        progress->SetPos(60);
        ASSERT_EQ(std::string(m_pFrame->GetStatusBar()->GetPaneText(0)), "Saving file...");
        progress->End();
        EXPECT_EQ(std::string(m_pFrame->GetStatusBar()->GetPaneText(0)), c.idle) << c.language;
        Close();
    }
    SetResourceLanguage("en");
}

// An operation of a busy view, whose text is locked: the locked text comes
// back, and the idle text once the view is no longer busy.
TEST_F(ProgressDisplayTest, AnOperationWhileTheTextIsLockedGivesTheLockedTextBack) {
    Open();
    m_pFrame->LockStatusText(TRUE);
    m_pFrame->SetStatusText("Please wait");
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Saving file...", 0, 100, 10, 100, FALSE));
    m_nNow += 600;
    progress->SetPos(60);
    progress->End();
    EXPECT_EQ(std::string(m_pFrame->GetStatusBar()->GetPaneText(0)), "Please wait");
    m_pFrame->LockStatusText(FALSE);
    EXPECT_EQ(std::string(m_pFrame->GetStatusBar()->GetPaneText(0)), "Ready");
}

TEST_F(ProgressDisplayTest, ARepeatedPositionDrawsNothing) {
    Open();
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Exporting", 0, 100, 10, 1000, FALSE));
    m_nNow += 600;
    progress->SetPos(500);
    const int draws = m_pDisplay->draws;
    m_nNow += 600;
    progress->SetPos(504); // still 50
    EXPECT_EQ(m_pDisplay->draws, draws);
}

TEST_F(ProgressDisplayTest, AShortOperationNeverShowsTheBar) {
    Open();
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Loading", 0, 100, 10, 40, FALSE));
    m_nNow += 100;
    progress->SetPos(10);
    progress->SetPos(40); // the end, forced, but the bar never showed
    EXPECT_FALSE(Bar()->IsWindowVisible());
    EXPECT_EQ(Bar()->GetPos(), 100);
    progress->End();
}

TEST_F(ProgressDisplayTest, CancelShowsOnlyForCancelableOperationsAndIsReportedOnce) {
    Open();
    {
        auto progress = MakeProgress();
        ASSERT_TRUE(progress->Begin("Loading", 0, 100, 10, 100, FALSE));
        EXPECT_FALSE(m_pFrame->GetStatusBar()->GetCancelButton()->IsWindowVisible());
    }
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Meshing", 0, 100, 10, 100, TRUE));
    CButton* cancel = m_pFrame->GetStatusBar()->GetCancelButton();
    ASSERT_TRUE(cancel->IsWindowVisible());
    CRect bar;
    CRect button;
    Bar()->GetWindowRect(&bar);
    cancel->GetWindowRect(&button);
    EXPECT_EQ(bar.Width(), 250);
    EXPECT_EQ(button.Width(), 60);
    EXPECT_EQ(button.left, bar.right + 8);
    m_pFrame->GetStatusBar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(cancel->m_hWnd));
    EXPECT_FALSE(progress->SetPos(10));
    EXPECT_TRUE(progress->SetPos(20)) << "a cancel is reported once";
}

TEST_F(ProgressDisplayTest, EndTwiceIsHarmlessAndCommandsReturnAfterTheEnd) {
    Open();
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Saving", 0, 100, 10, 100, FALSE));
    Command(kProbeCommand);
    EXPECT_EQ(m_app.m_nProbes, 0) << "commands are swallowed while a progress runs";
    progress->End();
    progress->End();
    EXPECT_EQ(g_bProgressActive, 0);
    Command(kProbeCommand);
    EXPECT_EQ(m_app.m_nProbes, 1);
}

TEST_F(ProgressDisplayTest, WithTheStatusBarHiddenADialogDisablesTheViewButNotItself) {
    Open();
    Command(ID_VIEW_STATUS_BAR);
    ASSERT_FALSE(m_pFrame->IsStatusBarVisible());
    CView* view = m_pFrame->GetActiveView();
    auto progress = MakeProgress();
    ASSERT_TRUE(progress->Begin("Exporting", 0, 100, 10, 100, TRUE));
    EXPECT_FALSE(view->IsWindowEnabled());
    m_nNow += 600;
    progress->SetPos(30);
    QDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QDialog*>(top); candidate && candidate->isVisible()) {
            dialog = candidate;
        }
    }
    ASSERT_NE(dialog, nullptr) << "the progress dialog shows at the first drawn position";
    EXPECT_TRUE(dialog->isEnabled());
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains("30%")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Exporting")) << texts.join("|").toStdString();
    progress->End();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(view->IsWindowEnabled());
}

} // namespace
