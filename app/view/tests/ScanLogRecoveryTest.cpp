// Scan logs of real scans, as a program that dies leaves them. The real
// driver libraries of both families scan their simulated machines into the
// program's view and document (plane and rotary scans of each family, small
// areas and the areas and pitches the drivers start with, and a line scan);
// each log, cut right after a line's last point, inside a line, inside a
// point's text and right after a row marker, opens with exactly the complete
// lines before the cut and the message that says what was kept, and the
// opened document saves and reopens with those points. Then the program is
// killed while it scans, also before its first line: its log opens with
// every line the document took.
#include "ScanEndToEndFixture.h"

#include "document/tests/OpenMessages.h"
#include "document/tests/ScanRows.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/tests/ScopedEnv.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Family { VEK, QRN };

// The type of a display buffer that shows points.
constexpr int kPointsBuffer = 0;

// One scan of a simulated machine: the driver's mode, its area (none: the
// block the driver starts with) and the scan kind the program asks for (1
// for a line scan). A scan of many lines is stopped by the program after a
// few.
struct RealScan {
    const char* name;
    Family family;
    const char* firmware; // the family-VEK machine
    int mode;
    std::optional<tagSCAN_AREA> area;
    int scanKind;
    int pointsPerLine;      // as the machine sends them
    int stopAfterLines = 0; // 0: the whole area
};

tagSCAN_AREA Along(tagSCAN_AREA area, int direction, int surfaceAngle = 0) {
    area.nDirection = direction;
    area.nSurfaceAngle = surfaceAngle;
    return area;
}

// Plane and rotary scans of both families and a line scan; small areas.
const RealScan kPlaneVek{
    "VekPlane", Family::VEK, "V1.00 VEK-0", 0, MakeBoxArea(0, 0, 100, 50, 400, 10, 10), 0, 11};
const RealScan kRotaryVek{"VekRotary",
                          Family::VEK,
                          "V1.00 VEK-0R",
                          0,
                          MakeBoxArea(2000, 0, 2400, 500, -800, 50, 100),
                          0,
                          9};
const RealScan kRotaryQrn{
    "QrnRotary", Family::QRN, nullptr, 0, Along(MakeBoxArea(0, 40, 1800, 200, 0, 100, 40), 1),
    0,           19};
const RealScan kPlaneQrn{
    "QrnPlane", Family::QRN, nullptr, 1, Along(MakeBoxArea(-200, 0, 200, 30, 0, 40, 10), 1, 90),
    0,          11};
// Three lines of the plane machine, which a line scan puts in one row.
const RealScan kLineVek{
    "VekLine", Family::VEK, "V1.00 VEK-0", 0, MakeBoxArea(0, 20, 100, 40, 400, 10, 10), 1, 11};
// The drivers' own first areas, stopped after three lines: the family-QRN
// rotary scan over the whole turn of 3600 steps at a pitch of 5 (720 points,
// the turn's end being its start), the family-VEK plane (0 to 12192 at 40)
// and rotary scans (heights 0 to 8000 at 40, the turntable's 1800 steps at 5).
constexpr int kStoppedAfter = 3;
const RealScan kRotaryQrnDefault{"QrnRotaryDefault", Family::QRN, nullptr, 0,
                                 std::nullopt,       0,           720,     kStoppedAfter};
const RealScan kPlaneVekDefault{"VekPlaneDefault", Family::VEK, "V1.00 VEK-0", 0,
                                std::nullopt,      0,           305,           kStoppedAfter};
const RealScan kRotaryVekDefault{
    "VekRotaryDefault", Family::VEK, "V1.00 VEK-0R", 0, std::nullopt, 0, 201, kStoppedAfter};

bool IsSurface(const C3DObject& object) {
    return dynamic_cast<const C3DRectObject*>(&object) != nullptr;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One line of a log: where it starts, where it ends (past its CR LF) and
// its text without tabs.
struct LogLine {
    size_t start = 0;
    size_t end = 0;
    std::string text;
};

// The rows of a log's one object block: where each row marker ends and the
// lines of its points.
struct LoggedRow {
    size_t marker = 0;
    std::vector<LogLine> points;
};

std::vector<LoggedRow> LoggedRows(const std::string& log) {
    std::vector<LoggedRow> rows;
    bool inVertices = false;
    bool countNext = false;
    for (size_t start = 0; start < log.size();) {
        const size_t lineEnd = log.find("\r\n", start);
        LogLine line{start, lineEnd + 2, log.substr(start, lineEnd - start)};
        line.text.erase(std::remove(line.text.begin(), line.text.end(), '\t'), line.text.end());
        start = line.end;
        if (line.text == "Vertices{") {
            inVertices = countNext = true;
        } else if (countNext) {
            countNext = false; // the count line
        } else if (inVertices && line.text == "}") {
            inVertices = false;
        } else if (inVertices && line.text == "S") {
            rows.push_back({line.end, {}});
        } else if (inVertices) {
            rows.back().points.push_back(line);
        }
    }
    return rows;
}

// A place to cut a log, and why.
struct Cut {
    std::string where;
    size_t length;
};

// For every line the machine sent (a row of a surface; a run of the area's
// points per line in a line scan's one row): right after its row marker,
// inside its first point's text, right after its first point, inside its
// last point's text and right after its last point.
std::vector<Cut> CutsOf(const std::vector<LoggedRow>& rows, size_t pointsPerLine) {
    std::vector<Cut> cuts;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<LogLine>& points = rows[r].points;
        cuts.push_back({"after the marker of row " + std::to_string(r), rows[r].marker});
        for (size_t first = 0; first < points.size(); first += pointsPerLine) {
            const size_t last = std::min(first + pointsPerLine, points.size()) - 1;
            const std::string line =
                "row " + std::to_string(r) + ", points " + std::to_string(first) + "-";
            const LogLine& a = points[first];
            const LogLine& b = points[last];
            cuts.push_back({"inside the first point's text, " + line, a.start + 3});
            cuts.push_back({"after the first point, " + line, a.end});
            cuts.push_back({"inside the last point's text, " + line, (b.start + b.end) / 2});
            cuts.push_back({"after the last point, " + line, b.end});
        }
    }
    return cuts;
}

// The rows of an object without invalid marks (meshing a few rows may leave
// vertices without facets, which clears their marks).
std::vector<std::string> PointRows(const C3DObject& object) {
    std::vector<std::string> rows = ScanRows(object);
    for (std::string& row : rows)
        row.erase(std::remove(row.begin(), row.end(), 'E'), row.end());
    return rows;
}

// What a log cut at a length must open with: the complete rows of a
// surface, every whole point of a line scan; and whether a surface's line
// of which some points were whole was left out.
struct Kept {
    std::vector<std::string> rows;
    bool lineLeftOut = false;
};

Kept KeptOf(const std::vector<LoggedRow>& logged, const C3DObject& scanned, size_t length) {
    const std::vector<std::string> scannedRows = PointRows(scanned);
    Kept kept;
    for (size_t r = 0; r < logged.size(); ++r) {
        if (logged[r].marker > length)
            break;
        const auto& points = logged[r].points;
        const auto whole = static_cast<size_t>(std::count_if(
            points.begin(), points.end(), [&](const LogLine& p) { return p.end <= length; }));
        if (whole == 0)
            break;
        if (whole == points.size()) {
            kept.rows.push_back(scannedRows[r]);
            continue;
        }
        if (IsSurface(scanned)) {
            kept.lineLeftOut = true;
        } else {
            // The first points of the row, each "x,y,z" and a blank.
            std::string row = scannedRows[r];
            size_t end = 0;
            for (size_t i = 0; i < whole; ++i)
                end = row.find(' ', end) + 1;
            row.resize(end);
            kept.rows.push_back(row);
        }
        break;
    }
    return kept;
}

// A document that takes scan lines until it has the given number, and then
// ends the scan at the next: it refuses that line (the scan stops, as when
// the user stops it) or dies at once (killed: nothing of it runs any more,
// and its log is left as it stands).
class CEndsAfterLinesDoc : public CSkavoDoc {
public:
    enum class End { Stop, Kill };
    CEndsAfterLinesDoc(int lines, End end) : m_nLeft(lines), m_end(end) {}

protected:
    C3DObject* IntakeScanLine(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                              BOOL bDropOffPitch) override {
        if (m_nLeft == 0) {
            if (m_end == End::Kill)
                std::raise(SIGKILL);
            return nullptr;
        }
        --m_nLeft;
        return CSkavoDoc::IntakeScanLine(pPoints, nBytes, pObjectDone, bDropOffPitch);
    }

private:
    int m_nLeft;
    End m_end;
};

class ScanLogRecovery : public ScanEndToEndFixture {
protected:
    // Scans the area of the mode on the family's simulated machine through
    // the program's view and document.
    void Scan(const RealScan& scan) {
        if (scan.family == Family::VEK) {
            VekSimConfig config;
            config.firmware = scan.firmware;
            ASSERT_NO_FATAL_FAILURE(Connect(scan.area, config));
        } else {
            QrnSimConfig config;
            config.invalidEvery = 7; // some points without a measurement
            ASSERT_NO_FATAL_FAILURE(ConnectQrn(scan.area, config));
        }
        if (scan.area) {
            std::vector<int32_t> block = MakeScanBlock({*scan.area});
            block[1] = scan.scanKind;
            ASSERT_TRUE(
                DrvIf()->SetScanParam(scan.mode, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
        }
        ASSERT_TRUE(DrvIf()->DoScanning(scan.mode, nullptr));
        ASSERT_TRUE(WaitForScanEnd());
    }

    // Scans as Scan does; a scan that tells after how many lines to stop is
    // stopped there by the program.
    void ScanStoppedAsGiven(const RealScan& scan) {
        if (scan.stopAfterLines > 0) {
            const int lines = scan.stopAfterLines;
            m_newDocument = [lines] {
                return new CEndsAfterLinesDoc(lines, CEndsAfterLinesDoc::End::Stop);
            };
        }
        ASSERT_NO_FATAL_FAILURE(Scan(scan));
    }

    // Opens the bytes as a log of the temporary folder, as File > Open does.
    void Open(CSkavoDoc& doc, const std::string& bytes) {
        const std::string path = m_folder.Path("opened.vkl");
        WriteFile(path, bytes);
        m_boxes.Clear();
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    }

    // Saves the document as a project and opens that: it holds the same
    // points (a surface without any, which a project does not keep, aside)
    // and says nothing.
    void ExpectSavedAndReopenedAlike(CSkavoDoc& doc) {
        const std::string path = m_folder.Path("saved.vkj");
        ASSERT_TRUE(doc.DoSave(path.c_str()));
        m_boxes.Clear();
        CSkavoDoc reopened;
        ASSERT_TRUE(reopened.OpenDocumentFile(path.c_str()));
        EXPECT_TRUE(m_boxes.Calls().empty());
        std::vector<std::vector<std::string>> saved, read;
        for (INT_PTR i = 0; i < doc.m_pObjects->GetSize(); ++i) {
            const C3DObject& object = *doc.m_pObjects->GetAt(i);
            if (!IsSurface(object) || object.m_grid.GetSize() > 0)
                saved.push_back(ScanRows(object));
        }
        for (INT_PTR i = 0; i < reopened.m_pObjects->GetSize(); ++i)
            read.push_back(ScanRows(*reopened.m_pObjects->GetAt(i)));
        EXPECT_EQ(read, saved);
    }

    // The scan logs go to a temporary folder of the test's own.
    bool m_bFolderMade = std::filesystem::create_directories(m_folder.Path("temp"));
    ScopedEnv m_tmp{{"TMPDIR", m_folder.Path("temp").c_str()}};
    ScriptedMessageBox m_boxes;
};

class RealScanLogs : public ScanLogRecovery, public testing::WithParamInterface<RealScan> {};

TEST_P(RealScanLogs, CutAnywhereOpenWithTheirCompleteLinesAndSaySo) {
    const RealScan& scan = GetParam();
    ASSERT_NO_FATAL_FAILURE(ScanStoppedAsGiven(scan));
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    const C3DObject& scanned = *Doc()->m_pObjects->GetAt(0);
    EXPECT_EQ(dynamic_cast<const C3DLineObject*>(&scanned) != nullptr, scan.scanKind == 1);
    const std::string log = ReadFile(static_cast<const char*>(Doc()->m_strScanLogPath));
    const std::vector<LoggedRow> logged = LoggedRows(log);
    ASSERT_EQ(logged.size(), static_cast<size_t>(scanned.m_grid.GetSize()));
    if (scan.stopAfterLines > 0) {
        ASSERT_EQ(logged.size(), static_cast<size_t>(scan.stopAfterLines));
    }
    for (const LoggedRow& row : logged) {
        if (IsSurface(scanned)) {
            ASSERT_EQ(row.points.size(), static_cast<size_t>(scan.pointsPerLine));
        }
    }
    int linesLeftOut = 0;
    for (const Cut& cut : CutsOf(logged, static_cast<size_t>(scan.pointsPerLine))) {
        SCOPED_TRACE(cut.where);
        CSkavoDoc opened;
        ASSERT_NO_FATAL_FAILURE(Open(opened, log.substr(0, cut.length)));
        ASSERT_EQ(opened.GetObjectCount(), 1);
        const C3DObject& read = *opened.m_pObjects->GetAt(0);
        const Kept kept = KeptOf(logged, scanned, cut.length);
        EXPECT_EQ(PointRows(read), kept.rows);
        ASSERT_EQ(m_boxes.Calls().size(), 1u);
        if (kept.lineLeftOut)
            EXPECT_STREQ(m_boxes.LastText(), LineLeftOut(read.GetName(), kept.rows.size()).c_str());
        else if (kept.rows.empty())
            EXPECT_STREQ(m_boxes.LastText(), NO_SCAN_LINES);
        else
            EXPECT_STREQ(m_boxes.LastText(), ENDED_EARLY);
        linesLeftOut += kept.lineLeftOut ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(ExpectSavedAndReopenedAlike(opened));
    }
    // Only a surface's line is ever left out.
    EXPECT_EQ(linesLeftOut > 0, IsSurface(scanned));
    // The whole log opens without a word.
    CSkavoDoc whole;
    ASSERT_NO_FATAL_FAILURE(Open(whole, log));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(PointRows(*whole.m_pObjects->GetAt(0)), PointRows(scanned));
}

INSTANTIATE_TEST_SUITE_P(Scans, RealScanLogs,
                         testing::Values(kPlaneVek, kRotaryVek, kRotaryQrn, kPlaneQrn, kLineVek,
                                         kRotaryQrnDefault, kPlaneVekDefault, kRotaryVekDefault),
                         [](const testing::TestParamInfo<RealScan>& info) {
                             return std::string(info.param.name);
                         });

// A log cut right after its first line, as a program killed then leaves it,
// of a plane and a rotary scan of each family. The one line makes no facet;
// its measured points stay valid all the same: the view shows them as
// points, and a project saved from it and a point-cloud export hold them.
class OneLineScanLogs : public ScanLogRecovery, public testing::WithParamInterface<RealScan> {};

// The first row of the log as ScanRows gives a row: each point "x,y,z",
// then "E" when it was logged without a measurement.
std::string FirstLoggedRow(const std::vector<LoggedRow>& logged) {
    std::string row;
    for (const LogLine& point : logged.front().points) {
        const bool invalid = point.text.rfind("E ", 0) == 0;
        row += invalid ? point.text.substr(2) + "E " : point.text + " ";
    }
    return row;
}

// The valid points of the object's first row.
std::vector<const CVertex*> ValidPointsOfFirstRow(const C3DObject& object) {
    std::vector<const CVertex*> valid;
    const CVertexArray& row = *object.m_grid[0];
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        if (row.GetAt(i).IsValid())
            valid.push_back(&row.GetAt(i));
    }
    return valid;
}

TEST_P(OneLineScanLogs, KeepTheirPointsValidShownSavedAndExported) {
    const RealScan& scan = GetParam();
    ASSERT_NO_FATAL_FAILURE(ScanStoppedAsGiven(scan));
    const std::string log = ReadFile(static_cast<const char*>(Doc()->m_strScanLogPath));
    const std::vector<LoggedRow> logged = LoggedRows(log);
    ASSERT_FALSE(logged.empty());
    ASSERT_EQ(logged[0].points.size(), static_cast<size_t>(scan.pointsPerLine));
    const std::vector<std::string> line{FirstLoggedRow(logged)};

    CSkavoDoc opened;
    ASSERT_NO_FATAL_FAILURE(Open(opened, log.substr(0, logged[0].points.back().end)));
    EXPECT_STREQ(m_boxes.LastText(), ENDED_EARLY);
    ASSERT_EQ(opened.GetObjectCount(), 1);
    const C3DObject& read = *opened.m_pObjects->GetAt(0);
    ASSERT_TRUE(IsSurface(read));
    EXPECT_EQ(ScanRows(read), line) << "as measured";
    const std::vector<const CVertex*> valid = ValidPointsOfFirstRow(read);
    ASSERT_FALSE(valid.empty());

    {
        // Shown: one buffer of points, holding every valid point.
        CGLViewVertexBufferCtrl buffers;
        ASSERT_TRUE(opened.DrawObjects(&buffers, FALSE, FALSE, TRUE));
        ASSERT_EQ(buffers.GetCount(), 1);
        IGLViewVertexBuffer* shown = *buffers.Begin();
        EXPECT_EQ(shown->GetType(), kPointsBuffer);
        EXPECT_EQ(shown->GetVertexArray()->GetCount(), static_cast<int>(valid.size()));
        for (const CVertex* point : valid)
            EXPECT_NE(point->m_pViewVertex, nullptr);
        opened.m_pObjects->ForgetDisplay();
        opened.m_pObjects->GetAt(0)->ClearVertexViews();
    }

    // Saved as a project and opened again: the same points, valid alike.
    const std::string project = m_folder.Path("one line.vkj");
    ASSERT_TRUE(opened.DoSave(project.c_str()));
    m_boxes.Clear();
    CSkavoDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(project.c_str()));
    EXPECT_TRUE(m_boxes.Calls().empty());
    ASSERT_EQ(reopened.GetObjectCount(), 1);
    EXPECT_EQ(ScanRows(*reopened.m_pObjects->GetAt(0)), line);

    // Exported as a point cloud: a line per valid point.
    const std::string cloud = m_folder.Path("one line.txt");
    const int comma = 0;
    ASSERT_TRUE(opened.ExportPointCloud(cloud.c_str(), &comma, FALSE, nullptr, nullptr));
    std::string expected;
    for (const CVertex* point : valid) {
        char text[128];
        std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f\r\n", point->m_vWorld.x, point->m_vWorld.y,
                      point->m_vWorld.z);
        expected += text;
    }
    EXPECT_EQ(ReadFile(cloud), expected);
}

// The QRN rotary scan over its whole default turn: 720 points in its line.
INSTANTIATE_TEST_SUITE_P(Scans, OneLineScanLogs,
                         testing::Values(kPlaneVek, kRotaryVek, kPlaneQrn, kRotaryQrnDefault),
                         [](const testing::TestParamInfo<RealScan>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScanLogRecovery, ALogOfOnlyItsHeadOrOneLineOpensWithWhatItHolds) {
    ASSERT_NO_FATAL_FAILURE(Scan(kPlaneVek));
    const std::string log = ReadFile(static_cast<const char*>(Doc()->m_strScanLogPath));
    const std::vector<LoggedRow> logged = LoggedRows(log);
    ASSERT_GE(logged.size(), 2u);
    // Its head: the header, before the object's first line arrived.
    CSkavoDoc head;
    ASSERT_NO_FATAL_FAILURE(Open(head, log.substr(0, log.find("RectScan{"))));
    EXPECT_EQ(head.GetObjectCount(), 0);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), NO_SCAN_LINES);
    // One line.
    CSkavoDoc one;
    ASSERT_NO_FATAL_FAILURE(Open(one, log.substr(0, logged[0].points.back().end)));
    ASSERT_EQ(one.GetObjectCount(), 1);
    EXPECT_EQ(PointRows(*one.m_pObjects->GetAt(0)),
              std::vector<std::string>{PointRows(*Doc()->m_pObjects->GetAt(0))[0]});
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_STREQ(m_boxes.LastText(), ENDED_EARLY);
}

// Its own suite, run before the others in a process of its own: the death
// test copies the process, which has no other thread then (the machine, the
// driver and the scan start in the copy).
class ScanLogRecoveryDeathTest : public ScanLogRecovery {};

TEST_F(ScanLogRecoveryDeathTest, AProgramKilledWhileScanningLeavesALogThatOpensWithItsLines) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Killed after taking three lines, after taking the first line of the
    // family-QRN rotary scan over the whole turn, and before the first line.
    struct Killed {
        const char* name;
        RealScan scan;
        int taken;
    };
    const Killed programs[] = {{"VekPlane", kPlaneVek, 3},
                               {"QrnRotary", kRotaryQrn, 3},
                               {"QrnRotaryDefault", kRotaryQrnDefault, 1},
                               {"VekPlaneBeforeItsFirstLine", kPlaneVek, 0}};
    // Each program dies first (opening a log meshes on worker threads,
    // which a copied process must not have), each with a folder of its own.
    for (const Killed& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string folder = m_folder.Path(program.name);
        std::filesystem::create_directories(folder);
        ScopedEnv tmp{{"TMPDIR", folder.c_str()}};
        const int taken = program.taken;
        m_newDocument = [taken] {
            return new CEndsAfterLinesDoc(taken, CEndsAfterLinesDoc::End::Kill);
        };
        EXPECT_EXIT(Scan(program.scan), ::testing::KilledBySignal(SIGKILL), "");
    }
    for (const Killed& program : programs) {
        SCOPED_TRACE(program.name);
        // The log it left, the only one in its folder.
        std::vector<std::string> logs;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(m_folder.Path(program.name))) {
            if (entry.path().extension() == ".vkl")
                logs.push_back(entry.path().string());
        }
        ASSERT_EQ(logs.size(), 1u);
        const std::string log = ReadFile(logs[0]);
        const std::vector<LoggedRow> logged = LoggedRows(log);
        ASSERT_EQ(logged.size(), static_cast<size_t>(program.taken));
        CSkavoDoc opened;
        ASSERT_NO_FATAL_FAILURE(Open(opened, log));
        ASSERT_EQ(m_boxes.Calls().size(), 1u);
        if (program.taken == 0) {
            // Its head alone, on the disk since the scan began.
            EXPECT_EQ(log.substr(log.size() - 5), "\r\n}\r\n") << "it ends with the head";
            EXPECT_EQ(opened.GetObjectCount(), 0);
            EXPECT_STREQ(m_boxes.LastText(), NO_SCAN_LINES);
            continue;
        }
        EXPECT_EQ(logged.back().points.back().end, log.size()) << "it ends with the line";
        ASSERT_EQ(opened.GetObjectCount(), 1);
        const C3DObject& read = *opened.m_pObjects->GetAt(0);
        ASSERT_EQ(read.m_grid.GetSize(), program.taken);
        for (INT_PTR r = 0; r < program.taken; ++r)
            EXPECT_EQ(read.m_grid[r]->GetSize(), program.scan.pointsPerLine) << "line " << r;
        EXPECT_STREQ(m_boxes.LastText(), ENDED_EARLY);
        ASSERT_NO_FATAL_FAILURE(ExpectSavedAndReopenedAlike(opened));
    }
}

} // namespace
