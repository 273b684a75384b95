// Storage of the grid rows a running scan appends, one row per line.
//
// Each row is a fresh array that never grows (the display keeps pointers to
// its vertices). A heap block per row would take a first-touch page fault for
// every 4 kB of it; here the rows lie one after the other in a large block
// shared by them (CArray::AdoptShared), sized from the lines the scan area has
// still to send and backed by huge pages when large. When a block is full, the next row
// starts a new one. Rows keep their shares of a block; the store gives its own
// share back when the area's last line has come, or when it is destroyed.
#pragma once

#include "platform/core/Types.h"

#include <memory>

class CVertex;
class CVertexArray;
class CVertexPtrArray;
namespace array_storage {
class CSharedBlock;
}

class CScanRowStore {
public:
    CScanRowStore() = default;
    ~CScanRowStore();
    CScanRowStore(const CScanRowStore&) = delete;
    CScanRowStore& operator=(const CScanRowStore&) = delete;

    // A new row of copies of the listed vertices, made as an array made by
    // SetSize and assigned element by element makes them. rowsToCome: the
    // rows the scan is expected to send from this one on (this one included),
    // 0 or less when not known; it sizes a new block, and 1 (the last row)
    // ends the store's share.
    std::unique_ptr<CVertexArray> NewRow(const CVertexPtrArray& list, INT_PTR rowsToCome);

private:
    // Gives the store's share of its block back.
    void Release();

    array_storage::CSharedBlock* m_pBlock = nullptr; // the store's share
    CVertex* m_pVertices = nullptr;                  // the block's storage
    INT_PTR m_nCapacity = 0;                         // vertices the block holds
    INT_PTR m_nUsed = 0;                             // vertices handed to rows
};
