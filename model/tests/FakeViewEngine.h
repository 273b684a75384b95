// Recording stand-ins of the view engine's vertex buffer and buffer control for
// the scan-model tests: they keep every call's data so tests can check what an
// object handed to its display.
#pragma once

// Defined before the view engine headers are included, so those headers see it.
#define SKAVO_HAVE_VIEW_VERTICES 1
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/PolygonArrays.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// Keeps every vertex, polygon, matrix, material and visibility or activity change handed to it.
// The getters give back the last value recorded. Picking, bounds and projection queries answer
// null or FALSE, so code under test sees a buffer with no geometry to query.
class CRecordingVertexBuffer : public IGLViewVertexBuffer {
public:
    // One polygon as SetIndex received it: its own copy of the vertex numbers, the closed flag and
    // the user pointer.
    struct Index {
        std::vector<int> vertices;
        BOOL closed = FALSE;
        void* user = nullptr;
    };

    CRecordingVertexBuffer() = default;
    // Runs Create at once, so a buffer from CRecordingVertexBufferCtrl::CreateBuffer already has
    // nVertices blank vertices and nIndices empty polygon slots.
    CRecordingVertexBuffer(int type, int nVertices, int nIndices) {
        Create(type, nVertices, nIndices);
    }

    // What was handed over.
    int type = -1;
    // Each vertex lives on the heap behind a unique_ptr. The pointer SetVertex returns therefore
    // keeps its address when Grow appends and the vector reallocates.
    std::vector<std::unique_ptr<CGLViewVertex>> vertices;
    // Runs parallel to vertices: the user pointer of the last SetVertex on each slot, null until
    // that slot is set.
    std::vector<void*> vertexUsers;
    std::vector<Index> indices;
    // Kept in call order. GetModelMatrix and GetModelMatrixPtr read only the last entry.
    std::vector<std::array<float, 16>> matrices; // every SetModelMatrix
    std::vector<tagGLVIEW_MATERIAL> materials;   // every SetMaterial
    // Every argument of SetVisible and SetActive, in order. The two fields below hold only the
    // latest.
    std::vector<BOOL> visibleCalls;
    std::vector<BOOL> activeCalls;
    BOOL visible = TRUE;
    BOOL active = FALSE;
    BOOL depthTest = TRUE;
    COLORREF colour = 0;
    float colourAlpha = 0.0f;
    int lineWidth = 1;
    int pointSize = 1;
    bool indicesBuilt = false;

    IGLViewVertexArray* GetVertexArray() override { return nullptr; }
    CGLViewIndexArray* GetIndexArray() override { return nullptr; }
    int GetDisplayList() override { return 0; }
    void SetDisplayList(int) override {}
    const CGLViewPolygonArrays* GetPolygonArrays() override { return nullptr; }
    void SetPolygonArrays(std::unique_ptr<CGLViewPolygonArrays>) override {}
    int GetType() override { return type; }
    // Answers with the flag value GLVIEW_BUFFER_VISIBLE rather than the stored BOOL, so callers
    // that test that bit see it set.
    BOOL IsVisible() override { return visible ? GLVIEW_BUFFER_VISIBLE : 0; }
    void SetVisible(BOOL v) override {
        visible = v;
        visibleCalls.push_back(v);
    }
    BOOL IsActive() override { return active ? GLVIEW_BUFFER_ACTIVE : 0; }
    void SetActive(BOOL a) override {
        active = a;
        activeCalls.push_back(a);
    }
    BOOL IsPickable() override { return FALSE; }
    void SetPickable(BOOL) override {}
    BOOL HasMarkers() override { return FALSE; }
    void SetMarkers(BOOL) override {}

    // Discards everything from an earlier Create and starts over with blank vertices and empty
    // polygon slots. A negative nIndices gives no slots.
    void Create(int t, int nVertices, int nIndices) override {
        type = t;
        vertices.clear();
        for (int i = 0; i < nVertices; ++i) {
            vertices.push_back(std::make_unique<CGLViewVertex>());
        }
        vertexUsers.assign(static_cast<size_t>(nVertices), nullptr);
        indices.assign(static_cast<size_t>(std::max(nIndices, 0)), Index{});
    }
    // Only enlarges. Counts at or below the current sizes change nothing, and existing vertices
    // keep their addresses. vertexUsers grows in step with vertices, so the two stay the same
    // length.
    void Grow(int nVertices, int nIndices) override {
        while (static_cast<int>(vertices.size()) < nVertices) {
            vertices.push_back(std::make_unique<CGLViewVertex>());
            vertexUsers.push_back(nullptr);
        }
        if (nIndices > static_cast<int>(indices.size())) {
            indices.resize(static_cast<size_t>(nIndices));
        }
    }
    // Every Reserve: {vertices, polygons}.
    std::vector<std::array<int, 2>> reserves;
    // Only records the request. Nothing is allocated, so SetVertex or SetIndex past the sizes from
    // Create or Grow still fail.
    void Reserve(int nVertices, int nIndices) override {
        reserves.push_back({nVertices, nIndices});
    }
    // The control's Insert calls this, so indicesBuilt tells a test that the buffer went through
    // Insert.
    void BuildIndices() override { indicesBuilt = true; }
    CGLViewVertex* SetVertex(int i, const float xyz[3], void* user) override {
        // An index outside the created vertices records nothing and gives the caller null.
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            return nullptr;
        }
        vertices[i]->SetPosition(xyz, user);
        vertexUsers[i] = user;
        return vertices[i].get();
    }
    void SetVertexMarker(int, const tagGLVIEW_MARKER*) override {}
    // Records the polygon; returns null (the fake keeps no index objects).
    CGLViewIndex* SetIndex(int i, const int* numbers, int n, BOOL closed, void* user) override {
        // Indices outside the created slots are ignored. The n numbers are copied, so the caller
        // may reuse its array afterwards.
        if (i >= 0 && i < static_cast<int>(indices.size())) {
            indices[i] = Index{std::vector<int>(numbers, numbers + n), closed, user};
        }
        return nullptr;
    }
    void MakeArc(const tagGLVIEW_ARC*) override {}
    void MakeSphere(const tagGLVIEW_SPHERE*) override {}
    void MakeArrows(const tagGLVIEW_ARROWS*) override {}
    // Leaves out untouched while no matrix has been set.
    void GetModelMatrix(float out[16]) override {
        if (!matrices.empty()) {
            std::copy(matrices.back().begin(), matrices.back().end(), out);
        }
    }
    float* GetModelMatrixPtr() override {
        // Points into the last stored matrix. The next SetModelMatrix may reallocate matrices and
        // leave this pointer dangling.
        return matrices.empty() ? nullptr : matrices.back().data();
    }
    float* GetInverseMatrixPtr() override { return nullptr; }
    void SetModelMatrix(const float m[16]) override {
        // Copies the 16 floats, so the caller's array need not outlive the call.
        std::array<float, 16> copy;
        std::copy(m, m + 16, copy.begin());
        matrices.push_back(copy);
    }
    // Leaves *out untouched while no material has been set.
    void GetMaterial(tagGLVIEW_MATERIAL* out) override {
        if (!materials.empty()) {
            *out = materials.back();
        }
    }
    tagGLVIEW_MATERIAL* GetMaterialPtr() override {
        // Like GetModelMatrixPtr, this address lasts only until the next SetMaterial.
        return materials.empty() ? nullptr : &materials.back();
    }
    void SetMaterial(const tagGLVIEW_MATERIAL* m) override { materials.push_back(*m); }
    // Writes nothing. Tests read colour and colourAlpha directly.
    void GetColour(COLORREF*, float*) override {}
    void SetColour(COLORREF c, float a) override {
        colour = c;
        colourAlpha = a;
    }
    void GetLineWidthAndPointSize(int* w, int* p) override {
        *w = lineWidth;
        *p = pointSize;
    }
    void SetLineWidthAndPointSize(int w, int p) override {
        lineWidth = w;
        pointSize = p;
    }
    BOOL IsDepthTest() override { return depthTest; }
    void SetDepthTest(BOOL d) override { depthTest = d; }
    // From here on, the queries have no geometry behind them and answer FALSE, null or nothing.
    BOOL ApplyModelMatrixIfDirty() override { return FALSE; }
    void Project(C3DTransform*, int, BOOL) override {}
    BOOL GetBounds(float[3], float[3], BOOL) override { return FALSE; }
    BOOL GetTransformedBounds(float[3], float[3], BOOL) override { return FALSE; }
    BOOL GetEyeBounds(C3DTransform*, float[3], float[3], BOOL) override { return FALSE; }
    BOOL GetNDCBounds(C3DTransform*, int, float[3], float[3], float[3], float[3], float[3],
                      float[3], BOOL) override {
        return FALSE;
    }
    BOOL GetPixelBounds(C3DTransform*, int, POINT*, POINT*, BOOL) override { return FALSE; }
    CGLViewVertex* NearestVertex(IGLViewScreen*, const POINT*, int*) override { return nullptr; }
    BOOL NearestEdge(IGLViewScreen*, const POINT*, CGLViewVertex**, CGLViewVertex**,
                     int*) override {
        return FALSE;
    }
    CGLViewIndex* PolygonAt(IGLViewScreen*, const POINT*, CGLViewIndex*) override {
        return nullptr;
    }
    void SelectInPolygon(IGLViewScreen*, const POINT*, int, BOOL, BOOL) override {}
};

// A buffer control that makes recording buffers and keeps the inserted ones in order.
class CRecordingVertexBufferCtrl : public IGLViewVertexBufferCtrl {
public:
    // Deletes every buffer still listed, through Remove(nullptr), and counts each one in removed.
    ~CRecordingVertexBufferCtrl() override { Remove(nullptr); }

    // Order follows Insert. A buffer from CreateBuffer that was never inserted is not listed, and
    // the control never deletes it.
    std::vector<IGLViewVertexBuffer*> list; // owned once inserted
    int created = 0;
    int removed = 0;
    // When set, CreateBuffer answers null and created does not change.
    bool failCreate = false; // CreateBuffer answers null

    // list.at throws std::out_of_range for a bad index. The cast assumes the listed buffer came
    // from CreateBuffer.
    CRecordingVertexBuffer* At(size_t i) {
        return static_cast<CRecordingVertexBuffer*>(list.at(i));
    }

    int GetCount() override { return static_cast<int>(list.size()); }
    // Begin, End and GetBuffers point straight into list, so any Insert or Remove may invalidate
    // them.
    IGLViewVertexBuffer** Begin() override { return list.data(); }
    IGLViewVertexBuffer** End() override { return list.data() + list.size(); }
    IGLViewVertexBuffer* CreateBuffer(int type, int nVertices, int nIndices) override {
        if (failCreate) {
            return nullptr;
        }
        // Counts only buffers actually made.
        ++created;
        return new CRecordingVertexBuffer(type, nVertices, nIndices);
    }
    void Insert(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** before) override {
        // BuildIndices comes first, so every listed buffer has indicesBuilt set.
        buffer->BuildIndices();
        // before must point into this list, for example from Begin or GetBuffers, because its
        // offset from list.data() becomes the position. With list A, B and before = Begin() + 1,
        // the new buffer goes between A and B. Null appends at the end.
        const auto pos = before == nullptr ? list.end() : list.begin() + (before - list.data());
        list.insert(pos, buffer);
    }
    void Remove(IGLViewVertexBuffer* buffer) override {
        // A null buffer deletes and counts every listed buffer, then empties the list.
        if (buffer == nullptr) {
            for (IGLViewVertexBuffer* b : list) {
                delete b;
                ++removed;
            }
            list.clear();
            return;
        }
        // A buffer not in the list is neither deleted nor counted.
        const auto it = std::find(list.begin(), list.end(), buffer);
        if (it != list.end()) {
            delete *it;
            list.erase(it);
            ++removed;
        }
    }
    void RemoveBuffers(IGLViewVertexBuffer* const* buffers, int count) override {
        for (int i = 0; i < count; ++i) {
            // Null entries are skipped, because Remove(nullptr) would delete the whole list.
            if (buffers[i] != nullptr) {
                Remove(buffers[i]);
            }
        }
    }
    BOOL ApplyModelMatrices() override { return FALSE; }
    void ProjectAll(C3DTransform*, int, BOOL) override {}
    BOOL GetBounds(float[3], float[3]) override { return FALSE; }
    BOOL GetTransformedBounds(float[3], float[3]) override { return FALSE; }
    BOOL GetEyeBounds(C3DTransform*, float[3], float[3]) override { return FALSE; }
    BOOL GetNDCBounds(C3DTransform*, int, float[3], float[3], float[3], float[3], float[3],
                      float[3]) override {
        return FALSE;
    }
    BOOL GetPixelBounds(C3DTransform*, int, POINT*, POINT*) override { return FALSE; }
    CGLViewVertex* NearestVertex(IGLViewScreen*, const POINT*, int*, IGLViewVertexBuffer**,
                                 BOOL) override {
        return nullptr;
    }
    BOOL NearestEdge(IGLViewScreen*, const POINT*, CGLViewVertex**, CGLViewVertex**, int*,
                     IGLViewVertexBuffer**, BOOL) override {
        return FALSE;
    }
    CGLViewIndex* PolygonAt(IGLViewScreen*, const POINT*, IGLViewVertexBuffer**, BOOL) override {
        return nullptr;
    }
    void SelectInPolygon(IGLViewScreen*, const POINT*, int, BOOL, BOOL, BOOL) override {}
    IGLViewVertexBuffer** GetBuffers() override { return Begin(); }
};
