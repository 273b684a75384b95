// CViewScreen3DPlanar: the view of the family-QRN planar scan-area dialog.
// Every surface's area is drawn on its plane turned to the surface's angle,
// the selected one last so that it lies over the others; the preview
// points and all of the model's guide circles are drawn as well. Because
// a surface's limits turn with its angle, an update rebuilds them too.
#pragma once

#include "drivers/qrn/view/ViewScreen3DQRN.h"

class CViewScreen3DPlanar : public CViewScreen3DQRN {
public:
    using CViewScreen3DQRN::CViewScreen3DQRN;

    void DrawAreas(CDC* dc) override;
    CAreaObjectBase* CreateAreaObject() override;
    void DrawGuideCircles(CDC* dc) override;
    // The limits of every area object rebuilt for area i of the
    // parameters (stopping at the first failure), then the base update.
    BOOL UpdateAreas(CScanParam* param, int selected) override;
};
