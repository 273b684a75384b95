// TGLViewVtBufPtrArray: a list of vertex buffers that one drawer class draws;
// its Draw builds that drawer on the stack for the paint and runs it.
#pragma once

#include "viewengine/buffers/VertexBufferPtrArray.h"

template <class Drawer> class TGLViewVtBufPtrArray : public CGLViewVertexBufferPtrArray {
public:
    BOOL Draw(CDrawThreadCtrl* ctrl, CDC* dc, IGLViewScreen* screen, COLORREF background) override {
        Drawer drawer(ctrl);
        return drawer.Draw(dc, this, screen, background);
    }
};
