// CSelectScanEx: the surface cursor of the point and line scan tools. It
// follows the mouse over the scanned data, keeping the surface point under it
// and its coordinate text (z above the lowest point of the data), and shows a
// reference overlay while it is on: a floor under the data through the
// origin, its axes, the height axis labelled "(0,0,0)" and a small sphere at
// the origin. Each tool holds it as a second base next to its pick tool.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"
#include "viewengine/engine/Records.h"

#include <vector>

class C3DObjComplex;
class C3DTransform;
class IGLViewDevice;
class IGLViewDrawEngine2D;
class IGLViewVertexBuffer;

class CSelectScanEx {
public:
    CSelectScanEx(IGLViewDevice* device, C3DObjComplex* objects);
    CSelectScanEx(const CSelectScanEx&) = delete;
    CSelectScanEx& operator=(const CSelectScanEx&) = delete;
    // Removes the reference overlay.
    virtual ~CSelectScanEx();

    // Takes the unit preference, empties the text and shows the cursor.
    virtual void Activate();
    // Builds (on) or removes (off) the reference overlay.
    virtual void ShowCursor(BOOL bOn);
    virtual BOOL IsCursorShown() const { return m_bShown; }
    // The surface point under the mouse, when there is one, becomes the cursor.
    virtual void OnMouseMove(int x, int y, C3DTransform* transform, int screenIndex);
    // A red dot at the cursor's pixel; the tools add their picks.
    virtual void Draw(IGLViewDrawEngine2D* engine, int screenIndex, C3DTransform* transform);
    // A click (and, for the line tools, a move with the button held).
    virtual void OnClick(int x, int y, C3DTransform* transform, int screenIndex) = 0;

    // The scanned surface point nearest to the pixel on the polygon under it
    // (its corners and the points of its triangles subdivided twice): its
    // world position in out and the buffer it belongs to; null over the
    // background.
    IGLViewVertexBuffer* FindSurfacePoint(const POINT* pt, int screenIndex, float out[3]);
    // The coordinate text of the world position ("x, y, z [mm]", or in
    // inches with the unit's name in the texts' language, z above the
    // lowest point, in the decimal mark and list separator of that
    // language); null empties it.
    void SetText(const float* world);
    const CString& GetText() const { return m_text; }
    const float* GetCursorPosition() const { return m_cursor; }

    // The reference overlay's buffers in the device's list (none while the
    // cursor is hidden).
    void CollectCursorOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const;
    // The device's list was emptied: the reference overlay went with it and
    // is built again while the cursor is shown.
    void RestoreCursorOverlays();

protected:
    IGLViewDevice* m_pDevice;  // not owned
    C3DObjComplex* m_pObjects; // the document's, not owned
    float m_min[3] = {};       // bounds of the data, the origin inside in x and y
    float m_max[3] = {};
    IGLViewVertexBuffer* m_pFloor = nullptr;
    IGLViewVertexBuffer* m_pFloorOutline = nullptr;
    IGLViewVertexBuffer* m_pFloorAxes = nullptr;
    IGLViewVertexBuffer* m_pHeightAxis = nullptr;
    IGLViewVertexBuffer* m_pOriginSphere = nullptr;
    tagGLVIEW_FONT_INFO* m_pLabelFont = nullptr;
    float m_cursor[3] = {};
    CString m_text;
    int m_nMetric = 1; // "Unit": non-zero millimetres, 0 inches
    BOOL m_bShown = FALSE;

private:
    void BuildReferenceOverlay();
    void RemoveReferenceOverlay();
};
