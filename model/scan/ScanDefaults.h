// Default scan headers and areas of the object classes, and the area rectangle.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "model/scan/LRect.h"
#include "model/scan/ScanHeader.h"

// Object classes that have defaults.
enum class ScanObjectClass { Plane, Rotary, Line, Point, PolyMesh };

// Sets the class's default header fields (the others 0; the working copies are
// left alone). Line and point objects have no default: their header is unchanged.
void SetDefaultScanHeader(tagSCAN_HEADER& header, ScanObjectClass cls);

// The class's default area (draft flag, surface index and line count 0).
tagSCAN_AREA DefaultScanArea(ScanObjectClass cls);

// The area's x-y extent (x1, x2, y1, y2); a point area gives (x1, x1, y1, y1);
// no area gives the empty rectangle.
CLRect AreaRect(const tagSCAN_AREA* pArea, bool bPointArea);
