// TGLViewVertexArray: the vertices of a buffer by value and, parallel to them,
// the packed positions (3 floats per vertex) the vertices are attached to; the
// packed array is what OpenGL draws from. The vertices never move while the
// array grows (polygons and the scan data point at them), and the packed
// array grows by at least its own size, so that a buffer that receives a few
// vertices at a time (a running scan) grows in amortised constant time.
#pragma once

#include "viewengine/IGLViewVertexArray.h"
#include "viewengine/StableArray.h"

#include <algorithm>
#include <vector>

template <class TVertex> class TGLViewVertexArray : public IGLViewVertexArray {
public:
    int GetCount() override { return static_cast<int>(m_vertices.size()); }

    // New vertices are zeroed and unattached. Vertices that survive a resize
    // keep their addresses; when the packed array moves, each one attached to
    // it is attached again to its (copied) entry, so none is left pointing
    // into the freed one.
    void SetSize(int n) override {
        const size_t count = static_cast<size_t>(std::max(n, 0));
        const size_t kept = std::min(count, m_vertices.size());
        if (3 * count > m_positions.capacity()) {
            std::vector<float> positions;
            positions.reserve(std::max(3 * count, 2 * m_positions.capacity()));
            positions.assign(m_positions.begin(), m_positions.begin() + 3 * kept);
            positions.resize(3 * count, 0.0f);
            for (size_t i = 0; i < kept; ++i) {
                TVertex& v = m_vertices[i];
                if (v.GetPosition() == &m_positions[3 * i]) {
                    v.AttachPosition(&positions[3 * i], v.GetUserData());
                }
            }
            m_positions.swap(positions);
        } else {
            m_positions.resize(3 * count, 0.0f);
        }
        m_vertices.resize(count);
    }

    TVertex* GetAt(int i) override { return &m_vertices[static_cast<size_t>(i)]; }

    float* GetPositions(int* count) override {
        if (count != nullptr) {
            *count = GetCount();
        }
        return m_positions.data();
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
    void ProjectAllToNDC(C3DTransform* t, int screenIndex, int first) override {
        ForEachFrom(first, [&](TVertex& v) { v.ToNDC(t, screenIndex); });
    }
    void ProjectAllToPixels(C3DTransform* t, int screenIndex, int first) override {
        ForEachFrom(first, [&](TVertex& v) { v.ToPixel(t, screenIndex); });
    }

private:
    template <class Visit> void ForEachFrom(int first, Visit visit) {
        m_vertices.ForEachFrom(static_cast<size_t>(std::max(first, 0)), visit);
    }

    TStableArray<TVertex> m_vertices;
    std::vector<float> m_positions;
};
