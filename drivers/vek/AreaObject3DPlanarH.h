// CAreaObject3DPlanarH: a plane scan area on one face of a part that the
// machine turns about its rotary axis (the model X axis). The area and the
// machine's working box are drawn turned to the area's face, -360 /
// AxisRotReso degrees per surface index about X, together with the
// turntable circle. Lists: 0 the hard clip's top rectangle, 1 the area's
// top rectangle, 3 the hard clip's bottom rectangle, 4 the area's bottom
// rectangle, 5 the turntable circle (not turned). Besides the Z handle the
// selected area has four identify corners at its bottom corners; a
// double-click on one sends the sensor there.
#pragma once

#include "drivers/vek/AreaObject3DVEK.h"

class CAreaObject3DPlanarH : public CAreaObject3DVEK {
public:
    // Points of the turntable circle: every 2 degrees, 0 and 360 both.
    static constexpr int TURNTABLE_POINTS = 181;
    // Identify corners: their count and side in pixels.
    static constexpr int CORNER_COUNT = 4;
    static constexpr int CORNER_SIZE = 10;

    using CAreaObject3DVEK::CAreaObject3DVEK;
    ~CAreaObject3DPlanarH() override;

    // The Z handle (made at the area's centre on the first call) and the
    // identify corners at (x1, y2), (x2, y2), (x1, y1), (x2, y1), height z1,
    // all turned to the area's face. An existing Z handle keeps its point
    // but follows the face, so it stays on the area when its surface changes.
    void Recalc() override;
    // Dragging the Z handle; hovering the Z handle or a corner.
    int OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) override;
    // The Z handle's double-click, then the first identify corner under the
    // point of the selected area sends the sensor there.
    void OnLButtonDblClk(UINT flags, const POINT& pt, CViewScreenBase* screen) override;
    // The base's; else over a corner the identify cursor.
    int OnSetCursor(const POINT& pt, int hitTest) override;
    // 0-3 for the first identify corner under the point, else the base's.
    int HitTest(int x, int y) const override;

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

    const COpMarkArray& GetIdentifyMarks() const { return m_IdentifyMarks; }
    // Sends the sensor to the corner on the screen's driver (one sensor move
    // at a time in the library; message 150 while one runs).
    void StartIdentifyPoint(COpMark& corner, CViewScreenBase* screen);

protected:
    CVertexArray* m_pTableBottomVerts = nullptr;
    CVertexArray* m_pAreaBottomVerts = nullptr;
    CVertexArray* m_pTurntableVerts = nullptr;
    COpMarkArray m_IdentifyMarks;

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
