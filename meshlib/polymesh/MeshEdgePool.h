// The edge records of one mesh, kept in blocks that never move.
//
// A mesh makes and drops edges by the million while it is built and
// refined; taking each from the heap on its own costs an allocation apiece
// and scatters the records. The pool hands out records from large blocks and
// takes dropped ones back for reuse. Records stay valid until they are
// released or the pool is cleared.
#pragma once

#include "meshlib/polymesh/MeshRecords.h"
#include "meshlib/support/LargeBlockAllocator.h"

#include <cstddef>
#include <vector>

class CMeshEdgePool {
public:
    // A fresh record (as default-constructed).
    CMeshEdge* New();
    // Takes a record of this pool back.
    void Release(CMeshEdge* pEdge);
    // Takes over the other pool's blocks and free records; the records it
    // handed out stay valid and are this pool's from now on.
    void Adopt(CMeshEdgePool& other);
    // Frees every block: all records handed out become invalid.
    void Clear();

private:
    // Blocks double from FIRST_BLOCK_EDGES records up to about
    // MAX_BLOCK_BYTES: small meshes stay small, and large ones take their
    // records in blocks large enough for huge pages.
    static constexpr std::size_t FIRST_BLOCK_EDGES = 4096;
    static constexpr std::size_t MAX_BLOCK_BYTES = std::size_t{4} << 20;

    std::vector<CLargeVector<CMeshEdge>> m_aBlocks; // never resized once made
    std::size_t m_nUsedInLast = 0;                  // records handed out from the last block
    std::vector<CMeshEdge*> m_aFree;
};
