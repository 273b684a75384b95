// IGLViewVertexArray: the vertices of one buffer and the packed positions
// (3 floats per vertex) they are attached to. A vertex keeps its address
// while the array grows, so that polygons and callers may hold it.
#pragma once

class CGLViewVertex;
class C3DTransform;

class IGLViewVertexArray {
public:
    virtual ~IGLViewVertexArray() = default;
    virtual int GetCount() = 0;
    virtual void SetSize(int n) = 0;
    // Makes room for n vertices without adding any (never shrinks).
    virtual void Reserve(int n) = 0;
    virtual CGLViewVertex* GetAt(int i) = 0; // no bounds check
    virtual float* GetPositions(int* count) = 0;
    virtual void SetPosition(int i, const float xyz[3]) = 0;
    // The vertices from first to the end (0: all of them).
    virtual void TransformAll(const float m[16], int first = 0) = 0;
    virtual void ProjectAllToNDC(C3DTransform* t, int screenIndex, int first = 0) = 0;
    virtual void ProjectAllToPixels(C3DTransform* t, int screenIndex, int first = 0) = 0;
};
