// CGLViewIndex: one polygon or polyline of a vertex buffer: pointers to its
// vertices (not owned), the closed flag, the caller's user data, and the
// per-polygon results of the software renderer (NDC bounds, scan edge list,
// transformed normal, shaded colour, opacity). Move-only, like the vertices.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/containers/GrowArray.h"
#include "viewengine/engine/Records.h"

#include <memory>

class C3DTransform;
class CDC;
class CGLViewVertex;
class IGLViewDrawEngine2D;

using CGLViewVertexList = TGrowArray<CGLViewVertex>;

// Colour of a polygon that is not drawn (culled).
constexpr COLORREF GLVIEW_COLOUR_CULLED = 0xFFFFFFFF;

class CGLViewIndex {
public:
    CGLViewIndex() = default;
    CGLViewIndex(CGLViewIndex&&) noexcept = default;
    CGLViewIndex& operator=(CGLViewIndex&&) noexcept = default;
    CGLViewIndex(const CGLViewIndex&) = delete;
    CGLViewIndex& operator=(const CGLViewIndex&) = delete;
    virtual ~CGLViewIndex() = default;

    virtual int GetCount() const { return m_vertices.GetCount(); }
    // The corners without a virtual call (picking loops over many polygons).
    int Count() const { return m_vertices.GetCount(); }
    CGLViewVertex* VertexAt(int i) const { return m_vertices.GetAt(i); }
    virtual CGLViewVertex* GetVertex(int i) const { return m_vertices.GetAt(i); }
    virtual void SetCount(int n) { m_vertices.SetCount(n); }
    virtual void SetVertex(int i, CGLViewVertex* vertex) { m_vertices.SetAt(i, vertex); }
    virtual void AddVertex(CGLViewVertex* vertex) { m_vertices.Add(vertex); }
    virtual BOOL IsClosed() const { return m_bClosed; }
    virtual void SetClosed(BOOL closed) { m_bClosed = closed; }
    virtual void* GetUserData() const { return m_pUserData; }
    virtual void SetUserData(void* userData) { m_pUserData = userData; }
    // Null until the NDC bounds were first computed.
    virtual tagGLVIEW_BOUNDS* GetBounds() { return Bounds(); }
    virtual float* GetBoundsMax() { return m_bHasBounds ? m_bounds.max : nullptr; }
    // The bounds without a virtual call (the renderer reads them per row).
    tagGLVIEW_BOUNDS* Bounds() { return m_bHasBounds ? &m_bounds : nullptr; }
    virtual COLORREF GetColour() const { return m_colour; }
    virtual void SetColour(COLORREF colour) { m_colour = colour; }
    virtual float GetOpacity() const { return m_fOpacity; }
    virtual void SetOpacity(float opacity) { m_fOpacity = opacity; }
    // The scan edge list of PrepareScan: the corners from the first top one
    // round to it again; null before PrepareScan.
    virtual CGLViewVertexList* GetEdgeList();
    // The scan edge list's length and entries without building the list.
    int ScanVertexCount() const {
        return m_nScanTop >= 0 && m_nScanTop < Count() ? Count() + 1 : 0;
    }
    CGLViewVertex* ScanVertexAt(int i) const {
        const int k = m_nScanTop + i;
        return m_vertices.GetAt(k < Count() ? k : k - Count());
    }
    virtual float* GetNormal() { return m_normal; }

    virtual BOOL ComputeNormal(float out[3]) const;
    virtual BOOL ComputeTransformedNormal(float out[3]);
    virtual BOOL ComputeNDCNormal(float out[3], int screenIndex) const;
    virtual BOOL PrepareScan(int screenIndex);
    virtual void ComputeNDCBounds(int screenIndex);
    virtual COLORREF Shade(const float viewDir[3], const tagGLVIEW_MATERIAL* material,
                           const tagGLVIEW_LIGHTS* lights, int renderMode);
    virtual void TransformVertices(const float m[16]);
    virtual void ProjectVerticesToNDC(C3DTransform* t, int screenIndex);
    virtual void ProjectVerticesToPixels(C3DTransform* t, int screenIndex);
    // 0 outside, 1 inside or on an edge (z = the polygon plane's z there), 7 on a vertex.
    virtual int HitTestNDC(const float point[3], float* z, int screenIndex) const;
    // 1 when the other polygon lies in front of this one, -1 behind, 0 undecided.
    virtual int CompareDepth(const CGLViewIndex* other, int screenIndex) const;
    virtual void DrawGDI(CDC* dc, int screenIndex) const;
    virtual void Draw2D(IGLViewDrawEngine2D* drawer, int screenIndex) const;

private:
    CGLViewVertexList m_vertices;
    // The scan edge list is the corners from this one on (-1: not prepared);
    // the list itself is built only when asked for.
    int m_nScanTop = -1;
    std::unique_ptr<CGLViewVertexList> m_pEdges;
    BOOL m_bClosed = FALSE;
    void* m_pUserData = nullptr;
    // Kept in the polygon: a scan renders every polygon of every frame.
    bool m_bHasBounds = false;
    tagGLVIEW_BOUNDS m_bounds{};
    COLORREF m_colour = 0;
    float m_fOpacity = 0.0f;
    float m_normal[3] = {};
};

// The light sum of a normal under the block's enabled lights, as COLORREF.
COLORREF ShadeWithLights(const float normal[3], const float viewDir[3],
                         const tagGLVIEW_MATERIAL* material, const tagGLVIEW_LIGHTS* lights);
