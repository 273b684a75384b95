// TGLViewVertexArray: the vertices of a buffer by value and, parallel to them,
// the packed positions (3 floats per vertex) the vertices are attached to; the
// packed array is what OpenGL draws from.
#pragma once

#include "viewengine/IGLViewVertexArray.h"

#include <algorithm>
#include <vector>

template <class TVertex> class TGLViewVertexArray : public IGLViewVertexArray {
public:
    int GetCount() override { return static_cast<int>(m_vertices.size()); }

    // New vertices are zeroed and unattached. Vertices that survive a resize are
    // attached again to their (copied) entry of the new packed array, so none is
    // left pointing into the freed one.
    void SetSize(int n) override {
        const size_t count = static_cast<size_t>(std::max(n, 0));
        std::vector<float> positions(3 * count, 0.0f);
        const size_t kept = std::min(count, m_vertices.size());
        std::copy(m_positions.begin(), m_positions.begin() + 3 * kept, positions.begin());
        std::vector<bool> attached(kept);
        for (size_t i = 0; i < kept; ++i) {
            attached[i] = m_vertices[i].GetPosition() == &m_positions[3 * i];
        }
        m_vertices.resize(count);
        for (size_t i = 0; i < kept; ++i) {
            if (attached[i]) {
                m_vertices[i].AttachPosition(&positions[3 * i], m_vertices[i].GetUserData());
            }
        }
        m_positions.swap(positions);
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

    void TransformAll(const float m[16]) override {
        for (TVertex& v : m_vertices) {
            v.Transform(m);
        }
    }
    void ProjectAllToNDC(C3DTransform* t, int screenIndex) override {
        for (TVertex& v : m_vertices) {
            v.ToNDC(t, screenIndex);
        }
    }
    void ProjectAllToPixels(C3DTransform* t, int screenIndex) override {
        for (TVertex& v : m_vertices) {
            v.ToPixel(t, screenIndex);
        }
    }

private:
    std::vector<TVertex> m_vertices;
    std::vector<float> m_positions;
};
