// Mesh-changing walks run on blocks of the mesh at once.
//
// The vertices are cut into blocks by position (see MeshBlockMap.h). Each
// block is copied into a mesh of its own: the faces with a corner in the
// block, their corners and points. The walk runs on every copy, on as many
// threads as the pool has. A face is the block's own when all its corners
// are; the walk changes only the block's own faces and moves only its own
// vertices, and leaves everything else to a serial walk afterwards.
// Whatever it reads beyond, it reads from the copy, as the mesh was when the
// block was copied. The outcome of every block thus depends on the mesh as
// its wave (below) found it, never on the number of threads or on which
// thread ran which block.
//
// The copies are then written back, block after block in block order for
// everything that is numbered (new vertices, new face slots, new edges).
// Blocks with faces go in waves of BLOCKS_PER_WAVE, each wave walked and
// written back before the next is copied, so that only one wave's copies
// are held at a time; the waves are fixed by the block numbers. What the
// blocks left is handed back to the caller, in ascending numbers.
#pragma once

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/blocks/MeshBlockMap.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CDetailAdapter;
class CMeshBlock;
class CMeshRefiner;
class IMeshProgress;

// What the blocks left to the serial walk, ascending: the faces with
// corners in more than one block, the faces and vertices the walks left,
// and all own faces and vertices of a block whose outcome could not be
// taken over (a change reached beyond it).
struct tagBLOCKS_LEFT {
    std::vector<int> aFaces;
    std::vector<int> aVertices;
};

// What a round of blocks is to walk, by face slot and vertex of the mesh:
// in a second round, what the first left.
struct tagBLOCKS_PENDING {
    std::vector<char> aFaces;
    std::vector<char> aVertices;
};

// A walk over one block's copy, with an adapter working on the copy.
using MeshBlockWalk = std::function<void(CMeshBlock&, CDetailAdapter&)>;

// One block's copy, as a walk over it sees it.
class CMeshBlock {
public:
    CPolyMesh& Mesh() { return *m_pMesh; }
    const CPolyMesh& Mesh() const { return *m_pMesh; }
    // Faces of slots below this number were copied from the mesh; later
    // ones were made in the copy.
    int CopiedFaceCount() const { return static_cast<int>(m_aGlobalFace.size()); }
    // Vertices below this number were copied from the mesh, in ascending
    // number; later ones were made in the copy.
    int CopiedVertexCount() const { return static_cast<int>(m_aGlobalVertex.size()); }

    // The vertex lies in the block, or was made in the copy.
    bool IsOwnVertex(int v) const;
    // All corners of the face are the block's own.
    bool IsOwnFace(int nFace) const;
    // All faces around the vertex are the block's own (so are then all its
    // neighbours, and its face and edge lists are complete in the copy).
    bool IsInside(int v) const;
    // A flip or split of the face changes only faces of the block: the face
    // and the faces across its sides are its own.
    bool ChangesStayInBlock(int nFace) const;
    // The face or vertex was copied and is one the round is to walk (in a
    // first round every copied one is).
    bool IsPendingFace(int nFace) const;
    bool IsPendingVertex(int v) const;

    // Leaves the face or vertex to the serial walk afterwards.
    void LeaveFace(int nFace);
    void LeaveVertex(int v);

private:
    friend class CMeshBlocks;
    // Copies the faces (ascending slots) of the mesh with a corner in the block.
    void Copy(const CPolyMesh& mesh, const std::vector<int>& aBlockOf, int nBlock,
              const std::vector<int>& aFaces);
    // Runs the walk on the copy and decides whether its outcome can be kept.
    void RunWalk(const CPolyMesh& mesh, CMeshRefiner& refiner, IMeshProgress* pProgress,
                 const MeshBlockWalk& walk);
    // A repair around v reads and changes up to three rings of vertices.
    bool RepairStaysInBlock(int v) const;
    // Where the copy's new vertices and faces go in the mesh.
    struct tagPLAN {
        int nFirstVertex = 0;
        int nNewVertices = 0;
        int nFirstSlot = 0;
        int nNewFaces = 0;
    };
    tagPLAN CountNew() const;
    // Writes the kept copy back. Touches only the block's own vertices and
    // faces and the edges between its vertices, so blocks may be written
    // back at once. Numbers the left faces and vertices and the later
    // repairs as the mesh numbers them.
    void WriteBack(CPolyMesh& mesh, const tagPLAN& plan, CPolyMesh::tagEDGE_SINK& sink);
    // Appends what the block leaves, numbered as in the mesh.
    void CollectLeft(tagBLOCKS_LEFT& left) const;

    std::unique_ptr<CPolyMesh> m_pMesh;
    std::vector<int> m_aGlobalVertex; // copied vertex -> vertex of the mesh
    std::vector<char> m_aOwnVertex;
    std::vector<int> m_aGlobalFace;   // copied face -> face slot of the mesh
    std::vector<char> m_aForeignFace; // copied face with a corner outside the block
    std::vector<int> m_aLeftFaces;    // faces left
    std::vector<int> m_aLeftVertices; // vertices left
    std::vector<int> m_aLaterRepairs; // vertices whose repair would reach beyond the block
    bool m_bKept = false;             // false: nothing the walk did is taken over
    const tagBLOCKS_PENDING* m_pPending = nullptr; // null: every copied face and vertex
};

class CMeshBlocks {
public:
    // Blocks walked at once before their copies are written back.
    static constexpr std::size_t BLOCKS_PER_WAVE = 16;

    explicit CMeshBlocks(CMeshRefiner& refiner, int nBlockCells = tagMESH_BLOCK_MAP::BLOCK_CELLS)
        : m_refiner(refiner), m_nBlockCells(nBlockCells) {}

    // Runs the walk on every block's copy and writes the copies back.
    // Repairs that would have reached beyond their block are made
    // afterwards on the mesh, and the face weights are worked out again.
    tagBLOCKS_LEFT Run(const MeshBlockWalk& walk);
    // A second round for what a round left, most of which lies on the
    // borders of its blocks: the blocks are shifted by half a block, so
    // that those borders run through their middle, and hold only the
    // vertices within two rings of what was left (so that their copies stay
    // small). The walk is to walk only the pending faces and vertices.
    // Returns what is still left of what was left.
    tagBLOCKS_LEFT RunOnLeft(const tagBLOCKS_LEFT& left, const MeshBlockWalk& walk);

private:
    tagBLOCKS_LEFT RunOnMap(const tagMESH_BLOCK_MAP& map, const MeshBlockWalk& walk,
                            const tagBLOCKS_PENDING* pPending);

    CMeshRefiner& m_refiner;
    int m_nBlockCells;
};
