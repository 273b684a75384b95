// IGLViewVertexBufferCtrl: the ordered list of vertex buffers (also the drawing
// order); creates buffers, applies their model matrices, projects them, gives
// bounds in five coordinate spaces and answers picking.
#pragma once

#include "platform/core/Types.h"

class IGLViewVertexBuffer;
class IGLViewScreen;
class CGLViewVertex;
class CGLViewIndex;
class C3DTransform;

class IGLViewVertexBufferCtrl {
public:
    virtual ~IGLViewVertexBufferCtrl() = default; // deletes every buffer of the list
    virtual int GetCount() = 0;
    virtual IGLViewVertexBuffer** Begin() = 0;
    virtual IGLViewVertexBuffer** End() = 0;
    // A new buffer, not yet in the list: it belongs to the caller until Insert.
    virtual IGLViewVertexBuffer* CreateBuffer(int type, int nVertices, int nIndices) = 0;
    // Builds the buffer's indices and puts it before `before` (a position between
    // Begin and End), or at the end for null; the list owns it from then on.
    virtual void Insert(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** before) = 0;
    // Deletes the buffer and takes it out of the list; null deletes all.
    virtual void Remove(IGLViewVertexBuffer* buffer) = 0;
    // Deletes the count buffers named and takes them out of the list in one
    // pass, however many there are; the others keep their order. A buffer
    // not in the list is left alone.
    virtual void RemoveBuffers(IGLViewVertexBuffer* const* buffers, int count) = 0;
    virtual BOOL ApplyModelMatrices() = 0;
    virtual void ProjectAll(C3DTransform* t, int screenIndex, BOOL force) = 0;

    virtual BOOL GetBounds(float min[3], float max[3]) = 0;
    virtual BOOL GetTransformedBounds(float min[3], float max[3]) = 0;
    virtual BOOL GetEyeBounds(C3DTransform* t, float min[3], float max[3]) = 0;
    virtual BOOL GetNDCBounds(C3DTransform* t, int screenIndex, float min[3], float max[3],
                              float atMinX[3], float atMaxX[3], float atMinY[3],
                              float atMaxY[3]) = 0;
    virtual BOOL GetPixelBounds(C3DTransform* t, int screenIndex, POINT* min, POINT* max) = 0;

    virtual CGLViewVertex* NearestVertex(IGLViewScreen* screen, const POINT* pt, int* distance,
                                         IGLViewVertexBuffer** buffer, BOOL activeOnly) = 0;
    virtual BOOL NearestEdge(IGLViewScreen* screen, const POINT* pt, CGLViewVertex** first,
                             CGLViewVertex** second, int* distance, IGLViewVertexBuffer** buffer,
                             BOOL activeOnly) = 0;
    virtual CGLViewIndex* PolygonAt(IGLViewScreen* screen, const POINT* pt,
                                    IGLViewVertexBuffer** buffer, BOOL activeOnly) = 0;
    virtual void SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count, BOOL select,
                                 BOOL setOutside, BOOL activeOnly) = 0;
    virtual IGLViewVertexBuffer** GetBuffers() = 0; // the same as Begin
};
