// CSelectRotary: the scan-area tool of rotary rescans. Two picked vertices of
// a rotary scan span a sector: from the first angle to the second (through
// the end of the revolution when the second is smaller), between their two
// heights, from the axis to the outer radius. Each sector is kept in raw
// steps with a translucent red 3D overlay.
#pragma once

#include "app/selection/Select.h"
#include "contracts/driver/DrvRecords.h"

#include <memory>
#include <vector>

class IGLViewVertexBuffer;

// One picked sector or line: the area as AddArea returns it and its overlays
// (in the device's buffer list; null when absent).
struct tagROTARY_AREA {
    int area[6];
    IGLViewVertexBuffer* pOutline; // outline, or the arrows of a line
    IGLViewVertexBuffer* pSolid;
};

class CSelectRotary : public CSelect {
public:
    explicit CSelectRotary(IGLViewDevice* device);
    // Removes the overlays of every area.
    ~CSelectRotary() override;

    // Keeps a copy of the mode's first 80 bytes. FALSE for a mode this tool
    // has no geometry for: a first axis that is not rotary, or a revolution of
    // fewer steps than one arc step of 5 degrees.
    BOOL SetModeRecord(const tagSCANMODEINFO* pMode);
    const tagSCANMODEINFO* GetModeRecord() const { return m_pMode.get(); }

    // FALSE without both picks (they are forgotten). Else the sector between
    // them in raw steps (angle, height, radius: the heights ascending, radius
    // from 0 to the hard clip's), shown as a solid and an outline; the picks
    // are forgotten.
    BOOL AddArea(int area[6], C3DTransform* transform) override;
    // Drops the newest area with its overlays.
    void RemoveLastArea() override;
    // The pick tool's reset, and every area dropped with its overlays.
    void Reset() override;
    // The outline (or arrows) and solid of every area.
    void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const override;
    void RestoreOverlays() override;

    // The rotation of the document's objects (the container's), whose world
    // positions the tool converts; the upright one until set.
    void SetObjectRotation(const float rot[3]);
    // The mode's conversions (outputs untouched for a mode that is not rotary).
    void WorldToRaw(const float world[3], int raw[3]) const;
    void RawToWorld(const int raw[3], float world[3]) const;

    // The marks of the area between two different picks, with a pen of width 2.
    void DrawPickedArea(IGLViewDrawEngine2D* engine, int screenIndex, C3DObjComplex* objects);

    const std::vector<tagROTARY_AREA>& GetRotaryAreas() const { return m_rotaryAreas; }

protected:
    // Inserts the overlays of an area: the sector's solid and outline.
    virtual void BuildAreaOverlay(const int area[6], IGLViewVertexBuffer*& pOutline,
                                  IGLViewVertexBuffer*& pSolid);
    // Appends an area and its overlays.
    void AppendRotaryArea(const int area[6], IGLViewVertexBuffer* pOutline,
                          IGLViewVertexBuffer* pSolid);
    // Removes every area's overlays and forgets the areas.
    void RemoveRotaryAreas();

    std::unique_ptr<tagSCANMODEINFO> m_pMode;
    std::vector<tagROTARY_AREA> m_rotaryAreas;
    float m_objRot[3];
};
