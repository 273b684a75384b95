// CViewScreen3DRotary: the view of the family-QRN rotary scan-area dialog.
// It shows the first area only: the working cylinder, the area's sector and
// the preview points; the guide circles leave out the model's largest one,
// which is the turntable's edge.
#pragma once

#include "drivers/qrn/view/ViewScreen3DQRN.h"

class CViewScreen3DRotary : public CViewScreen3DQRN {
public:
    using CViewScreen3DQRN::CViewScreen3DQRN;

    void DrawAreas(CDC* dc) override;
    CAreaObjectBase* CreateAreaObject() override;
    void DrawGuideCircles(CDC* dc) override;
};
