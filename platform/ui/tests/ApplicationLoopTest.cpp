// The application loop (CWinApp::Run) and PostQuitMessage: a quit ends the
// running application loop with its code, and the modal loop running inside
// it; a quit asked for while no application loop runs (the main window of a
// test destroyed) ends no loop started later, modal or not.
#include "UiTestSupport.h"

#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/WinApp.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

constexpr UINT WM_AT_INIT = WM_USER + 11;

// A modal dialog that, once its loop runs, does what it is given (by a
// message it posts to itself, so that it is dropped with a dialog gone).
class AppLoopDialog : public CDialog {
public:
    explicit AppLoopDialog(std::function<void(CDialog&)> atInit) : m_atInit(std::move(atInit)) {
        SetTemplate(ParsedTemplate("dialog 0 0 80 30\nstyle WS_POPUP|WS_CAPTION\n"));
    }

protected:
    BOOL OnInitDialog() override {
        SetMessageHandler(WM_AT_INIT, [this](WPARAM, LPARAM) {
            m_atInit(*this);
            return LRESULT{0};
        });
        PostMessage(WM_AT_INIT, 0, 0);
        return CDialog::OnInitDialog();
    }

private:
    std::function<void(CDialog&)> m_atInit;
};

class ApplicationLoop : public UiTest {};

TEST_F(ApplicationLoop, AQuitEndsTheRunningLoopAndTheModalLoopInsideIt) {
    CWinApp app;
    INT_PTR dialogResult = 0;
    ui::PostToGuiThread([&] {
        AppLoopDialog dialog([](CDialog&) { PostQuitMessage(3); });
        dialogResult = dialog.DoModal();
    });
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(dialogResult, -1) << "the dialog's loop ended with no end code";

    // The next run goes on until its own quit.
    AppLoopDialog dialog([](CDialog& self) { self.EndDialog(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ui::PostToGuiThread([] { PostQuitMessage(4); });
    EXPECT_EQ(app.Run(), 4);
}

TEST_F(ApplicationLoop, AQuitWithoutTheApplicationLoopEndsNoLaterLoop) {
    PostQuitMessage(5);

    AppLoopDialog dialog([](CDialog& self) { self.EndDialog(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(6); });
    EXPECT_EQ(loop.exec(), 6) << "Qt's modal loops (message boxes, file dialogs) as well";

    CWinApp app;
    ui::PostToGuiThread([] { PostQuitMessage(7); });
    EXPECT_EQ(app.Run(), 7);
}

} // namespace
