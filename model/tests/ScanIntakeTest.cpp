// Scan lines becoming grid rows of plane and rotary surfaces: sorting,
// repeats, gap filling, wrapping areas, logging, masking and the stability of
// vertex addresses while rows are appended.
#include "SurfaceFixtures.h"
#include "model/scan/ScanLogIf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Records each call as a string: "S" for a row, "begin" and "end" for an object, and "x,y,z" for a
// point, with "E " in front when the point is invalid.
class RecordingLog : public IScanLog {
public:
    void BeginObject(C3DObject*) override { lines.push_back("begin"); }
    void BeginRow() override { lines.push_back("S"); }
    void WritePoint(int x, int y, int z, BOOL bValid) override {
        lines.push_back((bValid ? "" : "E ") + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(z));
    }
    void EndObject(C3DObject*) override { lines.push_back("end"); }
    std::vector<std::string> lines;
};

// Collects the vertex numbers in row order, which shows both sorting and where filled points went.
std::vector<int> RowNumbers(const CVertexArray& row) {
    std::vector<int> numbers;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        numbers.push_back(row.GetAt(i).m_nNumber);
    }
    return numbers;
}

// Area 0 to 40 at pitch 10: the five received points take numbers 0 to 4.
TEST(ScanIntake, PlaneLineAtX1KeepsOrderButLosesRepeatsAndGetsGapsFilled) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    // The second x 10 (number 2) repeats an x and is dropped, and the first (z 5) is kept; x 20 is
    // missing and is filled with number 5.
    AddRow(*plane, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(10, 0, 9), Pt(30, 0, 5, 0), Pt(40, 0, 5)});
    ASSERT_EQ(plane->m_grid.GetSize(), 1);
    const CVertexArray& row = *plane->m_grid[0];
    EXPECT_EQ(RowX(row), (std::vector<int>{0, 10, 20, 30, 40}));
    // Received points keep their numbers, the invalid one too; the filled
    // point is numbered after them.
    EXPECT_EQ(RowNumbers(row), (std::vector<int>{0, 1, 5, 3, 4}));
    EXPECT_FALSE(row.GetAt(3).IsValid());
    EXPECT_TRUE(row.GetAt(2).IsValid());
    EXPECT_EQ(row.GetAt(1).m_ptRaw.z, 5);
    EXPECT_EQ(plane->m_nNextVertexNo, 6);

    // A line not starting at x1 is sorted first.
    AddRow(*plane, {Pt(20, 10, 5), Pt(0, 10, 5), Pt(10, 10, 5)});
    EXPECT_EQ(RowX(*plane->m_grid[1]), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(RowNumbers(*plane->m_grid[1]), (std::vector<int>{7, 8, 6}));
}

TEST(ScanIntake, PlaneLinesAlongYAndTableScans) {
    auto plane = NewSurface();
    // Line mode 16 runs lines along y, so sorting and filling work on y.
    SetArea(*plane, 0, 0, 40, 40, 10, 16);
    AddRow(*plane, {Pt(0, 20, 5), Pt(0, 0, 5)});
    const CVertexArray& row = *plane->m_grid[0];
    ASSERT_EQ(row.GetSize(), 3);
    EXPECT_EQ(row.GetAt(0).m_ptRaw.y, 0);
    EXPECT_EQ(row.GetAt(1).m_ptRaw.y, 10);
    EXPECT_EQ(row.GetAt(2).m_ptRaw.y, 20);

    // On a rotary table no gaps are filled.
    auto table = NewSurface();
    SetArea(*table, 0, 0, 40, 40, 10);
    // Any nonzero rotate axis turns gap filling off, so the gap from 0 to 30 stays.
    table->m_header.nRotateAxis = 1;
    AddRow(*table, {Pt(0, 0, 5), Pt(30, 0, 5)});
    EXPECT_EQ(RowX(*table->m_grid[0]), (std::vector<int>{0, 30}));
}

TEST(ScanIntake, DropOffRemovesOffPitchPoints) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    // The third argument turns on drop-off: x 15 is off the pitch-10 raster from 0 and is removed.
    AddRow(*plane, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(15, 0, 5), Pt(20, 0, 5)}, TRUE);
    EXPECT_EQ(RowX(*plane->m_grid[0]), (std::vector<int>{0, 10, 20}));
}

TEST(ScanIntake, LogHoldsTheProcessedLine) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    RecordingLog log;
    // Only the row is logged, with no begin or end. Points are logged after sorting, and the
    // filled point at 10 is logged as valid.
    AddRow(*plane, {Pt(20, 0, 5), Pt(0, 0, 6, 0)}, FALSE, &log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"S", "E 0,0,6", "10,0,6", "20,0,5"}));
}

TEST(ScanIntake, RotaryLineAtX1IsTakenAsReceived) {
    auto rotary = NewSurface<CTestRotary>();
    SetArea(*rotary, 100, 0, 1000, 100, 10, 1);
    // Starting at the area's x1 (100) means no sorting, repeat removal or filling, so both 50s
    // stay and the row keeps the received order.
    AddRow(*rotary, {Pt(100, 0, -5), Pt(50, 0, 5), Pt(50, 0, -3), Pt(400, 0, 5)});
    EXPECT_EQ(RowX(*rotary->m_grid[0]), (std::vector<int>{100, 50, 50, 400}));
}

TEST(ScanIntake, RotaryLineAcrossTheEndOfTheTurn) {
    auto rotary = NewSurface<CTestRotary>();
    ASSERT_EQ(rotary->m_header.HardClip[0], 0);
    ASSERT_EQ(rotary->m_header.HardClip[3], 1800);
    // The area runs from 1700 past the turn's end (1800) to 100. The row puts the part from 1700
    // up first and the part from 0 after it.
    SetArea(*rotary, 1700, 0, 100, 100, 10, 1);
    AddRow(*rotary, {Pt(1750, 0, 5), Pt(50, 0, 5), Pt(1700, 0, 5)});
    ASSERT_EQ(rotary->m_grid.GetSize(), 1);
    EXPECT_EQ(RowX(*rotary->m_grid[0]), (std::vector<int>{1700, 1750, 50}));

    // A point in neither part drops the whole line; its numbers are used up.
    RecordingLog log;
    // 500 lies in neither 1700..1800 nor 0..100, so the line is dropped, yet numbers 3 and 4 are
    // spent and the next number is 5.
    AddRow(*rotary, {Pt(1750, 0, 5), Pt(500, 0, 5)}, FALSE, &log);
    EXPECT_EQ(rotary->m_grid.GetSize(), 1);
    EXPECT_EQ(rotary->m_nNextVertexNo, 5);
    EXPECT_EQ(log.lines, std::vector<std::string>{"S"});
}

TEST(ScanIntake, RotaryLineReversesNegativeRunsWithoutGapFilling) {
    auto rotary = NewSurface<CTestRotary>();
    SetArea(*rotary, 0, 0, 1800, 100, 10, 1);
    // Sorted by x, this is 10, 20, 30, 30, 40, 90. The repeated 30 goes, the negative-z run (20,
    // 30) is reversed to 30, 20, and the gap from 40 to 90 is not filled.
    AddRow(*rotary,
           {Pt(40, 0, 5), Pt(10, 0, 5), Pt(20, 0, -5), Pt(30, 0, -6), Pt(30, 0, -6), Pt(90, 0, 5)});
    EXPECT_EQ(RowX(*rotary->m_grid[0]), (std::vector<int>{10, 30, 20, 40, 90}));
}

TEST(ScanIntake, MaskAreaOnPlaneAndAcrossTheTurn) {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    AddRow(*plane, {Pt(0, 0, 5), Pt(10, 0, 5), Pt(20, 0, 5), Pt(30, 0, 5)});
    // CLRect takes x1, x2, y1, y2, as the area rect below shows. Both ends count, so x 10 and x 20
    // on y 0 are masked.
    plane->MaskArea(CLRect(10, 20, 0, 0));
    const CVertexArray& row = *plane->m_grid[0];
    EXPECT_EQ((std::vector<bool>{row[0].IsMasked() != 0, row[1].IsMasked() != 0,
                                 row[2].IsMasked() != 0, row[3].IsMasked() != 0}),
              (std::vector<bool>{false, true, true, false}));

    auto rotary = NewSurface<CTestRotary>();
    SetArea(*rotary, 0, 0, 1800, 100, 10, 1);
    AddRow(*rotary, {Pt(0, 10, 5), Pt(50, 10, 5), Pt(1000, 10, 5), Pt(1750, 10, 5)});
    // x from 1700 wraps through the turn's end to 100, so it covers 0, 50 and 1750 but not 1000.
    rotary->MaskArea(CLRect(1700, 100, 0, 20)); // wraps in x
    const CVertexArray& ring = *rotary->m_grid[0];
    EXPECT_EQ((std::vector<bool>{ring[0].IsMasked() != 0, ring[1].IsMasked() != 0,
                                 ring[2].IsMasked() != 0, ring[3].IsMasked() != 0}),
              (std::vector<bool>{true, true, false, true}));
    rotary->MaskArea(CLRect(900, 1100, 30, 5)); // wraps in y, y 10 outside both parts
    EXPECT_FALSE(ring[2].IsMasked());
    // y from 15000 wraps to 10, and 10 is inside, so the point at y 10 is now masked.
    rotary->MaskArea(CLRect(900, 1100, 15000, 10));
    EXPECT_TRUE(ring[2].IsMasked());
}

TEST(ScanIntake, VertexAddressesStayWhileRowsAreAppended) {
    auto plane = NewSurface();
    // 300 rows are appended, and the first row's vertices must keep their addresses; any code that
    // holds vertex pointers across later rows depends on this.
    SetArea(*plane, 0, 0, 90, 5000, 10);
    AddRow(*plane, {Pt(0, 0, 5), Pt(10, 0, 6), Pt(20, 0, 7)});
    const CVertex* first = &plane->m_grid[0]->GetAt(0);
    const CVertex* last = &plane->m_grid[0]->GetAt(2);
    for (int r = 1; r < 300; ++r) {
        AddRow(*plane, {Pt(0, r * 10, 5), Pt(10, r * 10, 6), Pt(20, r * 10, 7)});
    }
    EXPECT_EQ(&plane->m_grid[0]->GetAt(0), first);
    EXPECT_EQ(&plane->m_grid[0]->GetAt(2), last);
    EXPECT_EQ(first->m_ptRaw.z, 5);
    EXPECT_EQ(last->m_ptRaw.z, 7);
}

TEST(ScanIntake, ClassBasics) {
    auto plane = NewSurface();
    auto rotary = NewSurface<CTestRotary>();
    EXPECT_STREQ(plane->GetTypeName(), "RECT");
    EXPECT_STREQ(rotary->GetTypeName(), "ROTARY");
    plane->m_nKind = OBJECT_KIND_ADDED;
    EXPECT_EQ(plane->GetKind(), OBJECT_KIND_ADDED);
    EXPECT_EQ(rotary->m_header.nCoordSys[0], 1);
    SetArea(*plane, 1, 2, 3, 4, 10);
    // The rect comes back as x1, x2, y1, y2, so SetArea(1, 2, 3, 4) gives CLRect(1, 3, 2, 4).
    EXPECT_EQ(plane->GetAreaRect(), CLRect(1, 3, 2, 4));
}

// Lines with gaps of every width, repeats and points out of order, along x
// or y, starting at the area's start (taken as sorted) or not.
std::vector<tagSCAN_POINT> RandomLine(std::mt19937& random, bool alongX, int start, int pitch) {
    // Steps: one in ten repeats the point, two in ten move it 1 to 9 (off the raster), three in
    // ten move it one pitch, and four in ten jump 11 to 310.
    std::vector<tagSCAN_POINT> line;
    int32_t k = start;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
        const int other = static_cast<int>(random() % 5);
        line.push_back(alongX ? Pt(k, other, 5) : Pt(other, k, 5));
        const int step = static_cast<int>(random() % 10);
        k += step == 0
                 ? 0
                 : (step < 3 ? 1 + static_cast<int32_t>(random() % 9)
                             : (step < 6 ? pitch : 11 + static_cast<int32_t>(random() % 300)));
    }
    if (random() % 3 == 0) {
        // The shuffle leaves the first point, so the line still starts at the given start.
        std::shuffle(line.begin() + 1, line.end(), random);
    }
    return line;
}

TEST(ScanIntake, FilledLineSizeIsTheSizeOfTheRowTheIntakeMakes) {
    struct Case {
        const char* what;
        int lineMode;
        int rotateAxis;
        int pitch;
    };
    const std::vector<Case> cases = {
        {"along x", 3, 0, 10},        {"along y", 16, 0, 10},       {"on a rotary table", 3, 1, 10},
        {"without a pitch", 3, 0, 0}, {"no raster axis", 7, 0, 10},
    };
    // A fixed seed makes every failing round reproducible.
    std::mt19937 random(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            auto plane = NewSurface();
            SetArea(*plane, 0, 0, 4000, 4000, c.pitch, c.lineMode);
            plane->m_header.nRotateAxis = c.rotateAxis;
            const std::vector<tagSCAN_POINT> line =
                RandomLine(random, c.lineMode != 16, round % 2 == 0 ? 0 : 7, c.pitch);
            std::vector<tagPOINT3D> raw;
            for (const tagSCAN_POINT& p : line) {
                raw.push_back({p.x, p.y, p.z});
            }
            AddRow(*plane, line);
            ASSERT_EQ(plane->m_grid.GetSize(), 1);
            const int64_t size = plane->m_grid[0]->GetSize();
            // FilledLineSize predicts, from the raw points alone, the size of the row the intake
            // built.
            EXPECT_EQ(plane->FilledLineSize(raw, INT64_MAX), size);
            // Exact up to the limit, above it beyond.
            EXPECT_EQ(plane->FilledLineSize(raw, size), size);
            // When the limit is below the true size, the result exceeds the limit, which is enough
            // to detect an overflow without knowing the exact size.
            EXPECT_GT(plane->FilledLineSize(raw, size - 1), size - 1);
        }
    }
}

} // namespace
