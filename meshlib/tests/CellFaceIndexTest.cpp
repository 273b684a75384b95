// The cell face index of point assignment: its forward reader must give the
// faces of a cell by number, whatever order the cells are asked in.
#include "meshlib/voxels/CellFaceIndex.h"

#include <gtest/gtest.h>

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
