// Buffers of the view that show objects the container no longer holds.
#include "app/view/DepartedObjectBuffers.h"

#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"

#include <algorithm>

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

bool Contains(const std::vector<IGLViewVertexBuffer*>& list, const IGLViewVertexBuffer* pBuffer) {
    return std::find(list.begin(), list.end(), pBuffer) != list.end();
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
    // Copied first: removing a buffer changes the control's list.
    const std::vector<IGLViewVertexBuffer*> buffers(pCtrl->Begin(), pCtrl->End());
    for (IGLViewVertexBuffer* pBuffer : buffers) {
        if (!Contains(held, pBuffer) && !Contains(kept, pBuffer)) {
            pCtrl->Remove(pBuffer);
        }
    }
}
