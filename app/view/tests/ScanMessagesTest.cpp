// The main view's scan messages with a scripted driver interface: the line
// total of the areas, the progress dialog's life, the first scan's view
// angles, refused begins, lines the driver did not queue, the document
// refusing a line, the display without live data, the memory estimate, the
// message about a scan-end sound that cannot be played, and a Stop pressed
// while a line's handler shows a message box.
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/shell/DriverCallbacks.h"
#include "app/view/ScanLiveDisplay.h"
#include "app/view/ScanProgDlg.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/Menu.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ScanMessages : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* { return &m_drv; };
        OpenProgram();
    }
    // n lines of the given width, each queued and then announced.
    void Lines(int n, int points = 10) {
        for (int i = 0; i < n; ++i) {
            m_drv.QueueLine(points);
            ASSERT_EQ(Send(WM_SCANLINE, static_cast<WPARAM>(points)), 0);
        }
    }
    int ObjectRows(int index) const {
        return static_cast<int>(Doc()->m_pObjects->GetAt(index)->m_grid.GetSize());
    }

    CScriptedDrvIf m_drv;
};

TEST_F(ScanMessages, AreasOfTenAndTwentyLinesCloseTheDialogOnTheThirtiethLine) {
    m_drv.SetAreaLines({10, 20});
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    EXPECT_EQ(View()->GetLinesTotal(), 30);
    EXPECT_TRUE(m_host.m_bScanning);
    ASSERT_NE(View()->GetScanProgDlg(), nullptr);
    EXPECT_NE(dynamic_cast<CScanProgDlg*>(View()->GetScanProgDlg()), nullptr);
    Lines(29);
    ASSERT_NE(View()->GetScanProgDlg(), nullptr) << "open until the last expected line";
    EXPECT_EQ(View()->GetScanProgDlg()->GetProgressCtrl()->GetPos(), 29);
    Lines(1);
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr) << "closed on the 30th line";
    EXPECT_EQ(View()->GetLinesReceived(), 30);

    ASSERT_EQ(Send(WM_SCANEND, 1), 0);
    EXPECT_FALSE(m_host.m_bScanning);
    ASSERT_EQ(Doc()->GetObjectCount(), 2);
    EXPECT_EQ(ObjectRows(0), 10);
    EXPECT_EQ(ObjectRows(1), 20);
    EXPECT_GE(Doc()->m_undo.GetCur(), 0) << "the scan can be undone";
    EXPECT_EQ(View()->GetDisplayMode(), 1);
}

TEST_F(ScanMessages, FirstScanIntoAnEmptyDocumentTurnsTheViewTo60_0_Minus30) {
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    const float* eye = Doc()->m_pObjects->m_eyeRot;
    EXPECT_FLOAT_EQ(eye[0], 60.0f);
    EXPECT_FLOAT_EQ(eye[1], 0.0f);
    EXPECT_FLOAT_EQ(eye[2], -30.0f);
    float x = 0, y = 0, z = 0;
    View()->GetCameraAngles(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 60.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, -30.0f);
    Lines(10);
    Send(WM_SCANEND, 1);
}

TEST_F(ScanMessages, MenusAreGreyWhileScanningAndScanCommandDisabled) {
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    CMenu* menu = Frame()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
    Lines(10);
    Send(WM_SCANEND, 1);
    EXPECT_EQ(menu->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST_F(ScanMessages, AScanEndSoundThatCannotBePlayedIsToldAfterTheScanEndReturned) {
    ScriptedMessageBox boxes;
    m_host.m_pref.m_bNotifyScanEnd = TRUE;
    m_host.m_pref.m_strSoundFile = m_folder.Path("missing.wav").c_str();
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(10);
    Send(WM_SCANEND, 1);
    EXPECT_TRUE(boxes.Calls().empty()) << "not while the driver waits in its scan-end callback";
    Pump();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              "The sound file cannot be played:\n" + m_host.m_pref.m_strSoundFile);
}

TEST_F(ScanMessages, RefusedBeginsAnswerMinusOneAndLeaveTheViewIdle) {
    struct Case {
        const char* name;
        bool modeInfoFails;
        bool firmwareSilent;
    };
    for (const Case& c : {Case{"mode record unavailable", true, false},
                          Case{"document refuses: scanner silent, no retry", false, true}}) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox boxes;
        boxes.QueueAnswer(IDNO);
        m_drv.m_bModeInfoFails = c.modeInfoFails;
        m_drv.m_firmwareLengths.clear();
        if (c.firmwareSilent) {
            m_drv.m_firmwareLengths.push_back(0);
        }
        EXPECT_EQ(Send(WM_SCANBEGIN, 0), -1);
        EXPECT_FALSE(m_host.m_bScanning);
        EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
        EXPECT_FALSE(View()->IsBusy());
        EXPECT_EQ(Doc()->GetObjectCount(), 0);
    }
}

TEST_F(ScanMessages, ALineTheDriverDidNotQueueAddsNothing) {
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    EXPECT_EQ(Send(WM_SCANLINE, 10), 0) << "the queue is empty";
    EXPECT_EQ(View()->GetLinesReceived(), 0);
    // A block shorter than announced gives only its own points.
    m_drv.QueueLine(4);
    EXPECT_EQ(Send(WM_SCANLINE, 10), 0);
    EXPECT_EQ(View()->GetLinesReceived(), 1);
    Lines(9);
    Send(WM_SCANEND, 1);
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    const C3DObject* object = Doc()->m_pObjects->GetAt(0);
    ASSERT_EQ(object->m_grid.GetSize(), 10);
    EXPECT_EQ(object->m_grid.GetAt(0)->GetSize(), 4);
    EXPECT_EQ(object->m_grid.GetAt(1)->GetSize(), 10);
}

// The driver's thread waits for the line's answer: the view ends the scan
// by answering -1, never by stopping the driver (which waits for that very
// thread). The document says once why; a further line gets the same answer.
TEST_F(ScanMessages, ALineTheDocumentRefusesIsAnsweredMinusOne) {
    ScriptedMessageBox boxes;
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(10);
    for (int beyond = 0; beyond < 2; ++beyond) { // beyond the area's line count
        m_drv.QueueLine(10);
        EXPECT_EQ(Send(WM_SCANLINE, 10), -1) << beyond;
    }
    EXPECT_EQ(m_drv.m_nStopCalls, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(std::string(boxes.LastText()).rfind("The scanner sent more lines", 0), 0u)
        << boxes.LastText();
    Send(WM_SCANEND, 1);
    EXPECT_EQ(ObjectRows(0), 10);
}

TEST_F(ScanMessages, WithoutLiveDisplayTheViewIsBusyUntilTheScanEnds) {
    // A first scan, shown; the second goes into the same document unshown.
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(10);
    Send(WM_SCANEND, 1);
    Doc()->m_bNewDocOnScan = FALSE;
    m_host.m_pref.m_bDispData = FALSE;
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    EXPECT_TRUE(View()->IsBusy());
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the wait cursor";
    EXPECT_EQ(View()->GetDevice()->GetVertexBufferCtrl()->GetCount(), 0) << "nothing shown";
    Lines(10);
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr) << "lines are counted all the same";
    Send(WM_SCANEND, 1);
    EXPECT_FALSE(View()->IsBusy());
    EXPECT_TRUE(View()->IsReady());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor is left behind";
    EXPECT_EQ(Doc()->GetObjectCount(), 2);
}

TEST_F(ScanMessages, LiveDisplayShowsTheLinesOfTheRunningScan) {
    for (BOOL fast : {FALSE, TRUE}) {
        SCOPED_TRACE(fast ? "fast" : "plain");
        Doc()->SetModifiedFlag(FALSE);
        m_host.m_pref.m_bDispDataFast = fast;
        ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
        Lines(3);
        // The fast display adds each row; the plain one shows the object's
        // first row as points and its mesh from its second row on: each
        // line shows more.
        EXPECT_EQ(View()->GetFitCount(), 3);
        int shown = 0;
        IGLViewVertexBufferCtrl* buffers = View()->GetDevice()->GetVertexBufferCtrl();
        for (auto it = buffers->Begin(); it != buffers->End(); ++it) {
            shown += (*it)->GetVertexArray()->GetCount();
        }
        EXPECT_GE(shown, 30) << "three rows of ten points are on show";
        Lines(7);
        Send(WM_SCANEND, 1);
    }
}

// The fast live display shows each row as buffers that no object holds. A
// removal of the buffers of departed objects (hint 8) while the scan runs
// leaves them on show as they were, in their order.
TEST_F(ScanMessages, FastLiveRowsStayThroughARemovalOfDepartedObjects) {
    m_host.m_pref.m_bDispDataFast = TRUE;
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(3);
    struct Shown {
        IGLViewVertexBuffer* buffer;
        int type;
        int vertices;
        bool visible;
        bool operator==(const Shown&) const = default;
    };
    const auto shown = [this] {
        std::vector<Shown> list;
        IGLViewVertexBufferCtrl* buffers = View()->GetDevice()->GetVertexBufferCtrl();
        for (auto it = buffers->Begin(); it != buffers->End(); ++it) {
            list.push_back(Shown{*it, (*it)->GetType(), (*it)->GetVertexArray()->GetCount(),
                                 (*it)->IsVisible() != FALSE});
        }
        return list;
    };
    const std::vector<Shown> rows = shown();
    ASSERT_EQ(rows.size(), 3u) << "a polyline for each row";
    Doc()->UpdateAllViews(nullptr, UPDATE_HINT_REMOVE_DELETED);
    const std::vector<Shown> after = shown();
    ASSERT_GE(after.size(), rows.size());
    EXPECT_EQ(std::vector<Shown>(after.begin(), after.begin() + 3), rows);
    Lines(7);
    Send(WM_SCANEND, 1);
}

TEST(ScanLiveFit, PlainDisplayFitsUntilThreeGrowthsFastOnlyAfterTheFirst) {
    struct Case {
        BOOL fast;
        int fitCount;
        BOOL fitToScreen;
        BOOL fits;
    };
    const Case cases[] = {
        {FALSE, 0, FALSE, TRUE},  {FALSE, 1, FALSE, TRUE}, {FALSE, 2, FALSE, TRUE},
        {FALSE, 3, FALSE, FALSE}, {FALSE, 9, TRUE, TRUE},  {TRUE, 0, FALSE, FALSE},
        {TRUE, 1, FALSE, TRUE},   {TRUE, 2, FALSE, FALSE}, {TRUE, 2, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanLineFitsView(c.fast, c.fitCount, c.fitToScreen), c.fits)
            << "fast " << c.fast << ", count " << c.fitCount << ", fit " << c.fitToScreen;
    }
}

// The view stops counting lines with growth at SCAN_FIT_COUNT_SETTLED: no
// greater count may change whether a line fits.
TEST(ScanLiveFit, AnswersAlikeForEveryCountFromTheSettledOne) {
    for (BOOL fast : {FALSE, TRUE}) {
        for (BOOL fitToScreen : {FALSE, TRUE}) {
            const BOOL settled = ScanLineFitsView(fast, SCAN_FIT_COUNT_SETTLED, fitToScreen);
            for (int count = SCAN_FIT_COUNT_SETTLED + 1; count < SCAN_FIT_COUNT_SETTLED + 50;
                 ++count) {
                EXPECT_EQ(ScanLineFitsView(fast, count, fitToScreen), settled)
                    << "fast " << fast << ", count " << count << ", fit " << fitToScreen;
            }
        }
    }
}

TEST_F(ScanMessages, MemoryEstimateIsRoundedUpToKilobytesWithoutOverflow) {
    struct Case {
        int columns, lines;
        BOOL triangles;
        int64_t kBytes;
    };
    const auto bytes = [](int64_t m, int64_t l, int f) {
        return 256 * m * l + 40 * l + f * (m - 1) * (l - 1) * 208 + 80;
    };
    const Case cases[] = {
        {100, 50, FALSE, 2238}, // 2,291,088 bytes
        {100, 50, TRUE, (bytes(100, 50, 2) + 1023) / 1024},
        {20000, 20000, TRUE, (bytes(20000, 20000, 2) + 1023) / 1024}, // beyond 32 bits
        {200000, 200000, FALSE, INT32_MAX},                           // saturates
    };
    for (const Case& c : cases) {
        m_host.m_pref.m_bTriangle = c.triangles;
        tagMEM_ESTIMATE estimate{c.columns, c.lines, -1};
        EXPECT_EQ(Send(WM_ESTIMATEMEMORY, reinterpret_cast<WPARAM>(&estimate)), 0);
        EXPECT_EQ(estimate.nKBytes, c.kBytes) << c.columns << " x " << c.lines;
    }
    EXPECT_EQ(bytes(100, 50, 1), 2291088);
}

TEST_F(ScanMessages, StopClosesTheDialogAndStopsTheDriver) {
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(2);
    ASSERT_NE(View()->GetScanProgDlg(), nullptr);
    View()->GetScanProgDlg()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(m_drv.m_nStopCalls, 0) << "posted: handled after the button";
    Pump();
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
    EXPECT_EQ(m_drv.m_nStopCalls, 1);
    Send(WM_SCANEND, 0);
    EXPECT_EQ(Doc()->GetObjectCount(), 1) << "the two lines stay";
}

// A document that shows a message box while it takes the given line, and
// takes the line once the box is answered.
class CAskingDoc : public CSkavoDoc {
public:
    explicit CAskingDoc(int askingLine) : m_nAskingLine(askingLine) {}

protected:
    C3DObject* IntakeScanLine(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                              BOOL bDropOffPitch) override {
        if (++m_nLines == m_nAskingLine) {
            AfxMessageBox("Go on?");
        }
        return CSkavoDoc::IntakeScanLine(pPoints, nBytes, pObjectDone, bDropOffPitch);
    }

private:
    int m_nLines = 0;
    int m_nAskingLine;
};

class ScanLineWithABox : public ScanMessages {
protected:
    static constexpr int kAskingLine = 2;
    void SetUp() override {
        m_newDocument = [] { return new CAskingDoc(kAskingLine); };
        ScanMessages::SetUp();
    }
};

// Stop pressed while a box that the line handler opened is up: the box's
// loop dispatches it while the driver's thread waits for the line's answer,
// so the Stop is put off and posted again once the handler has returned. The
// line is taken, and the scan ends only by that Stop.
TEST_F(ScanLineWithABox, StopWhileTheBoxIsOpenReachesTheDriverAfterTheLine) {
    CUserAtTheBox boxes;
    int stops = 0;
    boxes.m_whileOpen = [&] { stops += PressStopAtTheBox(); };
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    Lines(kAskingLine);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(m_drv.m_nStopCalls, 0) << "not while the driver waits for the line's answer";
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
    Pump();
    EXPECT_EQ(m_drv.m_nStopCalls, 1);
    Send(WM_SCANEND, 0);
    EXPECT_EQ(ObjectRows(0), kAskingLine) << "the line of the box is kept";
}

} // namespace
