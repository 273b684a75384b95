#include "viewengine/buffers/PolygonArrays.h"

#include "platform/core/system/PrefaultedBlocks.h"
#include "platform/core/threads/ParallelRanges.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/buffers/IndexArray.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t NONE = UINT32_MAX;
// Fewer polygons or vertices than this in a range are not worth a worker's wake-up.
constexpr size_t MIN_PER_RANGE = size_t{1} << 14;

// An uninitialised block of `count` elements (at least one).
template <class T> T* Allocate(size_t count) {
    count = std::max<size_t>(count, 1);
    if (count > SIZE_MAX / sizeof(T)) {
        throw std::bad_alloc();
    }
    void* block = prefaulted::Allocate(count * sizeof(T), count * sizeof(T));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<T*>(block);
}

const float* PositionOf(CGLViewVertex* vertex) {
    static const float ORIGIN[3] = {0.0f, 0.0f, 0.0f};
    const float* p = vertex != nullptr ? vertex->GetPosition() : nullptr;
    return p != nullptr ? p : ORIGIN;
}

void Copy3(float* to, const float* from) {
    std::memcpy(to, from, 3 * sizeof(float));
}

// The edges of a polygon of n corners as OpenGL draws them for a polygon
// drawn as lines: the closing edge first, then the others in turn.
void WriteOutline(const uint32_t* corners, int n, uint32_t* ends) {
    ends[0] = corners[n - 1];
    ends[1] = corners[0];
    for (int k = 1; k < n; ++k) {
        ends[2 * k] = corners[k - 1];
        ends[2 * k + 1] = corners[k];
    }
}

// A vertex at the end of the arrays: a polygon corner that is no vertex of
// the buffer, or a copy of a last corner for a polygon of another normal.
struct Extra {
    float position[3];
    uint32_t normalOf; // the drawn polygon whose normal it carries; NONE: as claimed
};

// Polygons of the buffer's index array that are drawn, in the order of the
// arrays: every triangle, then every quadrilateral. A drawn polygon's number
// counts the triangles from 0 and the quadrilaterals after them.
class CPolygonWalk {
public:
    CPolygonWalk(CGLViewIndexArray* polygons, size_t triangles, uint32_t* triangleCorners,
                 uint32_t* quadCorners)
        : m_pPolygons(polygons), m_nTriangles(triangles), m_pTriangleCorners(triangleCorners),
          m_pQuadCorners(quadCorners) {}

    // visit(polygon, corners, drawn number) for the drawn polygons among
    // [begin, end), given how many triangles and quadrilaterals come before.
    template <class Visit>
    void Run(size_t begin, size_t end, size_t triangle, size_t quad, Visit visit) const {
        for (size_t p = begin; p < end; ++p) {
            CGLViewIndex* polygon = m_pPolygons->GetAt(static_cast<int>(p));
            const int n = polygon->Count();
            if (n == 3) {
                visit(polygon, &m_pTriangleCorners[3 * triangle], triangle);
                ++triangle;
            } else if (n == 4) {
                visit(polygon, &m_pQuadCorners[4 * quad], m_nTriangles + quad);
                ++quad;
            }
        }
    }

private:
    CGLViewIndexArray* m_pPolygons;
    size_t m_nTriangles;
    uint32_t* m_pTriangleCorners;
    uint32_t* m_pQuadCorners;
};

} // namespace

void CGLViewPolygonArrays::FreeBlock::operator()(void* block) const {
    prefaulted::Free(block);
}

CGLViewPolygonArrays::CGLViewPolygonArrays(IGLViewVertexBuffer* buffer) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    CGLViewIndexArray* polygons = buffer->GetIndexArray();
    const size_t vertexCount = vertices != nullptr ? static_cast<size_t>(vertices->GetCount()) : 0;
    const size_t polygonCount = polygons != nullptr ? static_cast<size_t>(polygons->GetCount()) : 0;
    CParallelRanges& pool = CParallelRanges::Shared();

    // How many triangles and quadrilaterals come before each range of polygons.
    const int ranges = pool.RangeCount(polygonCount, MIN_PER_RANGE);
    std::vector<size_t> trianglesBefore(static_cast<size_t>(ranges) + 1, 0);
    std::vector<size_t> quadsBefore(static_cast<size_t>(ranges) + 1, 0);
    pool.RunRanges(polygonCount, MIN_PER_RANGE, [&](int range, size_t begin, size_t end) {
        size_t triangles = 0, quads = 0;
        for (size_t p = begin; p < end; ++p) {
            const int n = polygons->GetAt(static_cast<int>(p))->Count();
            triangles += n == 3 ? 1 : 0;
            quads += n == 4 ? 1 : 0;
        }
        trianglesBefore[static_cast<size_t>(range) + 1] = triangles;
        quadsBefore[static_cast<size_t>(range) + 1] = quads;
    });
    for (size_t r = 1; r < trianglesBefore.size(); ++r) {
        trianglesBefore[r] += trianglesBefore[r - 1];
        quadsBefore[r] += quadsBefore[r - 1];
    }
    m_nTriangles = trianglesBefore.back();
    m_nQuads = quadsBefore.back();
    m_triangles.reset(Allocate<uint32_t>(3 * m_nTriangles));
    m_quads.reset(Allocate<uint32_t>(4 * m_nQuads));
    const CPolygonWalk walk(polygons, m_nTriangles, m_triangles.get(), m_quads.get());

    // The corners by vertex number (NONE where the vertex's own number does
    // not lead back to it) and the normal of every drawn polygon.
    const Block<float> polygonNormals(Allocate<float>(3 * (m_nTriangles + m_nQuads)));
    std::vector<char> rangeNumbered(static_cast<size_t>(ranges), 1);
    auto numberOf = [&](CGLViewVertex* vertex) {
        const int i = vertex != nullptr ? vertex->GetIndex() : -1;
        return i >= 0 && static_cast<size_t>(i) < vertexCount && vertices->GetAt(i) == vertex
                   ? static_cast<uint32_t>(i)
                   : NONE;
    };
    pool.RunRanges(polygonCount, MIN_PER_RANGE, [&](int range, size_t begin, size_t end) {
        const auto r = static_cast<size_t>(range);
        walk.Run(begin, end, trianglesBefore[r], quadsBefore[r],
                 [&](CGLViewIndex* polygon, uint32_t* corners, size_t drawn) {
                     for (int k = 0; k < polygon->Count(); ++k) {
                         corners[k] = numberOf(polygon->VertexAt(k));
                         if (corners[k] == NONE) {
                             rangeNumbered[r] = 0;
                         }
                     }
                     float normal[3] = {0.0f, 0.0f, 1.0f};
                     polygon->ComputeNormal(normal);
                     Copy3(&polygonNormals[3 * drawn], normal);
                 });
    });

    // Corners left without a number: looked up among the buffer's vertices,
    // or else (a vertex of no buffer's) added at the end.
    std::vector<Extra> extras;
    if (std::find(rangeNumbered.begin(), rangeNumbered.end(), 0) != rangeNumbered.end()) {
        std::unordered_map<const CGLViewVertex*, uint32_t> numbers(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) {
            numbers.emplace(vertices->GetAt(static_cast<int>(i)), static_cast<uint32_t>(i));
        }
        walk.Run(0, polygonCount, 0, 0, [&](CGLViewIndex* polygon, uint32_t* corners, size_t) {
            for (int k = 0; k < polygon->Count(); ++k) {
                if (corners[k] != NONE) {
                    continue;
                }
                CGLViewVertex* vertex = polygon->VertexAt(k);
                const auto found = numbers.find(vertex);
                if (found != numbers.end()) {
                    corners[k] = found->second;
                    continue;
                }
                Extra extra{{}, NONE};
                Copy3(extra.position, PositionOf(vertex));
                corners[k] = static_cast<uint32_t>(vertexCount + extras.size());
                extras.push_back(extra);
            }
        });
    }

    // The last corner of each drawn polygon claims its vertex's normal; a
    // vertex claimed already for another normal is copied for this polygon.
    const size_t numbered = vertexCount + extras.size();
    const Block<uint32_t> claimedBy(Allocate<uint32_t>(numbered));
    std::fill_n(claimedBy.get(), numbered, NONE);
    auto claim = [&](uint32_t* last, size_t drawn) {
        uint32_t& owner = claimedBy[*last];
        if (owner == NONE) {
            owner = static_cast<uint32_t>(drawn);
            return;
        }
        if (std::memcmp(&polygonNormals[3 * owner], &polygonNormals[3 * drawn],
                        3 * sizeof(float)) == 0) {
            return;
        }
        Extra copy{{}, static_cast<uint32_t>(drawn)};
        Copy3(copy.position, *last < vertexCount
                                 ? PositionOf(vertices->GetAt(static_cast<int>(*last)))
                                 : extras[*last - vertexCount].position);
        *last = static_cast<uint32_t>(vertexCount + extras.size());
        extras.push_back(copy);
    };
    for (size_t t = 0; t < m_nTriangles; ++t) {
        claim(&m_triangles[3 * t + 2], t);
    }
    for (size_t q = 0; q < m_nQuads; ++q) {
        claim(&m_quads[4 * q + 3], m_nTriangles + q);
    }

    // The outlines, from the corners as they now stand (a copied last corner
    // lies where its vertex does).
    m_nEdges = 3 * m_nTriangles + 4 * m_nQuads;
    m_edges.reset(Allocate<uint32_t>(2 * m_nEdges));
    pool.RunRanges(m_nTriangles, MIN_PER_RANGE, [&](int, size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            WriteOutline(&m_triangles[3 * t], 3, &m_edges[6 * t]);
        }
    });
    pool.RunRanges(m_nQuads, MIN_PER_RANGE, [&](int, size_t begin, size_t end) {
        for (size_t q = begin; q < end; ++q) {
            WriteOutline(&m_quads[4 * q], 4, &m_edges[6 * m_nTriangles + 8 * q]);
        }
    });

    // The buffer's vertices, then the extras; a vertex no polygon claimed
    // gets a zero normal (it lights nothing).
    m_nVertices = vertexCount + extras.size();
    m_positions.reset(Allocate<float>(3 * m_nVertices));
    m_normals.reset(Allocate<float>(3 * m_nVertices));
    auto normalOf = [&](uint32_t drawn, float* out) {
        static const float ZERO[3] = {0.0f, 0.0f, 0.0f};
        Copy3(out, drawn != NONE ? &polygonNormals[3 * static_cast<size_t>(drawn)] : ZERO);
    };
    pool.RunRanges(vertexCount, MIN_PER_RANGE, [&](int, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            Copy3(&m_positions[3 * i], PositionOf(vertices->GetAt(static_cast<int>(i))));
            normalOf(claimedBy[i], &m_normals[3 * i]);
        }
    });
    for (size_t e = 0; e < extras.size(); ++e) {
        const size_t i = vertexCount + e;
        Copy3(&m_positions[3 * i], extras[e].position);
        normalOf(extras[e].normalOf != NONE ? extras[e].normalOf : claimedBy[i], &m_normals[3 * i]);
    }
}
