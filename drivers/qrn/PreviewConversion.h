// Scan points of a family-QRN machine in the frame of the scan-area
// dialog's preview: rotary points (angle, height, radius) and planar points
// of a turned surface become positions in space, turned up by 90 degrees
// about x (the preview's y is up), and an A/C-axis unit's tilt and turn are
// undone. The second form, without the 90-degree turn, is what GetScanData
// gives.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <array>

// A 4 x 4 matrix acting on row vectors (x, y, z, 1) from the right.
using QRNMatrix = std::array<std::array<double, 4>, 4>;

// The A/C-axis matrix of an area's A and C angles: exForm selects the form
// of the preview (GetScanDataEx), else that of GetScanData.
QRNMatrix ACUnitMatrix(const tagSCANMODEINFO& modeRead, int aAngle, int cAngle, bool exForm);

// Converts the points in place for the preview; bValid is kept. area (may be
// null) gives the surface angle and the A and C angles.
void ConvertPreviewPoints(tagSCAN_POINT* points, int count, const tagSCANMODEINFO& modeRead,
                          const tagSCAN_AREA* area);

// Converts the points in place as GetScanData gives them.
void ConvertScanDataPoints(tagPOINT3D* points, int count, const tagSCANMODEINFO& modeRead,
                           const tagSCAN_AREA* area);

// The resolutions of the preview's axes: rotary first axis {R2, R2, R1},
// rotary second axis {R0, R2, R2}, else {R0, R2, R1} (y and z swapped).
void PreviewResolution(const tagSCANMODEINFO& mode, int out[3]);
