// CGLViewVertexBufferPtrArray: a list of vertex buffers in drawing order; the
// buffer control's list, and the base of the software drawers' sublists.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/containers/GLPtrArray.h"
#include "viewengine/engine/Records.h"

class CDC;
class CDrawThreadCtrl;
class IGLViewScreen;
class IGLViewVertexBuffer;

class CGLViewVertexBufferPtrArray : public TGLPtrArray<IGLViewVertexBuffer> {
public:
    // Draws the list; the plain list draws nothing and answers 1.
    virtual BOOL Draw(CDrawThreadCtrl* ctrl, CDC* dc, IGLViewScreen* screen, COLORREF background);
    // Gives every polygon of every visible buffer its colour (shaded, or the
    // material colour) and the material's diffuse alpha as opacity. With a
    // drawing's control it stops early, answering FALSE, once the drawing is
    // aborted.
    BOOL ApplyShading(BOOL shade, const float viewDir[3], const tagGLVIEW_LIGHTS* lights,
                      int renderMode, const CDrawThreadCtrl* ctrl = nullptr);
};
