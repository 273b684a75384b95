/*
 * Builds three small triangle meshes from fixed tables and merges each of them twice into a target
 * mesh: once as built, and once shifted and passed through RepairAll and Compact. Vertex and face
 * ids equal their table indices. Each table's Y offset (0, 1000, 1500) keeps the three meshes
 * apart, and the repaired copies sit 500 further along X.
 */
#include "meshlib/pipeline/TestMeshes.h"

namespace {

struct TestTable {
    const float (*pVertices)[3];
    int nVertices;
    const int (*pTriangles)[3];
    int nTriangles;
    float fOffsetY;
};

const float kMesh1Vertices[][3] = {{10, 0.1f, 0}, {0, 0, 0},     {200, 0, 0},
                                   {50, 100, 0},  {150, 100, 0}, {140, -10, 0}};
const int kMesh1Triangles[][3] = {{0, 1, 2}, {0, 3, 1}, {2, 4, 0}, {2, 1, 5}, {0, 4, 3}};

// The first three vertices share one position at the origin.
const float kMesh2Vertices[][3] = {{0, 0, 0},    {0, 0, 0},       {0, 0, 0},    {-100, 100, 0},
                                   {-200, 0, 0}, {-100, -100, 0}, {0, -100, 0}, {100, -100, 0},
                                   {200, 0, 0},  {100, 100, 0},   {300, 200, 0}};
const int kMesh2Triangles[][3] = {{0, 1, 2},  {0, 3, 1},  {1, 3, 4}, {1, 4, 5}, {1, 5, 6},
                                  {2, 1, 6},  {2, 6, 7},  {2, 7, 8}, {9, 0, 2}, {10, 9, 2},
                                  {10, 0, 9}, {10, 2, 8}, {10, 3, 0}};

// Vertices 1 and 4 share one position.
const float kMesh3Vertices[][3] = {{0, 0, 0},   {100, 0, 0},   {200, 0, 0},
                                   {0, 50, 50}, {100, 0, 0},   {200, 50, 50},
                                   {0, 100, 0}, {100, 100, 0}, {200, 100, 0}};
const int kMesh3Triangles[][3] = {{0, 4, 3}, {0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {3, 7, 6}, {3, 4, 7},
                                  {4, 8, 7}, {4, 5, 8}, {0, 6, 1}, {1, 6, 7}, {1, 7, 2}, {2, 7, 8}};

// The vertex and triangle counts come from the array sizes, so a table cannot disagree with its
// arrays.
template <int V, int T>
constexpr TestTable MakeTable(const float (&v)[V][3], const int (&t)[T][3], float fOffsetY) {
    return {v, V, t, T, fOffsetY};
}

// nTable indexes this array unchecked, so callers must keep it within 0..TEST_MESH_TABLES-1.
const TestTable kTables[TEST_MESH_TABLES] = {
    MakeTable(kMesh1Vertices, kMesh1Triangles, 0.0f),
    MakeTable(kMesh2Vertices, kMesh2Triangles, 1000.0f),
    MakeTable(kMesh3Vertices, kMesh3Triangles, 1500.0f),
};

} // namespace

void BuildTestMesh(int nTable, CPolyMesh& mesh) {
    const TestTable& table = kTables[nTable];
    for (int v = 0; v < table.nVertices; ++v) {
        const float* p = table.pVertices[v];
        mesh.AddVertex({p[0], p[1], p[2]}, v);
    }
    for (int t = 0; t < table.nTriangles; ++t) {
        // Each triangle row gives the face's three vertex indices; its id is set before it is
        // linked.
        CMeshFace& face = mesh.AddFace(table.pTriangles[t], 3);
        face.nId = t;
        mesh.LinkFace(face);
    }
    mesh.Translate({0.0f, table.fOffsetY, 0.0f});
}

void MergeTestMeshes(CPolyMesh& target) {
    for (int nTable = 0; nTable < TEST_MESH_TABLES; ++nTable) {
        CPolyMesh built;
        BuildTestMesh(nTable, built);
        target.Merge(built);

        // The copy is rebuilt from the table rather than taken from the merged mesh, so the repair
        // runs on the mesh exactly as the table gives it.
        CPolyMesh repaired;
        BuildTestMesh(nTable, repaired);
        repaired.Translate({500.0f, 0.0f, 0.0f});
        repaired.RepairAll();
        repaired.Compact();
        target.Merge(repaired);
    }
}
