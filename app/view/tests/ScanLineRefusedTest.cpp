// A scan whose line the document refuses, through the real family-VEK library
// on the simulated machine: a machine that sends a line more than the area
// holds, a scan log that cannot be written (every file of the process limited
// to a few kilobytes, as on a full disk) and memory running out while the
// document takes a line. Each time the user gets one message, the scan ends
// (the program is not left waiting for the driver, which waits for the
// program), the menus come back and the lines taken so far stay in the
// document. Stop pressed while such a message is open waits for the line.
#include "ScanEndToEndFixture.h"

#include "app/frame/MainFrame.h"
#include "app/view/ScanProgDlg.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/tests/FileSizeLimit.h"
#include "platform/ui/frames/Menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// How the document's intake of a line fails as memory runs out.
enum class MemoryShortage { NONE, FRAMEWORK, LIBRARY };

// A document whose intake of the given line fails as when memory runs out:
// the framework's memory exception, or std::bad_alloc of a plain new.
class CMemoryShortDoc : public CSkavoDoc {
public:
    CMemoryShortDoc(int failingLine, MemoryShortage shortage)
        : m_nFailingLine(failingLine), m_shortage(shortage) {}

protected:
    C3DObject* IntakeScanLine(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                              BOOL bDropOffPitch) override {
        if (++m_nLines == m_nFailingLine) {
            if (m_shortage == MemoryShortage::LIBRARY) {
                throw std::bad_alloc();
            }
            if (m_shortage == MemoryShortage::FRAMEWORK) {
                AfxThrowMemoryException();
            }
        }
        return CSkavoDoc::IntakeScanLine(pPoints, nBytes, pObjectDone, bDropOffPitch);
    }

private:
    int m_nLines = 0;
    int m_nFailingLine;
    MemoryShortage m_shortage;
};

// A small surface of 5 x 3 points and a larger one of 61 x 41.
const tagSCAN_AREA kSmallArea = MakeBoxArea(0, 0, 40, 20, 400, 10, 10);
const tagSCAN_AREA kLargeArea = MakeBoxArea(0, 0, 600, 400, 400, 10, 10);
// Room for the log's head and a few of the larger surface's lines.
constexpr rlim_t kFileSizeLimit = 8 * 1024;

struct RefusalCase {
    const char* name;
    int extraRows;            // lines the machine sends beyond the area
    bool logFull;             // no file may grow beyond kFileSizeLimit
    MemoryShortage shortage;  // the intake of line 3 fails
    const char* messageStart; // of the one message shown
    // Lines kept in the document, by the lines the view received.
    int (*keptLines)(int received);
};

class RefusedLineScan : public ScanEndToEndFixture {
protected:
    static constexpr int kFailingLine = 3;

    // Connects to a machine sending the extra rows over the area; the
    // document fails as the shortage says.
    void ConnectWith(const tagSCAN_AREA& area, int extraRows, MemoryShortage shortage) {
        m_newDocument = [shortage] { return new CMemoryShortDoc(kFailingLine, shortage); };
        VekSimConfig config;
        config.extraRows = extraRows;
        ASSERT_NO_FATAL_FAILURE(Connect(area, config));
    }

    // Scans the area through the driver's stored block and waits for the end.
    void Scan() {
        ASSERT_TRUE(DrvIf()->DoScanning(0, nullptr));
        ASSERT_TRUE(WaitForScanEnd()) << "the program must not be left waiting";
    }

    // The scan ended as a scan does: not scanning, no progress dialog, every
    // menu of the menu bar enabled again.
    void ExpectScanEnded() {
        EXPECT_FALSE(m_host.m_bScanning);
        EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
        CMenu* bar = Frame()->GetMenu();
        ASSERT_NE(bar, nullptr);
        for (UINT pos = 0; pos < bar->GetMenuItemCount(); ++pos) {
            EXPECT_EQ(bar->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED, 0u) << pos;
        }
    }

    // The document holds the first n lines of the area's surface.
    void ExpectFirstLines(const tagSCAN_AREA& area, int n) {
        ASSERT_EQ(Doc()->GetObjectCount(), 1);
        std::vector<std::vector<tagPOINT3D>> expected = ExpectedSurfaceLines(area);
        ASSERT_LE(n, static_cast<int>(expected.size()));
        expected.resize(static_cast<size_t>(n));
        ExpectSameLines(DocumentLines(), expected);
    }

    CUserAtTheBox m_boxes;
};

class ScanLineRefused : public RefusedLineScan,
                        public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ScanLineRefused, OneMessageEndsTheScanAndTheLinesSoFarStay) {
    const RefusalCase& c = GetParam();
    const tagSCAN_AREA& area = c.extraRows > 0 ? kSmallArea : kLargeArea;
    ASSERT_NO_FATAL_FAILURE(ConnectWith(area, c.extraRows, c.shortage));
    std::unique_ptr<ScopedFileSizeLimit> limit;
    if (c.logFull) {
        limit = std::make_unique<ScopedFileSizeLimit>(kFileSizeLimit);
        ASSERT_TRUE(limit->IsSet());
    }
    ASSERT_NO_FATAL_FAILURE(Scan());
    limit.reset();

    ExpectScanEnded();
    const std::vector<ScriptedMessageBox::Call> shown = m_boxes.Calls();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::string(shown[0].text).rfind(c.messageStart, 0), 0u) << shown[0].text;
    const int received = View()->GetLinesReceived();
    const int total = static_cast<int>(ExpectedSurfaceLines(area).size());
    EXPECT_LE(received, c.extraRows > 0 ? total + 1 : total - 1) << "the scan ended early";
    ExpectFirstLines(area, c.keptLines(received));
}

INSTANTIATE_TEST_SUITE_P(
    ScanEndToEnd, ScanLineRefused,
    ::testing::Values(
        // All lines of the area stay; the one beyond is the last received.
        RefusalCase{"LineBeyondTheArea", 1, false, MemoryShortage::NONE,
                    "The scanner sent more lines than the scanning area holds.",
                    [](int received) { return received - 1; }},
        // The line whose logging failed was taken before the log was written.
        RefusalCase{"LogCannotBeWritten", 0, true, MemoryShortage::NONE, "Disk full",
                    [](int received) { return received; }},
        RefusalCase{"FrameworkOutOfMemory", 0, false, MemoryShortage::FRAMEWORK, "Out of memory.",
                    [](int received) { return received - 1; }},
        RefusalCase{"LibraryOutOfMemory", 0, false, MemoryShortage::LIBRARY, "Out of memory.",
                    [](int received) { return received - 1; }}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Stop pressed while the message about a refused line is open: the box's
// loop dispatches it while the driver's thread waits for the line's answer.
// The stop waits until the line is answered, and the scan ends once.
TEST_F(RefusedLineScan, StopPressedWhileTheMessageIsOpenWaitsForTheLine) {
    ASSERT_NO_FATAL_FAILURE(ConnectWith(kLargeArea, 0, MemoryShortage::FRAMEWORK));
    int stops = 0;
    m_boxes.m_whileOpen = [&] { stops += PressStopAtTheBox(); };
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_EQ(stops, 1);
    ExpectScanEnded();
    EXPECT_EQ(m_boxes.Calls().size(), 1u);
    ExpectFirstLines(kLargeArea, kFailingLine - 1);
    EXPECT_EQ(m_host.m_nScanEnds, 1);
}

// A machine that sends three lines beyond an area whose depth is no whole
// number of pitches (0 to 25 at 10): the area's lines lie at 0, 10, 20 and,
// the last, on its far edge at 25; the driver counts those four, and so do
// the log, which announces them, and the document, which keeps them and
// refuses the first line beyond them (at 35).
TEST_F(RefusedLineScan, AnAreaEndingBetweenTwoPitchesEndsWithALineOnItsEdge) {
    const tagSCAN_AREA area = MakeBoxArea(0, 0, 40, 25, 400, 10, 10);
    ASSERT_NO_FATAL_FAILURE(ConnectWith(area, 3, MemoryShortage::NONE));
    ASSERT_NO_FATAL_FAILURE(Scan());
    ExpectScanEnded();
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(std::string(m_boxes.Calls()[0].text)
                  .rfind("The scanner sent more lines than the scanning area holds.", 0),
              0u);
    EXPECT_EQ(View()->GetLinesReceived(), 5);
    ASSERT_EQ(ExpectedSurfaceLines(area).size(), 4u);
    ExpectFirstLines(area, 4);
    ASSERT_EQ(DocumentLines().size(), 4u);
    EXPECT_EQ(DocumentLines().back().front().y, 25);

    std::ifstream in(static_cast<const char*>(Doc()->m_strScanLogPath), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(log.find("\tVertices{\r\n\t\t4\r\n"), std::string::npos) << log;
    size_t rows = 0;
    for (size_t at = log.find("\t\tS\r\n"); at != std::string::npos;
         at = log.find("\t\tS\r\n", at + 1))
        ++rows;
    EXPECT_EQ(rows, 4u);
}

} // namespace
