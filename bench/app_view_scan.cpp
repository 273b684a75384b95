// The main view with a scan of 1000 lines of 1000 points, in the program's
// document template (document, main frame, main view) off-screen:
// - BM_LiveScan: the lines fed at full rate from a driver thread through the
//   program's scan callbacks (SendMessage to the view), with the live
//   display plain (arg 0) or fast (arg 1). Counters: gui_ms_per_line, the
//   average time a line callback waits for the GUI thread (intake, meshing
//   of the newest rows, display update). The gaps between ticks of a 5 ms
//   timer on the GUI thread are split in two: line_gap_ms, the longest gap
//   while lines arrive (from the first line to the last line's intake), and
//   end_gap_ms, the gap of the scan end (the whole object meshed again, the
//   undo step and the display built). Targets: under 1 ms per line, no gap
//   over 50 ms while lines arrive. fresh_mb_per_s is the
//   machine's rate of first touches of new memory, which bounds the time
//   per line where page faults are slow (shared virtual machines).
// - BM_OpenProject: opening the saved 1,000,000-vertex project up to the
//   first drawn frame. Counters split the time: read_ms (the project file
//   into the document), display_ms (the display buffers built), draw_ms (up
//   to the end of the first drawing). Target: under 1.5 s in all.
// - BM_OneAngleScanLines: a rotary scan of one angle (one point a line: its
//   grid makes no facet and shows as points) with the plain live display,
//   into an empty document (arg 0) or one that already holds the
//   1,000,000-vertex plane scan of BM_OpenProject (arg 1), appended as a
//   rescan is. The view takes each line on the GUI thread as a driver's
//   line message, with no picture drawn between the lines. Counter:
//   ms_per_line, the average time the view takes for a line (intake, the
//   newest row placed and meshed, display). Target: a line's cost does not
//   grow with the rest of the document.
// - BM_ManyAreaScan: one scan of many small areas (arg 0: 16 to 1,024 areas
//   of kAreaLines lines of kAreaPoints points, one object each) into an
//   empty document, with the live display plain (arg 1 = 0) or fast (1).
//   The view takes the scan begin, each line and the scan end on the GUI
//   thread as the driver's messages, with no picture drawn between them;
//   the time is the whole scan's. Counters: us_per_area, and end_ms (the
//   scan end: undo step, areas given back to the driver, display). Target:
//   a scan of four times the areas takes about four times as long. The scan
//   alone is the function ScanManyAreas, for an instruction count of one
//   scan (valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect=*ScanManyAreas* with --benchmark_min_time=0).
// The driver is the scripted interface of the view's tests.
#include "app/frame/MainFrame.h"
#include "app/shell/DriverCallbacks.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/SkavoView.h"
#include "app/view/tests/ScriptedDrvIf.h"
#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/resources/Language.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "platform/ui/windows/WinApp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 1000;
constexpr int kPoints = 1000;
constexpr UINT_PTR kTickTimer = 77;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The document and view note the phases of an open.
Clock::time_point g_readDone;
Clock::time_point g_displayDone;
std::atomic<bool> g_drawn{false};

class CBenchDoc : public CSkavoDoc {
public:
    BOOL OnOpenDocument(LPCTSTR path) override {
        const BOOL result = CSkavoDoc::OnOpenDocument(path);
        g_readDone = Clock::now();
        return result;
    }
};

class CBenchView : public CSkavoView {
public:
    static CView* Make() { return new CBenchView(); }
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        CSkavoView::BuildBuffers(buffers);
        g_displayDone = Clock::now();
    }
    void OnDrawFinished(BOOL complete) override {
        CSkavoView::OnDrawFinished(complete);
        if (complete) {
            g_drawn = true;
        }
    }
};

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp("Skavo3") { SetRegistryKey("View Bench Corporation"); }
};

struct Program {
    std::filesystem::path folder;
    CTestDocumentHost host;
    CBenchApp app;
    CScriptedDrvIf drv;
    std::unique_ptr<CSingleDocTemplate> templ;
    CSkavoView* view = nullptr;
    CSkavoDoc* doc = nullptr;

    Program() {
        folder = std::filesystem::temp_directory_path() /
                 ("skavo-view-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        setenv("SKAVO_CONFIG_HOME", (folder / "config").c_str(), 1);
        ui::EnsureQtApplication();
        ui::InstallGuiMessagePump();
        SetResourceLanguage("en");
        SetDocumentHost(&host);
        host.m_pDrvIf = &drv;
        host.m_bAskDispData = FALSE;
        host.m_pref.m_nGL = 0;
        host.m_pref.m_bNotifyScanEnd = FALSE;
        drv.SetAreaLines({kLines}, kPoints);
        templ = std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, [] { return static_cast<CDocument*>(new CBenchDoc()); },
            [] { return static_cast<CFrameWnd*>(new CMainFrame()); }, &CBenchView::Make);
        doc = dynamic_cast<CSkavoDoc*>(templ->OpenDocumentFile(nullptr));
        view = dynamic_cast<CSkavoView*>(templ->GetFrame()->GetActiveView());
        templ->GetFrame()->MoveWindow(0, 0, 1024, 768);
        SetDriverCallbackTarget(view->m_hWnd);
        PumpPendingMessages();
    }
    ~Program() {
        SetDriverCallbackTarget(nullptr);
        if (templ->GetFrame() != nullptr) {
            templ->GetFrame()->DestroyWindow();
        }
        templ.reset();
        app.m_pMainWnd = nullptr;
        SetDocumentHost(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Program& TheProgram() {
    static Program program;
    return program;
}

// The ticks of the GUI thread's timer; the latest is also read by the
// driver thread, which waits for one between the lines and the scan end so
// that no gap holds both.
std::vector<Clock::time_point> g_ticks;
std::atomic<Clock::rep> g_lastTick{0};

void TickProc(HWND, UINT, UINT_PTR, DWORD) {
    const Clock::time_point now = Clock::now();
    g_ticks.push_back(now);
    g_lastTick = now.time_since_epoch().count();
}

bool TickedAfter(Clock::time_point moment) {
    return g_lastTick.load() > moment.time_since_epoch().count();
}

// The longest gap between ticks that overlaps [from, to].
double LongestGapWithin(Clock::time_point from, Clock::time_point to) {
    double longest = 0;
    for (size_t i = 1; i < g_ticks.size(); ++i) {
        if (g_ticks[i] > from && g_ticks[i - 1] < to) {
            longest = std::max(longest, Ms(g_ticks[i] - g_ticks[i - 1]));
        }
    }
    return longest;
}

// The machine's rate of first touches of fresh memory (MB/s): every scan
// line brings new vertices, facets and display records (a few hundred KB for
// 1000 points), so on a machine with slow page faults this bounds the time
// per line.
double FreshMemoryMBPerSecond() {
    constexpr size_t kBytes = size_t{64} << 20;
    const Clock::time_point start = Clock::now();
    std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);
    benchmark::DoNotOptimize(block.get());
    return 64.0 / std::chrono::duration<double>(Clock::now() - start).count();
}

struct ScanFigures {
    double guiMsPerLine = 0;
    double lineGapMs = 0;
    double endGapMs = 0;
};

// One whole scan fed from a driver thread: the GUI thread's share per line
// and the longest event-loop gaps while lines arrive and at the scan end.
ScanFigures FeedScan(Program& program) {
    std::atomic<bool> done{false};
    double guiMs = 0;
    Clock::time_point firstLine, lastLineTaken, endSent, endTaken;
    std::thread feeder([&] {
        firstLine = lastLineTaken = Clock::now();
        if (ScanBeginCallback(0) == 0) {
            firstLine = Clock::now();
            for (int i = 0; i < kLines; ++i) {
                program.drv.QueueLine(kPoints);
                const Clock::time_point start = Clock::now();
                ScanLineCallback(kPoints);
                lastLineTaken = Clock::now();
                guiMs += Ms(lastLineTaken - start);
            }
        }
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
        while (!TickedAfter(lastLineTaken) && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        endSent = Clock::now();
        ScanEndCallback(1);
        endTaken = Clock::now();
        done = true;
    });
    // The scan end's gap includes what it posts for later (the display
    // built, a pending scan frame): ticks go on for a while after it.
    constexpr auto kSettle = std::chrono::milliseconds(250);
    PumpMessagesUntil([&] { return done.load() && TickedAfter(endTaken + kSettle); }, 600000);
    feeder.join();
    ScanFigures figures;
    figures.guiMsPerLine = guiMs / kLines;
    figures.lineGapMs = LongestGapWithin(firstLine, lastLineTaken);
    figures.endGapMs = LongestGapWithin(endSent, g_ticks.back());
    return figures;
}

void BM_LiveScan(benchmark::State& state) {
    Program& program = TheProgram();
    program.host.m_pref.m_bDispData = TRUE;
    program.host.m_pref.m_bDispDataFast = state.range(0) != 0;
    ScanFigures figures;
    for (auto _ : state) {
        // A scan starts a new document: the previous scan's must not ask to
        // be saved (no one answers the question here).
        program.doc->SetModifiedFlag(FALSE);
        program.drv.m_nLinesQueued = 0;
        g_ticks.clear();
        TickProc(nullptr, 0, 0, 0);
        program.view->SetTimer(kTickTimer, 5, TickProc);
        figures = FeedScan(program);
        program.view->KillTimer(kTickTimer);
    }
    state.counters["gui_ms_per_line"] = figures.guiMsPerLine;
    state.counters["line_gap_ms"] = figures.lineGapMs;
    state.counters["end_gap_ms"] = figures.endGapMs;
    state.counters["objects"] = program.doc->GetObjectCount();
    state.counters["fresh_mb_per_s"] = FreshMemoryMBPerSecond();
}

// A new document holding the plane object that a scan of kLines lines of
// kPoints points from the scripted driver makes, built through the
// container's scan intake (without the view, the scan log and the undo step,
// which what follows does not depend on), meshed with its display data.
BOOL FillMillionScan(Program& program) {
    CSkavoDoc& doc = *program.doc;
    doc.OnNewDocument();
    tagSCANMODEINFO mode{};
    program.drv.GetScanModeInfo(0, &mode, SCANMODEINFO_BASE_SIZE);
    const int bytes = program.drv.GetScanParam(0, nullptr, 0);
    std::vector<int32_t> block(static_cast<size_t>(bytes) / sizeof(int32_t));
    auto* param = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    program.drv.GetScanParam(0, param, static_cast<unsigned>(bytes));
    C3DObjComplex& objects = *doc.m_pObjects;
    if (!objects.CreateScanObjects(&mode, param)) {
        return FALSE;
    }
    std::vector<tagSCAN_POINT> line(kPoints);
    for (int row = 0; row < kLines; ++row) {
        for (int i = 0; i < kPoints; ++i) {
            line[static_cast<size_t>(i)] = tagSCAN_POINT{10 * i, 10 * row, 400 + (i + row) % 7, 1};
        }
        BOOL done = FALSE;
        if (objects.AddScanData(line.data(), kPoints * static_cast<int>(sizeof(tagSCAN_POINT)),
                                &done, FALSE, nullptr) == nullptr) {
            return FALSE;
        }
    }
    objects.EndScan(nullptr);
    doc.RebuildDisplayData(TRUE);
    return TRUE;
}

// The project of BM_OpenProject: the million-point scan saved by the document.
BOOL MakeMillionProject(Program& program, const std::string& path) {
    return FillMillionScan(program) && program.doc->DoSave(path.c_str());
}

void BM_OpenProject(benchmark::State& state) {
    Program& program = TheProgram();
    const std::string path = (program.folder / "million.vkj").string();
    const Clock::time_point made = Clock::now();
    if (!MakeMillionProject(program, path)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    state.counters["make_ms"] = Ms(Clock::now() - made);
    program.host.m_pref.m_bDispData = TRUE;
    double readMs = 0, displayMs = 0, drawMs = 0;
    for (auto _ : state) {
        program.doc->OnNewDocument();
        PumpPendingMessages();
        g_drawn = false;
        const Clock::time_point start = Clock::now();
        program.templ->OpenDocumentFile(path.c_str());
        PumpMessagesUntil([] { return g_drawn.load(); }, 60000);
        const Clock::time_point end = Clock::now();
        readMs = Ms(g_readDone - start);
        displayMs = Ms(g_displayDone - g_readDone);
        drawMs = Ms(end - g_displayDone);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["read_ms"] = readMs;
    state.counters["display_ms"] = displayMs;
    state.counters["draw_ms"] = drawMs;
}

constexpr int kOneAngleLines = 100;

// The scripted driver's mode 0 as a rotary mode whose one area is one angle
// of kOneAngleLines lines; the plane mode of the other benchmarks comes back
// when it goes out of scope.
class COneAngleMode {
public:
    explicit COneAngleMode(CScriptedDrvIf& drv) : m_drv(drv), m_mode(drv.m_modes[0]) {
        m_drv.m_modes[0].CoordSys[0] = ROTARY;
        m_drv.SetAreaLines({kOneAngleLines}, 1);
        m_drv.m_nLinesQueued = 0;
    }
    ~COneAngleMode() {
        m_drv.m_modes[0] = m_mode;
        m_drv.SetAreaLines({kLines}, kPoints);
    }
    COneAngleMode(const COneAngleMode&) = delete;
    COneAngleMode& operator=(const COneAngleMode&) = delete;

private:
    CScriptedDrvIf& m_drv;
    tagSCANMODEINFO m_mode;
};

void BM_OneAngleScanLines(benchmark::State& state) {
    Program& program = TheProgram();
    program.host.m_pref.m_bDispData = TRUE;
    program.host.m_pref.m_bDispDataFast = FALSE;
    const bool withMillion = state.range(0) != 0;
    double msPerLine = 0;
    for (auto _ : state) {
        if (withMillion) {
            if (!FillMillionScan(program)) {
                state.SkipWithError("the million-point scan could not be made");
                return;
            }
        } else {
            program.doc->OnNewDocument();
        }
        program.doc->SetModifiedFlag(FALSE);
        program.doc->UpdateAllViews(nullptr, GLVIEW_UPDATE_INITIAL, nullptr);
        PumpPendingMessages();
        COneAngleMode oneAngle(program.drv);
        // Appended to what the document holds, as a rescan is.
        program.doc->m_bNewDocOnScan = FALSE;
        if (program.view->SendMessage(WM_SCANBEGIN, 0, 0) != 0) {
            state.SkipWithError("the scan did not begin");
            return;
        }
        Clock::duration lines{};
        BOOL refused = FALSE;
        for (int i = 0; i < kOneAngleLines; ++i) {
            program.drv.QueueLine(1);
            const Clock::time_point start = Clock::now();
            refused |= program.view->SendMessage(WM_SCANLINE, 1, 0) != 0;
            lines += Clock::now() - start;
        }
        program.view->SendMessage(WM_SCANEND, 1, 0);
        if (refused) {
            state.SkipWithError("a line was refused");
            return;
        }
        PumpPendingMessages();
        msPerLine = Ms(lines) / kOneAngleLines;
        state.SetIterationTime(std::chrono::duration<double>(lines).count());
    }
    state.counters["ms_per_line"] = msPerLine;
    state.counters["objects"] = program.doc->GetObjectCount();
}

constexpr int kAreaLines = 4;
constexpr int kAreaPoints = 10;

// The scripted driver's mode 0 with n areas of kAreaLines lines; the areas of
// the other benchmarks come back when it goes out of scope.
class CManyAreaMode {
public:
    CManyAreaMode(CScriptedDrvIf& drv, int areas) : m_drv(drv) {
        m_drv.SetAreaLines(std::vector<int>(static_cast<size_t>(areas), kAreaLines), kAreaPoints);
        m_drv.m_nLinesQueued = 0;
    }
    ~CManyAreaMode() { m_drv.SetAreaLines({kLines}, kPoints); }
    CManyAreaMode(const CManyAreaMode&) = delete;
    CManyAreaMode& operator=(const CManyAreaMode&) = delete;

private:
    CScriptedDrvIf& m_drv;
};

// One scan of the mode's areas through the view's messages; the time of its
// end goes to *pEnd. FALSE when the scan did not begin or a line was
// refused. Never inlined, so that an instruction count can take it alone.
[[gnu::noinline]] BOOL ScanManyAreas(Program& program, int areas, Clock::duration* pEnd) {
    if (program.view->SendMessage(WM_SCANBEGIN, 0, 0) != 0) {
        return FALSE;
    }
    BOOL refused = FALSE;
    for (int i = 0; i < areas * kAreaLines; ++i) {
        program.drv.QueueLine(kAreaPoints);
        refused |= program.view->SendMessage(WM_SCANLINE, kAreaPoints, 0) != 0;
    }
    const Clock::time_point end = Clock::now();
    program.view->SendMessage(WM_SCANEND, 1, 0);
    *pEnd = Clock::now() - end;
    return !refused;
}

void BM_ManyAreaScan(benchmark::State& state) {
    Program& program = TheProgram();
    const int areas = static_cast<int>(state.range(0));
    program.host.m_pref.m_bDispData = TRUE;
    program.host.m_pref.m_bDispDataFast = state.range(1) != 0;
    double scanMs = 0, endMs = 0; // over all iterations
    for (auto _ : state) {
        program.doc->OnNewDocument();
        program.doc->SetModifiedFlag(FALSE);
        program.doc->UpdateAllViews(nullptr, GLVIEW_UPDATE_INITIAL, nullptr);
        PumpPendingMessages();
        CManyAreaMode mode(program.drv, areas);
        Clock::duration end{};
        const Clock::time_point start = Clock::now();
        if (!ScanManyAreas(program, areas, &end)) {
            state.SkipWithError("the scan did not begin or a line was refused");
            return;
        }
        const Clock::duration scan = Clock::now() - start;
        PumpPendingMessages();
        scanMs += Ms(scan);
        endMs += Ms(end);
        state.SetIterationTime(std::chrono::duration<double>(scan).count());
    }
    state.counters["us_per_area"] =
        benchmark::Counter(1000.0 * scanMs / areas, benchmark::Counter::kAvgIterations);
    state.counters["end_ms"] = benchmark::Counter(endMs, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = program.doc->GetObjectCount();
}

} // namespace

BENCHMARK(BM_LiveScan)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneAngleScanLines)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAreaScan)
    ->ArgsProduct({{16, 64, 256, 1024}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
