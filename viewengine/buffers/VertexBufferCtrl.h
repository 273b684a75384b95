// CGLViewVertexBufferCtrl: owns the vertex buffers in drawing order.
#pragma once

#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/VertexBufferPtrArray.h"

// Each buffer in m_buffers is owned by the control.
class CGLViewVertexBufferCtrl : public IGLViewVertexBufferCtrl {
public:
    CGLViewVertexBufferCtrl() = default;
    ~CGLViewVertexBufferCtrl() override;
    // Copying would leave two controls deleting the same buffers, so copy and assignment are
    // removed.
    CGLViewVertexBufferCtrl(const CGLViewVertexBufferCtrl&) = delete;
    CGLViewVertexBufferCtrl& operator=(const CGLViewVertexBufferCtrl&) = delete;

    int GetCount() override { return m_buffers.GetSize(); }
    // Begin to End spans m_buffers' storage in drawing order; Insert's before argument must point
    // inside this range to take effect.
    IGLViewVertexBuffer** Begin() override { return m_buffers.GetData(); }
    IGLViewVertexBuffer** End() override { return m_buffers.GetData() + m_buffers.GetSize(); }
    IGLViewVertexBuffer* CreateBuffer(int type, int nVertices, int nIndices) override;
    void Insert(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** before) override;
    void Remove(IGLViewVertexBuffer* buffer) override;
    void RemoveBuffers(IGLViewVertexBuffer* const* buffers, int count) override;
    BOOL ApplyModelMatrices() override;
    void ProjectAll(C3DTransform* t, int screenIndex, BOOL force) override;

    BOOL GetBounds(float min[3], float max[3]) override;
    BOOL GetTransformedBounds(float min[3], float max[3]) override;
    BOOL GetEyeBounds(C3DTransform* t, float min[3], float max[3]) override;
    BOOL GetNDCBounds(C3DTransform* t, int screenIndex, float min[3], float max[3], float atMinX[3],
                      float atMaxX[3], float atMinY[3], float atMaxY[3]) override;
    BOOL GetPixelBounds(C3DTransform* t, int screenIndex, POINT* min, POINT* max) override;

    CGLViewVertex* NearestVertex(IGLViewScreen* screen, const POINT* pt, int* distance,
                                 IGLViewVertexBuffer** buffer, BOOL activeOnly) override;
    BOOL NearestEdge(IGLViewScreen* screen, const POINT* pt, CGLViewVertex** first,
                     CGLViewVertex** second, int* distance, IGLViewVertexBuffer** buffer,
                     BOOL activeOnly) override;
    CGLViewIndex* PolygonAt(IGLViewScreen* screen, const POINT* pt, IGLViewVertexBuffer** buffer,
                            BOOL activeOnly) override;
    void SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count, BOOL select,
                         BOOL setOutside, BOOL activeOnly) override;
    // This is the same pointer as Begin().
    IGLViewVertexBuffer** GetBuffers() override { return Begin(); }

    // CreateBuffer calls this to make the object; an override changes which class every created
    // buffer has.
    virtual IGLViewVertexBuffer* CreateVertexBuffer();

    // Edits made through the raw list skip Insert's BuildIndices, and RemoveAll on it does not
    // delete the buffers.
    CGLViewVertexBufferPtrArray* GetList() { return &m_buffers; }

private:
    // Runs query(buffer, reset) over the visible pickable buffers with reset set
    // until one answered; true when any answered.
    template <class Query> BOOL CollectBounds(Query query);
    // Runs search(buffers, count) over the buffers that answer bounds queries
    // when all are CGLViewVertexBuffers, else CollectBounds(query).
    template <class Search, class Query> BOOL SearchBounds(Search search, Query query);
    // visit(buffer) runs on each pickable, visible buffer, and also requires the buffer to be
    // active when activeOnly is TRUE.
    template <class Visit> void ForEachPickable(BOOL activeOnly, Visit visit);

    // The list is in drawing order; the control deletes every pointer it removes.
    CGLViewVertexBufferPtrArray m_buffers;
};
