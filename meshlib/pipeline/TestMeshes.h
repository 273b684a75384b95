// The built-in diagnosis meshes: three small tables of triangles with the
// flaws the repair has to deal with (a sliver next to a long edge, a
// triangle with three coincident corners, two vertices at one place).
#pragma once

#include "meshlib/polymesh/PolyMesh.h"

// Number of built-in tables.
constexpr int TEST_MESH_TABLES = 3;

// Builds table nTable (0-based) as a linked mesh, moved by its offset along y.
void BuildTestMesh(int nTable, CPolyMesh& mesh);

// Appends every table to the target twice: as built, and moved by 500 along
// x with its flat triangles repaired and compacted.
void MergeTestMeshes(CPolyMesh& target);
