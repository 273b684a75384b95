// The scan log written while a scan runs through the container, read back as
// a stream, and its pieces written on their own.
#include "document/stream/VekFileIO.h"
#include "document/stream/VekLogFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/ScanRows.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/ScanBlocks.h"
#include "platform/core/Exceptions.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Reads in binary mode so the CR LF line ends the log writes come back byte for byte, letting
// tests compare exact text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The next search starts one byte after each match, so overlapping matches are counted too: "aa"
// in "aaa" counts 2.
size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// Each test gets a fresh folder, settings, container and log. The log is declared last, so it is
// destroyed before the container and the folder that holds its file.
class ScanLogWriter : public ::testing::Test {
protected:
    void SetUp() override {
        settings = SampleSettings();
        // The ".vkl" ending is what IsScanLogPath accepts, which Reload checks before reading the
        // file as a log.
        path = folder.Path("Skavo Latest Log.COM1.vkl");
    }

    // Starts a plane scan of the areas into the container with the log open.
    void BeginPlaneScan(const std::vector<tagSCAN_AREA>& areas) {
        // The scan objects are made before the log opens, and the header is written after Open.
        // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
        ScanBlock block(0, areas);
        const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
        ASSERT_TRUE(container.CreateScanObjects(&mode, block.Param()));
        // Open truncates an existing file and first closes a log still open (see the tests at the
        // end). So each call here starts a new, empty log.
        log.Open(settings, path.c_str());
        log.GetStreamWriter()->WriteAsciiHeader();
    }

    // The points go in as a byte count: the number of points times sizeof(tagSCAN_POINT). The
    // finished flag is not looked at. Callers require a non-null result, which is the object that
    // took the line.
    C3DObject* Feed(const std::vector<tagSCAN_POINT>& line) {
        BOOL done = FALSE;
        return container.AddScanData(
            line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)), &done, FALSE, &log);
    }

    // The closed log read back as a stream, as the program opens a log.
    ScanObjectList Reload() {
        ScanObjectList objects;
        ScanStreamSettings read;
        // Reads from a copy in memory, so the file on disk is not held open while the test goes
        // on.
        MemoryReader reader(ReadFile(path));
        CVekFileIO stream(&reader.io(), &read, &TestFactory());
        EXPECT_TRUE(CVekLogFileIO::IsScanLogPath(path.c_str()));
        // Reading as a scan log must be chosen before Load. Read as a plain saved stream, the same
        // text reports an early end and missing names, as the first test shows.
        stream.SetSource(StreamSource::ScanLog);
        EXPECT_TRUE(stream.Load(objects));
        EXPECT_FALSE(stream.EndedEarly());
        // The machine name and firmware version written by Open must come back unchanged from the
        // header.
        EXPECT_EQ(read.machineName, settings.machineName);
        EXPECT_EQ(read.firmVersion, settings.firmVersion);
        return objects;
    }

    TempFolder folder;
    std::string path;
    ScanStreamSettings settings;
    ScopedTestObjectMaker maker;
    C3DObjComplex container;
    CVekLogFileIO log;
};

TEST_F(ScanLogWriter, TwoAreaPlaneScanReloadsToTheSameRows) {
    // The last BoxArea argument is the row count each area is to deliver. Here that is 3 rows (y =
    // 0, 10, 20) and 2 rows (y = 0, 10), which are fed in that order below.
    BeginPlaneScan({BoxArea(0, 0, 30, 20, 10, 3), BoxArea(100, 0, 120, 10, 10, 2)});
    for (int y = 0; y <= 20; y += 10)
        ASSERT_NE(Feed(LineAt(0, 30, 10, y, 100 + y)), nullptr);
    for (int y = 0; y <= 10; y += 10)
        ASSERT_NE(Feed(LineAt(100, 120, 10, y, 7)), nullptr);
    container.EndScan(&log);
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.GetStreamWriter(), nullptr);

    const std::string text = ReadFile(path);
    // rfind with position 0 can only match at the start, so this checks that the text begins with
    // the header lines.
    EXPECT_EQ(text.rfind("Mestiv VZ Corporation Skavo Document\r\nASCII\r\nVersion=310\r\n", 0),
              0u);
    // One block per area, and one "S" line per fed row: 3 + 2 = 5.
    EXPECT_EQ(Count(text, "RectScan{\r\n"), 2u);
    EXPECT_EQ(Count(text, "\t\tS\r\n"), 5u);
    EXPECT_EQ(Count(text, "Name{"), 0u);
    // The count line holds the rows each area is to deliver.
    EXPECT_NE(text.find("\tVertices{\r\n\t\t3\r\n\t\tS\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tVertices{\r\n\t\t2\r\n\t\tS\r\n"), std::string::npos);

    ScanObjectList objects = Reload();
    // Read as a saved stream, a log lacks the names such a stream ends with:
    // it loads the same objects, taken as cut before its names.
    ScanObjectList asFile;
    ScanStreamSettings ignored;
    const LoadOutcome fileOutcome = LoadStream(text, asFile, ignored);
    EXPECT_TRUE(fileOutcome.result);
    EXPECT_TRUE(fileOutcome.endedEarly);
    EXPECT_TRUE(fileOutcome.needsDefaultNames);
    ASSERT_EQ(asFile.size(), 2u);
    // A reload as a saved stream must still give the same object as a reload as a log.
    EXPECT_EQ(Describe(*asFile[1]), Describe(*objects[1]));
    ASSERT_EQ(container.GetSize(), 2);
    ASSERT_EQ(objects.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ScanRows(*objects[i]), ScanRows(*container[i])) << i;
        // Kind 0 is the kind whose block keyword is "RectScan{", per BlockKeyword below.
        EXPECT_EQ(objects[i]->m_header.nScanKind, 0);
    }
    EXPECT_EQ(ScanRows(*objects[1]).size(), 2u);
}

TEST_F(ScanLogWriter, PlaneAddedToADocumentReadsBackWithAllItsRows) {
    // A plane scanned into a document that holds objects is of kind 1, the
    // layout whose last four rows a stream reader takes as border rows.
    BeginPlaneScan({BoxArea(0, 0, 30, 20, 10, 3)});
    for (int y = 0; y <= 20; y += 10)
        ASSERT_NE(Feed(LineAt(0, 30, 10, y, 100 + y)), nullptr);
    container.EndScan(&log);
    // The second BeginPlaneScan reopens the log, which truncates it. The container already holds
    // the first scan, so the new plane gets kind OBJECT_KIND_ADDED.
    BeginPlaneScan({BoxArea(0, 0, 30, 50, 10, 6)});
    for (int y = 0; y <= 50; y += 10)
        ASSERT_NE(Feed(LineAt(0, 30, 10, y, 200 + y)), nullptr);
    container.EndScan(&log);
    log.Close();
    ASSERT_EQ(container.GetSize(), 2);
    ASSERT_EQ(container[1]->GetKind(), OBJECT_KIND_ADDED);

    // The log holds only the second scan (the log was opened anew).
    ScanObjectList objects = Reload();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetKind(), OBJECT_KIND_ADDED);
    EXPECT_EQ(ScanRows(*objects[0]), ScanRows(*container[1]));
    // No border rows may be split off. All six logged rows must stay grid rows, as ScanRows checks
    // above.
    for (const CVertexArray& border : AsSurface(objects[0].get())->m_borderRows)
        EXPECT_EQ(border.GetSize(), 0);
}

TEST_F(ScanLogWriter, CancelledScanKeepsItsTwoRowsAndClosingLines) {
    // Five rows are planned but only two are fed before EndScan.
    BeginPlaneScan({BoxArea(0, 0, 30, 40, 10, 5)});
    ASSERT_NE(Feed(LineAt(0, 30, 10, 0)), nullptr);
    ASSERT_NE(Feed(LineAt(0, 30, 10, 10)), nullptr);
    container.EndScan(&log);
    log.Close();

    const std::string text = ReadFile(path);
    // Only the two fed rows appear, yet the block is still closed. The Time line follows the
    // vertex block's brace, and the file ends with the object's closing brace.
    EXPECT_EQ(Count(text, "\t\tS\r\n"), 2u);
    const std::string closing = "\t}\r\n\tTime=";
    ASSERT_NE(text.find(closing), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
    ScanObjectList objects = Reload();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(ScanRows(*objects[0]), ScanRows(*container[0]));
    EXPECT_EQ(ScanRows(*objects[0]).size(), 2u);
}

TEST_F(ScanLogWriter, InvalidPointIsLoggedWithEAndReadsBackInvalid) {
    BeginPlaneScan({BoxArea(0, 0, 20, 0, 10, 1)});
    // The fourth Pt argument of 0 makes the middle point invalid. It is logged with an "E " prefix
    // and read back as invalid, which ScanRows shows with a trailing "E".
    ASSERT_NE(Feed({Pt(0, 0, 5), Pt(10, 0, 6, 0), Pt(20, 0, 7)}), nullptr);
    container.EndScan(&log);
    log.Close();

    EXPECT_NE(ReadFile(path).find("\t\tE 10,0,6\r\n"), std::string::npos);
    ScanObjectList objects = Reload();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(ScanRows(*objects[0]), (std::vector<std::string>{"0,0,5 10,0,6E 20,0,7 "}));
}

TEST_F(ScanLogWriter, FinalTimeReplacesTheTimeOfTheParameterLines) {
    // The log is driven by hand here, without the container, to control the scan time written at
    // EndObject.
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 10, 0, 10);
    plane->GetAreaParam()->nLines = 1;
    log.Open(settings, path.c_str());
    log.GetStreamWriter()->WriteAsciiHeader();
    log.BeginObject(plane.get());
    log.BeginRow();
    log.WritePoint(0, 0, 1, TRUE);
    log.WritePoint(10, 0, 2, TRUE);
    plane->m_nScanTime = 3725;
    log.EndObject(plane.get());
    log.Close();

    const std::string text = ReadFile(path);
    // BeginObject writes the parameter lines with time 0. EndObject writes the final time after
    // the vertex block. 3725 s is 1 h 2 min 5 s, giving "01:02:05". The reader keeps the later
    // value, so 3725 comes back.
    EXPECT_NE(text.find("\tTime=0,00:00:00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t}\r\n\tTime=3725,01:02:05\r\n}\r\n"), std::string::npos);
    ScanObjectList objects = Reload();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_nScanTime, 3725);
    EXPECT_EQ(ScanRows(*objects[0]), (std::vector<std::string>{"0,0,1 10,0,2 "}));
}

TEST_F(ScanLogWriter, PointLinesAreThePrintfTextOfTheirNumbers) {
    const int values[] = {0,          1,       -1,      9,           10,
                          -10,        99999,   -100000, 123456789,   1000000000,
                          -999999999, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    std::string expected;
    log.Open(settings, path.c_str());
    for (int x : values) {
        for (BOOL valid : {TRUE, FALSE}) {
            // y and z vary sign and size with x. For x = -10: y = -10 / -7 = 1 (division truncates
            // toward zero) and z = -10 % 1000 = -10.
            const int y = x / -7, z = x % 1000;
            log.WritePoint(x, y, z, valid);
            char text[64];
            std::snprintf(text, sizeof text, valid ? "\t\t%d,%d,%d\r\n" : "\t\tE %d,%d,%d\r\n", x,
                          y, z);
            expected += text;
        }
    }
    // Enough lines to cross the archive buffer's end several times.
    for (int i = 0; i < 3000; ++i) {
        // Odd i is passed as valid and even i as invalid, so the lines alternate between the plain
        // and the "E" form.
        log.WritePoint(INT_MIN, i, -i, i % 2);
        char text[64];
        std::snprintf(text, sizeof text, i % 2 ? "\t\t%d,%d,%d\r\n" : "\t\tE %d,%d,%d\r\n", INT_MIN,
                      i, -i);
        expected += text;
    }
    log.Close();
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(ScanLogTime, DurationIsShownAsItsTimeOfDay) {
    const struct {
        long seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {59, "00:00:59"},
                 {3725, "01:02:05"},
                 {86399, "23:59:59"},
                 {86400 + 61, "00:01:01"}};
    // Durations wrap at a day: 86400 + 61 s shows as 61 s, "00:01:01". 86399 is the largest value
    // shown without wrapping.
    for (const auto& c : cases)
        EXPECT_EQ(CVekLogFileIO::DurationText(c.seconds), c.text) << c.seconds;
}

TEST(ScanLogPath, RecognisedByItsExtensionInAnyCase) {
    // Only the final extension counts, in any letter case. A bare "vkl" with no dot, and an empty
    // path, are rejected.
    EXPECT_TRUE(CVekLogFileIO::IsScanLogPath("/tmp/x/Skavo Latest Log.COM1.vkl"));
    EXPECT_TRUE(CVekLogFileIO::IsScanLogPath("a.VkL"));
    EXPECT_FALSE(CVekLogFileIO::IsScanLogPath("a.vek"));
    EXPECT_FALSE(CVekLogFileIO::IsScanLogPath("a.vkl.vek"));
    EXPECT_FALSE(CVekLogFileIO::IsScanLogPath("vkl"));
    EXPECT_FALSE(CVekLogFileIO::IsScanLogPath(""));
}

TEST(ScanLogKeyword, BlockKeywordByScanKind) {
    // Scan kinds 0 to 2 each have a keyword. Any other value, negative included, gives null.
    EXPECT_STREQ(CVekLogFileIO::BlockKeyword(0), "RectScan{");
    EXPECT_STREQ(CVekLogFileIO::BlockKeyword(1), "LineScan{");
    EXPECT_STREQ(CVekLogFileIO::BlockKeyword(2), "PointScan{");
    EXPECT_EQ(CVekLogFileIO::BlockKeyword(3), nullptr);
    EXPECT_EQ(CVekLogFileIO::BlockKeyword(-1), nullptr);
}

TEST_F(ScanLogWriter, HeldObjectsAreWrittenWholeAndReadBack) {
    auto plane = SamplePlane();
    // Kind 1 selects the "LineScan{" keyword. The point with validity 0 must read back with "E".
    auto line = std::make_unique<C3DLineObject>();
    line->Reset();
    line->m_header.nScanKind = 1;
    AddRow(*line, {Pt(1, 2, 3), Pt(4, 5, 6, 0)});
    log.Open(settings, path.c_str());
    log.GetStreamWriter()->WriteAsciiHeader();
    EXPECT_TRUE(log.WriteHeldObject(plane.get()));
    EXPECT_TRUE(log.WriteHeldObject(line.get()));
    log.Close();

    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("RectScan{\r\n\tCoordSys="), std::string::npos);
    EXPECT_NE(text.find("LineScan{\r\n\tCoordSys="), std::string::npos);
    ScanObjectList objects = Reload();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(ScanRows(*objects[0]), ScanRows(*plane));
    EXPECT_EQ(ScanRows(*objects[1]), (std::vector<std::string>{"1,2,3 4,5,6E "}));
}

TEST_F(ScanLogWriter, HeldObjectOfNoScanKindGetsOnlyItsClosingLine) {
    auto plane = SamplePlane();
    // Kind 7 has no keyword. WriteHeldObject reports failure, yet still writes the object's
    // closing line. Close adds nothing: the test after next shows a closed log without a brace.
    plane->m_header.nScanKind = 7;
    log.Open(settings, path.c_str());
    EXPECT_FALSE(log.WriteHeldObject(plane.get()));
    log.Close();
    EXPECT_EQ(ReadFile(path), "}\r\n");
}

TEST_F(ScanLogWriter, OpenReplacesAnOldLog) {
    {
        std::ofstream old(path, std::ios::binary);
        // The old content is longer than anything the new log writes. Finding no 'x' shows the
        // file was truncated, not overwritten in place.
        old << std::string(10000, 'x');
    }
    log.Open(settings, path.c_str());
    log.GetStreamWriter()->WriteAsciiHeader();
    log.Close();
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(Reload().size(), 0u);
}

// The log holds the user's scans: readable and writable by the user only,
// whatever the process's file-creation mask allows, and an old log that
// others could read is made so as it is replaced.
TEST_F(ScanLogWriter, LogIsReadableAndWritableByTheUserOnly) {
    // With mask 022 a default file would be 0644. The log must still come out 0600. The old mask
    // is put back at the end.
    const mode_t mask = umask(022);
    const auto modeOf = [](const std::string& file) {
        struct stat info {};
        // Only the permission bits are compared. A failed stat gives 0, which fails the check.
        return stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    log.Open(settings, path.c_str());
    log.Close();
    EXPECT_EQ(modeOf(path), 0600u);
    // An old log that others can read is reopened and must be brought back to 0600.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    log.Open(settings, path.c_str());
    EXPECT_EQ(modeOf(path), 0600u);
    log.Close();
    umask(mask);
}

TEST_F(ScanLogWriter, LogThatCannotBeCreatedThrowsAndStaysClosed) {
    // The folder does not exist, so the file cannot be created.
    const std::string bad = folder.Path("missing-folder/log.vkl");
    bool threw = false;
    try {
        log.Open(settings, bad.c_str());
    } catch (CFileException* e) {
        threw = true;
        // The exception is thrown by pointer and freed with Delete.
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.GetStreamWriter(), nullptr);
    log.Close(); // closing a log that never opened does nothing
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(ScanLogWriter, OpeningAgainClosesTheLogStillOpen) {
    log.Open(settings, path.c_str());
    // BeginRow alone writes the "S" line to the first log.
    log.BeginRow();
    const std::string second = folder.Path("second.vkl");
    // The second Open closes the first log, keeping its row line. The point that follows goes only
    // to the second file.
    log.Open(settings, second.c_str());
    log.WritePoint(1, 2, 3, TRUE);
    log.Close();
    EXPECT_EQ(ReadFile(path), "\t\tS\r\n");
    EXPECT_EQ(ReadFile(second), "\t\t1,2,3\r\n");
}

} // namespace
