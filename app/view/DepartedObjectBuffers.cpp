// Buffers of the view that show objects the container no longer holds.
#include "app/view/DepartedObjectBuffers.h"

#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

#include <unordered_set>

namespace {

void Hold(IGLViewVertexBuffer* pBuffer, std::vector<IGLViewVertexBuffer*>& out) {
    if (pBuffer != nullptr) {
        out.push_back(pBuffer);
    }
}

// The object's display and ridge buffers, then those of its sub-scans.
void CollectHeldBy(const C3DObject* pObject, std::vector<IGLViewVertexBuffer*>& out) {
    Hold(pObject->m_pBuffer, out);
    if (const auto* pMesh = dynamic_cast<const C3DPolyMeshObject*>(pObject)) {
        Hold(pMesh->m_pRidgeBuffer, out);
    }
    if (const auto* pSurface = dynamic_cast<const C3DRectObject*>(pObject)) {
        for (const C3DRectObject* pChild : pSurface->m_subScans) {
            CollectHeldBy(pChild, out);
        }
    }
}

} // namespace

std::vector<IGLViewVertexBuffer*> CollectObjectBuffers(const C3DObjComplex& objects) {
    std::vector<IGLViewVertexBuffer*> held;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        CollectHeldBy(objects.GetAt(i), held);
    }
    if (objects.m_pPolyMesh != nullptr) {
        CollectHeldBy(objects.m_pPolyMesh, held);
    }
    return held;
}

void RemoveBuffersOfDepartedObjects(IGLViewVertexBufferCtrl* pCtrl, const C3DObjComplex& objects,
                                    const std::vector<IGLViewVertexBuffer*>& kept) {
    const std::vector<IGLViewVertexBuffer*> held = CollectObjectBuffers(objects);
    std::unordered_set<const IGLViewVertexBuffer*> staying(held.begin(), held.end());
    staying.insert(kept.begin(), kept.end());
    std::vector<IGLViewVertexBuffer*> departed;
    for (IGLViewVertexBuffer** b = pCtrl->Begin(); b != pCtrl->End(); ++b) {
        if (staying.count(*b) == 0) {
            departed.push_back(*b);
        }
    }
    // All at once: one at a time, each would be looked for in the whole list.
    pCtrl->RemoveBuffers(departed.data(), static_cast<int>(departed.size()));
}
