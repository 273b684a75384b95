// Faces whose centres lie in a cell, sorted by cell number.
//
// Point assignment asks, for every occupied cell in ascending order, for the
// faces of the 27 cells around it. For one fixed neighbour offset those cells
// ascend too, so a reader per offset walks forward through the sorted
// entries once instead of searching for every cell.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class CCellFaceIndex {
public:
    // Empties the index, keeping its storage for the next filling.
    void Clear() { m_aEntries.clear(); }
    void Reserve(std::size_t nFaces) { m_aEntries.reserve(nFaces); }
    void Add(int nCell, int nFace) { m_aEntries.emplace_back(nCell, nFace); }
    // Sorts by cell, the faces of a cell by number.
    void Finish();

    // Reads the faces of cells, fastest when they are asked for in
    // ascending order (a cell below 0 means none).
    class CForwardReader {
    public:
        explicit CForwardReader(const CCellFaceIndex& index) : m_pEntries(&index.m_aEntries) {}
        // Appends the faces centred in the cell.
        void AppendFaces(int nCell, std::vector<int>& aOut);

    private:
        const std::vector<std::pair<int, int>>* m_pEntries;
        std::size_t m_nNext = 0; // first entry whose cell may still be asked for
    };

private:
    std::vector<std::pair<int, int>> m_aEntries; // (cell, face)
};
