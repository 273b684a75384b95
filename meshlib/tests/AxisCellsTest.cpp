#include "meshlib/voxels/AxisCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The shortcut must give the float formula's cell for every coordinate, most
// of all for those a few units in the last place from a cell boundary, where
// the rounding of the float division decides the cell.
TEST(AxisCells, GivesTheCellOfTheFloatDivisionEverywhere) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> minimum(-500.0f, 500.0f);
    std::uniform_real_distribution<float> extent(0.001f, 900.0f);
    std::uniform_int_distribution<int> cells(1, 1 << 21);
    std::uniform_real_distribution<float> unit(-0.1f, 1.1f);
    int nChecked = 0;
    for (int nBox = 0; nBox < 300; ++nBox) {
        const float fMin = minimum(random);
        const float fExtent = extent(random);
        const int nCells = nBox % 3 == 0 ? cells(random) % 400 + 1 : cells(random);
        const CAxisCells axis(fMin, fExtent, nCells);
        for (int n = 0; n < 200; ++n) {
            // Near the boundary of a cell, and anywhere (also outside the box).
            const int nCell = static_cast<int>(random() % static_cast<unsigned>(nCells + 1));
            float p = fMin + static_cast<float>(nCell) * fExtent / static_cast<float>(nCells);
            for (int nStep = 0; nStep < 4; ++nStep)
                p = std::nextafter(p, -INFINITY);
            for (int nStep = 0; nStep < 8; ++nStep, p = std::nextafter(p, INFINITY)) {
                ASSERT_EQ(axis.IndexOf(p), axis.DividedIndexOf(p))
                    << fMin << " " << fExtent << " " << nCells << " " << p;
                ++nChecked;
            }
            const float q = fMin + unit(random) * fExtent;
            ASSERT_EQ(axis.IndexOf(q), axis.DividedIndexOf(q))
                << fMin << " " << fExtent << " " << q;
        }
    }
    EXPECT_GT(nChecked, 100000);
    const CAxisCells flat(3.0f, 0.0f, 1);
    EXPECT_EQ(flat.IndexOf(3.0f), 0);
    EXPECT_EQ(flat.IndexOf(7.0f), 0);
}
