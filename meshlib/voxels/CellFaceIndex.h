// Faces whose centres lie in a cell, sorted by cell number, with the centres
// in the same order.
//
// Point assignment asks, for every occupied cell in ascending order, for the
// faces of the cells around it. For one fixed neighbour offset those cells
// ascend too, so a reader per offset walks forward through the sorted
// entries once instead of searching for every cell. Cells next to each other
// along x have consecutive numbers: their faces form one run of entries, and
// their centres one run of each coordinate array.
#pragma once

#include "meshlib/support/LargeBlockAllocator.h"
#include "platform/geometry/Vector.h"

#include <cstddef>
#include <utility>
#include <vector>

class CParallelRanges;

class CCellFaceIndex {
public:
    // Empties the index, keeping its storage for the next filling.
    void Clear();
    void Reserve(std::size_t nFaces) { m_aEntries.reserve(nFaces); }
    void Add(int nCell, int nFace) { m_aEntries.emplace_back(nCell, nFace); }
    // Sorts by cell, the faces of a cell by number, and copies the centre of
    // every entry's face from aFaceCentres (indexed by face number); pPool
    // (may be null) runs both in ranges, with the same result.
    void Finish(const std::vector<VECTORF>& aFaceCentres, CParallelRanges* pPool = nullptr);

    std::size_t Count() const { return m_aEntries.size(); }
    int FaceAt(std::size_t i) const { return m_aEntries[i].second; }
    // The centre coordinates of the entries, in entry order.
    const double* CentreX() const { return m_aX.data(); }
    const double* CentreY() const { return m_aY.data(); }
    const double* CentreZ() const { return m_aZ.data(); }

    // Appends the faces centred in the cell (none for a cell below 0).
    void AppendFaces(int nCell, std::vector<int>& aOut) const;

    // Reads the entries of runs of cells, fastest when the runs are asked
    // for in ascending order.
    class CForwardReader {
    public:
        explicit CForwardReader(const CCellFaceIndex& index) : m_pIndex(&index) {}
        // The entries [first, second) of the cells nFirstCell .. nLastCell.
        std::pair<std::size_t, std::size_t> Run(int nFirstCell, int nLastCell);
        // Appends the faces centred in the cell (none for a cell below 0).
        void AppendFaces(int nCell, std::vector<int>& aOut);

    private:
        const CCellFaceIndex* m_pIndex;
        std::size_t m_nNext = 0; // first entry whose cell may still be asked for
    };

private:
    // The first entry whose cell is nCell or above.
    std::size_t LowerBound(int nCell) const;

    CLargeVector<std::pair<int, int>> m_aEntries; // (cell, face)
    CLargeVector<std::pair<int, int>> m_aSortBuffer;
    CLargeBuffer<double> m_aX;
    CLargeBuffer<double> m_aY;
    CLargeBuffer<double> m_aZ;
};
