#include "meshlib/voxels/SilhouetteColumns.h"

#include "meshlib/voxels/SheetColumns.h"

#include <algorithm>
#include <cstddef>

namespace {
// Counts of flagged columns over every rectangle of a layer, from the sums
// over the rectangles that start at the layer's first column.
class CColumnSums {
public:
    template <typename IsCounted>
    CColumnSums(int nX, int nY, IsCounted isCounted)
        : m_nWidth(static_cast<std::size_t>(nX) + 1),
          m_aSums(m_nWidth * (static_cast<std::size_t>(nY) + 1), 0) {
        for (int j = 0; j < nY; ++j) {
            int nRow = 0;
            for (int i = 0; i < nX; ++i) {
                nRow += isCounted(static_cast<std::size_t>(j) * nX + i) ? 1 : 0;
                At(i + 1, j + 1) = At(i + 1, j) + nRow;
            }
        }
    }
    // Flagged columns i0 .. i1, j0 .. j1 (inclusive).
    int Count(int i0, int j0, int i1, int j1) const {
        return At(i1 + 1, j1 + 1) - At(i0, j1 + 1) - At(i1 + 1, j0) + At(i0, j0);
    }

private:
    int& At(int i, int j) { return m_aSums[static_cast<std::size_t>(j) * m_nWidth + i]; }
    int At(int i, int j) const { return m_aSums[static_cast<std::size_t>(j) * m_nWidth + i]; }

    std::size_t m_nWidth;
    std::vector<int> m_aSums;
};
} // namespace

void DropSilhouetteColumns(const CSheetColumns& columns, int nX, int nY,
                           std::vector<std::uint8_t>& aSheet) {
    const CColumnSums sheets(nX, nY, [&](std::size_t c) { return aSheet[c] != 0; });
    const CColumnSums others(
        nX, nY, [&](std::size_t c) { return !aSheet[c] && columns.m_aLastSheet[c] >= 0; });
    // Every column is judged by the flags as they came in.
    std::vector<std::size_t> aDropped;
    for (int j = 0; j < nY; ++j)
        for (int i = 0; i < nX; ++i) {
            const std::size_t c = static_cast<std::size_t>(j) * nX + i;
            if (!aSheet[c])
                continue;
            const int i0 = std::max(i - SILHOUETTE_RADIUS, 0);
            const int i1 = std::min(i + SILHOUETTE_RADIUS, nX - 1);
            const int j0 = std::max(j - SILHOUETTE_RADIUS, 0);
            const int j1 = std::min(j + SILHOUETTE_RADIUS, nY - 1);
            if (2 * others.Count(i0, j0, i1, j1) > sheets.Count(i0, j0, i1, j1))
                aDropped.push_back(c);
        }
    for (const std::size_t c : aDropped)
        aSheet[c] = 0;
}
