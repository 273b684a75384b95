// Fuzz target of the mesh exchange file the meshing library hands back: the
// input is read as the file into a polygon mesh, as the program reads it
// after meshing. A refused file ends with the framework's exception.
#include "model/objects/PolyMeshObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(reinterpret_cast<const BYTE*>(data), static_cast<UINT>(size));
    C3DPolyMeshObject mesh;
    mesh.Reset();
    try {
        CArchive ar(&file, CArchive::load);
        mesh.ReadMeshExchangeFile(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
