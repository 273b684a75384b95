// IGLViewSoftDrawer: a drawer of the software engine, built on the stack for
// one paint to draw one list of buffers.
#pragma once

#include "platform/core/Types.h"

class CDC;
class IGLViewScreen;
class CGLViewVertexBufferPtrArray;

class IGLViewSoftDrawer {
public:
    virtual ~IGLViewSoftDrawer() = default;
    // Returns 0 when the drawing was aborted.
    virtual BOOL Draw(CDC* dc, CGLViewVertexBufferPtrArray* list, IGLViewScreen* screen,
                      COLORREF background) = 0;
};
