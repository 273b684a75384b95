// Curve fitting for the IGES curve export: a cubic curve through the valid
// points of one scan row, as the control points and the knot vector of a
// clamped B-spline whose parameter runs along the control polygon.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class CVertexArray;

// One homogeneous control point; the weight is always 1.
class CNurbsCtrlPoint {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// One cubic curve: its control points and its knot vector (control-point
// count + 4 values).
class CNurbsCtrlPointArray {
public:
    static constexpr int DEGREE = 3;

    CNurbsCtrlPointArray() = default;
    virtual ~CNurbsCtrlPointArray() = default;

    // Fits the curve through the world positions of the row's valid
    // vertices, in row order: two points give the straight cubic between
    // them, more points a cubic Bezier spline through every point with
    // Catmull-Rom tangents. FALSE (and no curve) with fewer than two valid
    // vertices. The tolerance is not used.
    BOOL Fit(const CVertexArray* row, float tolerance);
    // Knots 0 four times, each inner segment end three times and the
    // polygon length four times, in equal steps per segment. FALSE without
    // control points.
    BOOL MakeKnots();
    // Sum of the distances between consecutive control points.
    float GetPolygonLength() const;

    const std::vector<CNurbsCtrlPoint>& GetPoints() const { return m_points; }
    const std::vector<float>& GetKnots() const { return m_knots; }
    int GetDegree() const { return m_nDegree; }

private:
    std::vector<CNurbsCtrlPoint> m_points;
    int m_nDegree = DEGREE;
    std::vector<float> m_knots;
};

using CNurbsCurve = CNurbsCtrlPointArray;
