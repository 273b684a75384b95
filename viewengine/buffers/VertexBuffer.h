// CGLViewVertexBuffer: the vertex buffer of the engine. Its operations are
// spread over four sources: the buffer itself (creation, indices, matrices,
// material, flags, projection), its bounds, its picking and its shape generators.
#pragma once

#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/PixelBoxes.h"
#include "viewengine/buffers/PolygonArrays.h"
#include "viewengine/buffers/VertexBoxTree.h"
#include "viewengine/containers/FlagBits.h"
#include "viewengine/engine/Constants.h"

#include <memory>

class CGLViewVertexBuffer : public IGLViewVertexBuffer {
public:
    CGLViewVertexBuffer();
    ~CGLViewVertexBuffer() override;
    CGLViewVertexBuffer(const CGLViewVertexBuffer&) = delete;
    CGLViewVertexBuffer& operator=(const CGLViewVertexBuffer&) = delete;

    // Deletes a display list of the OpenGL engine; set by that engine so that a
    // buffer deleted later releases its list. Null: buffers have no lists.
    static void (*s_pfnDeleteDisplayList)(int list);

    IGLViewVertexArray* GetVertexArray() override { return m_pVertices.get(); }
    CGLViewIndexArray* GetIndexArray() override { return m_pIndices.get(); }
    int GetDisplayList() override { return m_nDisplayList; }
    void SetDisplayList(int list) override { m_nDisplayList = list; }
    const CGLViewPolygonArrays* GetPolygonArrays() override { return m_pPolygonArrays.get(); }
    void SetPolygonArrays(std::unique_ptr<CGLViewPolygonArrays> arrays) override {
        m_pPolygonArrays = std::move(arrays);
    }
    int GetType() override { return m_nType; }

    BOOL IsVisible() override { return m_dwFlags & GLVIEW_BUFFER_VISIBLE; }
    void SetVisible(BOOL visible) override;
    BOOL IsActive() override { return m_dwFlags & GLVIEW_BUFFER_ACTIVE; }
    void SetActive(BOOL active) override { SetFlag(GLVIEW_BUFFER_ACTIVE, active); }
    BOOL IsPickable() override { return m_dwFlags & GLVIEW_BUFFER_PICKABLE; }
    void SetPickable(BOOL pickable) override { SetFlag(GLVIEW_BUFFER_PICKABLE, pickable); }
    BOOL HasMarkers() override { return m_dwFlags & GLVIEW_BUFFER_MARKERS; }
    void SetMarkers(BOOL markers) override { SetFlag(GLVIEW_BUFFER_MARKERS, markers); }

    void Create(int type, int nVertices, int nIndices) override;
    void Grow(int nVertices, int nIndices) override;
    void Reserve(int nVertices, int nIndices) override;
    void BuildIndices() override;
    CGLViewVertex* SetVertex(int i, const float xyz[3], void* userData) override;
    void SetVertexMarker(int i, const tagGLVIEW_MARKER* marker) override;
    CGLViewIndex* SetIndex(int i, const int* vertexNumbers, int n, BOOL closed,
                           void* userData) override;

    void MakeArc(const tagGLVIEW_ARC* arc) override;
    void MakeSphere(const tagGLVIEW_SPHERE* sphere) override;
    void MakeArrows(const tagGLVIEW_ARROWS* arrows) override;

    void GetModelMatrix(float out[16]) override;
    float* GetModelMatrixPtr() override { return m_model; }
    float* GetInverseMatrixPtr() override { return m_inverse; }
    void SetModelMatrix(const float m[16]) override;

    void GetMaterial(tagGLVIEW_MATERIAL* out) override { *out = m_material; }
    tagGLVIEW_MATERIAL* GetMaterialPtr() override { return &m_material; }
    void SetMaterial(const tagGLVIEW_MATERIAL* material) override { m_material = *material; }
    void GetColour(COLORREF* colour, float* alpha) override;
    void SetColour(COLORREF colour, float alpha) override;

    void GetLineWidthAndPointSize(int* lineWidth, int* pointSize) override;
    void SetLineWidthAndPointSize(int lineWidth, int pointSize) override;
    BOOL IsDepthTest() override { return m_bDepthTest; }
    void SetDepthTest(BOOL depthTest) override { m_bDepthTest = depthTest; }

    BOOL ApplyModelMatrixIfDirty() override;
    void Project(C3DTransform* t, int screenIndex, BOOL force) override;

    BOOL GetBounds(float min[3], float max[3], BOOL reset) override;
    BOOL GetTransformedBounds(float min[3], float max[3], BOOL reset) override;
    BOOL GetEyeBounds(C3DTransform* t, float min[3], float max[3], BOOL reset) override;
    BOOL GetNDCBounds(C3DTransform* t, int screenIndex, float min[3], float max[3], float atMinX[3],
                      float atMaxX[3], float atMinY[3], float atMaxY[3], BOOL reset) override;
    BOOL GetPixelBounds(C3DTransform* t, int screenIndex, POINT* min, POINT* max,
                        BOOL reset) override;

    CGLViewVertex* NearestVertex(IGLViewScreen* screen, const POINT* pt, int* distance) override;
    BOOL NearestEdge(IGLViewScreen* screen, const POINT* pt, CGLViewVertex** first,
                     CGLViewVertex** second, int* distance) override;
    CGLViewIndex* PolygonAt(IGLViewScreen* screen, const POINT* pt, CGLViewIndex* best) override;
    void SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count, BOOL select,
                         BOOL setOutside) override;
    void PixelsChanged() override { m_pixelBoxes.Invalidate(); }
    void TransformedChanged(int index) override { m_boxes.Invalidate(index); }

    virtual IGLViewVertexArray* CreateVertexArray();
    virtual void ProjectToNDC(C3DTransform* t, int screenIndex, BOOL force);
    virtual void ProjectToPixels(C3DTransform* t, int screenIndex, BOOL force);

    // For the bounds queries: false when the buffer takes no part in them (hidden,
    // unpickable or empty); else the transformed positions and their box tree
    // are brought up to date.
    BOOL PrepareBoxTree();
    const CGLViewVertexBoxTree* GetBoxTree() const { return &m_boxes; }

    int GetVertexCount() const { return m_pVertices ? m_pVertices->GetCount() : 0; }
    int GetIndexCount() const { return m_pIndices ? m_pIndices->GetCount() : 0; }
    CGLViewVertex* VertexAt(int i) const { return m_pVertices->GetAt(i); }
    CGLViewIndex* IndexAt(int i) const { return m_pIndices->GetAt(i); }

private:
    void SetFlag(DWORD bit, BOOL on) { SetFlagBit(m_dwFlags, bit, on); }
    // Visible and pickable: the buffers that answer bounds queries.
    bool TakesPartInBounds() const {
        const DWORD both = GLVIEW_BUFFER_VISIBLE | GLVIEW_BUFFER_PICKABLE;
        return (m_dwFlags & both) == both && GetVertexCount() > 0;
    }
    // Re-creates the buffer with the given points as its vertices (null user data).
    void SetPoints(int type, const float* points, int count, int nIndices);

    int m_nDisplayList = -1;
    std::unique_ptr<CGLViewPolygonArrays> m_pPolygonArrays;
    int m_nType = GLVIEW_PRIM_POLYGONS;
    std::unique_ptr<IGLViewVertexArray> m_pVertices;
    std::unique_ptr<CGLViewIndexArray> m_pIndices;
    float m_model[16];
    float m_inverse[16];
    BOOL m_bMatrixDirty = TRUE;
    // The leading vertices whose transformed position, NDC and pixel caches
    // are current: the vertices after them came with Grow (or the caches
    // went stale) and are brought up to date by the next drawing.
    int m_nTransformed = 0;
    int m_nNDCDone = 0;
    int m_nPixelsDone = 0;
    tagGLVIEW_MATERIAL m_material;
    DWORD m_dwFlags = GLVIEW_BUFFER_ACTIVE | GLVIEW_BUFFER_VISIBLE | GLVIEW_BUFFER_PICKABLE;
    int m_nLineWidth = 1;
    int m_nPointSize = 3;
    BOOL m_bDepthTest = FALSE;
    // The polygons' pixel boxes of edge picking; dropped when pixels or corners change.
    CGLViewPixelBoxes m_pixelBoxes;
    // Boxes of the transformed positions, searched by the bounds queries.
    CGLViewVertexBoxTree m_boxes;
};

// The material a new buffer starts with.
tagGLVIEW_MATERIAL GLViewDefaultMaterial();
// The material's colour as a COLORREF (each channel x 255, truncated).
COLORREF GLViewMaterialColour(const tagGLVIEW_MATERIAL* material);
// A colour byte as the float of a material.
constexpr float GLViewColourByte(BYTE b) {
    return static_cast<float>(b) * 0.003921569f;
}
