// CAreaObject3D: an area object drawn in the 3D head preview. It holds up to
// three lists of model points (inches: steps divided by the mode's
// resolution) that are projected through the screen's camera and drawn with
// the device context: list 0 the machine geometry around the area (also the
// list the bounds are taken from), list 1 the area itself, list 2 an outline
// appended point by point. The families build the lists and draw them.
#pragma once

#include "drivers/framework/view/AreaObjectBase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/collections/Array.h"

#include <new>

class C3DTransform;

class CAreaObject3D : public CAreaObjectBase {
public:
    struct CVertex {
        float model[3];
        float ndc[3];   // from C3DTransform::WorldToNDC; z is the depth
        int screen[2];  // pixel from C3DTransform::NDCToPixel
        int nIndex = 0; // scratch number of the drawers

        void Project(const C3DTransform& camera);
    };

    class CVertexArray : public CArray<CVertex> {
    public:
        void Project(const C3DTransform& camera);
        // Bounds of the model points, of the points after the view matrix
        // (eye space) and of the pixels. An empty list returns 0 and leaves
        // min and max alone; with init they start at the first element,
        // else the list extends them. 1 otherwise.
        BOOL GetModelBounds(float min[3], float max[3], BOOL init) const;
        BOOL GetViewBounds(const C3DTransform& camera, float min[3], float max[3], BOOL init) const;
        BOOL GetScreenBounds(POINT* min, POINT* max, BOOL init) const;
    };

    explicit CAreaObject3D(CWnd* owner) : CAreaObjectBase(owner) {}
    ~CAreaObject3D() override;

    void Recalc() override {}
    void Reset() override = 0;

    // The builders return 1, or 0 when memory ran out (already reported).
    virtual BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) = 0;
    // Overrides store rescan in m_bRescanArea (areas picked in the program's
    // view are drawn grey).
    virtual BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                                   int rescan) = 0;
    virtual BOOL BuildExtraVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) = 0;
    // Projects one model point and appends it to list 2 (made by ClearOutline).
    virtual void ProjectPoint(const float pt[3], C3DTransform* camera);
    // Projects every vertex of the lists that exist.
    virtual void TransformVertices(C3DTransform* camera);
    virtual void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) = 0;
    virtual void DrawTable(CDC* dc, const tagSCANMODEINFO* mode) = 0;
    virtual void DrawArea(CDC* dc, const tagSCANMODEINFO* mode) = 0;
    // Black lines through the pixels of list 2, when it has points.
    virtual void DrawOutline(CDC* dc);
    // Bounds of list 0 (families add their other lists).
    virtual BOOL GetModelBounds(C3DTransform* camera, float min[3], float max[3], BOOL init);
    virtual BOOL GetViewBounds(C3DTransform* camera, float min[3], float max[3], BOOL init);
    virtual BOOL GetScreenBounds(C3DTransform* camera, POINT* min, POINT* max, BOOL init);

    // Makes list 2 when it is missing and empties it; 1.
    BOOL ClearOutline(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area);

protected:
    // Runs a list builder: a memory failure inside it (the framework's
    // exception or the allocator's) is reported with the standard message
    // box and gives 0.
    template <class Build> static BOOL BuildOrReport(Build&& build) {
        try {
            return build();
        } catch (CMemoryException* e) {
            ReportMemoryFailure(e);
        } catch (const std::bad_alloc&) {
            ReportMemoryFailure(nullptr);
        }
        return 0;
    }
    // Reports a memory failure (e, or one of its own when null) and deletes e.
    static void ReportMemoryFailure(CMemoryException* e);
    // A new empty list in list, made on first use and emptied for a rebuild.
    static CVertexArray& Fresh(CVertexArray*& list);

    // The lists, made on first use (and emptied, for a rebuild).
    CVertexArray& NewTableVerts() { return Fresh(m_pTableVerts); }
    CVertexArray& NewAreaVerts() { return Fresh(m_pAreaVerts); }

    CVertexArray* m_pTableVerts = nullptr;
    CVertexArray* m_pAreaVerts = nullptr;
    CVertexArray* m_pOutlineVerts = nullptr;
    BOOL m_bRescanArea = 0;
};
