/*
 * Tests the IGES curve export from the fit of vertex rows to cubic NURBS curves up to whole files.
 * Fit results, real formatting and parameter-line packing are checked in isolation, then whole
 * files are checked against a golden file, under a comma locale, and for the numbering and
 * wrapping of their Start, Global, Directory, Parameter and Terminate sections. The helpers build
 * rows (Row), split a file into its CR LF lines (Lines) and pick one section by its letter
 * (Section), so each test can take a written file apart. The IgesFile fixture writes through a
 * CFile and CArchive with a fixed CIgesFileInfo. The IgesCurveExport fixture drives
 * CExportIgesCurve through ExportToFile with a fixed clock, uses CFullFile to make writes fail
 * after a set number of bytes, and optionally checks its output with the occt-draw reader.
 */
#include "document/export/ExportIgesCurve.h"
#include "document/export/ExportIgesFile.h"
#include "document/export/ExportIgesFit.h"
#include "document/export/ExportIgesLines.h"
#include "document/export/ExportToFile.h"
#include "document/tests/ExportTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace exporttest;

namespace {

// Monday 14 December 2026, 23:05:09.
std::tm FixedTime() {
    // Zero-initialised so that fields not set here, such as tm_isdst, are zero; the time is never
    // passed through the C library's time-zone conversion, so the fields below are the only source
    // of the written date.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 11 is December.
    time.tm_mon = 11;
    time.tm_mday = 14;
    time.tm_hour = 23;
    time.tm_min = 5;
    time.tm_sec = 9;
    // Set by hand because nothing here normalises the struct; the "Mon" in the Start line comes
    // from this field.
    time.tm_wday = 1;
    // Counted from 0: 334 days up to the end of November in a non-leap year, plus 14, gives day
    // 348, so index 347.
    time.tm_yday = 347;
    return time;
}

// Only m_vWorld is set; the fit tests rely on such default-constructed vertices counting as valid,
// since the one test that drops vertices clears VERTEX_VALID explicitly.
std::unique_ptr<CVertexArray> Row(std::initializer_list<VECTORF> positions) {
    auto row = std::make_unique<CVertexArray>();
    for (const VECTORF& p : positions) {
        CVertex vertex;
        vertex.m_vWorld = p;
        row->Add(vertex);
    }
    return row;
}

// The lines of a file without their CR LF; fails when a line has another end.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        // Each line runs up to the next CR LF, and the search resumes two bytes past it; a bare LF
        // stays inside a line, which then fails the 80-column checks. For example, "A\r\nB" gives
        // {"A"} and a failure for the trailing "B".
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF";
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Lines of the section letter (column 73).
std::vector<std::string> Section(const std::vector<std::string>& lines, char letter) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // Column 73 is index 72; lines of any other length are skipped silently here, so the tests
        // that need every line at 80 columns check that separately.
        if (line.size() == 80 && line[72] == letter)
            found.push_back(line);
    }
    return found;
}

// With two points the cubic has four control points at thirds of the segment (0, 1, 2, 3). Its
// knots are clamped four times at 0 and four times at the control polygon length, which for this
// straight row is 1 + 1 + 1 = 3.
TEST(IgesFit, TwoPointsGiveTheStraightCubicAndClampedKnots) {
    CNurbsCtrlPointArray curve;
    const auto row = Row({{0, 0, 0}, {3, 0, 0}});
    ASSERT_TRUE(curve.Fit(row.get(), 30.0f));
    ASSERT_EQ(curve.GetPoints().size(), 4u);
    const float xs[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(curve.GetPoints()[i].x, xs[i]);
        EXPECT_EQ(curve.GetPoints()[i].y, 0.0f);
        EXPECT_EQ(curve.GetPoints()[i].w, 1.0f);
    }
    EXPECT_EQ(curve.GetKnots(), (std::vector<float>{0, 0, 0, 0, 3, 3, 3, 3}));
    EXPECT_EQ(curve.GetDegree(), 3);
}

// Two cubic segments share the middle point (1, 1) as control point 3, giving 3 × 2 + 1 = 7
// control points; each neighbour of the middle point lies level with it.
TEST(IgesFit, ThreePointsGiveSevenControlPointsThroughTheMiddlePoint) {
    CNurbsCtrlPointArray curve;
    const auto row = Row({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ASSERT_TRUE(curve.Fit(row.get(), 30.0f));
    const std::vector<std::vector<float>> expected = {{0, 0}, {4.0f / 12, 0.5f}, {2.0f / 3, 1},
                                                      {1, 1}, {4.0f / 3, 1},     {20.0f / 12, 0.5f},
                                                      {2, 0}};
    ASSERT_EQ(curve.GetPoints().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(curve.GetPoints()[i].x, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(curve.GetPoints()[i].y, expected[i][1], 1e-6) << i;
    }
    // Two segments in equal parameter steps of half the polygon length.
    const float length = curve.GetPolygonLength();
    // Tracing the expected points: four legs of width 1/3 and height 1/2 (from 0 to 1/2, 1/2 to 1,
    // and back down) plus two flat legs of 1/3 each around the middle point.
    EXPECT_NEAR(length, 4 * std::hypot(1.0f / 3, 0.5f) + 2.0f / 3, 1e-5);
    const std::vector<float>& knots = curve.GetKnots();
    // 7 control points + degree 3 + 1 = 11 knots: four clamped at 0, the interior knot three times
    // at half the length, and four clamped at the full length.
    ASSERT_EQ(knots.size(), 11u);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(knots[i], 0.0f);
    for (int i : {4, 5, 6})
        EXPECT_FLOAT_EQ(knots[i], length / 2);
    for (int i : {7, 8, 9, 10})
        EXPECT_FLOAT_EQ(knots[i], length);
}

TEST(IgesFit, InvalidVerticesAreLeftOutAndOneValidVertexGivesNoCurve) {
    auto row = Row({{0, 0, 0}, {5, 5, 5}, {3, 0, 0}});
    // With the middle vertex invalid only the two end points remain, so the fit falls back to the
    // straight four-point case ending at x = 3.
    row->ElementAt(1).SetFlag(VERTEX_VALID, FALSE);
    CNurbsCtrlPointArray curve;
    ASSERT_TRUE(curve.Fit(row.get(), 30.0f));
    EXPECT_EQ(curve.GetPoints().size(), 4u);
    EXPECT_FLOAT_EQ(curve.GetPoints()[3].x, 3.0f);

    // Now only one valid vertex remains: Fit fails and leaves no control points, and without
    // points MakeKnots fails too.
    row->ElementAt(2).SetFlag(VERTEX_VALID, FALSE);
    EXPECT_FALSE(curve.Fit(row.get(), 30.0f));
    EXPECT_TRUE(curve.GetPoints().empty());
    EXPECT_FALSE(curve.MakeKnots());
}

// The expected texts show up to fifteen decimals with trailing zeros dropped but one digit kept
// after the point, and a D0 suffix instead of an exponent. 0.1f therefore shows its float value
// rounded to fifteen places, 1e-20 rounds to "0.0", and -FLT_MAX is spelled out in full.
TEST(IgesLines, RealsUseFifteenDecimalsWithoutTrailingZeros) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "12.5D0"},
        {3.0f, "3.0D0"},
        {0.0f, "0.0D0"},
        {-0.25f, "-0.25D0"},
        {0.1f, "0.100000001490116D0"},
        {1e-20f, "0.0D0"},
        {-FLT_MAX, "-340282346638528859811704183484516925440.0D0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIgesReal(c.value), c.text) << c.value;
}

TEST(IgesLines, ParameterLinesHoldAtMostSixtyThreeCharactersOfItems) {
    // The 3 reappears as the right-aligned number in the last 8 of the 72 characters that each
    // returned line holds.
    CIgesParamLines lines(3);
    for (int i = 0; i < 12; ++i)
        lines.AppendIgesParam("1.0D0,"); // 6 characters: ten fit, the eleventh does not
    lines.FlushIgesParamLine();
    // A second flush with nothing pending must add no empty line, so the count stays at two.
    lines.FlushIgesParamLine(); // nothing more to end
    ASSERT_EQ(lines.GetLines().size(), 2u);
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "1.0D0,";
    EXPECT_EQ(lines.GetLines()[0], PadIgesLine(ten, 64) + "       3");
    EXPECT_EQ(lines.GetLines()[1], PadIgesLine("1.0D0,1.0D0,", 64) + "       3");
}

// Tests change info (path, application name) before calling Write; info is then written into the
// Start and Global sections.
class IgesFile : public ::testing::Test {
protected:
    // Writes the curves to the path through a file archive.
    void Write(const CNurbsCurveArray& curves, const std::string& path) {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        curves.WriteIges(ar, info);
        // The archive is closed before the file so that its buffered bytes reach the file first.
        ar.Close();
        file.Close();
    }
    static std::unique_ptr<CNurbsCurve> Fitted(std::initializer_list<VECTORF> positions) {
        auto curve = std::make_unique<CNurbsCurve>();
        const auto row = Row(positions);
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a
        // failed fit is reported and the test carries on with the unfitted curve.
        EXPECT_TRUE(curve->Fit(row.get(), 30.0f));
        return curve;
    }

    OutputFolder folder;
    // This outputPath is the name written into the Global section, not the path actually written
    // to, so the golden bytes stay the same whatever temporary folder the test uses.
    CIgesFileInfo info{"Skavo3", "1.0.8.0", "/tmp/out/line.igs", FixedTime()};
};

TEST_F(IgesFile, StraightRowMatchesTheHandMadeGoldenFile) {
    CNurbsCurveArray curves;
    curves.Add(Fitted({{0, 0, 0}, {3, 0, 0}}));
    Write(curves, folder / "line.igs");
    EXPECT_EQ(ReadBytes(folder / "line.igs"), ReadBytes(TestDataPath("iges-line-0-3.igs")));
}

// Under a German process locale (',' decimals, German day names), as the GUI
// toolkit may set it, the file is the golden one still: its reals with
// points, its date in English.
TEST_F(IgesFile, ACommaDecimalLocaleWritesTheGoldenFileStill) {
    ScopedCommaDecimalLocale german;
    // An empty Problem() shows the comma locale really took effect; without it the test would pass
    // without testing anything.
    ASSERT_EQ(german.Problem(), "");
    for (const auto& [value, text] : {std::pair<float, const char*>{12.5f, "12.5D0"},
                                      {-0.25f, "-0.25D0"},
                                      {0.1f, "0.100000001490116D0"}})
        EXPECT_EQ(FormatIgesReal(value), text) << value;
    CNurbsCurveArray curves;
    curves.Add(Fitted({{0, 0, 0}, {3, 0, 0}}));
    Write(curves, folder / "line.igs");
    EXPECT_EQ(ReadBytes(folder / "line.igs"), ReadBytes(TestDataPath("iges-line-0-3.igs")));
}

TEST_F(IgesFile, TwoCurvesNumberTheirDirectoryAndParameterLines) {
    CNurbsCurveArray curves;
    curves.Add(Fitted({{0, 0, 0}, {3, 0, 0}}));
    curves.Add(Fitted({{0, 1, 0}, {1, 2, 0.5f}, {2, 1, 0}, {3, 1.5f, 0.25f}}));
    Write(curves, folder / "two.igs");
    const std::vector<std::string> lines = Lines(ReadBytes(folder / "two.igs"));
    for (const std::string& line : lines)
        ASSERT_EQ(line.size(), 80u) << line;

    const std::vector<std::string> directory = Section(lines, 'D');
    const std::vector<std::string> parameters = Section(lines, 'P');
    // Each curve takes two Directory lines, so two curves give four, with sequence numbers 1 to 4
    // right-aligned in columns 74 to 80.
    ASSERT_EQ(directory.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(directory[i].substr(73), (std::ostringstream() << std::setw(7) << i + 1).str());
    // Each curve's parameter lines point back at its first directory line,
    // and its directory lines point at its first parameter line and count them.
    int firstOfSecond = 0;
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Columns 65 to 72 of a Parameter line hold its curve's first Directory line: 1 for the
        // first curve, 3 for the second.
        const int owner = std::stoi(parameters[i].substr(64, 8));
        ASSERT_TRUE(owner == 1 || owner == 3) << parameters[i];
        if (owner == 3 && firstOfSecond == 0)
            firstOfSecond = static_cast<int>(i) + 1;
        EXPECT_EQ(std::stoi(parameters[i].substr(73)), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(std::stoi(directory[0].substr(8, 8)), 1);
    // The fourth field of a curve's second Directory line is its Parameter line count. If the
    // first curve had 3 Parameter lines, firstOfSecond would be 4, this count 3, and the second
    // curve's pointer 4.
    EXPECT_EQ(std::stoi(directory[1].substr(24, 8)), firstOfSecond - 1);
    EXPECT_EQ(std::stoi(directory[2].substr(8, 8)), firstOfSecond);
    EXPECT_EQ(std::stoi(directory[3].substr(24, 8)),
              static_cast<int>(parameters.size()) - firstOfSecond + 1);
    // The second curve: K = 9 (ten control points), degree 3.
    EXPECT_EQ(parameters[firstOfSecond - 1].substr(0, 19), "126,9,3,0,0,1,0,   ");

    ASSERT_EQ(
        lines.back().substr(0, 32),
        "S0000001G0000008D0000004P" +
            (std::ostringstream() << std::setw(7) << std::setfill('0') << parameters.size()).str());
    EXPECT_EQ(lines.back().substr(72), "T      1");
}

TEST_F(IgesFile, LongPathWrapsAcrossGlobalLinesKeepingTheHollerithCount) {
    // 1 + 40 + 1 + 60 + 7 = 109 characters, including the delimiters ',' and ';'. In the Hollerith
    // form "109H…" they are counted rather than parsed, so they cannot end the field early.
    info.outputPath = "/" + std::string(40, 'a') + "/" + std::string(60, 'b') + ",;x.igs";
    CNurbsCurveArray curves;
    curves.Add(Fitted({{0, 0, 0}, {3, 0, 0}}));
    Write(curves, folder / "long.igs");
    const std::vector<std::string> lines = Lines(ReadBytes(folder / "long.igs"));
    const std::vector<std::string> global = Section(lines, 'G');
    ASSERT_EQ(global.size(), 9u);
    std::string stream;
    for (size_t i = 0; i < global.size(); ++i) {
        // Columns 1 to 72 of the Global lines are joined back into one stream, so that a string
        // wrapped across lines can be compared as a whole.
        stream += global[i].substr(0, 72);
        EXPECT_EQ(std::stoi(global[i].substr(73)), static_cast<int>(i) + 1);
    }
    const std::string hollerith =
        std::to_string(info.outputPath.size()) + "H" + info.outputPath + ",";
    // The path starts at offset 72, at the start of the second Global line, and runs over several
    // lines under one count.
    EXPECT_EQ(stream.substr(72, hollerith.size()), hollerith);
    EXPECT_EQ(lines.back().substr(0, 16), "S0000001G0000009");
}

TEST_F(IgesFile, LongApplicationNameWrapsTheStartLine) {
    // 12 characters of "Exported by ", 70 of name and 28 of " on Mon Dec 14 23:05:09 2026" make
    // 110, more than 72, so the Start text spills onto a second line padded to 144.
    info.applicationName = std::string(70, 'n');
    CNurbsCurveArray curves;
    curves.Add(Fitted({{0, 0, 0}, {3, 0, 0}}));
    Write(curves, folder / "start.igs");
    const std::vector<std::string> lines = Lines(ReadBytes(folder / "start.igs"));
    const std::vector<std::string> start = Section(lines, 'S');
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(
        start[0].substr(0, 72) + start[1].substr(0, 72),
        PadIgesLine("Exported by " + info.applicationName + " on Mon Dec 14 23:05:09 2026", 144));
    EXPECT_EQ(lines.back().substr(0, 8), "S0000002");
}

// A file whose writes fail once the given number of bytes is reached.
class CFullFile : public CFile {
public:
    explicit CFullFile(const std::string& path, UINT room)
        : CFile(path.c_str(), modeCreate | modeWrite), m_room(room) {}
    // A write larger than the remaining room is refused whole, before any byte reaches the file.
    // The file therefore ends on the last write that fitted, and a room of UINT(-1) never refuses.
    void Write(const void* buffer, UINT count) override {
        if (count > m_room)
            AfxThrowFileException(CFileException::diskFull, -1, GetFilePath());
        m_room -= count;
        CFile::Write(buffer, count);
    }

private:
    UINT m_room;
};

class IgesCurveExport : public ::testing::Test {
protected:
    // The container, window and other pointers are null except the objects; the clock is replaced
    // with FixedTime so that the Start line's date is fixed.
    std::unique_ptr<CExportIgesCurve> Writer(CArchive* pArchive, const char* title) {
        auto writer = std::make_unique<CExportIgesCurve>(nullptr, pArchive, title, &objects,
                                                         nullptr, nullptr);
        writer->localTime = FixedTime;
        return writer;
    }
    BOOL Export(const std::string& path, BOOL selectedOnly = FALSE) {
        // ExportToFile opens the path and hands the archive and title to this factory; the BOOL it
        // returns is what the tests compare with 1.
        return ExportToFile(path.c_str(), selectedOnly, [&](CArchive* pArchive, const char* title) {
            return Writer(pArchive, title);
        });
    }
    C3DLineObject& AddLine(std::initializer_list<std::initializer_list<VECTORF>> rows) {
        auto line = std::make_unique<CScanLine>();
        line->Reset();
        for (const auto& row : rows)
            AddWorldRow(*line, row);
        // The container only borrows the line; the lines vector owns it for the fixture's
        // lifetime.
        objects.Add(line.get());
        lines.push_back(std::move(line));
        return *lines.back();
    }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    exporttest::CLendingContainer objects;
    std::vector<std::unique_ptr<C3DLineObject>> lines;
};

TEST_F(IgesCurveExport, VisibleRowsWithTwoValidPointsBecomeCurves) {
    AddLine({{{0, 0, 0}, {3, 0, 0}}, {{0, 1, 0}}});
    AddLine({{{0, 2, 0}, {1, 2, 1}, {2, 2, 0}}}).m_bVisible = 0;
    AddLine({{{0, 3, 0}, {1, 3, 1}, {2, 3, 0}}}).m_bActive = 0;
    ASSERT_EQ(Export(folder / "all.igs"), 1);
    std::vector<std::string> lines = Lines(ReadBytes(folder / "all.igs"));
    // The one-point row and the hidden line give nothing; the inactive line counts.
    EXPECT_EQ(Section(lines, 'D').size(), 4u);
    // The file name, the program and its version as Hollerith strings (the
    // long test path continues on the next Global line).
    std::string global;
    for (const std::string& line : Section(lines, 'G'))
        global += line.substr(0, 72);
    const auto logical = [](const std::string& data) {
        // Each of the four pieces is expected to start a fresh Global line, padded to whole
        // 72-column lines: a 9-character piece becomes 72, an 80-character one 144.
        return PadIgesLine(data, (data.size() + 71) / 72 * 72);
    };
    const std::string path = folder / "all.igs";
    const std::string version = "Skavo3 Ver." + CExportIgesCurve::ProgramVersionText();
    const std::string expected =
        logical("1H,,1H;,,") + logical(std::to_string(path.size()) + "H" + path + ",") +
        logical("6HSkavo3,") + logical(std::to_string(version.size()) + "H" + version + ",");
    EXPECT_EQ(global.substr(0, expected.size()), expected);

    // With selected-only, inactive lines are skipped too.
    ASSERT_EQ(Export(folder / "active.igs", TRUE), 1);
    lines = Lines(ReadBytes(folder / "active.igs"));
    // Only the first line's curve is left, so two Directory lines.
    EXPECT_EQ(Section(lines, 'D').size(), 2u);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(IgesCurveExport, NoCurveGivesAnEmptyFile) {
    AddLine({{{0, 0, 0}}});
    ASSERT_EQ(Export(folder / "empty.igs"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "empty.igs"));
    // Without curves the file is created but gets no section at all, not even a Start line.
    EXPECT_EQ(ReadBytes(folder / "empty.igs"), "");
}

TEST_F(IgesCurveExport, WriteErrorsBeforeTheEntitiesReachTheCaller) {
    AddLine({{{0, 0, 0}, {3, 0, 0}}});
    // No room at all: the Start section fails.
    CFullFile file(folder / "full.igs", 0);
    bool thrown = false;
    {
        // A 128-byte buffer means the first flush reaches the file at once, and with no room that
        // flush fails.
        CArchive ar(&file, CArchive::store, 128);
        auto writer = Writer(&ar, "full");
        try {
            writer->Export(FALSE, 0);
            ar.Close();
        } catch (CFileException* e) {
            thrown = true;
            // MFC exceptions are thrown by pointer and must be freed with Delete; Abort then drops
            // the archive's buffer without trying to write it again.
            e->Delete();
            ar.Abort();
        }
    }
    EXPECT_TRUE(thrown);
    // An error before the entities goes to the caller as an exception, with no message box from
    // the writer.
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(IgesCurveExport, AWriteErrorInTheEntitiesIsReportedOnceAndLeavesWhatWasWritten) {
    AddLine({{{0, 0, 0}, {3, 0, 0}}});
    const std::string path = folder / "full.igs";
    // Writes the file through a 128-byte buffer with room for the given bytes.
    const auto write = [&](UINT room) {
        CFullFile file(path, room);
        CArchive ar(&file, CArchive::store, 128);
        auto writer = Writer(&ar, "full");
        // Even when a write inside the entities fails, Export returns 1, since the writer reports
        // the error itself.
        EXPECT_EQ(writer->Export(FALSE, 0), 1);
        // After a failure the archive was given up: closing writes nothing more.
        ar.Close();
        return ReadBytes(path);
    };
    const std::string whole = write(UINT(-1));
    ASSERT_TRUE(boxes.Calls().empty());
    // The first Parameter line ends with "P      1" and CR LF; 72 characters back is its start. If
    // the line were missing, npos − 72 would wrap to a huge value, which the next assertion
    // rejects.
    const size_t parameters = whole.find("P      1\r\n") - 72;
    ASSERT_LT(parameters, whole.size());
    // Room for everything before the parameter lines and a little more: a
    // write of the parameter lines fails.
    const UINT room = static_cast<UINT>(parameters) + 10;
    // There must be at least a buffer's worth of bytes beyond the room, so that some flush of the
    // Parameter lines is sure to be refused.
    ASSERT_GT(whole.size(), size_t{room} + 128);

    const std::string cut = write(room);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The single message must name the file the export was writing.
    EXPECT_NE(boxes.LastText().Find("full.igs"), -1) << boxes.LastText();
    // The file keeps what was written before the failed write and nothing after it.
    EXPECT_GE(cut.size(), parameters);
    EXPECT_LE(cut.size(), size_t{room});
    EXPECT_EQ(cut, whole.substr(0, cut.size()));
}

// Runs the independent reader on the file; its output.
ReaderRun ReadWithOcct(const std::string& igesPath, const OutputFolder& folder) {
    // A DRAW Tcl script: pload ALL loads the commands, igesbrep reads the file into a shape,
    // nbshapes counts its sub-shapes and lprops prints its linear properties, with the total
    // length under "Mass". The braces keep a path with spaces as one Tcl word.
    const std::string script = folder / "read.tcl";
    std::ofstream(script) << "pload ALL\n"
                          << "igesbrep {" << igesPath << "} shape *\n"
                          << "puts [nbshapes shape]\n"
                          << "puts [lprops shape]\n"
                          << "exit\n";
    // -b runs the reader without a window; the single quotes keep the script path as one shell
    // word.
    return RunReader("/usr/bin/occt-draw -b -f '" + script + "'", folder);
}

constexpr const char* OCCT_READER = "/usr/bin/occt-draw";

TEST_F(IgesCurveExport, IndependentReaderTakesEveryCurveWithItsLength) {
    // Without the reader the check is skipped, not failed.
    if (!ProgramExists(OCCT_READER))
        GTEST_SKIP() << "occt-draw is not installed (scripts/install-deps installs it): "
                        "IGES files not checked by an independent reader";
    // Two straight rows, 3 and 6 long; the first line's second row lies at y = 1 and runs from x =
    // 0 to x = 6.
    AddLine({{{0, 0, 0}, {3, 0, 0}}, {{0, 1, 0}, {2, 1, 0}, {4, 1, 0}, {6, 1, 0}}});
    // A folder name long enough to wrap the file name across Global lines.
    const std::filesystem::path deep = folder.path() / std::string(90, 'd');
    // A 90-character folder name pushes the written file name past one 72-column Global line.
    std::filesystem::create_directories(deep);
    const std::string path = (deep / "rows.igs").string();
    ASSERT_EQ(Export(path), 1);
    const ReaderRun run = ReadWithOcct(path, folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Total number of loaded entities 2."), std::string::npos)
        << run.output;
    // Both rows are straight: 3 + 6 millimetres of curve. A Hollerith count
    // that missed the wrapped file name would shift the Global parameters
    // and with them the unit, and the length would come out in inches.
    EXPECT_NE(run.output.find("Mass :               9"), std::string::npos) << run.output;
}

TEST_F(IgesCurveExport, IndependentReaderTakesTheGoldenFile) {
    if (!ProgramExists(OCCT_READER))
        GTEST_SKIP() << "occt-draw is not installed (scripts/install-deps installs it): "
                        "IGES files not checked by an independent reader";
    const ReaderRun run = ReadWithOcct(TestDataPath("iges-line-0-3.igs"), folder);
    // The golden file's single curve loads as one edge of length 3.
    EXPECT_NE(run.output.find(" EDGE      : 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Mass :               3"), std::string::npos) << run.output;
}

} // namespace
