// Writer of the mesh exchange file the meshing library hands back: int32
// vertex count, the vertices as three doubles each, int32 face count, then
// per face an int32 corner count and the 0-based corner indices;
// little-endian, packed, no header.
#pragma once

#include "meshlib/polymesh/PolyMesh.h"
#include "platform/core/Types.h"

// Writes the regular vertices in their order and the linked faces in slot
// order, replacing an existing file. Write errors raise the framework's file
// exception.
void WriteMeshExchangeFile(LPCTSTR pszPath, const CPolyMesh& mesh);
