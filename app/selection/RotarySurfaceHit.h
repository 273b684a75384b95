// Where a radial ray of a rotary scan mode meets the scanned surface. Points
// are raw steps (angle, height, radius); the surface of an object is the
// triangle of its grid that brackets the ray's angle and height, in those
// same raw coordinates (a rotary object's own steps, other objects' world
// positions converted with the mode).
#pragma once

#include "app/rescan/ScanAreaGeometry.h"
#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

class C3DObjComplex;
class C3DObject;

// The first object of the container, in order, whose surface the ray from
// `from` towards `to` meets: TRUE and the meeting point (truncated to steps).
BOOL HitScannedSurface(C3DObjComplex& objects, const tagSCANMODEINFO& mode, const int from[3],
                       const int to[3], int hit[3]);

// The same test on one object, whose world positions are turned by objRot
// (the container's object rotation).
BOOL HitObjectSurface(C3DObject& object, const tagSCANMODEINFO& mode, const int from[3],
                      const int to[3], int hit[3], const float* objRot = UPRIGHT_OBJECT_ROTATION);
