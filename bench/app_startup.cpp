// Start-up of the program to an idle main window: the application object's
// InitInstance (profile, preferences, template, desktop file types, the main
// frame with its bars and view, a new document) and the events until the
// window has painted. The splash window's 2 s minimum is not waited for; the
// Qt application itself exists before the first run. Target: under 1 s.
#include "app/SkavoApp.h"

#include "app/dialogs/SplashWnd.h"
#include "app/frame/MainFrame.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_StartUpToIdleMainWindow(benchmark::State& state) {
    TempFolder folder;
    setenv("SKAVO_CONFIG_HOME", folder.Path("config").c_str(), 1);
    ui::EnsureQtApplication();
    char name[] = "skavo";
    char* argv[] = {name};
    for (auto _ : state) {
        CSkavoApp app;
        app.m_strDesktopDataFolder = folder.Path("share");
        app.m_argc = 1;
        app.m_argv = argv;
        if (!app.InitInstance()) {
            state.SkipWithError("start-up failed");
            break;
        }
        PumpPendingMessages();
        state.PauseTiming();
        if (CSplashWnd* splash = CSplashWnd::GetSplash())
            splash->DestroyWindow();
        if (CMainFrame* frame = app.GetMainFrame())
            frame->SendMessage(WM_CLOSE);
        app.ExitInstance();
        PumpPendingMessages();
        state.ResumeTiming();
    }
    unsetenv("SKAVO_CONFIG_HOME");
}
BENCHMARK(BM_StartUpToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
