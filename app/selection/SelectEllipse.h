// CSelectEllipse: the ellipse rubber band of the main view; its rectangles
// are the ellipse's bounding boxes.
#pragma once

#include "app/selection/SelectRect.h"

class CSelectEllipse : public CSelectRect {
public:
    // The ellipse inscribed in the current rectangle, in red with a hollow brush.
    void Draw(IGLViewDrawEngine2D* engine) override;
};
