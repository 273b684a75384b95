// The edge records of one mesh, kept in blocks that never move.
//
// A mesh makes and drops edges by the million while it is built and
// refined; taking each from the heap on its own costs an allocation apiece
// and scatters the records. The pool hands out records from large blocks and
// takes dropped ones back for reuse. Records stay valid until they are
// released or the pool is cleared.
#pragma once

#include "meshlib/MeshRecords.h"

#include <cstddef>
#include <memory>
#include <vector>

class CMeshEdgePool {
public:
    // A fresh record (as default-constructed).
    CMeshEdge* New();
    // Takes a record of this pool back.
    void Release(CMeshEdge* pEdge);
    // Frees every block: all records handed out become invalid.
    void Clear();

private:
    static constexpr std::size_t BLOCK_EDGES = 4096;

    std::vector<std::unique_ptr<CMeshEdge[]>> m_aBlocks;
    std::size_t m_nUsedInLast = BLOCK_EDGES; // records handed out from the last block
    std::vector<CMeshEdge*> m_aFree;
};
