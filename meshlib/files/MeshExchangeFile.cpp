/*
 * Serialises a CPolyMesh to the exchange format through a CArchive buffered over a CFile: the
 * regular vertex count and positions widened to double, then the linked faces with their corner
 * counts and indices.
 */
#include "meshlib/files/MeshExchangeFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"

#include <cstdint>

void WriteMeshExchangeFile(LPCTSTR pszPath, const CPolyMesh& mesh) {
    if (pszPath == nullptr || *pszPath == '\0')
        AfxThrowFileException(CFileException::badPath, -1, pszPath);
    // Replaces an existing file; nobody reads it while it is written.
    CFile file(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead);
    CArchive ar(&file, CArchive::store, 4096);
    ar << static_cast<std::int32_t>(mesh.RegularVertexCount());
    for (const CMeshVertex& v : mesh.m_aVertices) {
        ar << static_cast<double>(v.x) << static_cast<double>(v.y) << static_cast<double>(v.z);
    }
    ar << static_cast<std::int32_t>(mesh.LinkedFaceCount());
    // Only linked slots are written, matching the count from LinkedFaceCount.
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        if (!face.IsLinked())
            continue;
        ar << static_cast<std::int32_t>(face.VertexCount());
        for (int v : face.aVertices)
            ar << static_cast<std::int32_t>(v);
    }
    // Closing the archive first flushes its buffer into the file.
    ar.Close();
    file.Close();
}
