// CGLViewPolygonArrays: the triangles and quadrilaterals of a polygon buffer
// as the vertex arrays the OpenGL engine draws them from: positions, normals
// and the corner numbers of each kind, triangles and quadrilaterals each in
// the buffer's order (polygons of other sizes are not drawn). Flat shading
// lights a polygon with the normal of its last corner alone, so the last
// corner of every polygon carries that polygon's normal; a vertex that is
// the last corner of polygons with different normals is copied to the end
// of the arrays for all but the first of them. The outlines of the polygons
// are there too, as independent lines in the order and direction in which
// OpenGL draws a polygon's edges when it draws polygons as lines: for each
// polygon its closing edge (last corner to first), then the others in turn;
// drawn as lines, they make exactly the pixels of the polygons drawn as
// lines, blending included, for less work. The positions are copied, so
// that the arrays keep what the buffer held when they were made.
// Made on the shared worker pool; large arrays come from the prefaulted
// blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class IGLViewVertexBuffer;

class CGLViewPolygonArrays {
public:
    // The arrays of the buffer's vertices and polygons as they are now.
    // Throws std::bad_alloc when the memory for them is not there.
    explicit CGLViewPolygonArrays(IGLViewVertexBuffer* buffer);
    CGLViewPolygonArrays(const CGLViewPolygonArrays&) = delete;
    CGLViewPolygonArrays& operator=(const CGLViewPolygonArrays&) = delete;

    // The buffer's vertices in their order, then the copies.
    int GetVertexCount() const { return static_cast<int>(m_nVertices); }
    const float* GetPositions() const { return m_positions.get(); } // 3 floats a vertex
    const float* GetNormals() const { return m_normals.get(); }     // 3 floats a vertex
    int GetTriangleCount() const { return static_cast<int>(m_nTriangles); }
    const uint32_t* GetTriangles() const { return m_triangles.get(); } // 3 corners each
    int GetQuadCount() const { return static_cast<int>(m_nQuads); }
    const uint32_t* GetQuads() const { return m_quads.get(); } // 4 corners each
    // The outlines of the triangles, then of the quadrilaterals.
    int GetEdgeCount() const { return static_cast<int>(m_nEdges); }
    const uint32_t* GetEdges() const { return m_edges.get(); } // 2 ends each

private:
    struct FreeBlock {
        void operator()(void* block) const;
    };
    template <class T> using Block = std::unique_ptr<T[], FreeBlock>;

    size_t m_nVertices = 0;
    size_t m_nTriangles = 0;
    size_t m_nQuads = 0;
    size_t m_nEdges = 0;
    Block<float> m_positions;
    Block<float> m_normals;
    Block<uint32_t> m_triangles;
    Block<uint32_t> m_quads;
    Block<uint32_t> m_edges;
};
