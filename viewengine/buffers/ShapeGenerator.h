// Point lists of the shapes that vertex buffers build for the selection and
// scan-area tools: arcs about an axis (also the meridians of spheres).
#pragma once

#include "viewengine/buffers/Shapes.h"

#include <vector>

// Angle in degrees from a cosine, with exact 0, 90 and 180 near 1, 0 and -1.
float AngleFromCosine(double c);

// Turns the points (x, y, z triples) about the centre by `degrees` about `axis`;
// the axis is normalised only when its length passes the zero test.
void TurnPointsAbout(std::vector<float>& points, const float centre[3], const float axis[3],
                     float degrees);

// Turns the points about the centre so that the z axis goes to `axis`.
void TurnZToAxis(std::vector<float>& points, const float centre[3], const float axis[3]);

// The arc's points (x, y, z triples) from the start point, every step degrees,
// with the end of the sweep always included. A step of 0 gives the start point
// and, for a non-zero sweep, the end point.
std::vector<float> GenerateArcPoints(const tagGLVIEW_ARC* arc);
