// The cell face index of point assignment: its forward reader must give the
// faces of a cell by number, whatever order the cells are asked in, and an
// index finished on the worker pool is the same as one finished alone.
#include "meshlib/voxels/CellFaceIndex.h"
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

std::vector<int> FacesOf(CCellFaceIndex::CForwardReader& reader, int nCell) {
    std::vector<int> aFaces;
    reader.AppendFaces(nCell, aFaces);
    return aFaces;
}

TEST(CellFaceIndexTest, ReaderFindsRunsInAnyOrder) {
    CCellFaceIndex index;
    // Cells added out of order; cell 7 twice apart, cell 3 by falling number.
    index.Add(7, 0);
    index.Add(3, 4);
    index.Add(9, 2);
    index.Add(7, 3);
    index.Add(3, 1);
    index.Finish(std::vector<VECTORF>(5));

    CCellFaceIndex::CForwardReader reader(index);
    EXPECT_EQ(FacesOf(reader, 1), std::vector<int>{});
    EXPECT_EQ(FacesOf(reader, 3), (std::vector<int>{1, 4}));
    EXPECT_EQ(FacesOf(reader, 3), (std::vector<int>{1, 4})); // the same cell again
    EXPECT_EQ(FacesOf(reader, -1), std::vector<int>{});
    EXPECT_EQ(FacesOf(reader, 8), std::vector<int>{});
    EXPECT_EQ(FacesOf(reader, 9), std::vector<int>{2});
    EXPECT_EQ(FacesOf(reader, 7), (std::vector<int>{0, 3})); // behind the reader
    EXPECT_EQ(FacesOf(reader, 10), std::vector<int>{});
    EXPECT_EQ(FacesOf(reader, 3), (std::vector<int>{1, 4}));
}

TEST(CellFaceIndexTest, EmptyIndexHasNoFaces) {
    CCellFaceIndex index;
    index.Finish({});
    CCellFaceIndex::CForwardReader reader(index);
    EXPECT_EQ(FacesOf(reader, 0), std::vector<int>{});
    EXPECT_EQ(FacesOf(reader, 5), std::vector<int>{});
}

} // namespace

TEST(CellFaceIndexTest, FinishedOnAPoolTheIndexIsTheSame) {
    // More entries than one range of the pooled sort holds, faces given out
    // of order (both sorts run) and in order (only the one by cell).
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cell(0, 5000);
    std::vector<VECTORF> aCentres;
    for (int f = 0; f < 300000; ++f)
        aCentres.emplace_back(static_cast<float>(f), static_cast<float>(f % 7), 0.5f);
    CParallelRanges pool(3);
    for (const bool bFacesInOrder : {false, true}) {
        SCOPED_TRACE(bFacesInOrder);
        std::vector<std::pair<int, int>> aEntries;
        for (int f = 0; f < 300000; ++f)
            aEntries.emplace_back(
                cell(random),
                bFacesInOrder ? f : static_cast<int>(std::int64_t{f} * 7919 % 300000));
        CCellFaceIndex alone;
        CCellFaceIndex pooled;
        for (const auto& [nCell, nFace] : aEntries) {
            alone.Add(nCell, nFace);
            pooled.Add(nCell, nFace);
        }
        alone.Finish(aCentres);
        pooled.Finish(aCentres, &pool);
        ASSERT_EQ(pooled.Count(), alone.Count());
        for (std::size_t i = 0; i < alone.Count(); ++i) {
            ASSERT_EQ(pooled.FaceAt(i), alone.FaceAt(i)) << i;
            ASSERT_EQ(pooled.CentreX()[i], alone.CentreX()[i]) << i;
            ASSERT_EQ(pooled.CentreY()[i], alone.CentreY()[i]) << i;
        }
        // By cell, and by face within a cell.
        CCellFaceIndex::CForwardReader reader(alone);
        const auto [nBegin, nEnd] = reader.Run(100, 100);
        for (std::size_t i = nBegin + 1; i < nEnd; ++i)
            EXPECT_LT(alone.FaceAt(i - 1), alone.FaceAt(i));
    }
}
