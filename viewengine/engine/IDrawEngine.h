// IGLViewDrawEngine: draws the scene of a device (software or OpenGL) and the
// overlays on it, realises fonts and takes snapshots.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

class CDC;
class CView;
class CDrawThreadCtrl;
class IGLViewScreen;
class IGLViewScreenCtrl;
class IGLViewVertexBufferCtrl;

class IGLViewDrawEngine {
public:
    virtual ~IGLViewDrawEngine() = default;
    virtual void SetTarget(CDC* dc) = 0;
    virtual BOOL GetTransparency() = 0;
    virtual void SetTransparency(BOOL transparency) = 0;
    virtual CDC* GetDC() = 0;
    virtual const RECT* GetViewport() = 0;
    virtual void SetViewport(const RECT* rect) = 0;
    virtual void SetClip(const RECT* rect) = 0; // null removes the clip
    virtual void WorldToPixel(const float xyz[3], const float model[16], IGLViewScreen* screen,
                              POINT* out) = 0;
    virtual int PrepareBuffers(IGLViewVertexBufferCtrl* buffers) = 0;
    virtual int StartDraw(CDrawThreadCtrl* ctrl) = 0;
    virtual BOOL Present(CDC* dc, CView* view, IGLViewVertexBufferCtrl* buffers,
                         IGLViewScreenCtrl* screens, tagGLVIEW_LIGHTS* lights,
                         const RECT* rect) = 0;
    virtual int GetDrawMode() = 0;
    virtual int SetDrawMode(int mode) = 0; // returns the previous mode
    virtual BOOL CreateFont(CDC* dc, const tagGLVIEW_FONT_INFO* description,
                            tagGLVIEW_FONT_INFO* out) = 0;
    virtual void DeleteFont(tagGLVIEW_FONT_INFO* font) = 0;
    virtual int Snapshot(CDC* dc, void** image) = 0; // size of the image block
    virtual int Draw3D(CDrawThreadCtrl* ctrl) = 0;   // 0 complete, 1 aborted
};
