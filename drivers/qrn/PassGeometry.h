// The numbers of one scan pass as a family-QRN machine takes them: a planar
// axis is driven by angle, so positions and pitches given along the target
// plane become angle steps, and a helical pass's height is made a whole
// number of 8 mm turns.
#pragma once

#include "contracts/driver/DrvRecords.h"

// Angle steps of a position on a planar axis: atan(position / length) in
// degrees x resolution / 360 (resolution: steps per turn of the axis,
// length: SensorToTargetPlaneLength), rounded away from zero (up for values
// at or above 0, down below).
int PlanarAngleSteps(int position, int resolution, int length);

// The pitch along the first axis that a planar pass sends for nPitchX: its
// angle steps, at least 1; when that exceeds the axis's upper limit
// (HardClip[3]), twice the angle of half the pitch; at most RotMaxPitch
// (when the mode gives one).
int PlanarPitchSteps(int pitchX, const tagSCANMODEINFO& mode);

// Steps of one helical turn: 8 mm on the second axis.
int HelicalTurnSteps(int resolution1);

// The upper end of a helical pass's height: y2 raised so that y2 - y1 is a
// whole number of turns, at most upperLimit. Unchanged when it is already
// or when a turn has no steps.
int HelicalWindowEnd(int y1, int y2, int turnSteps, int upperLimit);

// Degrees per radian as the machine's numbers were made with.
constexpr double QRN_DEGREES_PER_RADIAN = 57.29577951471995;
// Steps per inch to steps per millimetre.
constexpr double QRN_INCH_PER_MM = 0.03937007874015748;

// A double as an int: truncated toward zero, limited to the int range, NaN 0.
int TruncToInt(double value);
