/*
 * Writes a count and x, y, z doubles for each vertex entry, then the linked-face count and, for
 * each linked face, its vertex count followed by its vertex numbers.
 */
#include "meshlib/MeshExchangeFile.h"

#include "meshlib/ExchangeFile.h"

void WriteMeshExchangeFile(LPCTSTR pszPath, const CPolyMesh& mesh) {
    CExchangeFile file(pszPath, CExchangeFile::store);
    file.WriteInt32(mesh.RegularVertexCount());
    for (const CMeshVertex& v : mesh.m_aVertices) {
        file.WriteDouble(v.x);
        file.WriteDouble(v.y);
        file.WriteDouble(v.z);
    }
    file.WriteInt32(mesh.LinkedFaceCount());
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        if (!face.IsLinked())
            continue;
        file.WriteInt32(face.VertexCount());
        for (int v : face.aVertices)
            file.WriteInt32(v);
    }
    // Closed explicitly so that write errors raise; the destructor would drop them.
    file.Close();
}
