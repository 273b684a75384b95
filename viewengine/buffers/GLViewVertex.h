// CGLViewVertex: one vertex of a vertex buffer: its position (attached to the
// buffer's packed position array, or an own copy), the caches of that position
// after the model matrix, in NDC and in pixels, its flags, marker and the
// caller's user data. Vertices live by value in their buffer's vertex array and
// own heap data (own position, marker), so they are move-only.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/buffers/VertexProjection.h"
#include "viewengine/containers/FlagBits.h"
#include "viewengine/engine/Records.h"

#include <memory>

class IGLViewDrawEngine;
class IGLViewDrawEngine2D;
class IGLViewScreen;
class IGLViewVertexBuffer;

constexpr DWORD GLVIEW_VERTEX_SELECTED = 1;
constexpr DWORD GLVIEW_VERTEX_TAGGED = 2;

class CGLViewVertex {
public:
    CGLViewVertex() = default;
    CGLViewVertex(CGLViewVertex&&) noexcept = default;
    CGLViewVertex& operator=(CGLViewVertex&&) noexcept = default;
    CGLViewVertex(const CGLViewVertex&) = delete;
    CGLViewVertex& operator=(const CGLViewVertex&) = delete;
    virtual ~CGLViewVertex() = default;

    virtual BOOL IsValid() const { return TRUE; }
    virtual int GetIndex() const { return m_nIndex; }
    virtual void SetIndex(int index) { m_nIndex = index; }
    virtual BOOL IsSelected() const { return (m_dwFlags & GLVIEW_VERTEX_SELECTED) != 0; }
    virtual void SetSelected(BOOL selected) { SetFlag(GLVIEW_VERTEX_SELECTED, selected); }
    virtual BOOL IsTagged() const { return (m_dwFlags & GLVIEW_VERTEX_TAGGED) != 0; }
    virtual void SetTagged(BOOL tagged) { SetFlag(GLVIEW_VERTEX_TAGGED, tagged); }

    // The own position when there is one, else the attached one (null when neither).
    virtual float* GetPosition() { return m_pOwnPosition ? m_pOwnPosition.get() : m_pAttached; }
    virtual void SetPosition(const float xyz[3], void* userData);
    virtual void AttachPosition(float* triple, void* userData);
    virtual const float* GetTransformed() const { return m_transformed; }
    // One NDC and one pixel cache: the screen index is ignored (one screen).
    virtual const float* GetNDC(int /*screenIndex*/) const { return m_ndc; }
    virtual const POINT* GetPixel(int /*screenIndex*/) const { return &m_pixel; }
    virtual void* GetUserData() const { return m_pUserData; }
    virtual void SetOwner(IGLViewVertexBuffer* owner) { m_pOwner = owner; }
    virtual void SetUserData(void* userData) { m_pUserData = userData; }
    virtual const tagGLVIEW_MARKER* GetMarker() const { return m_pMarker.get(); }
    virtual void SetMarker(const tagGLVIEW_MARKER* marker);

    virtual void Transform(const float m[16]);
    virtual void ToNDC(C3DTransform* t, int screenIndex);
    virtual void ToPixel(C3DTransform* t, int screenIndex);
    // Moves the vertex to a world position (through the owner's inverse model matrix).
    virtual void SetWorldPosition(const float xyz[3]);
    virtual void MoveBy(const float delta[3]);
    virtual void DrawMarker(IGLViewDrawEngine* engine, IGLViewDrawEngine2D* drawer,
                            const float model[16], IGLViewScreen* screen);
    virtual float* GetNDC(int /*screenIndex*/) { return m_ndc; }
    virtual POINT* GetPixel(int /*screenIndex*/) { return &m_pixel; }

    // The NDC cache from the transformed position, and the pixel cache from
    // the NDC one (true when the pixel changed), as ToNDC and ToPixel give
    // them but without a virtual call or a word to the owner: for passes
    // over a buffer's vertices, which tell the owners once. Each writes only
    // this vertex, so vertices may be projected on several threads at once.
    void ProjectNDC(const CGLViewVertexProjection& p) { p.ToNDC(m_transformed, m_ndc); }
    bool ProjectPixel(const CGLViewVertexProjection& p) {
        const POINT before = m_pixel;
        p.ToPixel(m_ndc, &m_pixel);
        return m_pixel.x != before.x || m_pixel.y != before.y;
    }

    IGLViewVertexBuffer* GetOwner() const { return m_pOwner; }
    // The pixel cache without a virtual call (picking loops over many vertices).
    const POINT& Pixel() const { return m_pixel; }

private:
    void SetFlag(DWORD bit, BOOL on) { SetFlagBit(m_dwFlags, bit, on); }
    // Stores the model position and its copy under the owner's model matrix.
    void PlaceAt(const float position[3]);

    int m_nIndex = 0;
    DWORD m_dwFlags = 0;
    std::unique_ptr<float[]> m_pOwnPosition;
    float* m_pAttached = nullptr;
    float m_transformed[3] = {};
    float m_ndc[3] = {};
    POINT m_pixel = {};
    IGLViewVertexBuffer* m_pOwner = nullptr;
    void* m_pUserData = nullptr;
    std::unique_ptr<tagGLVIEW_MARKER> m_pMarker;
};
