// A pixel region of a selection shape (the ellipse of the selection tools).
#pragma once

#include "platform/core/Types.h"

class IPixelRegion {
public:
    virtual ~IPixelRegion() = default;
    virtual BOOL PtInRegion(int x, int y) const = 0;
};
