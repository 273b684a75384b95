// The container's polygon-mesh object: its forms in the project file and the
// undo files, building it with the meshing library, mesh mode and deletion.
#include "model/objects/ObjComplex.h"

#include "model/files/ArchiveIO.h"
#include "model/files/PolyMeshHandOver.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "model/objects/ScanObjectFactory.h"
#include "platform/core/Exceptions.h"

#include <memory>
#include <vector>

namespace {

// The surfaces the meshing takes for a top-level one: the surface itself
// when it has facets (its points cover its sub-scans' areas too: cutting a
// sub-scan's area out takes facets, not points); else, in its place, its
// sub-scans with facets in tree order, as a surface without facets keeps its
// points as points, which the meshing does not take.
void AddMeshedSurfaces(const C3DRectObject& surface, std::vector<const C3DRectObject*>& out) {
    if (surface.m_facets.GetSize() > 0) {
        out.push_back(&surface);
        return;
    }
    for (const C3DRectObject* child : surface.m_subScans) {
        AddMeshedSurfaces(*child, out);
    }
}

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
    delete m_pPolyMesh;
    m_pPolyMesh = nullptr;
    std::unique_ptr<C3DPolyMeshObject> mesh = NewMeshObject();
    mesh->Reset();
    mesh->ReadPolyMeshSection(ar);
    m_pPolyMesh = mesh.release();
}

void C3DObjComplex::StorePolyMesh(CArchive& ar) {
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

int C3DObjComplex::CreatePolyMeshFromPoints(const tagPT2MESH_PARAM* pParam) {
    return CreatePolyMeshFromPoints(pParam, GetMeshLibraryFolder());
}

int C3DObjComplex::CreatePolyMeshFromPoints(const tagPT2MESH_PARAM* pParam,
                                            const CString& libraryFolder) {
    // The surfaces with facets: one without any (a single line, say) is
    // left out, its sub-scans with facets not.
    std::vector<const C3DRectObject*> surfaces;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (const auto* surface = dynamic_cast<const C3DRectObject*>(GetAt(i))) {
            AddMeshedSurfaces(*surface, surfaces);
        }
    }
    // The old mesh goes only once a new one was read completely.
    std::unique_ptr<C3DPolyMeshObject> mesh =
        CreatePolyMeshFromSurfaces(surfaces, pParam, libraryFolder);
    if (mesh == nullptr) {
        return 0;
    }
    delete m_pPolyMesh;
    m_pPolyMesh = mesh.release();
    return 1;
}

void C3DObjComplex::SetPolyMeshMode(BOOL bOn) {
    m_bPolyMeshMode = bOn;
    auto forget = [](C3DObject* object) {
        object->ForgetDisplay();
        object->ClearVertexViews();
    };
    if (bOn) {
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            forget(GetAt(i));
        }
    } else if (m_pPolyMesh != nullptr) {
        forget(m_pPolyMesh);
    }
}

void C3DObjComplex::DeletePolyMesh() {
    m_bPolyMeshMode = FALSE;
    delete m_pPolyMesh;
    m_pPolyMesh = nullptr;
}
