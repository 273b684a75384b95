// IGLViewVertexBuffer: one display primitive (points, segments, polylines or
// polygons) with its model matrix, material, widths and display flags.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/buffers/Shapes.h"
#include "viewengine/engine/Records.h"

#include <memory>

class IGLViewVertexArray;
class CGLViewIndexArray;
class CGLViewVertex;
class CGLViewIndex;
class CGLViewPolygonArrays;
class C3DTransform;
class IGLViewScreen;

// Flag bits of a buffer.
constexpr uint32_t GLVIEW_BUFFER_ACTIVE = 1;
constexpr uint32_t GLVIEW_BUFFER_VISIBLE = 2;
constexpr uint32_t GLVIEW_BUFFER_PICKABLE = 4;
constexpr uint32_t GLVIEW_BUFFER_MARKERS = 8;

class IGLViewVertexBuffer {
public:
    virtual ~IGLViewVertexBuffer() = default;
    virtual IGLViewVertexArray* GetVertexArray() = 0;
    virtual CGLViewIndexArray* GetIndexArray() = 0;
    virtual int GetDisplayList() = 0;
    virtual void SetDisplayList(int list) = 0;
    // The vertex arrays the OpenGL engine draws the buffer's polygons from,
    // null until it prepared them. The buffer owns them; setting others
    // replaces them.
    virtual const CGLViewPolygonArrays* GetPolygonArrays() = 0;
    virtual void SetPolygonArrays(std::unique_ptr<CGLViewPolygonArrays> arrays) = 0;
    virtual int GetType() = 0;

    // The getters return the flag bit itself, not 0/1.
    virtual BOOL IsVisible() = 0;
    virtual void SetVisible(BOOL visible) = 0;
    virtual BOOL IsActive() = 0;
    virtual void SetActive(BOOL active) = 0;
    virtual BOOL IsPickable() = 0;
    virtual void SetPickable(BOOL pickable) = 0;
    virtual BOOL HasMarkers() = 0;
    virtual void SetMarkers(BOOL markers) = 0;

    virtual void Create(int type, int nVertices, int nIndices) = 0;
    // Grows the buffer to nVertices vertices and nIndices polygons (smaller
    // counts change nothing), keeping what it has; the new vertices and
    // polygons are empty until set, numbered and owned as BuildIndices
    // leaves them, and are transformed and projected with the next drawing.
    virtual void Grow(int nVertices, int nIndices) = 0;
    // Makes room for nVertices vertices and nIndices polygons, adding none,
    // so that growing up to them later allocates and moves nothing (a scan
    // that knows how much it has still to send). Re-creating the buffer
    // gives the room back.
    virtual void Reserve(int nVertices, int nIndices) = 0;
    virtual void BuildIndices() = 0;
    virtual CGLViewVertex* SetVertex(int i, const float xyz[3], void* userData) = 0;
    virtual void SetVertexMarker(int i, const tagGLVIEW_MARKER* marker) = 0;
    virtual CGLViewIndex* SetIndex(int i, const int* vertexNumbers, int n, BOOL closed,
                                   void* userData) = 0;

    virtual void MakeArc(const tagGLVIEW_ARC* arc) = 0;
    virtual void MakeSphere(const tagGLVIEW_SPHERE* sphere) = 0;
    virtual void MakeArrows(const tagGLVIEW_ARROWS* arrows) = 0;

    virtual void GetModelMatrix(float out[16]) = 0;
    virtual float* GetModelMatrixPtr() = 0;
    virtual float* GetInverseMatrixPtr() = 0;
    virtual void SetModelMatrix(const float m[16]) = 0;

    virtual void GetMaterial(tagGLVIEW_MATERIAL* out) = 0;
    virtual tagGLVIEW_MATERIAL* GetMaterialPtr() = 0;
    virtual void SetMaterial(const tagGLVIEW_MATERIAL* material) = 0;
    virtual void GetColour(COLORREF* colour, float* alpha) = 0;
    virtual void SetColour(COLORREF colour, float alpha) = 0;

    virtual void GetLineWidthAndPointSize(int* lineWidth, int* pointSize) = 0;
    virtual void SetLineWidthAndPointSize(int lineWidth, int pointSize) = 0;
    virtual BOOL IsDepthTest() = 0;
    virtual void SetDepthTest(BOOL depthTest) = 0;

    virtual BOOL ApplyModelMatrixIfDirty() = 0;
    virtual void Project(C3DTransform* t, int screenIndex, BOOL force) = 0;

    virtual BOOL GetBounds(float min[3], float max[3], BOOL reset) = 0;
    virtual BOOL GetTransformedBounds(float min[3], float max[3], BOOL reset) = 0;
    virtual BOOL GetEyeBounds(C3DTransform* t, float min[3], float max[3], BOOL reset) = 0;
    virtual BOOL GetNDCBounds(C3DTransform* t, int screenIndex, float min[3], float max[3],
                              float atMinX[3], float atMaxX[3], float atMinY[3], float atMaxY[3],
                              BOOL reset) = 0;
    virtual BOOL GetPixelBounds(C3DTransform* t, int screenIndex, POINT* min, POINT* max,
                                BOOL reset) = 0;

    virtual CGLViewVertex* NearestVertex(IGLViewScreen* screen, const POINT* pt, int* distance) = 0;
    virtual BOOL NearestEdge(IGLViewScreen* screen, const POINT* pt, CGLViewVertex** first,
                             CGLViewVertex** second, int* distance) = 0;
    virtual CGLViewIndex* PolygonAt(IGLViewScreen* screen, const POINT* pt, CGLViewIndex* best) = 0;
    virtual void SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count, BOOL select,
                                 BOOL setOutside) = 0;
    // Tells the buffer that pixels of its vertices changed, so that it drops
    // what it derived from them. Projecting a vertex calls it; a caller that
    // writes a vertex pixel itself calls it too.
    virtual void PixelsChanged() {}
    // Tells the buffer that the transformed position of its vertex `index`
    // changed, so that it drops what it derived from the positions from there on.
    virtual void TransformedChanged(int /*index*/) {}
};
