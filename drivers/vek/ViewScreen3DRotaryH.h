// CViewScreen3DRotaryH: the 3D preview of rotary scans: the working
// cylinder about the rotary axis with the first area's sector on it (a
// rotary scan has one area; the cylinder does not change with the area).
#pragma once

#include "drivers/vek/ViewScreen3DVEK.h"

class CViewScreen3DRotaryH : public CViewScreen3DVEK {
public:
    using CViewScreen3DVEK::CViewScreen3DVEK;

    CAreaObjectBase* CreateAreaObject() override;
    // The first area only, then the rulers and the axis.
    void DrawAreas(CDC* dc) override;
};
