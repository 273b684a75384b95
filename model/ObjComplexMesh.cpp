// The container's polygon-mesh object in the project file and the undo files.
#include "model/ObjComplex.h"

#include "model/ArchiveIO.h"
#include "model/PolyMeshObject.h"
#include "model/ScanObjectFactory.h"
#include "platform/core/Exceptions.h"

#include <memory>

namespace {

// The factory's object stays owned by made until the cast succeeds, so the badClass throw deletes
// an object of the wrong class. made is released only after mesh owns the same pointer.
std::unique_ptr<C3DPolyMeshObject> NewMeshObject() {
    std::unique_ptr<C3DObject> made(NewScanObject(ScanObjectClass::PolyMesh));
    std::unique_ptr<C3DPolyMeshObject> mesh(dynamic_cast<C3DPolyMeshObject*>(made.get()));
    if (mesh == nullptr) {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    made.release();
    return mesh;
}

} // namespace

void C3DObjComplex::LoadPolyMesh(CArchive& ar) {
    // The old mesh is deleted and cleared first. If reading throws, m_pPolyMesh is null and the
    // half-read mesh is deleted by its unique_ptr.
    delete m_pPolyMesh;
    m_pPolyMesh = nullptr;
    std::unique_ptr<C3DPolyMeshObject> mesh = NewMeshObject();
    mesh->Reset();
    mesh->ReadPolyMeshSection(ar);
    m_pPolyMesh = mesh.release();
}

void C3DObjComplex::StorePolyMesh(CArchive& ar) {
    // Without a mesh, this section writes nothing.
    if (m_pPolyMesh != nullptr) {
        m_pPolyMesh->WritePolyMeshSection(ar);
    }
}

void C3DObjComplex::SerializePolyMesh(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        if (m_pPolyMesh != nullptr) {
            m_pPolyMesh->Serialize(ar);
        }
        return;
    }
    delete m_pPolyMesh;
    m_pPolyMesh = nullptr;
    std::unique_ptr<C3DPolyMeshObject> mesh = NewMeshObject();
    mesh->Serialize(ar);
    m_pPolyMesh = mesh.release();
}
