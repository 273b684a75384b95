// IGLViewDevice: the root of the view engine. Owns the screen control, the
// vertex-buffer control, the draw engine, the light block and the registered
// fonts, and is the one entry point for fitting, drawing and picking.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

// Forward declarations are enough because every use below is a pointer, so this header pulls in
// none of these classes.
class CDC;
class CView;
class CWnd;
class CDrawThreadCtrl;
class CGLViewIndex;
class CGLViewVertex;
class IGLViewScreen;
class IGLViewScreenCtrl;
class IGLViewVertexBuffer;
class IGLViewVertexBufferCtrl;

// Every member is pure virtual, so callers reach a device only through a pointer to an
// implementation.
class IGLViewDevice {
public:
    // Virtual, so deleting a device through this interface runs the implementation's destructor.
    virtual ~IGLViewDevice() = default;
    virtual BOOL Initialize(CWnd* view, CDC* dc) = 0;
    virtual void FitView(const RECT* rect) = 0;
    virtual IGLViewScreenCtrl* GetScreenCtrl() = 0;
    virtual IGLViewVertexBufferCtrl* GetVertexBufferCtrl() = 0;
    virtual int GetEngineType() = 0;
    virtual BOOL SelectDrawEngine(int type, CDC* dc) = 0;
    virtual BOOL GetTransparency() = 0;
    virtual void SetTransparency(BOOL transparency) = 0;
    virtual const RECT* GetViewport() = 0;
    virtual void Resize(const RECT* rect) = 0;
    virtual tagGLVIEW_LIGHTS* GetLights() = 0;
    // The block is read past its declared type: its size field gives 4 + 80 bytes per light, so
    // callers pass the whole block, not a lone tagGLVIEW_LIGHTS.
    virtual int SetLights(const tagGLVIEW_LIGHTS* block) = 0;
    virtual int PrepareBuffers() = 0;
    virtual int Render(CDrawThreadCtrl* ctrl) = 0;
    virtual int Present(CDC* dc, CView* view, const RECT* rect) = 0;
    virtual int ZoomToFit(IGLViewScreen* screen) = 0;
    virtual CGLViewVertex* HitVertex(const POINT* pt, int* distance, IGLViewVertexBuffer** buffer,
                                     BOOL activeOnly) = 0;
    virtual BOOL HitEdge(const POINT* pt, CGLViewVertex** first, CGLViewVertex** second,
                         int* distance, IGLViewVertexBuffer** buffer, BOOL activeOnly) = 0;
    virtual CGLViewIndex* HitPolygon(const POINT* pt, IGLViewVertexBuffer** buffer,
                                     BOOL activeOnly) = 0;
    virtual int SelectInPolygon(const POINT* points, int count, BOOL select, BOOL setOutside,
                                BOOL activeOnly) = 0;
    virtual IGLViewVertexBuffer* PickBuffer(const POINT* pt, BOOL select, BOOL exclusive) = 0;
    virtual IGLViewVertexBuffer* FindBufferAt(const POINT* pt) = 0;
    // The bound in xyz[3] is not enforced; the parameter is a plain float pointer, and callers
    // must supply three values.
    virtual int MoveVertexTo(CGLViewVertex* vertex, const float xyz[3]) = 0;
    virtual int MoveVertexBy(CGLViewVertex* vertex, const float delta[3]) = 0;
    virtual void MoveSelectedVertices(const float delta[3]) = 0;
    virtual int Snapshot(CDC* dc, void** image) = 0;
    virtual tagGLVIEW_FONT_INFO* AddFont(const tagGLVIEW_FONT_INFO* description) = 0;
    virtual void RemoveFont(tagGLVIEW_FONT_INFO* font) = 0;
};
