// CAreaObject3DPlanar: a planar scan area of the family-QRN 3D view. The
// turntable (or the A/C-axis unit) turns a surface of the object towards
// the head; its area is a box on the plane the head scans, drawn turned
// about the turntable's axis (the model's z axis, up) by the surface's
// angle. A point (x across the plane, y up, z the depth from the head) in
// steps maps to (x, -z, y) inches, turned about z by the angle.
// List 0: the machine's far limits rectangle (HardClip x and y at depth
// HardClip z2). List 1: the area's rectangle at that depth. Added here: the
// near limits rectangle (depth HardClip z1), the near area rectangle, and
// the reach circle at radius HardClip z2 about the axis, which only widens
// the bounds so that fitting keeps the whole turntable in view.
#pragma once

#include "drivers/framework/view/AreaObject3DMachine.h"

class CAreaObject3DPlanar : public CAreaObject3DMachine {
public:
    // Points of the reach circle: one every 2 degrees, both ends included.
    static constexpr int REACH_POINTS = 181;

    using CAreaObject3DMachine::CAreaObject3DMachine;
    ~CAreaObject3DPlanar() override;

    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                           int rescan) override;
    BOOL BuildExtraVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    void TransformVertices(C3DTransform* camera) override;
    void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The far limits (filled light grey when selected), the near limits,
    // the lines joining them and, when selected, the bottom face.
    void DrawTable(CDC* dc, const tagSCANMODEINFO* mode) override;
    // The area (filled only when selected, with its near rectangle, joining
    // lines and bottom face then), outlined again 2 pixels wide.
    void DrawArea(CDC* dc, const tagSCANMODEINFO* mode) override;
    BOOL GetModelBounds(C3DTransform* camera, float min[3], float max[3], BOOL init) override;
    BOOL GetViewBounds(C3DTransform* camera, float min[3], float max[3], BOOL init) override;
    BOOL GetScreenBounds(C3DTransform* camera, POINT* min, POINT* max, BOOL init) override;

    // The surface's turn in degrees: its C angle with the A/C-axis unit,
    // else its turntable position.
    static double SurfaceDegrees(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area);
    // The model point of a plane point (steps) on a surface turned by degrees.
    static void PlanePoint(const tagSCANMODEINFO* mode, double degrees, int x, int y, int z,
                           float out[3]);

    const CVertexArray* GetNearLimits() const { return m_pNearLimits; }
    const CVertexArray* GetNearArea() const { return m_pNearArea; }
    const CVertexArray* GetReachCircle() const { return m_pReachCircle; }

private:
    // The four corners (x1, y1), (x2, y1), (x2, y2), (x1, y2) at the depth.
    static void Rectangle(CVertexArray& list, const tagSCANMODEINFO* mode, double degrees, int x1,
                          int y1, int x2, int y2, int depth);
    // The lines joining corresponding corners of two rectangles, and when
    // fill is given the bottom face between their first edges.
    static void DrawBetween(CDC* dc, const CVertexArray& far, const CVertexArray& near,
                            COLORREF pen, const COLORREF* fill);

    CVertexArray* m_pNearLimits = nullptr;
    CVertexArray* m_pNearArea = nullptr;
    CVertexArray* m_pReachCircle = nullptr;
};
