/*
 * Finds where one polygon's outline crosses a pixel row in NDC, and turns one pixel column's
 * fragments into a colour. Compute walks the scan vertices forward to the first edge the row
 * crosses, then walks back from the last vertex to find a second crossing, and orders the two as
 * left and right. Push reuses fragment records kept from earlier rows. Resolve sorts the used
 * records by z before it picks or blends.
 */
#include "viewengine/soft/SoftScanLine.h"

#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/Index.h"
#include "viewengine/soft/SoftSort.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTolerance = 0.00002f;

// Where the edge from p to q crosses the row y, if it does.
bool CrossEdge(const float* p, const float* q, float y, CScanLine::Crossing* out) {
    // A horizontal edge is skipped, which also keeps the divisions below from dividing by zero.
    if (p[1] == q[1]) {
        return false;
    }
    float x;
    if (p[0] != q[0]) {
        x = p[0] + (y - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
        if (x < std::min(p[0], q[0]) || x > std::max(p[0], q[0])) {
            return false;
        }
    } else {
        if (y < std::min(p[1], q[1]) || y > std::max(p[1], q[1])) {
            return false;
        }
        x = p[0];
    }
    // When the two depths are within kTolerance, p's depth is used instead of interpolating.
    const float z = std::fabs(p[2] - q[2]) > kTolerance
                        ? p[2] + (y - p[1]) * (q[2] - p[2]) / (q[1] - p[1])
                        : p[2];
    *out = CScanLine::Crossing{x, y, z};
    return true;
}

} // namespace

void CScanLine::Compute(float y, int screenIndex) {
    m_bValid = FALSE;
    const int last = m_pPolygon->ScanVertexCount() - 1;
    if (last < 1) {
        return;
    }
    const auto ndc = [&](int i) { return m_pPolygon->ScanVertexAt(i)->GetNDC(screenIndex); };
    int forward = -1;
    Crossing first{};
    for (int i = 0; i < last && forward < 0; ++i) {
        if (CrossEdge(ndc(i), ndc(i + 1), y, &first)) {
            forward = i;
        }
    }
    if (forward < 0) {
        return;
    }
    Crossing second = first;
    // The backward search stops before edge forward+1 to forward+2. When no other edge crosses,
    // second stays equal to first and the span is one point.
    for (int i = last; i > forward + 1; --i) {
        if (CrossEdge(ndc(i), ndc(i - 1), y, &second)) {
            break;
        }
    }
    m_bValid = TRUE;
    // When second lies left of first, or within kTolerance of it, the two swap.
    if (second.x - first.x <= kTolerance) {
        m_left = second;
        m_right = first;
    } else {
        m_left = first;
        m_right = second;
    }
}

void CZBuffer::Push(float z, COLORREF colour, float opacity) {
    const tagZVAL value{z, colour, opacity};
    if (m_nUsed < static_cast<int>(m_values.size())) {
        m_values[static_cast<size_t>(m_nUsed)] = value;
    } else {
        m_values.push_back(value);
    }
    ++m_nUsed;
}

COLORREF CZBuffer::Resolve(BOOL transparency) {
    if (m_nUsed == 0) {
        return m_colourUnder;
    }
    // ascending is FALSE, so the sort puts the largest z first. The opaque case returns the last
    // used record. The blend runs from largest z to smallest.
    SortPtrArrayByKey(m_values, FALSE, 0, m_nUsed - 1, [](const tagZVAL& v) { return v.z; });
    if (!transparency) {
        return m_values[static_cast<size_t>(m_nUsed - 1)].colour;
    }
    COLORREF current = m_colourUnder;
    for (int i = 0; i < m_nUsed; ++i) {
        const tagZVAL& v = m_values[static_cast<size_t>(i)];
        if (std::fabs(v.opacity - 1.0f) <= kTolerance) {
            current = v.colour;
            continue;
        }
        const float opacity = std::clamp(v.opacity, 0.0f, 1.0f);
        const auto mix = [&](BYTE under, BYTE over) {
            // Each channel is (1 - a)·under + a·over, truncated. With a = 0.5, under 200 and over
            // 100, the result is 150.
            return static_cast<BYTE>((1.0f - opacity) * under + opacity * over);
        };
        current = RGB(mix(GetRValue(current), GetRValue(v.colour)),
                      mix(GetGValue(current), GetGValue(v.colour)),
                      mix(GetBValue(current), GetBValue(v.colour)));
    }
    return current;
}
