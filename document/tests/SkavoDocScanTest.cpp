// Scans fed into the document through a fake driver binding: the start with
// its firmware, memory and log steps, scan lines, the end with the undo step
// or the merge of a rescan, and the failures on the way.
#include "document/CheckedMessageBox.h"
#include "document/ScanAreaParamArray.h"
#include "document/stream/VekFileIO.h"
#include "document/stream/VekLogFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/OpenMessages.h"
#include "document/tests/ScanFakeDrvIf.h"
#include "document/tests/ScanRows.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/TestObjectFactory.h"
#include "document/undo/UndoStackCell.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/MemoryStatus.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the memory check is told is free, in bytes.
MemoryStatus g_memory;

BOOL FakeMemory(MemoryStatus* pStatus) {
    *pStatus = g_memory;
    return TRUE;
}

constexpr uint64_t PLENTY = uint64_t(1) << 50;

class CScriptedCheckedBox : public ICheckedMessageBox {
public:
    CScriptedCheckedBox() : m_before(Install(this)) {}
    ~CScriptedCheckedBox() override { Install(m_before); }
    int Ask(const CString& text, BOOL* pChecked) override {
        texts.emplace_back(static_cast<const char*>(text));
        *pChecked = tick;
        return answer;
    }
    std::vector<std::string> texts;
    int answer = IDNO;
    BOOL tick = FALSE;

private:
    ICheckedMessageBox* m_before;
};

// The application host with a driver binding (or a connection error).
class CScanTestHost : public CTestDocumentHost {
public:
    CSkavoBaseDrvIf* GetDrvIf(BOOL, BOOL) override {
        ++drvIfRequests;
        if (errorCode != 0)
            throw new CSkavoDrvIfException(errorCode);
        return drvIf;
    }
    CSkavoBaseDrvIf* drvIf = nullptr;
    int errorCode = 0;
    int drvIfRequests = 0;
};

class SkavoDocScan : public ::testing::Test {
protected:
    SkavoDocScan()
        : env({{"TMPDIR", folder.Root().c_str()}}), memoryBefore(SetMemoryStatusQuery(FakeMemory)) {
        g_memory = {PLENTY, 0};
        host.drvIf = &vek;
        host.m_pref.m_strPort = "COM1";
        host.m_pref.m_bDispData = FALSE;
        doc.AddView(&view);
        doc.OnNewDocument();
    }
    ~SkavoDocScan() override {
        doc.RemoveView(&view);
        SetMemoryStatusQuery(memoryBefore);
    }

    // Mode 0 of the driver: a plane scan of the areas.
    void PlaneMode(const std::vector<tagSCAN_AREA>& areas) {
        mode = ModeRecord(RECTANGULAR, RECTANGULAR);
        block = std::make_unique<ScanBlock>(0, areas);
        ScanFakeDriver().AddMode(mode, *block);
    }

    C3DObject* Feed(const std::vector<tagSCAN_POINT>& line, BOOL* pDone = nullptr) {
        BOOL done = FALSE;
        return doc.AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)),
                               pDone != nullptr ? pDone : &done, FALSE);
    }

    // Rows of ny lines of nx points from (x0, y0) at the pitch.
    void FeedGrid(int x0, int y0, int nx, int ny, int pitch, int z = 50) {
        for (int r = 0; r < ny; ++r)
            ASSERT_NE(Feed(LineAt(x0, x0 + (nx - 1) * pitch, pitch, y0 + r * pitch, z)), nullptr);
    }

    ScanObjectList ReloadLog() {
        ScanObjectList objects;
        ScanStreamSettings settings;
        MemoryReader reader(ReadBytes(static_cast<const char*>(doc.m_strScanLogPath)));
        CVekFileIO stream(&reader.io(), &settings, &TestFactory());
        stream.SetSource(StreamSource::ScanLog);
        EXPECT_TRUE(stream.Load(objects));
        return objects;
    }

    // The view's scan start: the application is scanning once the document
    // has begun the scan.
    BOOL Begin(ScanBlock* pBlock = nullptr) {
        const BOOL begun =
            doc.BeginScan(&mode, (pBlock != nullptr ? pBlock : block.get())->Param());
        host.m_bScanning = begun;
        return begun;
    }

    // The view's scan end: scanning stops, then the document ends the scan.
    BOOL End(BOOL bSuccess, CScanAreaParamArray* pAreas = nullptr) {
        host.m_bScanning = FALSE;
        return doc.EndScan(bSuccess, pAreas);
    }

    // Ends the scan and clears the modified flag, so that the next scan's
    // new document does not ask to save this one.
    void Finish(BOOL bSuccess = TRUE) {
        End(bSuccess);
        doc.SetModifiedFlag(FALSE);
    }

    std::string LogPathFor(const char* name) const { return GetPrivateTempFolder() + "/" + name; }

    CDocTestFolder folder;
    ScopedEnv env;
    MemoryStatusQuery memoryBefore;
    ScriptedMessageBox boxes;
    CScanTestHost host;
    CScanFakeDrvIf vek;
    CFakeDocumentView view;
    CSkavoDoc doc;
    tagSCANMODEINFO mode{};
    std::unique_ptr<ScanBlock> block;
};

TEST_F(SkavoDocScan, FirmwareTextGivesVersionAndMachine) {
    const struct {
        const char* text;
        int version;
        const char* machine;
    } cases[] = {{"V1.15 ABC-123", 114, "ABC-123"},
                 {"2.5 VEK-7", 250, "VEK-7"},
                 {"V3.00 TWM 55", 300, "TWM 55"},
                 {"V1.15", 0, ""},
                 {"ABC-123", 0, ""},
                 {"Vx.y M", 0, "M"}};
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    for (const auto& c : cases) {
        ScanFakeDriver().firmware = c.text;
        ASSERT_TRUE(Begin()) << c.text;
        EXPECT_EQ(doc.m_pObjects->m_nFirmVersion, c.version) << c.text;
        EXPECT_EQ(doc.m_pObjects->m_strMachineName, c.machine) << c.text;
        Finish(FALSE);
    }
}

TEST_F(SkavoDocScan, ScanShowsThePortInTheTitleAndLogsUnderItsName) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    doc.SetPathName(folder.Path("before.vkj").c_str(), FALSE);
    ASSERT_TRUE(Begin());
    EXPECT_EQ(doc.GetTitle(), "Scanning(COM1)");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.m_strScanLogPath, LogPathFor("Skavo Latest Log.COM1.vkl").c_str());
    EXPECT_TRUE(std::filesystem::exists(static_cast<const char*>(doc.m_strScanLogPath)));
    ASSERT_NE(doc.m_pScanLog, nullptr);
    Finish();
    EXPECT_EQ(doc.m_pScanLog, nullptr);
    EXPECT_EQ(doc.GetTitle(), "Untitled"); // a scan that began a new document
    EXPECT_TRUE(doc.m_bNewDocOnScan);
}

TEST_F(SkavoDocScan, PortNameIsMadeASafeFileName) {
    const struct {
        const char* port;
        const char* file;
    } cases[] = {{"/dev/ttyUSB0", "Skavo Latest Log._dev_ttyUSB0.vkl"},
                 {"../../etc/x", "Skavo Latest Log..._.._etc_x.vkl"},
                 {"COM 3\\x", "Skavo Latest Log.COM_3_x.vkl"},
                 {"", "Skavo Latest Log..vkl"}};
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    for (const auto& c : cases) {
        host.m_pref.m_strPort = c.port;
        ASSERT_TRUE(Begin()) << c.port;
        EXPECT_EQ(doc.m_strScanLogPath, LogPathFor(c.file).c_str()) << c.port;
        EXPECT_EQ(doc.GetTitle(), (std::string("Scanning(") + c.port + ")").c_str());
        EXPECT_TRUE(std::filesystem::exists(LogPathFor(c.file))) << c.port;
        Finish();
    }
    const std::string longPort(300, 'P');
    host.m_pref.m_strPort = longPort.c_str();
    ASSERT_TRUE(Begin());
    EXPECT_EQ(doc.m_strScanLogPath,
              LogPathFor(("Skavo Latest Log." + std::string(64, 'P') + ".vkl").c_str()).c_str());
    Finish();
}

TEST_F(SkavoDocScan, TwoAreaPlaneScanMakesTheObjectsAndTheLogReloadsToThem) {
    PlaneMode({BoxArea(0, 0, 30, 20, 10, 3), BoxArea(100, 0, 120, 10, 10, 2)});
    host.m_pref.m_bDispData = TRUE;
    ASSERT_TRUE(Begin());
    EXPECT_EQ(doc.m_nScanFirst, 0);
    FeedGrid(0, 0, 4, 3, 10);
    EXPECT_EQ(doc.m_nScanEnd, 1);
    BOOL done = FALSE;
    ASSERT_NE(Feed({Pt(100, 0, 7), Pt(110, 0, 8, 0), Pt(120, 0, 9)}, &done), nullptr);
    EXPECT_FALSE(done);
    ASSERT_NE(Feed(LineAt(100, 120, 10, 10, 7), &done), nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(doc.m_nScanEnd, 2);
    End(TRUE, nullptr);

    ASSERT_EQ(doc.GetObjectCount(), 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_bNewDocOnScan);
    C3DObject* first = doc.m_pObjects->GetAt(0);
    C3DObject* second = doc.m_pObjects->GetAt(1);
    EXPECT_EQ(ScanRows(*first).size(), 3u);
    EXPECT_EQ(ScanRows(*second)[0], "100,0,7 110,0,8E 120,0,9 ");
    // The areas went back to the driver, and the log holds the same rows.
    EXPECT_EQ(ScanFakeDriver().sent.count(0), 1u);
    ScanObjectList logged = ReloadLog();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(ScanRows(*logged[0]), ScanRows(*first));
    EXPECT_EQ(ScanRows(*logged[1]), ScanRows(*second));
}

TEST_F(SkavoDocScan, ScanCancelledAfterTwoLinesKeepsThemInDocumentAndLog) {
    PlaneMode({BoxArea(0, 0, 30, 40, 10, 5)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 4, 2, 10);
    End(FALSE, nullptr);
    ASSERT_EQ(doc.GetObjectCount(), 1);
    EXPECT_EQ(ScanRows(*doc.m_pObjects->GetAt(0)).size(), 2u);
    const std::string log = ReadBytes(static_cast<const char*>(doc.m_strScanLogPath));
    EXPECT_NE(log.find("\t}\r\n\tTime="), std::string::npos);
    ScanObjectList logged = ReloadLog();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(ScanRows(*logged[0]), ScanRows(*doc.m_pObjects->GetAt(0)));
}

TEST_F(SkavoDocScan, ScanIntoTheCurrentDocumentLogsTheObjectsAlreadyThere) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 4, 2, 10, 11);
    Finish();
    doc.m_bNewDocOnScan = FALSE;
    ASSERT_TRUE(Begin());
    EXPECT_EQ(doc.m_nScanFirst, 1);
    FeedGrid(0, 0, 4, 2, 10, 22);
    Finish();
    ASSERT_EQ(doc.GetObjectCount(), 2);
    ScanObjectList logged = ReloadLog();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(ScanRows(*logged[0]), ScanRows(*doc.m_pObjects->GetAt(0)));
    EXPECT_EQ(ScanRows(*logged[1]), ScanRows(*doc.m_pObjects->GetAt(1)));
}

// Before the first line arrives, the log on the disk holds the stream's head
// (and, for a scan into the current document, the objects already there):
// a program that dies then leaves a log that opens and says that it holds no
// line, or with those objects.
TEST_F(SkavoDocScan, TheLogReachesTheDiskWhenTheScanStarts) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    ASSERT_TRUE(Begin());
    const std::string head = ReadBytes(static_cast<const char*>(doc.m_strScanLogPath));
    FeedGrid(0, 0, 4, 2, 10, 11);
    Finish();
    doc.m_bNewDocOnScan = FALSE;
    ASSERT_TRUE(Begin());
    const std::string held = ReadBytes(static_cast<const char*>(doc.m_strScanLogPath));
    Finish();

    ASSERT_GE(head.size(), 5u);
    EXPECT_EQ(head.substr(head.size() - 5), "\r\n}\r\n") << "it ends with the header";
    const std::string copy = folder.Path("left.vkl");
    WriteBytes(copy, head);
    boxes.Clear();
    {
        CSkavoDoc opened;
        ASSERT_TRUE(opened.OpenDocumentFile(copy.c_str()));
        EXPECT_EQ(opened.GetObjectCount(), 0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.LastText(), NO_SCAN_LINES);
    }
    WriteBytes(copy, held);
    boxes.Clear();
    CSkavoDoc opened;
    ASSERT_TRUE(opened.OpenDocumentFile(copy.c_str()));
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_EQ(opened.GetObjectCount(), 1);
    EXPECT_EQ(ScanRows(*opened.m_pObjects->GetAt(0)), ScanRows(*doc.m_pObjects->GetAt(0)));
}

TEST_F(SkavoDocScan, ConnectionErrorsAreReportedAndNothingStarts) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{1, "Port not ready.\nPlease verify that the port is valid or is not in use by "
                     "another application."},
                 {2, "Cannot communicate with present scanner."},
                 {3, "File required by Skavo3 not found. Please Reinstall."}};
    AfxSetAppName("Skavo3");
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    for (const auto& c : cases) {
        boxes.Clear();
        host.errorCode = c.code;
        EXPECT_FALSE(Begin()) << c.code;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.code;
        EXPECT_EQ(boxes.LastText(), c.text);
        EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(doc.m_pScanLog, nullptr);
        EXPECT_EQ(doc.m_pObjects->GetPendingCount(), 0);
    }
}

TEST_F(SkavoDocScan, SilentScannerIsAskedAgainUntilTheUserGivesUp) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    ScanFakeDriver().silentLengthQueries = 1;
    boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Begin());
    EXPECT_EQ(ScanFakeDriver().lengthQueries, 2);
    EXPECT_EQ(boxes.LastText(), "Cannot communicate with present scanner.\n\nTry again?");
    FeedGrid(0, 0, 4, 1, 10);
    Finish();

    ScanFakeDriver().silentLengthQueries = 5;
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDNO);
    const CString title = doc.GetTitle();
    EXPECT_FALSE(Begin());
    EXPECT_EQ(doc.GetObjectCount(), 1); // the document was not touched
    EXPECT_EQ(doc.GetTitle(), title);
    EXPECT_EQ(doc.m_pScanLog, nullptr);
}

TEST_F(SkavoDocScan, MemoryTooLowAsksWhetherToScanAnyway) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    g_memory = {0, 0};
    boxes.QueueAnswer(IDCANCEL);
    doc.m_bNewDocOnScan = FALSE;
    EXPECT_FALSE(Begin());
    EXPECT_EQ(boxes.LastText(), "Memory will be too low for scanning with this setting.\nResize "
                                "the scanning area smaller or make the scanning pitch larger.");
    EXPECT_TRUE(doc.m_bNewDocOnScan);
    EXPECT_EQ(doc.m_pObjects->GetPendingCount(), 0); // nothing waits for the next scan
    EXPECT_EQ(doc.m_pScanLog, nullptr);

    boxes.QueueAnswer(IDOK);
    EXPECT_TRUE(Begin());
    Finish();
}

TEST_F(SkavoDocScan, MemoryFiguresBeyondThirtyTwoBitsDoNotWrap) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    // 4 GiB - 1 byte each: rounded up in 32 bits this wrapped to zero.
    g_memory = {0xFFFFFFFFull, 0xFFFFFFFFull};
    EXPECT_TRUE(Begin());
    EXPECT_TRUE(boxes.Calls().empty());
    Finish();
}

class SkavoDocScanQRN : public SkavoDocScan {
protected:
    SkavoDocScanQRN() {
        host.drvIf = &qrn;
        host.m_pref.m_bDispData = TRUE;
        PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
        g_memory = {0, PLENTY}; // fits only with the swap space
    }
    CScanFakeQRNDrvIf qrn;
    CScriptedCheckedBox question;
};

TEST_F(SkavoDocScanQRN, LiveDisplayWarningAnswersAndItsCheckBox) {
    question.answer = IDYES;
    ASSERT_TRUE(Begin());
    ASSERT_EQ(question.texts.size(), 1u);
    EXPECT_EQ(question.texts[0].rfind("It is likely that the scanning time", 0), 0u);
    EXPECT_FALSE(host.m_pref.m_bDispData);
    EXPECT_TRUE(host.m_bAskDispData);
    Finish();

    host.m_pref.m_bDispData = TRUE;
    question.answer = IDNO;
    question.tick = TRUE;
    ASSERT_TRUE(Begin());
    EXPECT_TRUE(host.m_pref.m_bDispData);
    EXPECT_FALSE(host.m_bAskDispData);
    Finish();

    // Not asked again once the box was ticked.
    ASSERT_TRUE(Begin());
    EXPECT_EQ(question.texts.size(), 2u);
    Finish();
}

TEST_F(SkavoDocScanQRN, LiveDisplayWarningCancelRefusesTheScan) {
    question.answer = IDCANCEL;
    EXPECT_FALSE(Begin());
    EXPECT_EQ(question.texts.size(), 1u);
    EXPECT_TRUE(host.m_pref.m_bDispData);
    EXPECT_TRUE(doc.m_bNewDocOnScan);
    EXPECT_EQ(doc.m_pScanLog, nullptr);
}

TEST_F(SkavoDocScanQRN, LiveDisplayWarningOnlyForQRNWithDisplayOnAndAskFlagSet) {
    question.answer = IDCANCEL; // a question would refuse the scan
    host.drvIf = &vek;
    EXPECT_TRUE(Begin());
    Finish();
    host.drvIf = &qrn;
    host.m_pref.m_bDispData = FALSE;
    EXPECT_TRUE(Begin());
    Finish();
    host.m_pref.m_bDispData = TRUE;
    host.m_bAskDispData = FALSE;
    EXPECT_TRUE(Begin());
    Finish();
    g_memory = {PLENTY, 0}; // fits in memory
    host.m_bAskDispData = TRUE;
    EXPECT_TRUE(Begin());
    Finish();
    EXPECT_TRUE(question.texts.empty());
}

TEST_F(SkavoDocScan, LogThatCannotBeCreatedStopsTheStart) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    std::filesystem::create_directories(LogPathFor("Skavo Latest Log.COM1.vkl"));
    doc.m_bNewDocOnScan = FALSE;
    EXPECT_FALSE(Begin());
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(doc.m_pScanLog, nullptr);
    EXPECT_TRUE(doc.m_bNewDocOnScan);
    EXPECT_EQ(doc.m_pObjects->GetPendingCount(), 0);
    EXPECT_EQ(doc.GetObjectCount(), 0);
}

// Where the objects and rows of a scan log become whole, from its lines: a
// row of all its points (the scans below log nothing else) is whole once
// its last point's line is; an object is read once its coordinate systems
// are.
struct LogLayout {
    struct Row {
        size_t firstPoint = 0; // where its first point's line is whole
        size_t lastPoint = 0;  // and its last one's
    };
    struct Block {
        size_t made = 0;
        std::vector<Row> rows; // rows with points only
    };
    std::vector<Block> blocks;
    std::vector<size_t> boundaries; // where the header or a block ends
};

LogLayout LayoutOf(const std::string& log) {
    LogLayout layout;
    enum class At { Preamble, TopLevel, Header, Params, Vertices, Rest } at = At::Preamble;
    bool coordSysNext = false;
    int pointsInRow = -1; // -1: no row open
    for (size_t start = 0; start < log.size();) {
        const size_t end = log.find("\r\n", start);
        std::string line = log.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
        const size_t whole = end + 1; // a lone CR ends a line
        if (at == At::Preamble || at == At::TopLevel) {
            if (line == "Header{") {
                at = At::Header;
            } else if (at == At::TopLevel) {
                layout.blocks.emplace_back();
                coordSysNext = true;
                at = At::Params;
            }
        } else if (at == At::Header) {
            if (line == "}") {
                layout.boundaries.push_back(whole);
                at = At::TopLevel;
            }
        } else if (coordSysNext) {
            layout.blocks.back().made = whole;
            coordSysNext = false;
        } else if (at == At::Params && line == "Vertices{") {
            at = At::Vertices;
            pointsInRow = -1;
        } else if (at == At::Vertices) {
            if (line == "S" || line == "}") {
                pointsInRow = 0;
                if (line == "}")
                    at = At::Rest;
            } else if (pointsInRow >= 0) {
                std::vector<LogLayout::Row>& rows = layout.blocks.back().rows;
                if (pointsInRow++ == 0)
                    rows.push_back({whole, whole});
                rows.back().lastPoint = whole;
            }
        } else if (line == "}") {
            layout.boundaries.push_back(whole);
            at = At::TopLevel;
        }
        start = end + 2;
    }
    return layout;
}

// The raw points of rows, without their valid marks (meshing a few rows may
// leave some vertices without facets, which clears their marks).
std::vector<std::string> RowPoints(const C3DObject& object, size_t rows) {
    std::vector<std::string> points = ScanRows(object);
    points.resize(std::min(rows, points.size()));
    for (std::string& row : points)
        row.erase(std::remove(row.begin(), row.end(), 'E'), row.end());
    return points;
}

TEST_F(SkavoDocScan, ALogLeftByAScanStoppedAnywhereOpensWithEveryCompleteLineAndSaysSo) {
    // Two scans into one document: the second logs the objects of the first
    // whole and its own (planes of kind 1) line by line. Rows of 60 points
    // make the log's buffer reach the file many times while the scan runs.
    PlaneMode({BoxArea(0, 0, 590, 190, 10, 20), BoxArea(1000, 0, 1590, 90, 10, 10)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 60, 20, 10, 11);
    FeedGrid(1000, 0, 60, 10, 10, 12);
    Finish();
    doc.m_bNewDocOnScan = FALSE;
    ASSERT_TRUE(Begin());
    const std::string logPath = static_cast<const char*>(doc.m_strScanLogPath);
    // What the file holds after each line: all a killed program leaves.
    std::vector<std::string> left = {ReadBytes(logPath)};
    const auto feedAndKeep = [&](int x0, int rows, int z) {
        for (int r = 0; r < rows; ++r) {
            ASSERT_NE(Feed(LineAt(x0, x0 + 590, 10, r * 10, z + r)), nullptr);
            if (ReadBytes(logPath).size() != left.back().size())
                left.push_back(ReadBytes(logPath));
        }
    };
    feedAndKeep(0, 20, 21);
    feedAndKeep(1000, 10, 22);
    Finish();
    const std::string whole = ReadBytes(logPath);
    ASSERT_EQ(doc.GetObjectCount(), 4);
    ASSERT_GE(left.size(), 5u);
    // And the whole log stopped between two of its lines and inside one.
    std::mt19937 random(27);
    for (int i = 0; i < 40; ++i) {
        const size_t at = std::uniform_int_distribution<size_t>(0, whole.size() - 2)(random);
        const size_t lineEnd = whole.find("\r\n", at) + 2;
        left.push_back(whole.substr(0, lineEnd));
        left.push_back(whole.substr(0, at + 1));
    }

    const LogLayout layout = LayoutOf(whole);
    ASSERT_EQ(layout.blocks.size(), 4u);
    const std::string cutPath = folder.Path("left.vkl");
    int opened = 0;
    int linesLeftOut = 0;
    for (const std::string& bytes : left) {
        const size_t length = bytes.size();
        if (length < layout.boundaries.front())
            continue; // not even the header: nothing to open
        SCOPED_TRACE("log cut after " + std::to_string(length) + " bytes");
        ASSERT_EQ(whole.compare(0, length, bytes), 0);
        WriteBytes(cutPath, bytes);
        boxes.Clear();
        CSkavoDoc log;
        ASSERT_TRUE(log.OpenDocumentFile(cutPath.c_str()));
        ++opened;
        size_t objects = 0;
        std::string cutObject; // the object whose line the log stops in
        size_t cutObjectRows = 0;
        for (size_t b = 0; b < layout.blocks.size(); ++b) {
            const LogLayout::Block& block = layout.blocks[b];
            if (block.made > length)
                break;
            ASSERT_LT(objects, static_cast<size_t>(log.GetObjectCount()));
            const auto& lines = block.rows;
            const size_t rows = static_cast<size_t>(
                std::count_if(lines.begin(), lines.end(),
                              [&](const LogLayout::Row& row) { return row.lastPoint <= length; }));
            if (rows < lines.size() && lines[rows].firstPoint <= length) {
                cutObject = log.m_pObjects->GetAt(static_cast<INT_PTR>(objects))->GetName();
                cutObjectRows = rows;
            }
            const C3DObject& read = *log.m_pObjects->GetAt(static_cast<INT_PTR>(objects));
            EXPECT_EQ(read.m_grid.GetSize(), static_cast<INT_PTR>(rows)) << "object " << b;
            EXPECT_EQ(RowPoints(read, rows),
                      RowPoints(*doc.m_pObjects->GetAt(static_cast<INT_PTR>(b)), rows))
                << "object " << b;
            ++objects;
        }
        EXPECT_EQ(log.GetObjectCount(), static_cast<int>(objects));
        // Said once, unless the log stops where a block ends; a line of which
        // some points were whole is named as left out.
        const bool atBoundary =
            std::any_of(layout.boundaries.begin(), layout.boundaries.end(),
                        [&](size_t end) { return length == end || length == end + 1; });
        ASSERT_EQ(boxes.Calls().size(), atBoundary ? 0u : 1u);
        EXPECT_EQ(log.IsModified(), atBoundary ? FALSE : TRUE);
        if (atBoundary)
            continue;
        if (cutObject.empty()) {
            EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
        } else {
            EXPECT_STREQ(boxes.LastText(), LineLeftOut(cutObject, cutObjectRows).c_str());
            ++linesLeftOut;
        }
    }
    EXPECT_GT(opened, 80);
    EXPECT_GT(linesLeftOut, 10);
}

TEST_F(SkavoDocScan, DeletingTheContentsClosesAnOpenLog) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 4, 1, 10);
    doc.DeleteContents();
    EXPECT_EQ(doc.m_pScanLog, nullptr);
    // Closed means flushed: the row is in the file.
    const std::string log = ReadBytes(static_cast<const char*>(doc.m_strScanLogPath));
    EXPECT_NE(log.find("\t\t0,0,50\r\n"), std::string::npos);
}

// Its own suite, run before the others in a process of its own: the death
// test copies the process, which must have no other thread then.
class SkavoDocScanDeathTest : public SkavoDocScan {};

// The program dies (killed: nothing of it runs any more) after the document
// took 11 of a surface's 12 lines. The log it leaves holds those 11 lines
// whole and nothing after them: each reached the file when it was logged.
TEST_F(SkavoDocScanDeathTest, ALogLeftByAKilledProgramHoldsEveryLineTaken) {
    // The child is a copy of this process: it writes to this test's folder,
    // this process's temporary folder, made before the child is.
    GTEST_FLAG_SET(death_test_style, "fast");
    constexpr int kRows = 12;
    constexpr int kTaken = 11;
    const std::string logPath = LogPathFor("Skavo Latest Log.COM1.vkl");
    PlaneMode({BoxArea(0, 0, 390, 110, 10, kRows)});
    const auto line = [](int r) { return LineAt(0, 390, 10, r * 10, 100 + r); };
    EXPECT_EXIT(
        {
            if (Begin()) {
                for (int r = 0; r < kTaken && Feed(line(r)) != nullptr; ++r) {
                }
            }
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    std::string lines = "\tVertices{\r\n\t\t" + std::to_string(kRows) + "\r\n";
    for (int r = 0; r < kTaken; ++r) {
        lines += "\t\tS\r\n";
        for (const tagSCAN_POINT& p : line(r)) {
            lines += "\t\t" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                     std::to_string(p.z) + "\r\n";
        }
    }
    const std::string left = ReadBytes(logPath);
    ASSERT_GE(left.size(), lines.size());
    EXPECT_EQ(left.compare(left.size() - lines.size(), lines.size(), lines), 0)
        << "the log ends with:\n"
        << left.substr(left.size() > 200 ? left.size() - 200 : 0);
}

} // namespace

namespace {

// A plane rescan of the areas over the document's first surface, with
// "RescanAlloc" as given; the k-th area is picked on that surface.
class SkavoDocRescan : public SkavoDocScan {
protected:
    SkavoDocRescan() {
        PlaneMode({BoxArea(0, 0, 90, 90, 10, 10)});
        EXPECT_TRUE(Begin());
        FeedGrid(0, 0, 10, 10, 10);
        Finish();
        source = doc.m_pObjects->GetAt(0);
        host.m_pref.m_nRescanAlloc = 1;
    }

    // Starts the rescan of the areas into the current document.
    void BeginRescan(const std::vector<tagSCAN_AREA>& areas) {
        rescanBlock = std::make_unique<ScanBlock>(0, areas);
        picked = std::make_unique<CScanAreaParamArray>();
        picked->m_nMode = 0;
        picked->m_modeInfo = mode;
        for (const tagSCAN_AREA& area : areas) {
            auto* copy = static_cast<tagSCAN_AREA*>(std::malloc(sizeof(tagSCAN_AREA)));
            *copy = area;
            picked->push_back({ScanAreaPtr(copy), source});
        }
        doc.m_bNewDocOnScan = FALSE;
        ASSERT_TRUE(Begin(rescanBlock.get()));
    }

    C3DRectObject* Source() const { return dynamic_cast<C3DRectObject*>(source); }

    C3DObject* source = nullptr;
    std::unique_ptr<ScanBlock> rescanBlock;
    std::unique_ptr<CScanAreaParamArray> picked;
};

TEST_F(SkavoDocRescan, NewSurfacesGoUnderTheirSourceAndTooSmallOnesAreDropped) {
    BeginRescan({BoxArea(20, 20, 60, 60, 5, 9), BoxArea(20, 70, 30, 80, 5, 3)});
    FeedGrid(20, 20, 9, 9, 5, 60);
    FeedGrid(20, 70, 3, 3, 5, 60);
    End(TRUE, picked.get());

    ASSERT_EQ(doc.GetObjectCount(), 1);
    EXPECT_EQ(doc.m_pObjects->GetAt(0), source);
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    C3DRectObject* child = Source()->m_subScans[0];
    EXPECT_EQ(child->m_pParent, Source());
    EXPECT_STREQ(child->GetGroupName(), "\x01"
                                        "0"); // its tree path below surface 0
    EXPECT_TRUE(child->HasMinimumGrid());
}

TEST_F(SkavoDocRescan, FailedRescanDropsItsLastObjectBeforeTheMerge) {
    BeginRescan({BoxArea(20, 20, 40, 40, 5, 5), BoxArea(50, 50, 70, 70, 5, 5)});
    FeedGrid(20, 20, 5, 5, 5, 60);
    FeedGrid(50, 50, 5, 4, 5, 60);
    End(FALSE, picked.get());
    ASSERT_EQ(doc.GetObjectCount(), 1);
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    EXPECT_EQ(Source()->m_subScans[0]->GetAreaParam()->x1, 20);
}

// Every facet of a surface as the sorted list of its corners' raw points.
std::vector<std::vector<std::tuple<int, int, int>>> FacetCorners(const C3DRectObject& surface) {
    std::vector<std::vector<std::tuple<int, int, int>>> facets;
    for (INT_PTR i = 0; i < surface.m_facets.GetSize(); ++i) {
        const CFacet& facet = surface.m_facets[i];
        std::vector<std::tuple<int, int, int>> corners;
        for (int k = 0; k < facet.GetCornerCount(); ++k) {
            const tagPOINT3D& p = facet.m_pVertex[k]->m_ptRaw;
            corners.emplace_back(p.x, p.y, p.z);
        }
        facets.push_back(corners);
    }
    std::sort(facets.begin(), facets.end());
    return facets;
}

TEST_F(SkavoDocRescan, LaterScanOnItsOwnKeepsEarlierSubScansCutAndStitched) {
    BeginRescan({BoxArea(20, 20, 60, 60, 5, 9)});
    FeedGrid(20, 20, 9, 9, 5, 60);
    End(TRUE, picked.get());
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    const auto parentFacets = FacetCorners(*Source());
    const auto childFacets = FacetCorners(*Source()->m_subScans[0]);

    // A scan of another area that stays an object of its own.
    doc.SetModifiedFlag(FALSE);
    host.m_pref.m_nRescanAlloc = 0;
    BeginRescan({BoxArea(70, 70, 85, 85, 5, 4)});
    FeedGrid(70, 70, 4, 4, 5, 60);
    End(TRUE, picked.get());
    ASSERT_EQ(doc.GetObjectCount(), 2);
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    EXPECT_EQ(FacetCorners(*Source()), parentFacets);
    EXPECT_EQ(FacetCorners(*Source()->m_subScans[0]), childFacets);

    doc.Undo();
    ASSERT_EQ(doc.GetObjectCount(), 1);
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    EXPECT_EQ(FacetCorners(*Source()), parentFacets);
    EXPECT_EQ(FacetCorners(*Source()->m_subScans[0]), childFacets);
}

TEST_F(SkavoDocRescan, WithoutRescanAllocTheNewObjectsStayOnTheirOwn) {
    host.m_pref.m_nRescanAlloc = 0;
    BeginRescan({BoxArea(20, 20, 40, 40, 5, 5)});
    FeedGrid(20, 20, 5, 5, 5, 60);
    End(TRUE, picked.get());
    EXPECT_EQ(doc.GetObjectCount(), 2);
    EXPECT_TRUE(Source()->m_subScans.empty());
}

} // namespace

namespace {

// The records of the newest undo step, which must delete added scans.
std::vector<std::pair<int, std::string>> DelScanRecords(const CSkavoDoc& doc) {
    std::vector<std::pair<int, std::string>> records;
    const CUndoStackCell* cell = doc.m_undo.GetCell(doc.m_undo.GetCur());
    EXPECT_EQ(cell->m_nType, UNDO_DEL_SCAN);
    const auto& param = cell->GetParam<CUndoParam_DelScan>();
    for (INT_PTR i = 0; i < param.GetSize(); ++i) {
        EXPECT_TRUE(param.GetAt(i).bDelete);
        records.emplace_back(param.GetAt(i).nIndex,
                             static_cast<const char*>(param.GetAt(i).strGroup));
    }
    return records;
}

TEST_F(SkavoDocScan, OneUndoRemovesAScanThatCameWithItsAreaList) {
    host.m_pref.m_nRescanAlloc = 0;
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2), BoxArea(100, 0, 130, 10, 10, 2)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 4, 2, 10);
    FeedGrid(100, 0, 4, 2, 10);
    CScanAreaParamArray none;
    none.m_modeInfo = mode;
    End(TRUE, &none);
    ASSERT_EQ(doc.GetObjectCount(), 2);
    EXPECT_EQ(doc.m_undo.GetCount(), 1);
    EXPECT_EQ(DelScanRecords(doc), (std::vector<std::pair<int, std::string>>{{0, ""}, {1, ""}}));
    doc.Undo();
    EXPECT_EQ(doc.GetObjectCount(), 0);
}

TEST_F(SkavoDocScan, ScanWithoutAreaListRecordsNoUndoStep) {
    PlaneMode({BoxArea(0, 0, 30, 10, 10, 2)});
    ASSERT_TRUE(Begin());
    FeedGrid(0, 0, 4, 2, 10);
    Finish();
    EXPECT_EQ(doc.GetObjectCount(), 1);
    EXPECT_EQ(doc.m_undo.GetCount(), 0);
}

TEST_F(SkavoDocRescan, OneUndoTakesTheMergedRescanOutOfItsSource) {
    BeginRescan({BoxArea(20, 20, 60, 60, 5, 9), BoxArea(20, 70, 30, 80, 5, 3)});
    FeedGrid(20, 20, 9, 9, 5, 60);
    FeedGrid(20, 70, 3, 3, 5, 60);
    End(TRUE, picked.get());
    ASSERT_EQ(Source()->m_subScans.size(), 1u);
    // Only the kept object, at its place in the whole tree.
    EXPECT_EQ(DelScanRecords(doc),
              (std::vector<std::pair<int, std::string>>{{1, std::string("\x01") + "0"}}));
    doc.Undo();
    ASSERT_EQ(doc.GetObjectCount(), 1);
    EXPECT_TRUE(dynamic_cast<C3DRectObject*>(doc.m_pObjects->GetAt(0))->m_subScans.empty());
}

TEST_F(SkavoDocRescan, NoUndoStepWhenNoNewSurfaceSurvives) {
    const INT_PTR steps = doc.m_undo.GetCount();
    BeginRescan({BoxArea(20, 70, 30, 80, 5, 3)});
    FeedGrid(20, 70, 3, 3, 5, 60);
    End(TRUE, picked.get());
    EXPECT_TRUE(Source()->m_subScans.empty());
    EXPECT_EQ(doc.GetObjectCount(), 1);
    EXPECT_EQ(doc.m_undo.GetCount(), steps);
}

TEST_F(SkavoDocRescan, TableModeKeepsTheNewObjectsAndUndoesThemOneByOne) {
    BeginRescan({BoxArea(20, 20, 40, 40, 5, 5)});
    picked->m_modeInfo.RotateAxis = 1; // a mode with a turning table never merges
    FeedGrid(20, 20, 5, 5, 5, 60);
    End(TRUE, picked.get());
    ASSERT_EQ(doc.GetObjectCount(), 2);
    EXPECT_EQ(DelScanRecords(doc).size(), 1u);
    EXPECT_EQ(DelScanRecords(doc)[0].first, 1);
    doc.Undo();
    EXPECT_EQ(doc.GetObjectCount(), 1);
}

} // namespace

namespace {

// Every vertex of the container at the world position the object rotation
// gives its raw steps (an invalid one with raw z 0).
bool EveryVertexPlaced(C3DObjComplex& objects) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const C3DObject& object = *objects[i];
        for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
            const CVertexArray& row = *object.m_grid.GetAt(r);
            for (INT_PTR k = 0; k < row.GetSize(); ++k) {
                const CVertex& v = row.GetAt(k);
                tagPOINT3D raw = v.m_ptRaw;
                if (!v.IsValid())
                    raw.z = 0;
                VECTORF expected{};
                object.RawToWorld(&raw, &expected, objects.m_objRot);
                if (expected.x != v.m_vWorld.x || expected.y != v.m_vWorld.y ||
                    expected.z != v.m_vWorld.z)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// The live display places and meshes only what each line brings; what the
// scan leaves (objects, and the project saved from them) is byte for byte
// what a scan without live display leaves.
TEST_F(SkavoDocScan, LiveDisplayLeavesTheProjectOfAScanWithout) {
    const struct {
        BOOL dispData, fast, triangles;
    } cases[] = {{FALSE, FALSE, FALSE},
                 {TRUE, FALSE, FALSE},
                 {TRUE, TRUE, FALSE},
                 {FALSE, FALSE, TRUE},
                 {TRUE, FALSE, TRUE}};
    std::vector<std::string> projects;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dispData << c.fast << c.triangles);
        host.m_pref.m_bDispData = c.dispData;
        host.m_pref.m_bDispDataFast = c.fast;
        host.m_pref.m_bTriangle = c.triangles;
        PlaneMode({BoxArea(0, 0, 90, 50, 10, 6), BoxArea(200, 0, 250, 30, 10, 4)});
        ASSERT_TRUE(Begin());
        const float rot[3] = {30.0f, -10.0f, 20.0f};
        std::copy(std::begin(rot), std::end(rot), doc.m_pObjects->m_objRot);
        for (const auto& [x1, x2, lines] : {std::tuple{0, 90, 6}, std::tuple{200, 250, 4}}) {
            for (int r = 0; r < lines; ++r) {
                std::vector<tagSCAN_POINT> line = LineAt(x1, x2, 10, r * 10, 0);
                for (size_t i = 0; i < line.size(); ++i) {
                    line[i].z = 100 + static_cast<int>((i * 3 + r * 5) % 9);
                    line[i].bValid = (i + r) % 5 == 2 ? 0 : 1;
                }
                ASSERT_NE(Feed(line), nullptr);
                if (c.dispData) {
                    EXPECT_TRUE(EveryVertexPlaced(*doc.m_pObjects)) << "line " << r;
                }
            }
        }
        End(TRUE);
        for (INT_PTR i = 0; i < doc.m_pObjects->GetSize(); ++i)
            (*doc.m_pObjects)[i]->m_nScanTime = 0; // wall-clock seconds
        const std::string path = folder.Path("scan.vkj");
        ASSERT_TRUE(doc.DoSave(path.c_str()));
        projects.push_back(ReadBytes(path));
        doc.SetModifiedFlag(FALSE);
    }
    for (size_t k = 1; k < projects.size(); ++k) {
        const size_t reference = cases[k].triangles ? 3 : 0;
        if (k != reference) {
            EXPECT_EQ(projects[k], projects[reference]) << "case " << k;
        }
    }
    EXPECT_NE(projects[0], projects[3]); // the triangle rule did make a difference
}
