// CSelectPlanar: the scan-area tool of plane rescans on a turntable. The user
// drags a rectangle on the orthographic view that the tool switches on; its
// corners become raw steps (x, y; z from the hard clip) on the turntable
// position the camera faces, and each box is kept with a translucent red 3D
// overlay.
#pragma once

#include "app/selection/Select.h"
#include "contracts/driver/DrvRecords.h"

#include <array>
#include <memory>
#include <vector>

class IGLViewVertexBuffer;

// One picked box or line: the two raw corners as picked, the turntable
// position and the overlays (null when absent).
struct tagPLANAR_AREA {
    int first[3];
    int second[3];
    int nSurface;
    IGLViewVertexBuffer* pOutline;
    IGLViewVertexBuffer* pArrows;
    IGLViewVertexBuffer* pSolid;
};

class CSelectPlanar : public CSelect {
public:
    explicit CSelectPlanar(IGLViewDevice* device);
    // Switches the tool off (perspective projection again) and removes the
    // overlays of every area.
    ~CSelectPlanar() override;

    // Keeps a copy of the mode's first 80 bytes. FALSE for a mode this tool
    // has no geometry for (a turntable that does not turn about Y).
    BOOL SetModeRecord(const tagSCANMODEINFO* pMode);
    const tagSCANMODEINFO* GetModeRecord() const { return m_pMode.get(); }

    // Switched on, the active screen shows an orthographic projection; off, a
    // perspective one.
    virtual void SetOption(BOOL bOn);
    virtual BOOL IsEnabled() const { return m_bEnabled; }
    // Sets the first corner (state 0) or moves the second (z from the hard
    // clip's lower and upper end); the container is not used.
    virtual void OnClick(int x, int y, C3DObjComplex* objects, C3DTransform* transform);

    // FALSE, after forgetting the corners, without a second corner or for a
    // box of no width or height once clamped to the hard clip. Else the box
    // {x0, y0, z0, x1, y1, z1} with a solid, an outline and depth arrows.
    BOOL AddArea(int area[6], C3DTransform* transform) override;
    void RemoveLastArea() override;
    // No corner, every area dropped with its overlays.
    void Reset() override;
    // No corner; the turntable position follows the camera.
    void OnViewChanged(C3DTransform* transform) override;
    // The outline, arrows and solid of every area.
    void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const override;
    void RestoreOverlays() override;

    // The turntable position the camera faces, kept without touching the corners.
    int UpdateSurfaceIndex(C3DTransform* transform);
    int GetSurfaceIndex() const { return m_nSurface; }
    int GetState() const { return m_nState; }

    // The mode's conversions on a turntable position.
    void RawToWorld(const int raw[3], float world[3], int nSurface) const;
    void RawToPixel(const int raw[3], POINT* pt, int nSurface, C3DTransform* transform) const;
    // The raw x, y under the pixel (valid in the orthographic view), clamped
    // to the hard clip, z 0 clamped; returns 1.
    int PixelToRaw(const POINT* pt, int raw[3], C3DTransform* transform) const;

    // The rectangle between the two corners, while dragging.
    void DrawRubberBand(IGLViewDrawEngine2D* engine);

    const std::vector<tagPLANAR_AREA>& GetPlanarAreas() const { return m_planarAreas; }

protected:
    // The raw corner under the pixel with the given z, and its world position.
    void SetCorner(int x, int y, int z, POINT& pixel, int raw[3], float world[3],
                   C3DTransform* transform);
    // Inserts the overlays of an area into its record: the box's solid,
    // outline and depth arrows.
    virtual void BuildAreaOverlay(tagPLANAR_AREA& record);
    // The world corners of an area's box: its first raw corner at the hard
    // clip's lower z, its second at the upper z, on its turntable position.
    std::vector<std::array<float, 3>> AreaBoxCorners(const tagPLANAR_AREA& record) const;
    // Appends an area of the two raw corners and the current position, with
    // its overlays.
    void AppendPlanarArea();
    void RemovePlanarAreas();

    std::unique_ptr<tagSCANMODEINFO> m_pMode;
    int m_nState = 0;
    POINT m_ptFirst{0, 0};
    POINT m_ptSecond{0, 0};
    BOOL m_bEnabled = TRUE;
    int m_nSurface = 0;
    std::vector<tagPLANAR_AREA> m_planarAreas;
    float m_firstWorld[3] = {};
    float m_secondWorld[3] = {};
    int m_firstRaw[3] = {};
    int m_secondRaw[3] = {};
};
