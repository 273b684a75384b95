// The old format's limit on the points its rows are filled to: the count
// follows the intake's gap filling exactly, the limit holds with its last
// point, and a stream past it is refused before any row reaches the intake,
// with the refusal as its only message.
#include "document/stream/OldFormatFillLimit.h"
#include "document/stream/VekFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/TestObjectFactory.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes displayless planes that count the lines handed to their intake and
// the points the intake fills them to. With fill, the lines go through the
// intake; without, only their filled size is counted (C3DRectObject::
// FilledLineSize, which the model's tests hold to the intake's fill), so
// that a load of millions of points can be checked without making them.
class CIntakeCountingFactory : public IScanObjectFactory {
public:
    explicit CIntakeCountingFactory(bool fill) : m_bFill(fill) {}

    std::unique_ptr<C3DObject> NewObject(StreamObjectClass objectClass) override {
        if (objectClass != StreamObjectClass::Plane)
            return TestFactory().NewObject(objectClass);
        return std::make_unique<CCountingPlane>(*this);
    }

    const bool m_bFill;
    int m_nLines = 0;
    int64_t m_nPoints = 0;

private:
    class CCountingPlane : public CStreamTestRect {
    public:
        explicit CCountingPlane(CIntakeCountingFactory& counts) : m_counts(counts) {}
        void AddScanLine(CVertexPtrArray& list, BOOL bDropOff) override {
            ++m_counts.m_nLines;
            if (!m_counts.m_bFill) {
                std::vector<tagPOINT3D> line;
                for (INT_PTR i = 0; i < list.GetSize(); ++i)
                    line.push_back(list[i]->m_ptRaw);
                m_counts.m_nPoints += FilledLineSize(line, INT64_MAX);
                return;
            }
            CStreamTestRect::AddScanLine(list, bDropOff);
            m_counts.m_nPoints += m_grid[m_grid.GetSize() - 1]->GetSize();
        }

    private:
        CIntakeCountingFactory& m_counts;
    };
};

constexpr int PITCH = 10;
// Parameters with the pitch along both axes, up to the point count line.
const char PARAMETERS[] = "X\r\n10\r\nY\r\n10\r\nT\r\n0\r\n-\r\n";
const char POINTS_START[] = "L\r\n0\r\n";

void AppendPoint(std::string& text, int x, int y) {
    text += std::to_string(x) + "," + std::to_string(y) + ",5\r\n";
}

// The points of rows, one per pitch of y, each given by its end points that
// many points minus one pitches apart (a row of one point by that point).
std::string RowsByTheirEnds(const std::vector<int>& sizes) {
    std::string text;
    for (size_t r = 0; r < sizes.size(); ++r) {
        const int y = static_cast<int>(r) * PITCH;
        AppendPoint(text, 0, y);
        if (sizes[r] > 1)
            AppendPoint(text, (sizes[r] - 1) * PITCH, y);
    }
    return text + "E\r\n";
}

// The points of rows of every point on the pitch: nothing to fill.
std::string GapFreeRows(int rows, int points) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < points; ++i)
            AppendPoint(text, i * PITCH, r * PITCH);
    }
    return text + "E\r\n";
}

// A whole stream of a surface with those points.
std::string Surface(const std::string& points) {
    return std::string("VERSION=1\r\n") + PARAMETERS + POINTS_START + points;
}

// A whole stream of a surface and one sub-scan with those points each.
std::string SurfaceAndSubScan(const std::string& points, const std::string& subPoints) {
    return Surface(points) + "SubScan\r\n1\r\n" + PARAMETERS + POINTS_START + subPoints;
}

// One row at y = 0 of the points at these x, in this order.
std::string RowThrough(const std::vector<int>& xs) {
    std::string text;
    for (const int x : xs)
        AppendPoint(text, x, 0);
    return text + "E\r\n";
}

std::vector<int> Repeated(std::vector<int> sizes, int times) {
    std::vector<int> all;
    for (int t = 0; t < times; ++t)
        all.insert(all.end(), sizes.begin(), sizes.end());
    return all;
}

// 64 rows of 65,535 points, each beside a row of one point: 2^22 points.
const std::vector<int> AT_THE_LIMIT = Repeated({65535, 1}, 64);

std::vector<int> Plus(std::vector<int> sizes, int size) {
    sizes.push_back(size);
    return sizes;
}

TEST(OldFormatFillLimit, StreamsFillingUpToTheLimitLoadAndLargerOnesAreRefusedBeforeAnyFill) {
    const CString notice = LoadStringResource(IDS_OLD_VERSION_FILE);
    const CString refusal = LoadStringResource(IDS_OLD_FILE_TOO_MANY_POINTS);
    struct Case {
        const char* what;
        std::string stream;
        int64_t limit; // 0: the reader's own
        bool fill;     // through the intake, or only counted
        bool loads;
        int lines;      // handed to the intakes
        int64_t points; // the intakes filled them to
    };
    const std::vector<Case> cases = {
        // The rows' spans hold no point to fill: the count is the points.
        {"gap-free rows of more than half the limit", Surface(GapFreeRows(33, 64)), 4096, true,
         true, 33, 33 * 64},
        {"rows filled to exactly the limit", Surface(RowsByTheirEnds({999, 1})), 1000, true, true,
         2, 1000},
        {"one point past the limit", Surface(RowsByTheirEnds({999, 2})), 1000, true, false, 0, 0},
        // The limit holds for the whole load: the surface fits and is
        // filled, its sub-scan would pass it and is not.
        {"a sub-scan past the limit left by its surface",
         SurfaceAndSubScan(RowsByTheirEnds({600}), RowsByTheirEnds({300, 101})), 1000, true, false,
         1, 600},
        // A row is filled in the order it will really be filled in: one that
        // starts at the area's start keeps its order, and each of its rising
        // gaps is filled; any other is sorted first.
        {"a row back and forth within a scan line's points",
         Surface(RowThrough({0, 100000, 0, 100000})), 0, true, true, 1, 20002},
        {"a row back and forth past a scan line's points",
         Surface(RowThrough({0, 300000, 0, 300000, 0, 300000})), 0, true, false, 0, 0},
        {"a row filled beyond any machine's scan line",
         "VERSION=2\r\nX\r\n1\r\nY\r\n1\r\nW\r\n0,0,10,10\r\nT\r\n1\r\nx\r\nL\r\n2\r\n"
         "0,0,1\r\n1333333333,0,2\r\nE\r\n",
         0, true, false, 0, 0},
        {"a row given backwards", Surface(RowThrough({300000, 150000, 10})), 0, true, true, 1,
         30000},
        {"a row of repeated points", Surface(RowThrough({0, 0, 50, 50, 50, 100})), 0, true, true, 1,
         11},
        // The program's own limit.
        {"rows filled to exactly 2^22 points", Surface(RowsByTheirEnds(AT_THE_LIMIT)), 0, false,
         true, 128, OLD_FORMAT_FILL_LIMIT},
        {"one point past 2^22", Surface(RowsByTheirEnds(Plus(AT_THE_LIMIT, 1))), 0, false, false, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBox boxes;
        CIntakeCountingFactory factory(c.fill);
        MemoryReader reader(c.stream);
        ScanStreamSettings settings;
        CVekFileIO stream(&reader.io(), &settings, &factory);
        if (c.limit > 0)
            stream.SetOldFillLimit(c.limit);
        ScanObjectList objects;
        BOOL loaded = FALSE;
        try {
            loaded = stream.Load(objects);
        } catch (CException* e) {
            e->Delete();
            ADD_FAILURE() << "taken as malformed";
        }
        EXPECT_EQ(loaded, c.loads ? TRUE : FALSE);
        EXPECT_EQ(objects.empty(), !c.loads);
        EXPECT_EQ(factory.m_nLines, c.lines);
        EXPECT_EQ(factory.m_nPoints, c.points);
        std::vector<CString> texts;
        for (const ScriptedMessageBox::Call& call : boxes.Calls())
            texts.push_back(call.text);
        EXPECT_EQ(texts, std::vector<CString>{c.loads ? notice : refusal});
    }
}

} // namespace
