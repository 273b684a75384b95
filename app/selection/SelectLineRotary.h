// CSelectLineRotary: the line-scan tool on rotary data. A click on the
// scanned surface starts the line; dragging moves its end either along the
// height (a drag more vertical than horizontal in world terms) or around the
// axis, the end being put back on the scanned surface. The line becomes an
// area of the rotary mode; a click without a drag scans a full turn at the
// clicked height.
#pragma once

#include "app/selection/SelectRotary.h"
#include "app/selection/SelectScanEx.h"

class CSelectLineRotary : public CSelectRotary, public CSelectScanEx {
public:
    CSelectLineRotary(IGLViewDevice* device, C3DObjComplex* objects);

    // The rotary tool's record, then the cursor is activated; FALSE (nothing
    // activated) for a mode the rotary tool refuses.
    BOOL SetModeRecord(const tagSCANMODEINFO* pMode);
    // Starts the line on the surface point under the mouse or moves its end.
    void OnClick(int x, int y, C3DTransform* transform, int screenIndex) override;
    // FALSE without a start. Else the line's area {start angle, start height,
    // z0, end angle, end height, z1}, the heights ascending, with its overlay;
    // a line of no length becomes a full turn.
    BOOL AddArea(int area[6], C3DTransform* transform) override;
    // The rotary reset and no line.
    void Reset() override;
    // The areas' overlays and the cursor's.
    void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const override;
    void RestoreOverlays() override;
    // The cursor and the line being dragged.
    void Draw(IGLViewDrawEngine2D* engine, int screenIndex, C3DTransform* transform) override;

    int GetLineState() const { return m_nLineState; }
    const int* GetStartRaw() const { return m_startRaw; }
    const int* GetEndRaw() const { return m_endRaw; }

protected:
    // A line around the axis (equal heights) or along the height.
    void BuildAreaOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                          IGLViewVertexBuffer*& pSolid) override;

private:
    // The overlay of a line around the axis: a fan from the axis to the
    // outer radius and its outline.
    void AddRingOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                        IGLViewVertexBuffer*& pSolid);
    // The overlay of a line along the height: a band from the axis outwards
    // and two depth arrows.
    void AddHeightOverlay(const int area[6], IGLViewVertexBuffer*& pArrows,
                          IGLViewVertexBuffer*& pSolid);

    int m_nLineState = 0; // 0 no start, 2 start and end set
    POINT m_ptStart{0, 0};
    POINT m_ptEnd{0, 0};
    float m_startWorld[3] = {};
    float m_endWorld[3] = {};
    int m_startRaw[3] = {};
    int m_endRaw[3] = {};
    IGLViewVertexBuffer* m_pStartBuffer = nullptr;
    IGLViewVertexBuffer* m_pEndBuffer = nullptr;
};
