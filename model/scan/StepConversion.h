// Conversion between scanner steps and world millimetres for every kind of
// scan object. The objects' RawToWorld and WorldToRaw operations pick the
// variant of their class; all take their parameters from the object's header
// and the surface index of its area.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "model/scan/ScanHeader.h"
#include "platform/geometry/Vector.h"

#include <cstdint>

// Millimetres per inch and its inverse, single precision.
constexpr float MM_PER_INCH = 25.4f;
constexpr float INCH_PER_MM = 0.03937008f;
// Degrees to radians for object rotations and surface angles.
constexpr float DEG_TO_RAD_F = 0.017453292f;
// Degrees to radians and back for circumferential angles.
constexpr double DEG_TO_RAD_D = 0.017453292519444445;
constexpr double RAD_TO_DEG_D = 57.29577951471995;

// Coordinate systems of an axis (tagSCAN_HEADER::nCoordSys).
constexpr int32_t COORDSYS_RECTANGULAR = 0;
constexpr int32_t COORDSYS_CIRCUMFERENTIAL = 1;
constexpr int32_t COORDSYS_PLANAR = 2;

// What the conversions read of an object.
struct StepFrame {
    const tagSCAN_HEADER& header;
    int32_t nSurfaceIndex; // of the object's area; 0 without an area
};

// Surface angle in degrees: index * 360 / table divisions (0 without divisions).
float SurfaceAngleDegrees(const tagSCAN_HEADER& header, int32_t nSurfaceIndex);

// A real scanner value to an integer step by truncation toward zero; values that
// are not finite or out of range give 0 or the nearest int32 limit.
int32_t TruncateToStep(double v);
// Rounding half away from zero, with the same guards.
int32_t RoundToStep(double v);

// Components that count as zero become exactly 0.
void SnapToZero(VECTORF& v);
void SnapToZero(double v[3]);

// Object rotation (degrees, x then y then z; a zero component is skipped) and its inverse.
void ApplyObjectRotation(VECTORF& v, const float rot[3]);
void UndoObjectRotation(VECTORF& v, const float rot[3]);

// The three RawToWorld variants: base class (polygon mesh, line, point), plane
// surfaces and rotary surfaces. Each applies the object rotation and snaps.
void RawToWorldBase(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                    const float rot[3]);
void RawToWorldPlane(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                     const float rot[3]);
void RawToWorldRotary(const StepFrame& frame, const tagPOINT3D& raw, VECTORF& out,
                      const float rot[3]);

// The way back, the same for every class.
void WorldToRaw(const StepFrame& frame, const VECTORF& world, tagPOINT3D& out, const float rot[3]);

// The world scanning direction of an object of the given kind (0 base, 1 added scan).
VECTORF ComputeScanDirection(const StepFrame& frame, int nKind, const float rot[3]);

// Sensor direction of a plane surface in its own frame, double precision, snapped.
void PlaneSensorDirection(const StepFrame& frame, double out[3]);
// Sensor direction of a rotary surface towards the middle of its angular range.
void RotarySensorDirection(const tagSCAN_HEADER& header, const tagSCAN_AREA& area, double out[3]);
