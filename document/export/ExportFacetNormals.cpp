/*
 * Computes the finite facet normals for export. One facet at a time, it uses CFacet::GetNormal.
 * When SSE2 lanes are compiled in, it works in blocks instead: facets are split by corner count
 * into a triangle block and a quad block. Each block is computed when it fills and once more at
 * the end, and every result is written back at the facet's own index. Without SSE2, the batch
 * function calls the one-facet path for each facet.
 */
#include "document/export/ExportFacetNormals.h"

#include "document/export/Export.h"
#include "document/export/ExportFacetNormalLanes.h"
#include "model/mesh/Facet.h"
#include "model/mesh/Vertex.h"

#include <cmath>

// Zero both for a facet the writers skip and for a normal with a NaN or infinite component.
VECTORF FiniteFacetNormal(const CFacet& facet) {
    if (ExportCornerCount(facet) == 0)
        return VECTORF();
    const VECTORF n = facet.GetNormal();
    if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))
        return n;
    return VECTORF();
}

#if defined(EXPORT_NORMALS_WITH_SSE2)

namespace {

// The widest lanes the processor has.
template <int CORNERS> void ComputeBlockNormalsHere(TNormalBlock<CORNERS>& block, size_t count) {
#if defined(EXPORT_NORMALS_WITH_AVX_FAMILY)
    // The static locals check the processor once per corner count. AVX-512 is preferred over AVX,
    // and AVX over SSE2.
    static const bool withAvx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    static const bool withAvx = __builtin_cpu_supports("avx");
    if (withAvx512) {
        ComputeBlockNormalsAvx512(block, count);
        return;
    }
    if (withAvx) {
        ComputeBlockNormalsAvx(block, count);
        return;
    }
#endif
    ComputeBlockNormalsSse2(block, count);
}

// Facets of one corner count collected into a block; their normals are
// computed when the block is full or finished.
template <int CORNERS> class CFacetBlock {
public:
    // Coordinates are stored component by component, lane-major, at slot m_nCount, and the facet's
    // index is remembered. A full block of 64 is computed at once, so the next Add starts again at
    // slot 0.
    void Add(size_t index, const CFacet& facet, VECTORF* normals) {
        for (int k = 0; k < CORNERS; ++k) {
            const VECTORF& p = facet.m_pVertex[k]->m_vWorld;
            m_block.corners[k][0][m_nCount] = p.x;
            m_block.corners[k][1][m_nCount] = p.y;
            m_block.corners[k][2][m_nCount] = p.z;
        }
        m_indices[m_nCount++] = index;
        if (m_nCount == NORMAL_BLOCK_SIZE)
            Finish(normals);
    }

    void Finish(VECTORF* normals) {
        if (m_nCount == 0)
            return;
        // The lanes after the last facet of a group repeat it.
        size_t lanes = m_nCount;
        // The lane functions need a multiple of 16. With 37 facets, slots 37 to 47 copy slot 36,
        // giving 48 lanes. The normals of the padding are never copied out.
        for (; lanes % NORMAL_LANE_GROUP != 0; ++lanes) {
            for (auto& coordinates : m_block.corners) {
                for (auto& lane : coordinates)
                    lane[lanes] = lane[m_nCount - 1];
            }
        }
        ComputeBlockNormalsHere(m_block, lanes);
        for (size_t i = 0; i < m_nCount; ++i) {
            normals[m_indices[i]] = VECTORF(static_cast<float>(m_block.normals[0][i]),
                                            static_cast<float>(m_block.normals[1][i]),
                                            static_cast<float>(m_block.normals[2][i]));
        }
        // After the reset, a later Finish on this block does nothing.
        m_nCount = 0;
    }

private:
    TNormalBlock<CORNERS> m_block;
    size_t m_indices[NORMAL_BLOCK_SIZE] = {};
    size_t m_nCount = 0;
};

} // namespace

void FiniteFacetNormals(const CFacet* const* facets, size_t count, VECTORF* normals) {
    CFacetBlock<3> triangles;
    CFacetBlock<4> quads;
    for (size_t i = 0; i < count; ++i) {
        // Any other count, 0 included, gets a zero normal directly.
        switch (ExportCornerCount(*facets[i])) {
        case 3:
            triangles.Add(i, *facets[i], normals);
            break;
        case 4:
            quads.Add(i, *facets[i], normals);
            break;
        default:
            normals[i] = VECTORF();
        }
    }
    // The two blocks write separate indices, so the order of these calls does not change the
    // result.
    triangles.Finish(normals);
    quads.Finish(normals);
}

#else

void FiniteFacetNormals(const CFacet* const* facets, size_t count, VECTORF* normals) {
    for (size_t i = 0; i < count; ++i)
        normals[i] = FiniteFacetNormal(*facets[i]);
}

#endif
