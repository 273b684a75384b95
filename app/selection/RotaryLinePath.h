// The path a line of the rotary line-scan tool takes over the scanned
// surface, for drawing it while it is dragged: point lists in the raw steps
// of the rotary mode (angle, height, radius). A line around the axis crosses
// the grid columns of every object at the line's height; a line along the
// height crosses the grid rows of the object it starts on at the line's
// angle. Each list starts with the line's start and ends with its end where
// the line enters and leaves an object's data.
#pragma once

#include "app/rescan/ScanAreaGeometry.h"
#include "contracts/driver/DrvRecords.h"

#include <array>
#include <vector>

class C3DObjComplex;
class C3DObject;

using RawPoint = std::array<int, 3>;
using RawPointList = std::vector<RawPoint>;

// Start and end at one height: the columns of every object of the container
// between the two angles (forward from the start, through the end of the
// revolution when the end angle is below the start angle).
std::vector<RawPointList> RotaryRingPath(C3DObjComplex& objects, const tagSCANMODEINFO& mode,
                                         const int start[3], const int end[3]);

// Start and end at one angle: the rows of the start's object between the two
// heights; just the start and the end without that object. objRot is the
// rotation of the object's world positions (the container's).
std::vector<RawPointList> RotaryHeightPath(C3DObject* pStartObject, const tagSCANMODEINFO& mode,
                                           const int start[3], const int end[3],
                                           const float* objRot = UPRIGHT_OBJECT_ROTATION);
