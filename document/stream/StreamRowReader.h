// Assembles the rows of one vertex block of a scan-data stream and hands them
// to the object when the block ends.
//
// Writers put every surface's four border rows after its grid rows, empty or
// not. Rows are therefore kept in place while reading (empty ones included),
// so that a sub-scan surface takes exactly the four rows written as border
// rows, and a plane added to a document (same kind, no border data) keeps all
// of its grid rows. Empty grid rows are dropped.
//
// The vertices are constructed once, where they stay: one after the other in
// a block shared by the rows (CArray::AdoptShared), sized from the count the
// stream announces. A block per row would take a first-touch page fault for
// every 4 kB of a fresh model; one large block is backed by huge pages. When
// the block is full (the count was too small) a block twice as large takes
// the open row and the rows after it.
#pragma once

#include "model/mesh/Vertex.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class C3DObject;
class CVertexArray;
namespace array_storage {
class CSharedBlock;
}

class CStreamRowReader {
public:
    // expectedVertices: the vertices the block is likely to hold (its
    // announced count, limited by the data left); it only sizes the storage.
    CStreamRowReader(C3DObject& object, INT_PTR expectedVertices);
    ~CStreamRowReader();
    CStreamRowReader(const CStreamRowReader&) = delete;
    CStreamRowReader& operator=(const CStreamRowReader&) = delete;

    // A row marker: the next vertices go into a new row.
    void StartRow();
    // True once a row marker was read.
    bool HasRow() const { return m_bRowOpen; }
    // Appends a vertex with the object's next vertex number to the current row.
    void AddVertex(int32_t x, int32_t y, int32_t z, BOOL valid) {
        if (m_nUsed == m_nCapacity)
            NewBlock();
        ::new (static_cast<void*>(m_pVertices + m_nUsed)) CVertex(x, y, z, valid, m_nNextNumber++);
        ++m_nUsed;
    }
    // Moves the rows into the object: the grid, and for a sub-scan surface
    // its four border rows. The reader is empty afterwards.
    void Finish();
    // The data ended inside the block: every closed row goes to the grid,
    // and so does the open row when it is known whole (openRowWhole) or
    // holds a whole scan line (ScanLineAtCut.h); else it is dropped. Of a
    // sub-scan, the rows of its border read before the cut are dropped with
    // the open row (ScanLineAtCut.h). True when an open row with vertices
    // that was not known whole was dropped. The reader is empty afterwards.
    bool FinishCut(bool openRowWhole);
    // Vertices read into the block so far.
    INT_PTR VerticesRead() const { return m_nNextNumber - m_nFirstNumber; }

private:
    // Hands the open row's vertices to a new row array.
    void CloseRow();
    // Of a sub-scan cut short: when the rows read reach into its border,
    // drops the closed rows of the border and answers true (the open row,
    // the last one read, lies in it too); else false.
    bool DropBorderRowsAtCut(INT_PTR open);
    // Moves the closed rows into the object; the last borderRows of them
    // become its border rows.
    void MoveRows(int borderRows);
    // A new block with room for the open row and at least as many vertices
    // again as the last block held; the open row moves to its start.
    void NewBlock();
    // Destroys the open row's vertices and gives the block back.
    void DropBlock();

    C3DObject& m_object;
    bool m_bRowOpen = false;
    int32_t m_nFirstNumber; // the block's first vertex number
    int32_t m_nNextNumber;
    INT_PTR m_nNextCapacity;                         // of the next block
    array_storage::CSharedBlock* m_pBlock = nullptr; // the reader's share
    CVertex* m_pVertices = nullptr;                  // the block's storage
    INT_PTR m_nCapacity = 0;                         // vertices the block holds
    INT_PTR m_nUsed = 0;                             // vertices constructed in it
    INT_PTR m_nRowStart = 0;                         // the open row's first vertex
    std::vector<std::unique_ptr<CVertexArray>> m_rows;
};
