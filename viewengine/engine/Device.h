// CGLViewBaseDevice: the device of the view engine; it owns the screen control,
// the vertex-buffer control, the draw engine, the light block and the fonts, and
// forwards to them. After a failed Initialize or SelectDrawEngine some parts are
// missing; every operation then does nothing and answers 0 or null.
// CGLViewDevice: the device the view creates.
#pragma once

#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/containers/GLPtrArray.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/screen/IScreenCtrl.h"

#include <memory>
#include <vector>

class CGLViewBaseDevice : public IGLViewDevice {
public:
    CGLViewBaseDevice() = default;
    ~CGLViewBaseDevice() override;
    CGLViewBaseDevice(const CGLViewBaseDevice&) = delete;
    CGLViewBaseDevice& operator=(const CGLViewBaseDevice&) = delete;

    BOOL Initialize(CWnd* view, CDC* dc) override;
    void FitView(const RECT* rect) override;
    IGLViewScreenCtrl* GetScreenCtrl() override { return m_pScreenCtrl.get(); }
    IGLViewVertexBufferCtrl* GetVertexBufferCtrl() override { return m_pBufferCtrl.get(); }
    int GetEngineType() override { return m_nEngineType; }
    BOOL SelectDrawEngine(int type, CDC* dc) override;
    BOOL GetTransparency() override;
    void SetTransparency(BOOL transparency) override;
    const RECT* GetViewport() override;
    void Resize(const RECT* rect) override;
    tagGLVIEW_LIGHTS* GetLights() override;
    int SetLights(const tagGLVIEW_LIGHTS* block) override;
    int PrepareBuffers() override;
    int Render(CDrawThreadCtrl* ctrl) override;
    int Present(CDC* dc, CView* view, const RECT* rect) override;
    int ZoomToFit(IGLViewScreen* screen) override;
    CGLViewVertex* HitVertex(const POINT* pt, int* distance, IGLViewVertexBuffer** buffer,
                             BOOL activeOnly) override;
    BOOL HitEdge(const POINT* pt, CGLViewVertex** first, CGLViewVertex** second, int* distance,
                 IGLViewVertexBuffer** buffer, BOOL activeOnly) override;
    CGLViewIndex* HitPolygon(const POINT* pt, IGLViewVertexBuffer** buffer,
                             BOOL activeOnly) override;
    int SelectInPolygon(const POINT* points, int count, BOOL select, BOOL setOutside,
                        BOOL activeOnly) override;
    IGLViewVertexBuffer* PickBuffer(const POINT* pt, BOOL select, BOOL exclusive) override;
    IGLViewVertexBuffer* FindBufferAt(const POINT* pt) override;
    int MoveVertexTo(CGLViewVertex* vertex, const float xyz[3]) override;
    int MoveVertexBy(CGLViewVertex* vertex, const float delta[3]) override;
    void MoveSelectedVertices(const float delta[3]) override;
    int Snapshot(CDC* dc, void** image) override;
    tagGLVIEW_FONT_INFO* AddFont(const tagGLVIEW_FONT_INFO* description) override;
    void RemoveFont(tagGLVIEW_FONT_INFO* font) override;

    virtual IGLViewScreenCtrl* CreateScreenCtrl() = 0;
    virtual IGLViewVertexBufferCtrl* CreateVertexBufferCtrl() = 0;
    virtual IGLViewDrawEngine* CreateDrawEngine(int type, CDC* dc);
    virtual void SetupLights(const float min[3], const float max[3]);

    IGLViewDrawEngine* GetEngine() { return m_pEngine.get(); }
    int GetFontCount() const { return m_fonts.GetSize(); }

private:
    bool HasParts() const { return m_pScreenCtrl && m_pBufferCtrl && m_pEngine; }
    // The screen under the point, or null (also when the device has no parts).
    IGLViewScreen* ScreenAt(const POINT* pt);
    void ReprojectVertex(CGLViewVertex* vertex);
    void DeleteParts();

    CWnd* m_pView = nullptr;
    std::unique_ptr<IGLViewScreenCtrl> m_pScreenCtrl;
    std::unique_ptr<IGLViewVertexBufferCtrl> m_pBufferCtrl;
    std::unique_ptr<IGLViewDrawEngine> m_pEngine;
    int m_nEngineType = 0;
    std::vector<int32_t> m_lights; // the light block, by dwords; empty until the first fit
    TGLPtrArray<tagGLVIEW_FONT_INFO> m_fonts;
    RECT m_noViewport{};
};

class CGLViewDevice : public CGLViewBaseDevice {
public:
    IGLViewScreenCtrl* CreateScreenCtrl() override;
    IGLViewVertexBufferCtrl* CreateVertexBufferCtrl() override;
};

// Most lights a block may carry.
constexpr int GLVIEW_MAX_LIGHTS = 64;
