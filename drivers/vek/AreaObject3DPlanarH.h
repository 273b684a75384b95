// CAreaObject3DPlanarH: a plane scan area on one face of a part that the
// machine turns about its rotary axis (the model X axis). The area and the
// machine's working box are drawn turned to the area's face, -360 /
// AxisRotReso degrees per surface index about X, together with the
// turntable circle. Lists: 0 the hard clip's top rectangle, 1 the area's
// top rectangle, 3 the hard clip's bottom rectangle, 4 the area's bottom
// rectangle, 5 the turntable circle (not turned).
#pragma once

#include "drivers/framework/view/AreaObject3DMachine.h"

class CAreaObject3DPlanarH : public CAreaObject3DMachine {
public:
    // Points of the turntable circle: every 2 degrees, 0 and 360 both.
    static constexpr int TURNTABLE_POINTS = 181;

    using CAreaObject3DMachine::CAreaObject3DMachine;
    ~CAreaObject3DPlanarH() override;

    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    BOOL BuildAreaVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area,
                           int rescan) override;
    BOOL BuildExtraVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override;
    void TransformVertices(C3DTransform* camera) override;
    void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) override;
    void DrawTable(CDC* dc, const tagSCANMODEINFO* mode) override;
    void DrawArea(CDC* dc, const tagSCANMODEINFO* mode) override;
    // List 0's bounds extended by lists 3 and 5 when they exist.
    BOOL GetModelBounds(C3DTransform* camera, float min[3], float max[3], BOOL init) override;
    BOOL GetViewBounds(C3DTransform* camera, float min[3], float max[3], BOOL init) override;
    BOOL GetScreenBounds(C3DTransform* camera, POINT* min, POINT* max, BOOL init) override;

    // The face angle of a surface index in degrees: -(360 / AxisRotReso) x
    // index, reduced to one turn; 0 when the mode has no turntable positions
    // (AxisRotReso below 1).
    static float FaceAngle(const tagSCANMODEINFO* mode, int surfaceIndex);
    // The rotation about X by the face angle (column-major).
    static void FaceRotation(const tagSCANMODEINFO* mode, int surfaceIndex, float m[16]);

protected:
    CVertexArray* m_pTableBottomVerts = nullptr;
    CVertexArray* m_pAreaBottomVerts = nullptr;
    CVertexArray* m_pTurntableVerts = nullptr;

private:
    // Appends the four corners (x1, y1), (x2, y1), (x2, y2), (x1, y2) at
    // height z, turned by the face rotation.
    static void AddRectangle(CVertexArray& list, const tagSCANMODEINFO* mode, const int x[2],
                             const int y[2], int z, const float face[16]);
    // The hard clip's rectangle at height z, turned to the area's face.
    static void AddHardClipRectangle(CVertexArray& list, const tagSCANMODEINFO* mode,
                                     const tagSCAN_AREA* area, int z);
    // The bounds of list 0, then lists 3 and 5 added as the operations read
    // them; bound(list, init) gives one list's result.
    template <class Bound> BOOL ExtendedBounds(BOOL init, Bound bound);
};
