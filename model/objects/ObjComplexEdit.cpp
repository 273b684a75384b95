// Commands the document runs over all objects of the container: noise
// removal, inversion, mirroring, deletion of abnormal facets (each with a
// cancellable progress), re-applying the object rotation and the colours.
#include "model/Progress.h"
#include "model/edit/AbnormalFaces.h"
#include "model/edit/ReflectionProgress.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <optional>

namespace {

enum : int { NOISE_MEDIAN = 1, NOISE_MEAN = 2 };

bool IsSurface(const C3DObject* object) {
    return object->m_header.nScanKind == 0;
}

// The middle of two raw steps, truncated toward zero as the steps are whole.
int32_t Middle(int32_t lo, int32_t hi) {
    return static_cast<int32_t>((int64_t{lo} + hi) / 2);
}

// A reflection of the polygon mesh about its world bounds in mesh mode, else
// of every top-level object about the raw bounds of all of them (stopping at
// the first 0), reported to one cancellable progress. 0 without bounds.
template <typename OnMesh, typename OnObject>
int Reflect(C3DObjComplex& objects, OnMesh onMesh, OnObject onObject) {
    if (objects.m_bPolyMeshMode) {
        VECTORF lo, hi;
        if (objects.m_pPolyMesh == nullptr || !objects.m_pPolyMesh->GetBounds(&lo, &hi, TRUE)) {
            return 0;
        }
        CReflectionProgress progress(static_cast<int>(objects.m_pPolyMesh->m_vertices.GetSize()));
        return onMesh(*objects.m_pPolyMesh, lo, hi, &progress);
    }
    tagPOINT3D lo{}, hi{};
    if (!objects.GetRawBounds(&lo, &hi, -1)) {
        return 0;
    }
    int total = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        total += CountReflectedVertices(*objects[i]);
    }
    CReflectionProgress progress(total);
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (onObject(*objects[i], lo, hi, &progress) == 0) {
            return 0;
        }
    }
    return 1;
}

// One colour setter on the polygon-mesh object alone, or on every top-level object.
void SetColour(C3DObjComplex& objects, void (C3DObject::*set)(COLORREF), COLORREF colour,
               BOOL bMeshOnly) {
    if (bMeshOnly) {
        if (objects.m_pPolyMesh != nullptr) {
            (objects.m_pPolyMesh->*set)(colour);
        }
        return;
    }
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        (objects[i]->*set)(colour);
    }
}

} // namespace

int C3DObjComplex::RemoveNoise(BOOL bEnable, BOOL /*bSelection*/, int type) {
    CProgress progress;
    if (!bEnable) {
        return 1;
    }
    int total = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (!IsSurface(GetAt(i))) {
            continue;
        }
        auto* surface = dynamic_cast<C3DRectObject*>(GetAt(i));
        if (surface == nullptr) {
            return 0;
        }
        total += static_cast<int>(surface->m_facets.GetSize());
        surface->m_bRebuild = 1;
    }
    const CString text = LoadStringResource(IDS_WORKING);
    CProgress* pProgress =
        progress.Begin(text.GetString(), 0, 100, 1, total, TRUE) ? &progress : nullptr;
    int position = 0;
    // Smoothing changes heights, never a selection: whether any vertex is
    // selected is asked once, not once per surface over every object.
    std::optional<BOOL> selectedOnly;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (!IsSurface(GetAt(i)) || !GetAt(i)->m_bActive) {
            continue;
        }
        auto* surface = dynamic_cast<C3DRectObject*>(GetAt(i));
        if (surface == nullptr) {
            return 0;
        }
        if (!selectedOnly) {
            selectedOnly = HasSelection();
        }
        int result = 1;
        if (type == NOISE_MEDIAN) {
            result = surface->m_facets.RemoveNoiseMedian(*selectedOnly, pProgress, &position);
        } else if (type == NOISE_MEAN) {
            result = surface->m_facets.RemoveNoiseMean(*selectedOnly);
        }
        if (result == 0) {
            return 0;
        }
    }
    return 1;
}

int C3DObjComplex::Invert() {
    return Reflect(
        *this,
        [this](C3DPolyMeshObject& mesh, const VECTORF& lo, const VECTORF& hi,
               CReflectionProgress* pProgress) {
            return mesh.InvertWorld((lo.z + hi.z) * 0.5f, m_objRot, pProgress);
        },
        [this](C3DObject& object, const tagPOINT3D& lo, const tagPOINT3D& hi,
               CReflectionProgress* pProgress) {
            const tagPOINT3D centre{Middle(lo.x, hi.x), Middle(lo.y, hi.y), Middle(lo.z, hi.z)};
            return object.Invert(centre, m_objRot, pProgress);
        });
}

int C3DObjComplex::Mirror() {
    return Reflect(
        *this,
        [this](C3DPolyMeshObject& mesh, const VECTORF& lo, const VECTORF& hi,
               CReflectionProgress* pProgress) {
            return mesh.MirrorWorld((lo.x + hi.x) * 0.5f, m_objRot, pProgress);
        },
        [this](C3DObject& object, const tagPOINT3D& lo, const tagPOINT3D& hi,
               CReflectionProgress* pProgress) {
            return object.Mirror(Middle(lo.x, hi.x), m_objRot, pProgress);
        });
}

int C3DObjComplex::DeleteAbnormalFaces(const tagDEL_ABNORMAL_OPT* pOptions) {
    if (m_bPolyMeshMode) {
        return 1;
    }
    int count = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (const auto* surface = dynamic_cast<const C3DRectObject*>(GetAt(i))) {
            surface->CountWithChildren(&count, TRUE);
        }
    }
    CProgress progress;
    const CString text = LoadStringResource(IDS_WORKING);
    CProgress* pProgress =
        progress.Begin(text.GetString(), 0, count, 1, count, TRUE) ? &progress : nullptr;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        auto* surface = dynamic_cast<C3DRectObject*>(GetAt(i));
        if (surface != nullptr && surface->DeleteAbnormalFaces(pOptions, pProgress) == 0) {
            return 0;
        }
    }
    return 1;
}

void C3DObjComplex::ApplyRotation() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->UpdateWorldCoords(m_objRot);
    }
}

void C3DObjComplex::SetLineColor(COLORREF colour, BOOL bMeshOnly) {
    SetColour(*this, &C3DObject::SetLineColor, colour, bMeshOnly);
}

void C3DObjComplex::SetFaceColor(COLORREF colour, BOOL bMeshOnly) {
    SetColour(*this, &C3DObject::SetFaceColor, colour, bMeshOnly);
}
