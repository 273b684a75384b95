// CSelectPoint: the point-scan tool. A click on the scanned surface picks the
// surface point under the mouse; on release it becomes a point area of the
// scan mode that fits the object (mode 0 for a rotary object, 1 otherwise)
// with a red arrow along the sensor's depth.
#pragma once

#include "app/selection/Select.h"
#include "app/selection/SelectScanEx.h"
#include "contracts/driver/DrvRecords.h"

#include <vector>

// One picked point.
struct tagPICKED_POINT {
    int nMode;
    float world[3];
    int raw[3];
    int nSurface;
    IGLViewVertexBuffer* pArrow;
};

class C3DObject;

// The mode a point on the object is scanned in: 0 on a rotary object, 1 on
// any other; -1 when the driver (its modes' records) has no such mode or the
// mode has no conversion from the data to its steps.
int PointModeOfObject(const C3DObject& object, const std::vector<tagSCANMODEINFO>& modes);

class CSelectPoint : public CSelect, public CSelectScanEx {
public:
    CSelectPoint(IGLViewDevice* device, C3DObjComplex* objects);
    // Removes the arrows of every point.
    ~CSelectPoint() override;

    // Keeps copies of the first 80 bytes of every mode of the driver, then
    // activates the cursor; returns 1.
    BOOL SetScanModes(const tagSCANMODEINFO* pModes, int nCount);

    // Picks the surface point under the mouse unless one is held; the cursor
    // text follows every hit.
    void OnClick(int x, int y, C3DTransform* transform, int screenIndex) override;
    // FALSE without a held point. Else the point's area {x, y, z0, x, y, z1}
    // of its mode (returned with its surface index) and an arrow; the point is
    // no longer held.
    BOOL AddPoint(int area[6], C3DTransform* transform, int* pModeIndex, int* pSurfaceIndex);
    // Point areas come from AddPoint only.
    BOOL AddArea(int area[6], C3DTransform* transform) override;
    void RemoveLastArea() override;
    // No point held, every point dropped with its arrow.
    void Reset() override;
    void OnViewChanged(C3DTransform* transform) override;
    // The points' arrows and the cursor's overlay.
    void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const override;
    void RestoreOverlays() override;
    // The cursor, then a red dot at every picked point.
    void Draw(IGLViewDrawEngine2D* engine, int screenIndex, C3DTransform* transform) override;

    // The mode of the newest point, -1 without points.
    int GetLastPointMode() const;
    BOOL IsPicked() const { return m_bPicked; }
    const std::vector<tagPICKED_POINT>& GetPoints() const { return m_points; }

private:
    // World position of the raw point in the mode.
    void PointToWorld(int nMode, int nSurface, const int raw[3], float world[3]) const;
    // Inserts the point's arrow along its mode's depth.
    void BuildPointArrow(tagPICKED_POINT& point);
    void RemovePoints();

    std::vector<tagSCANMODEINFO> m_modes;
    BOOL m_bPicked = FALSE;
    POINT m_ptPicked{0, 0};
    float m_pickedWorld[3] = {};
    int m_pickedRaw[3] = {};
    int m_nMode = 0;
    int m_nSurface = 0;
    IGLViewVertexBuffer* m_pPickedBuffer = nullptr;
    std::vector<tagPICKED_POINT> m_points;
};
