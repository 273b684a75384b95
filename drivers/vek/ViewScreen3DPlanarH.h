// CViewScreen3DPlanarH: the 3D preview of planar scans on the rotary axis:
// one CAreaObject3DPlanarH per surface, each with the machine's box turned
// to its face. The unselected surfaces are drawn first and the selected one
// on top; every list is rebuilt on an update, since a surface's index (its
// face angle) may have changed.
#pragma once

#include "drivers/vek/ViewScreen3DVEK.h"

class CViewScreen3DPlanarH : public CViewScreen3DVEK {
public:
    using CViewScreen3DVEK::CViewScreen3DVEK;

    CAreaObjectBase* CreateAreaObject() override;
    // Rebuilds the machine lists of every area, then the area lists; 0 when
    // a list could not be built.
    BOOL UpdateAreas(CScanParam* param, int selected) override;
    void DrawAreas(CDC* dc) override;
};
