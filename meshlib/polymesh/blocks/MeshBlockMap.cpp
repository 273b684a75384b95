#include "meshlib/polymesh/blocks/MeshBlockMap.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/voxels/VoxelGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

tagMESH_BLOCK_MAP MapVerticesToBlocks(const CPolyMesh& mesh, const CVoxelGrid& grid,
                                      int nBlockCells) {
    tagMESH_BLOCK_MAP map;
    const int nVertices = mesh.RegularVertexCount();
    map.aBlockOf.assign(static_cast<std::size_t>(nVertices), tagMESH_BLOCK_MAP::NO_BLOCK);
    std::array<double, 3> aSide{};
    std::array<int, 3> aCount{};
    for (int a = 0; a < 3; ++a) {
        const double dExtent = static_cast<double>(grid.m_vMax[a]) - grid.m_vMin[a];
        const int nCells = std::max(grid.CellsAlong(a), 1);
        aSide[static_cast<std::size_t>(a)] = dExtent / nCells * nBlockCells;
        aCount[static_cast<std::size_t>(a)] = std::max(1, (nCells + nBlockCells - 1) / nBlockCells);
    }
    map.nBlocks = aCount[0] * aCount[1] * aCount[2];
    for (int v = 0; v < nVertices; ++v) {
        const CMeshVertex& vertex = mesh.Vertex(v);
        if (vertex.aFaces.empty())
            continue;
        const float aPos[3] = {vertex.x, vertex.y, vertex.z};
        int nBlock = 0;
        for (int a = 2; a >= 0; --a) {
            const auto i = static_cast<std::size_t>(a);
            const double dCell = (static_cast<double>(aPos[a]) - grid.m_vMin[a]) / aSide[i];
            const int nCell = std::clamp(static_cast<int>(std::floor(dCell)), 0, aCount[i] - 1);
            nBlock = nBlock * aCount[i] + nCell;
        }
        map.aBlockOf[static_cast<std::size_t>(v)] = nBlock;
    }
    return map;
}
