/*
 * Implements vertex projection, bounds, list lifetime and outline drawing for the 3D area object.
 * Each vertex goes from model coordinates through normalised device coordinates to a pixel by way
 * of the camera. TransformVertices re-projects every existing list, while ProjectPoint projects
 * one point as it is appended to the outline list. The bounds methods read list 0 only, and
 * PointBounds gives the model and eye-space bounds the same seed-or-extend logic. Fresh creates a
 * list when it is first needed, the destructor frees the lists, and ClearOutline must run before
 * ProjectPoint can add points.
 */
#include "drivers/framework/view/AreaObject3D.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Dc.h"

#include <algorithm>

namespace {

void Extend(float min[3], float max[3], const float p[3]) {
    for (int i = 0; i < 3; ++i) {
        if (p[i] < min[i]) {
            min[i] = p[i];
        }
        if (p[i] > max[i]) {
            max[i] = p[i];
        }
    }
}

// Bounds of the points that point(i, out) gives for the elements of a list.
template <class Point>
BOOL PointBounds(INT_PTR count, float min[3], float max[3], BOOL init, Point point) {
    // An empty list returns 0 before min and max are touched, so a caller chaining several lists
    // keeps the bounds of the earlier ones.
    if (count == 0) {
        return 0;
    }
    float p[3];
    INT_PTR first = 0;
    // With init the first point seeds both min and max, so stale values in the caller's arrays
    // never win; without it every point only extends them.
    if (init) {
        point(0, p);
        for (int i = 0; i < 3; ++i) {
            min[i] = max[i] = p[i];
        }
        first = 1;
    }
    for (INT_PTR i = first; i < count; ++i) {
        point(i, p);
        Extend(min, max, p);
    }
    return 1;
}

} // namespace

void CAreaObject3D::CVertex::Project(const C3DTransform& camera) {
    camera.WorldToNDC(model, ndc, nullptr);
    POINT pixel;
    camera.NDCToPixel(ndc, &pixel);
    screen[0] = pixel.x;
    screen[1] = pixel.y;
}

void CAreaObject3D::CVertexArray::Project(const C3DTransform& camera) {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        ElementAt(i).Project(camera);
    }
}

BOOL CAreaObject3D::CVertexArray::GetModelBounds(float min[3], float max[3], BOOL init) const {
    return PointBounds(GetSize(), min, max, init, [this](INT_PTR i, float p[3]) {
        for (int k = 0; k < 3; ++k) {
            p[k] = GetAt(i).model[k];
        }
    });
}

BOOL CAreaObject3D::CVertexArray::GetViewBounds(const C3DTransform& camera, float min[3],
                                                float max[3], BOOL init) const {
    // Only the view matrix is applied to each model point, so the bounds are in eye space rather
    // than in pixels.
    const float* view = camera.GetViewMatrix();
    return PointBounds(GetSize(), min, max, init, [this, view](INT_PTR i, float p[3]) {
        TransformPoint(view, GetAt(i).model, p);
    });
}

BOOL CAreaObject3D::CVertexArray::GetScreenBounds(POINT* min, POINT* max, BOOL init) const {
    if (GetSize() == 0) {
        return 0;
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const int* s = GetAt(i).screen;
        // Element 0 seeds the bounds only when init is set; otherwise it also just extends the
        // caller's min and max.
        if (i == 0 && init) {
            *min = *max = POINT{s[0], s[1]};
            continue;
        }
        min->x = std::min<LONG>(min->x, s[0]);
        min->y = std::min<LONG>(min->y, s[1]);
        max->x = std::max<LONG>(max->x, s[0]);
        max->y = std::max<LONG>(max->y, s[1]);
    }
    return 1;
}

CAreaObject3D::~CAreaObject3D() {
    // Deleting a null pointer does nothing, so lists that were never built need no check here.
    delete m_pTableVerts;
    delete m_pAreaVerts;
    delete m_pOutlineVerts;
}

void CAreaObject3D::ReportMemoryFailure(CMemoryException* e) {
    // The framework throws its exception by pointer, so it is reported and then deleted here. A
    // null e comes from std::bad_alloc, and a local exception object is made just to show the
    // message box.
    if (e != nullptr) {
        e->ReportError();
        e->Delete();
        return;
    }
    CMemoryException memory(FALSE);
    memory.ReportError();
}

CAreaObject3D::CVertexArray& CAreaObject3D::Fresh(CVertexArray*& list) {
    if (list == nullptr) {
        // The list is allocated once and reused after that; RemoveAll drops the old points so a
        // rebuild starts empty.
        list = new CVertexArray;
    }
    list->RemoveAll();
    return *list;
}

BOOL CAreaObject3D::ClearOutline(const tagSCANMODEINFO*, const tagSCAN_AREA*) {
    Fresh(m_pOutlineVerts);
    return 1;
}

void CAreaObject3D::ProjectPoint(const float pt[3], C3DTransform* camera) {
    if (m_pOutlineVerts == nullptr) {
        return; // the screen makes the list (ClearOutline) before any point
    }
    // Value-initialised, so ndc, screen and nIndex start at zero before Project fills them.
    CVertex vertex{};
    for (int i = 0; i < 3; ++i) {
        vertex.model[i] = pt[i];
    }
    vertex.Project(*camera);
    m_pOutlineVerts->Add(vertex);
}

void CAreaObject3D::TransformVertices(C3DTransform* camera) {
    // Lists not yet built are skipped, so this can run before every builder has run.
    for (CVertexArray* list : {m_pTableVerts, m_pAreaVerts, m_pOutlineVerts}) {
        if (list != nullptr) {
            list->Project(*camera);
        }
    }
}

void CAreaObject3D::DrawOutline(CDC* dc) {
    if (m_pOutlineVerts == nullptr || m_pOutlineVerts->GetSize() == 0) {
        return;
    }
    // The previous pen is put back at the end, so the caller's DC selection is unchanged.
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    const CVertex& first = m_pOutlineVerts->GetAt(0);
    // This draws an open polyline: the last point is not joined back to the first.
    dc->MoveTo(first.screen[0], first.screen[1]);
    for (INT_PTR i = 1; i < m_pOutlineVerts->GetSize(); ++i) {
        const CVertex& v = m_pOutlineVerts->GetAt(i);
        dc->LineTo(v.screen[0], v.screen[1]);
    }
    dc->SelectObject(oldPen);
}

BOOL CAreaObject3D::GetModelBounds(C3DTransform*, float min[3], float max[3], BOOL init) {
    // A missing list 0 gives 0, the same as an empty one.
    return m_pTableVerts != nullptr && m_pTableVerts->GetModelBounds(min, max, init);
}

BOOL CAreaObject3D::GetViewBounds(C3DTransform* camera, float min[3], float max[3], BOOL init) {
    return m_pTableVerts != nullptr && m_pTableVerts->GetViewBounds(*camera, min, max, init);
}

BOOL CAreaObject3D::GetScreenBounds(C3DTransform*, POINT* min, POINT* max, BOOL init) {
    return m_pTableVerts != nullptr && m_pTableVerts->GetScreenBounds(min, max, init);
}
