/*
 * Builds the point lists of arcs. Points are laid out in the xy plane about the centre, turned so
 * that the z axis goes to the arc's axis, then turned about the centre so that the first point
 * falls on the start point. TurnPointsAbout does both turns, and AngleFromCosine gives their
 * angles.
 */
#include "viewengine/buffers/ShapeGenerator.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"

#include <cmath>

// Cosines within 0.00002 of 1, 0 or -1 give exact angles, so nearly aligned vectors turn by
// exactly 0, 90 or 180 degrees; for example, 0.99999 gives 0.
float AngleFromCosine(double c) {
    if (c >= 1.0 - 0.00002) {
        return 0.0f;
    }
    if (std::fabs(c) <= 0.00002) {
        return 90.0f;
    }
    if (c <= -1.0 + 0.00002) {
        return 180.0f;
    }
    return static_cast<float>(std::acos(c) * GLVIEW_RAD_TO_DEG);
}

void TurnPointsAbout(std::vector<float>& points, const float centre[3], const float axis[3],
                     float degrees) {
    float unit[3];
    Copy3(unit, axis);
    Normalize3(unit);
    float m[16];
    MakeRotationAxis(m, unit, degrees * GLVIEW_DEG_TO_RAD);
    // Points are taken as whole triples; a trailing partial triple is left as it is.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        float p[3] = {points[i] - centre[0], points[i + 1] - centre[1], points[i + 2] - centre[2]};
        TransformPoint(m, p, p);
        for (int k = 0; k < 3; ++k) {
            points[i + k] = p[k] + centre[k];
        }
    }
}

void TurnZToAxis(std::vector<float>& points, const float centre[3], const float axis[3]) {
    const double length = Length3(axis);
    // A zero-length axis gives a cosine of 1, and so no turn.
    const double cosine = PassesZeroTest(length) ? axis[2] / length : 1.0;
    // This is z crossed with the axis, so the turn carries z toward the axis.
    const float turnAxis[3] = {-axis[1], axis[0], 0.0f};
    TurnPointsAbout(points, centre, turnAxis, AngleFromCosine(cosine));
}

std::vector<float> GenerateArcPoints(const tagGLVIEW_ARC* arc) {
    const float* c = arc->centre;
    float radial[3];
    for (int k = 0; k < 3; ++k) {
        radial[k] = arc->start[k] - c[k];
    }
    const double r = Length3(radial);
    const double sweepDeg = std::fabs(arc->sweep);
    double stepDeg = std::fabs(arc->step);
    // A step of 0 becomes the sweep itself, or 1 when the sweep is also 0, which leaves only the
    // start point.
    if (!PassesZeroTest(stepDeg)) {
        stepDeg = PassesZeroTest(sweepDeg) ? sweepDeg : 1.0; // one step over the sweep
    }
    // Whole steps within the sweep, then the end of the sweep when it falls between steps.
    const long steps = static_cast<long>(std::floor(sweepDeg / stepDeg + 1e-6));
    // With a sweep of 90 and a step of 40, steps is 2, the angles are 0, 40 and 80, and 90 is
    // added after them. The signs of sweep and step are dropped.
    std::vector<double> angles;
    for (long k = 0; k <= steps; ++k) {
        angles.push_back(k * stepDeg);
    }
    if (sweepDeg - steps * stepDeg > 1e-6 * stepDeg) {
        angles.push_back(sweepDeg);
    }
    std::vector<float> points;
    points.reserve(3 * angles.size());
    for (double deg : angles) {
        const double a = deg * GLVIEW_DEG_TO_RAD;
        points.push_back(static_cast<float>(c[0] + r * std::cos(a)));
        points.push_back(static_cast<float>(c[1] + r * std::sin(a)));
        points.push_back(c[2]);
    }
    TurnZToAxis(points, c, arc->axis);

    // Then the first point goes to the start point.
    float first[3] = {points[0] - c[0], points[1] - c[1], points[2] - c[2]};
    float turnAxis[3];
    // The turn axis is first crossed with radial, so the turn carries the first point toward the
    // start direction by the angle between them.
    Cross3(first, radial, turnAxis);
    const double lengths = Length3(first) * r;
    const double cosine = PassesZeroTest(lengths) ? Dot3(first, radial) / lengths : 1.0;
    TurnPointsAbout(points, c, turnAxis, AngleFromCosine(cosine));
    return points;
}
