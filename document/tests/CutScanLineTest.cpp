// Streams whose data ends inside a vertex block: the rows whole before the
// cut are kept, and the row the cut falls in only when it holds a whole scan
// line; the object that lost an unfinished line is told. First the judgement
// of that row, then binary streams and projects cut at every byte of their
// vertex blocks, row boundaries and the inside of rows and records alike.
#include "document/stream/ScanLineAtCut.h"
#include "document/stream/StreamTags.h"
#include "document/tests/BinaryBuilder.h"
#include "document/tests/OpenMessages.h"
#include "document/tests/ScanRows.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/LineObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PointObject.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// n points 10 steps apart from the origin along x or y.
std::vector<CVertex> PointsAlong(bool alongX, int n) {
    std::vector<CVertex> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(alongX ? 10 * i : 0, alongX ? 0 : 10 * i, 5, TRUE, i);
    return points;
}

TEST(ScanLineAtCut, TheRowAtTheCutIsWholeWhenItHoldsALineOfItsObject) {
    // A plane whose area holds 5 points per line along x and 4 along y; a
    // rotary surface whose circumferential x runs from 1500 past the end of
    // the turn (1800 steps) to 300: 7 points at a pitch of 100.
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 30, 10);
    auto rotary = NewSurface<CTestRotary>();
    rotary->m_header.nCoordSys[0] = 1;
    rotary->m_header.Resolution[0] = 1800;
    SetArea(*rotary, 1500, 0, 300, 0, 100);
    auto noPitch = NewSurface();
    SetArea(*noPitch, 0, 0, 40, 30, 0);
    // The family-QRN rotary scan's default: the whole turn of 3600 steps at a
    // pitch of 5, which ends where it starts and holds 720 points; the same
    // turn from 900 to 4500, the turn the other way from 3600 back to 0, and
    // half of it, which holds both ends. An area from 900 to 900 is one
    // angle: one point, of one height when its heights start and end alike.
    const auto turn = [](int x1, int x2, int y2 = 8000) {
        auto surface = NewSurface<CTestRotary>();
        surface->m_header.nCoordSys[0] = 1;
        surface->m_header.Resolution[0] = 3600;
        SetArea(*surface, x1, 0, x2, y2, 5);
        return surface;
    };
    const auto wholeTurn = turn(0, 3600);
    const auto turnFrom900 = turn(900, 4500);
    const auto turnBack = turn(3600, 0);
    const auto halfTurn = turn(0, 1800);
    const auto oneAngle = turn(900, 900, 0);
    const auto oneAngleOfHeights = turn(900, 900);
    C3DLineObject line;
    line.Reset();
    C3DPointObject point;
    point.Reset();
    struct Case {
        const char* what;
        const C3DObject& object;
        bool alongX;
        int points;
        INT_PTR longestEarlier;
        bool whole;
    };
    const Case cases[] = {
        {"first row, a line along x", *plane, true, 5, 0, true},
        {"first row, short along x", *plane, true, 4, 0, false},
        {"first row, a line along y", *plane, false, 4, 0, true},
        {"first row, short along y", *plane, false, 3, 0, false},
        {"first row of one point: either axis", *plane, true, 1, 0, false},
        {"a later row as long as the longest before it", *plane, true, 3, 3, true},
        {"a later row longer than those before it", *plane, true, 4, 3, true},
        {"a later row shorter than the longest before it", *plane, true, 2, 3, false},
        {"no point at all", *plane, true, 0, 3, false},
        {"rotary, the line across the end of the turn", *rotary, true, 7, 0, true},
        {"rotary, one point short", *rotary, true, 6, 0, false},
        {"the whole turn", *wholeTurn, true, 720, 0, true},
        {"the whole turn, one point short", *wholeTurn, true, 719, 0, false},
        {"the whole turn from 900 to 4500", *turnFrom900, true, 720, 0, true},
        {"the whole turn from 900, one point short", *turnFrom900, true, 719, 0, false},
        {"the whole turn from 3600 back to 0", *turnBack, true, 720, 0, true},
        {"the whole turn from 3600 back to 0, one point short", *turnBack, true, 719, 0, false},
        {"one angle holds one point", *oneAngle, true, 1, 0, true},
        {"one angle, a line across its heights", *oneAngleOfHeights, false, 1601, 0, true},
        {"one angle, across its heights one point short", *oneAngleOfHeights, false, 1600, 0,
         false},
        {"half the turn holds both ends", *halfTurn, true, 361, 0, true},
        {"half the turn, one point short", *halfTurn, true, 360, 0, false},
        {"an area without pitch tells no line", *noPitch, true, 5, 0, false},
        {"a line scan keeps every whole point", line, true, 1, 0, true},
        {"a point scan keeps every whole point", point, true, 1, 0, true},
    };
    for (const Case& c : cases) {
        const std::vector<CVertex> row = PointsAlong(c.alongX, c.points);
        EXPECT_EQ(IsWholeScanLineAtCut(c.object, row.data(), c.points, c.longestEarlier), c.whole)
            << c.what;
    }
}

// A plane of 4 lines of 5 points (its area exactly that), a line scan of 6
// points and a rotary surface of 3 lines of 4 points, in that order; the
// surfaces with their facets, as saved files hold them.
ScanObjectList ThreeScans() {
    ScanObjectList objects;
    auto plane = GridSurface(0, 0, 5, 4, 10);
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    objects.push_back(std::move(plane));
    auto line = std::make_unique<C3DLineObject>();
    line->Reset();
    line->m_header.nScanKind = 1;
    AddRow(*line,
           {Pt(0, 0, 1), Pt(10, 0, 2), Pt(20, 0, 3), Pt(30, 0, 4, 0), Pt(40, 0, 5), Pt(50, 0, 6)});
    objects.push_back(std::move(line));
    auto rotary = NewSurface<CTestRotary>();
    SetArea(*rotary, 0, 0, 300, 200, 100);
    FillGrid(*rotary, 0, 0, 4, 3, 100, [](int x, int y) { return 100 + x + y; });
    rotary->CreatePolyMesh(FALSE, nullptr, nullptr);
    objects.push_back(std::move(rotary));
    return objects;
}

// Where each vertex record of each vertex block of a binary stream ends, by
// rows with records.
struct VertexBlock {
    size_t start = 0; // after its opening tag
    size_t end = 0;   // after its closing tag
    std::vector<std::vector<size_t>> rows;
};

std::vector<VertexBlock> VertexBlocksOf(const std::string& bytes) {
    std::vector<VertexBlock> blocks;
    const std::string open = "{TRV"; // VRT{ as the file holds it
    for (size_t at = bytes.find(open); at != std::string::npos; at = bytes.find(open, at)) {
        VertexBlock block;
        block.start = at + 4;
        at += 8; // the tag and the count
        for (bool rowOpen = false;;) {
            const int32_t word = WordAt(bytes, at);
            at += 4;
            if (word == stream_tag::VRT_CLOSE)
                break;
            if (word == stream_tag::ROW_MARKER) {
                rowOpen = false;
                continue;
            }
            at += 12;
            if (!rowOpen)
                block.rows.emplace_back();
            rowOpen = true;
            block.rows.back().push_back(at);
        }
        block.end = at;
        blocks.push_back(block);
    }
    return blocks;
}

// What a cut at length must keep of the object whose vertex block it falls
// in: its rows whole by then, and of the row it falls in the records whole
// by then.
struct RowsAtCut {
    size_t wholeRows = 0;
    size_t recordsOfOpenRow = 0;
};

RowsAtCut RowsBefore(const VertexBlock& block, size_t length) {
    RowsAtCut at;
    for (const std::vector<size_t>& row : block.rows) {
        if (row.back() <= length) {
            ++at.wholeRows;
            continue;
        }
        for (size_t end : row)
            at.recordsOfOpenRow += end <= length ? 1 : 0;
        break;
    }
    return at;
}

// The rows an object read from a cut keeps: its whole rows, and of a line
// scan the whole points of the row the cut falls in.
std::vector<std::string> ExpectedRows(const C3DObject& whole, const RowsAtCut& at) {
    std::vector<std::string> rows = ScanRows(whole);
    const bool surface = AsSurface(&whole) != nullptr;
    const size_t kept = at.wholeRows + (!surface && at.recordsOfOpenRow > 0 ? 1 : 0);
    rows.resize(kept);
    if (kept > at.wholeRows) {
        // The first points of the open row, each written as "x,y,z" and a mark.
        std::string& open = rows.back();
        size_t end = 0;
        for (size_t i = 0; i < at.recordsOfOpenRow; ++i)
            end = open.find(' ', end) + 1;
        open.resize(end);
    }
    return rows;
}

// Rows without their invalid marks (meshing a few rows may leave vertices
// without facets, which clears their marks).
std::vector<std::string> WithoutMarks(std::vector<std::string> rows) {
    for (std::string& row : rows)
        row.erase(std::remove(row.begin(), row.end(), 'E'), row.end());
    return rows;
}

TEST(CutScanLine, BinaryStreamCutAnywhereInItsVerticesKeepsTheWholeRowsAndTellsALineLeftOut) {
    const ScanObjectList scans = ThreeScans();
    SaveOptions options;
    options.binary = TRUE;
    const std::string bytes = SaveStream(Pointers(scans), SampleSettings(), options);
    const std::vector<VertexBlock> blocks = VertexBlocksOf(bytes);
    ASSERT_EQ(blocks.size(), scans.size());
    int linesLeftOut = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (size_t length = blocks[b].start; length < blocks[b].end; ++length) {
            SCOPED_TRACE("object " + std::to_string(b) + ", cut after " + std::to_string(length) +
                         " bytes");
            ScanObjectList objects;
            ScanStreamSettings settings;
            const LoadOutcome outcome = LoadStream(bytes.substr(0, length), objects, settings);
            ASSERT_TRUE(outcome.result);
            EXPECT_TRUE(outcome.endedEarly);
            ASSERT_EQ(objects.size(), b + 1);
            for (size_t i = 0; i < b; ++i)
                EXPECT_EQ(ScanRows(*objects[i]), ScanRows(*scans[i])) << "object " << i;
            const RowsAtCut at = RowsBefore(blocks[b], length);
            EXPECT_EQ(ScanRows(*objects[b]), ExpectedRows(*scans[b], at));
            // Only a surface's line can be left out, once a point of it is whole.
            const bool leftOut = AsSurface(objects[b].get()) && at.recordsOfOpenRow > 0;
            EXPECT_EQ(outcome.lineDroppedFrom, leftOut ? objects[b].get() : nullptr);
            linesLeftOut += leftOut ? 1 : 0;
            // A surface read up to its facets is meshed from its points.
            EXPECT_EQ(outcome.surfaceToMesh, AsSurface(objects[b].get()));
        }
    }
    EXPECT_GT(linesLeftOut, 100);
}

TEST(CutScanLine, BinaryVertexBlockCutShortLoadsItsWholeRowsOnly) {
    // A plane whose area holds 3 points per line along x (the points below
    // lie along x).
    const auto surface = [] {
        BinaryBuilder b = BinaryBuilder::WithPrefix();
        b.StartOfVersion(310).Tag("HDR{").Tag("}HDR").Tag("RSC{").Tag("CDSS").Words({0, 0});
        b.Tag("PICH").Words({1, 1}).Tag("AREA").Words({1, 1, 0, 3, 3, 0}).Tag("VRT{");
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        size_t rows;
        bool lineLeftOut;
    };
    const Case cases[] = {
        {"cut in its count", surface().Bytes("\x05").Get(), 0, false},
        {"cut inside its first record", surface().Words({6, 83, 86, 1, 1}).Get(), 0, false},
        {"cut after a record of its first line",
         surface().Words({6, 83, 86, 1, 1, 1, 86, 2, 1, 1}).Get(), 0, true},
        {"cut after its first line",
         surface().Words({6, 83, 86, 1, 1, 1, 86, 2, 1, 1, 86, 3, 1, 1}).Get(), 1, false},
        {"cut in the marker of its second line",
         surface().Words({6, 83, 86, 1, 1, 1, 86, 2, 1, 1, 86, 3, 1, 1}).Bytes("S").Get(), 1,
         false},
        {"cut inside its second line",
         surface()
             .Words({6, 83, 86, 1, 1, 1, 86, 2, 1, 1, 86, 3, 1, 1, 83, 86, 1, 2, 1, 86, 2, 2})
             .Get(),
         1, true},
    };
    for (const Case& c : cases) {
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(c.bytes, objects, settings);
        ASSERT_TRUE(outcome.result) << c.what;
        EXPECT_TRUE(outcome.endedEarly) << c.what;
        ASSERT_EQ(objects.size(), 1u) << c.what;
        EXPECT_EQ(static_cast<size_t>(objects[0]->m_grid.GetSize()), c.rows) << c.what;
        EXPECT_EQ(outcome.lineDroppedFrom, c.lineLeftOut ? objects[0].get() : nullptr) << c.what;
        EXPECT_EQ(outcome.surfaceToMesh, objects[0].get()) << c.what;
    }
}

// Opens the first bytes of a project as a file of the folder, as File > Open
// does, after the messages shown so far are forgotten.
void OpenCutProject(const std::string& project, size_t length, const CDocTestFolder& folder,
                    ScriptedMessageBox& boxes, CSkavoDoc& opened) {
    const std::string path = folder.Path("cut.vkj");
    WriteBytes(path, project.substr(0, length));
    boxes.Clear();
    ASSERT_TRUE(opened.OpenDocumentFile(path.c_str()));
}

TEST(CutScanLine, ProjectCutAtEachRowBoundaryAndInsideItsRowsOpensWithItsWholeLines) {
    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc source;
    source.OnNewDocument();
    ScanObjectList scans = ThreeScans();
    for (auto& scan : scans)
        source.m_pObjects->Add(scan.release());
    const std::string path = folder.Path("scans.vkj");
    ASSERT_TRUE(source.DoSave(path.c_str()));
    const std::string project = ReadBytes(path);
    const std::vector<VertexBlock> blocks = VertexBlocksOf(project);
    ASSERT_EQ(blocks.size(), 3u);
    // Cuts at each row's end, right after its first record and inside a record.
    struct Cut {
        size_t block;
        size_t length;
    };
    std::vector<Cut> cuts;
    for (size_t b = 0; b < blocks.size(); ++b) {
        cuts.push_back({b, blocks[b].start + 2});
        for (const std::vector<size_t>& row : blocks[b].rows) {
            cuts.push_back({b, row.front()});
            cuts.push_back({b, row.front() + 6});
            cuts.push_back({b, row.back()});
        }
    }
    for (const Cut& cut : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(cut.length) + " bytes");
        CSkavoDoc opened;
        ASSERT_NO_FATAL_FAILURE(OpenCutProject(project, cut.length, folder, boxes, opened));
        ASSERT_EQ(opened.GetObjectCount(), static_cast<int>(cut.block + 1));
        const C3DObject& read = *opened.m_pObjects->GetAt(static_cast<INT_PTR>(cut.block));
        const C3DObject& written = *source.m_pObjects->GetAt(static_cast<INT_PTR>(cut.block));
        const RowsAtCut at = RowsBefore(blocks[cut.block], cut.length);
        EXPECT_EQ(WithoutMarks(ScanRows(read)), WithoutMarks(ExpectedRows(written, at)));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        if (AsSurface(&read) && at.recordsOfOpenRow > 0)
            EXPECT_STREQ(boxes.LastText(), LineLeftOut(read.GetName(), at.wholeRows).c_str());
        else
            EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
        EXPECT_TRUE(opened.IsModified());
    }
}

// The sample plane scan, whose sub-scan (a rescan of its middle) holds 9 grid
// rows of 9 points and then its four border rows of 11, cut inside those
// border rows: the sub-scan opens with its 9 grid rows, a border row cut
// short is named as a line left out, and what opened saves and reopens
// alike.
TEST(CutScanLine, SubScanCutInItsBorderRowsOpensWithItsGridRowsOnly) {
    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    const std::string project =
        ReadBytes(std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/plane-scan.vkj");
    const std::vector<VertexBlock> blocks = VertexBlocksOf(project);
    ASSERT_EQ(blocks.size(), 2u);
    const std::vector<std::vector<size_t>>& rows = blocks[1].rows;
    ASSERT_EQ(rows.size(), 13u);
    constexpr size_t kGridRows = 9;
    constexpr size_t kRecordBytes = 16;
    CSkavoDoc whole;
    ASSERT_TRUE(whole.OpenDocumentFile(
        (std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/samples/plane-scan.vkj").c_str()));
    ASSERT_EQ(whole.GetObjectCount(), 1);
    const C3DRectObject& parent = *AsSurface(whole.m_pObjects->GetAt(0));
    ASSERT_EQ(SubScanCount(parent), 1);
    const std::vector<std::string> gridRows = WithoutMarks(ScanRows(*SubScanAt(parent, 0)));
    ASSERT_EQ(gridRows.size(), kGridRows);

    // After the last grid row, then in each border row: after its marker,
    // inside its first record, and after each of its records.
    struct Cut {
        size_t length;
        bool partOfARowRead; // and not known to be whole
    };
    std::vector<Cut> cuts = {{rows[kGridRows - 1].back(), false}};
    for (size_t r = kGridRows; r < rows.size(); ++r) {
        const size_t marker = rows[r].front() - kRecordBytes;
        cuts.push_back({marker, false});
        cuts.push_back({marker + 6, false});
        for (size_t end : rows[r])
            cuts.push_back({end, true});
    }
    // Every vertex announced was read: the last border row is whole.
    cuts.back().partOfARowRead = false;
    const std::string savedPath = folder.Path("saved.vkj");
    int linesLeftOut = 0;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(cut.length) + " bytes");
        CSkavoDoc opened;
        ASSERT_NO_FATAL_FAILURE(OpenCutProject(project, cut.length, folder, boxes, opened));
        // Cut before the names, the sub-scan stands on its own.
        ASSERT_EQ(opened.GetObjectCount(), 2);
        const C3DObject& read = *opened.m_pObjects->GetAt(1);
        EXPECT_EQ(WithoutMarks(ScanRows(read)), gridRows);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        if (cut.partOfARowRead)
            EXPECT_STREQ(boxes.LastText(), LineLeftOut(read.GetName(), kGridRows).c_str());
        else
            EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
        linesLeftOut += cut.partOfARowRead ? 1 : 0;

        boxes.Clear();
        ASSERT_TRUE(opened.DoSave(savedPath.c_str()));
        CSkavoDoc reopened;
        ASSERT_TRUE(reopened.OpenDocumentFile(savedPath.c_str()));
        EXPECT_TRUE(boxes.Calls().empty());
        ASSERT_EQ(reopened.GetObjectCount(), 2);
        for (INT_PTR i = 0; i < 2; ++i) {
            EXPECT_EQ(ScanRows(*reopened.m_pObjects->GetAt(i)),
                      ScanRows(*opened.m_pObjects->GetAt(i)))
                << "object " << i;
        }
    }
    EXPECT_EQ(linesLeftOut, 4 * 11 - 1);
}

} // namespace
