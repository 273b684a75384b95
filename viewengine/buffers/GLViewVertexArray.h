// TGLViewVertexArray: the vertices of a buffer by value and, parallel to them,
// the packed positions (3 floats per vertex) the vertices are attached to; the
// packed array is what OpenGL draws from. The vertices never move while the
// array grows (polygons and the scan data point at them), and the packed
// array grows by at least its own size, so that a buffer that receives a few
// vertices at a time (a running scan) grows in amortised constant time; a
// reserve makes room for a known final count at once. Both live in
// prefaulted blocks, whose pages are present before they are filled. The
// projections of a large array are split into ranges on the shared worker
// pool.
#pragma once

#include "platform/core/system/PrefaultedBlocks.h"
#include "platform/core/threads/ParallelRanges.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexProjection.h"
#include "viewengine/containers/StableArray.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

template <class TVertex> class TGLViewVertexArray : public IGLViewVertexArray {
public:
    int GetCount() override { return static_cast<int>(m_vertices.size()); }

    // New vertices and their positions are zeroed and unattached. Vertices
    // that survive a resize keep their addresses; when the packed array
    // moves, each one attached to it is attached again to its (copied)
    // entry, so none is left pointing into the freed one.
    void SetSize(int n) override {
        const size_t count = static_cast<size_t>(std::max(n, 0));
        const size_t kept = std::min(count, m_vertices.size());
        if (count > m_nCapacity) {
            MovePositions(std::max(count, 2 * m_nCapacity), count);
        }
        if (count > kept) {
            std::fill(m_positions.get() + 3 * kept, m_positions.get() + 3 * count, 0.0f);
        }
        m_vertices.resize(count);
    }

    // Room for n vertices and their positions, none of them made: growing
    // up to n then neither moves the packed array nor allocates vertices.
    void Reserve(int n) override {
        const size_t count = static_cast<size_t>(std::max(n, 0));
        if (count > m_nCapacity) {
            MovePositions(count, m_vertices.size());
        }
        m_vertices.reserve(count);
    }

    TVertex* GetAt(int i) override { return &m_vertices[static_cast<size_t>(i)]; }

    float* GetPositions(int* count) override {
        if (count != nullptr) {
            *count = GetCount();
        }
        return m_positions.get();
    }

    void SetPosition(int i, const float xyz[3]) override {
        float* entry = &m_positions[3 * static_cast<size_t>(i)];
        entry[0] = xyz[0];
        entry[1] = xyz[1];
        entry[2] = xyz[2];
        m_vertices[static_cast<size_t>(i)].AttachPosition(entry, nullptr);
    }

    void TransformAll(const float m[16], int first) override {
        ForEachFrom(first, [&](TVertex& v) { v.Transform(m); });
    }

    // The projections of a large array run in ranges on the shared worker
    // pool. No two threads write the same memory: each range writes only
    // the NDC and pixel caches of its own vertices and its own slot of the
    // changed owners; the transform, the positions, the owners and the
    // array's chunk table are only read, and none of them changes until
    // every range has ended (the call waits for them). The owners are told
    // after that, on the calling thread, once each.
    void ProjectAllToNDC(C3DTransform* t, int /*screenIndex*/, int first) override {
        const CGLViewVertexProjection projection(t);
        ForEachInRanges(Clamp(first), [&](int, TVertex& v) { v.ProjectNDC(projection); });
    }
    void ProjectAllToPixels(C3DTransform* t, int /*screenIndex*/, int first) override {
        const CGLViewVertexProjection projection(t);
        const size_t start = Clamp(first);
        const size_t count = m_vertices.size() - start;
        std::vector<ChangedOwners> changed(static_cast<size_t>(
            CParallelRanges::Shared().RangeCount(count, MIN_VERTICES_PER_RANGE)));
        ForEachInRanges(start, [&](int range, TVertex& v) {
            if (v.ProjectPixel(projection)) {
                changed[static_cast<size_t>(range)].Note(v.GetOwner());
            }
        });
        ChangedOwners all;
        for (const ChangedOwners& c : changed) {
            for (IGLViewVertexBuffer* owner : c.owners) {
                all.Note(owner);
            }
        }
        for (IGLViewVertexBuffer* owner : all.owners) {
            owner->PixelsChanged();
        }
    }

private:
    // Fewer vertices than this in a range are not worth a worker's wake-up.
    static constexpr size_t MIN_VERTICES_PER_RANGE = size_t{1} << 15;

    // The distinct owners of vertices whose pixel changed (usually the one
    // buffer all of them belong to).
    struct ChangedOwners {
        std::vector<IGLViewVertexBuffer*> owners;
        void Note(IGLViewVertexBuffer* owner) {
            if (owner != nullptr && (owners.empty() || owners.back() != owner) &&
                std::find(owners.begin(), owners.end(), owner) == owners.end()) {
                owners.push_back(owner);
            }
        }
    };

    // A first vertex as an index no larger than the count.
    size_t Clamp(int first) const {
        return std::min(m_vertices.size(), static_cast<size_t>(std::max(first, 0)));
    }

    // The packed array moved to a block of `capacity` entries, of which the
    // first `filledAtOnce` are written at once (the kept ones and those a
    // resize adds); the vertices attached to it follow their entries.
    void MovePositions(size_t capacity, size_t filledAtOnce) {
        if (capacity > SIZE_MAX / (3 * sizeof(float))) {
            throw std::bad_alloc();
        }
        PositionBlock positions(static_cast<float*>(
            prefaulted::Allocate(3 * capacity * sizeof(float), 3 * filledAtOnce * sizeof(float))));
        if (!positions) {
            throw std::bad_alloc();
        }
        const size_t kept = m_vertices.size();
        if (kept > 0) {
            std::copy_n(m_positions.get(), 3 * kept, positions.get());
        }
        for (size_t i = 0; i < kept; ++i) {
            TVertex& v = m_vertices[i];
            if (v.GetPosition() == &m_positions[3 * i]) {
                v.AttachPosition(&positions[3 * i], v.GetUserData());
            }
        }
        m_positions.swap(positions);
        m_nCapacity = capacity;
    }

    template <class Visit> void ForEachFrom(int first, Visit visit) {
        m_vertices.ForEachFrom(static_cast<size_t>(std::max(first, 0)), visit);
    }

    // visit(range, vertex) for the vertices from first to the end, split
    // into ranges on the worker pool.
    template <class Visit> void ForEachInRanges(size_t first, Visit visit) {
        CParallelRanges::Shared().RunRanges(m_vertices.size() - first, MIN_VERTICES_PER_RANGE,
                                            [&](int range, size_t begin, size_t end) {
                                                m_vertices.ForEachIn(
                                                    first + begin, first + end,
                                                    [&](TVertex& v) { visit(range, v); });
                                            });
    }

    struct FreePositions {
        void operator()(float* positions) const { prefaulted::Free(positions); }
    };
    using PositionBlock = std::unique_ptr<float[], FreePositions>;

    TStableArray<TVertex> m_vertices;
    PositionBlock m_positions; // 3 floats for each of m_nCapacity vertices
    size_t m_nCapacity = 0;
};
