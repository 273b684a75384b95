// The geometry the scan-area tools share: conversions between the world
// (millimetres) and a scan mode's raw steps for rotary modes (angle, height,
// radius) and turntable plane modes (x, y, depth on a turntable position),
// the eight corners of a raw box, the turntable position the camera looks at,
// and the angles of a sector's arc.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <vector>

class C3DObjComplex;

// Turntable axis of the plane modes the plane tools can draw: about Y.
constexpr int TURNTABLE_ABOUT_Y = 2;

// TRUE when the record is a rotary mode (first axis rotary) whose revolution
// holds at least one 5-degree arc step.
bool HasRotaryGeometry(const tagSCANMODEINFO& mode);
// TRUE when the record is a plane mode on a turntable turning about Y.
bool HasPlaneGeometry(const tagSCANMODEINFO& mode);

// The rotation of the document's objects (degrees about X, Y and Z) in which
// the rotary conversions hold: that of a document whose first scan was
// stood upright, 90 degrees about X.
inline constexpr float UPRIGHT_OBJECT_ROTATION[3] = {90.0f, 0.0f, 0.0f};

// The rotation of the container's objects; the upright one without a
// container.
const float* ObjectRotationOf(const C3DObjComplex* objects);

// A world position of objects turned by objRot as it is with the upright
// rotation, and back (copies when objRot is the upright rotation).
void WorldToUpright(const float* objRot, const float world[3], float upright[3]);
void UprightToWorld(const float* objRot, const float upright[3], float world[3]);

// Rotary world to raw and back, for world positions of objects turned by
// objRot (the container's object rotation): positions of another rotation
// than the upright one are turned into it first, and back after. The output
// is left untouched unless the first axis is rotary.
void RotaryWorldToRaw(const tagSCANMODEINFO& mode, const float world[3], int raw[3],
                      const float* objRot = UPRIGHT_OBJECT_ROTATION);
void RotaryRawToWorld(const tagSCANMODEINFO& mode, const int raw[3], float world[3],
                      const float* objRot = UPRIGHT_OBJECT_ROTATION);

// Plane raw to world on the turntable position, and back; the output is left
// untouched unless the turntable turns about Y.
void PlaneRawToWorld(const tagSCANMODEINFO& mode, const int raw[3], float world[3], int nSurface);
void PlaneWorldToRaw(const tagSCANMODEINFO& mode, const float world[3], int raw[3], int nSurface);

// c0 (p.x, p.y, p.z), c1 (p.x, q.y, p.z), c2 (q.x, q.y, p.z), c3 (q.x, p.y,
// p.z), then c4 to c7 the same with z = q.z.
void BoxCorners(const int p[3], const int q[3], int corners[8][3]);

// The turntable position the camera (eye looking at target) faces; a
// negative position is wrapped by one revolution. 0 without positions.
int SurfaceIndexFromCamera(const tagSCANMODEINFO& mode, const float target[3], const float eye[3]);

// Each raw value below its hard-clip minimum becomes the minimum, above its
// maximum the maximum.
void ClampToHardClip(const tagSCANMODEINFO& mode, int raw[3]);

// The arc of a sector from angle a0 to a1 (raw steps; an end below the start
// runs through the end of the revolution): a0, a0 + step, ... below the end,
// then the end, with a 5-degree step. The mode must have rotary geometry.
std::vector<int> SectorArcAngles(const tagSCANMODEINFO& mode, int a0, int a1);

// x0 + (x1 - x0) * (h - h0) / (h1 - h0) in integers; x0 when h0 equals h1.
int InterpolateSteps(int x0, int x1, int h, int h0, int h1);
