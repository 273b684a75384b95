// Tests of a vertex buffer's reserve: a buffer that reserves room for the
// rest of a scan and then grows line by line ends as one grown without the
// reserve (vertices, packed positions, polygons, attachments), keeps the
// addresses of its vertices and polygons, and gives the room back when it is
// made again or deleted.
#include "platform/core/system/PrefaultedBlocks.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPointsPerLine = 50;

// Line r of a scan: kPointsPerLine vertices, and a quad between it and line r - 1
// for each pair of neighbours.
void GrowByScanLine(CGLViewVertexBuffer& b, int r) {
    const int first = b.GetVertexCount();
    const int polygons = b.GetIndexCount();
    const int quads = r == 0 ? 0 : kPointsPerLine - 1;
    b.Grow(first + kPointsPerLine, polygons + quads);
    for (int i = 0; i < kPointsPerLine; ++i) {
        const float p[3] = {static_cast<float>(i), static_cast<float>(r),
                            static_cast<float>(i * r)};
        b.SetVertex(first + i, p, nullptr);
    }
    for (int i = 0; i < quads; ++i) {
        const int corners[4] = {first - kPointsPerLine + i, first - kPointsPerLine + i + 1,
                                first + i + 1, first + i};
        b.SetIndex(polygons + i, corners, 4, TRUE, nullptr);
    }
}

// Everything a drawing reads of the buffer, by value and by vertex number.
std::string ReservedBufferText(CGLViewVertexBuffer& b) {
    std::string text;
    int count = 0;
    const float* packed = b.GetVertexArray()->GetPositions(&count);
    for (int i = 0; i < count; ++i) {
        CGLViewVertex* v = b.VertexAt(i);
        text += "v" + std::to_string(v->GetIndex()) + (v->GetOwner() == &b ? "" : " stray") +
                (v->GetPosition() == packed + 3 * i ? "" : " detached");
        for (int c = 0; c < 3; ++c) {
            text += " " + std::to_string(packed[3 * i + c]);
        }
        text += "\n";
    }
    for (int k = 0; k < b.GetIndexCount(); ++k) {
        CGLViewIndex* polygon = b.IndexAt(k);
        text += "p" + std::string(polygon->IsClosed() ? "c" : "o");
        for (int c = 0; c < polygon->Count(); ++c) {
            text += " " + std::to_string(polygon->VertexAt(c)->GetIndex());
        }
        text += "\n";
    }
    return text;
}

struct ScanReserveCase {
    const char* name;
    int reserveAtLine; // the reserve comes after this many lines
    int lines;         // lines reserved for
    int linesGrown;    // lines then grown
};

class VertexBufferReserve : public ::testing::TestWithParam<ScanReserveCase> {};

TEST_P(VertexBufferReserve, ReservedBufferEqualsOneGrownLineByLine) {
    const ScanReserveCase& c = GetParam();
    CGLViewVertexBuffer grown;
    CGLViewVertexBuffer reserved;
    grown.Create(GLVIEW_PRIM_POLYGONS, 0, 0);
    reserved.Create(GLVIEW_PRIM_POLYGONS, 0, 0);
    std::vector<CGLViewVertex*> vertices;
    std::vector<CGLViewIndex*> polygons;
    for (int r = 0; r < c.linesGrown; ++r) {
        if (r == c.reserveAtLine) {
            reserved.Reserve(c.lines * kPointsPerLine, c.lines * (kPointsPerLine - 1));
            ASSERT_EQ(reserved.GetVertexCount(), r * kPointsPerLine);
        }
        GrowByScanLine(grown, r);
        GrowByScanLine(reserved, r);
        for (int i = static_cast<int>(vertices.size()); i < reserved.GetVertexCount(); ++i) {
            vertices.push_back(reserved.VertexAt(i));
        }
        for (int k = static_cast<int>(polygons.size()); k < reserved.GetIndexCount(); ++k) {
            polygons.push_back(reserved.IndexAt(k));
        }
    }
    ASSERT_EQ(ReservedBufferText(reserved), ReservedBufferText(grown));
    ASSERT_EQ(reserved.GetVertexCount(), c.linesGrown * kPointsPerLine);
    for (size_t i = 0; i < vertices.size(); ++i) {
        ASSERT_EQ(reserved.VertexAt(static_cast<int>(i)), vertices[i]) << i;
    }
    for (size_t k = 0; k < polygons.size(); ++k) {
        ASSERT_EQ(reserved.IndexAt(static_cast<int>(k)), polygons[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VertexBufferReserve,
                         ::testing::Values(ScanReserveCase{"BeforeTheFirstLine", 0, 60, 60},
                                           ScanReserveCase{"AfterAFewLines", 3, 60, 60},
                                           ScanReserveCase{"ScanEndsEarly", 3, 200, 40},
                                           ScanReserveCase{"ScanLongerThanReserved", 3, 20, 70},
                                           ScanReserveCase{"NothingToReserve", 5, 2, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Room for 400,000 vertices: their packed positions are a large block.
TEST(VertexBufferReserveRoom, IsGivenBackWhenTheBufferIsMadeAgainOrDeleted) {
    constexpr int kRoom = 400000;
    static_assert(3 * sizeof(float) * kRoom >= prefaulted::LARGE_BLOCK_BYTES);
    auto b = std::make_unique<CGLViewVertexBuffer>();
    for (bool remake : {true, false}) {
        b->Create(GLVIEW_PRIM_POLYGONS, 10, 5);
        b->Reserve(kRoom, 2 * kRoom);
        const float* packed = b->GetVertexArray()->GetPositions(nullptr);
        EXPECT_EQ(prefaulted::LargeBlockBytes(packed), 3 * sizeof(float) * kRoom);
        EXPECT_EQ(b->GetVertexCount(), 10);
        EXPECT_EQ(b->GetIndexCount(), 5);
        if (remake) {
            b->Create(GLVIEW_PRIM_POLYGONS, 10, 5);
        } else {
            b.reset();
        }
        EXPECT_EQ(prefaulted::LargeBlockBytes(packed), 0u) << remake;
        prefaulted::WaitIdle();
    }
}

} // namespace
