/*
 * Fixed header and area defaults for each object class. SetDefaultScanHeader zeroes the header but
 * keeps its two work coordinate system words, then writes the class's coordinate systems,
 * resolutions, hard clip and axis rotation resolution; line and point classes leave the header
 * untouched. DefaultScanArea builds a zeroed area record for a class, with plane and line sharing
 * one box area. AreaRect turns an area into a CLRect in (x1, x2, y1, y2) order.
 */
#include "model/scan/ScanDefaults.h"

#include <cstring>

namespace {

struct HeaderDefaults {
    int32_t coordSysA, coordSysB;
    int32_t resolution[3];
    int32_t hardClip[6];
    int32_t axisRotReso;
};

const HeaderDefaults PLANE_HEADER = {0, 0, {1016, 1016, 1016}, {0, 0, 400, 6069, 4069, 2000}, 0};
const HeaderDefaults ROTARY_HEADER = {
    1, 0, {1800, 1016, 1016}, {0, 0, -4000, 1800, 16260, 4000}, 1800};
const HeaderDefaults POLYMESH_HEADER = {0, 0, {1016, 1016, 1016}, {0, 0, 0, 0, 0, 0}, 1};

tagSCAN_AREA Area(int32_t size, int32_t pitchX, int32_t pitchY, int32_t lineMode, int32_t form,
                  tagPOINT3D p1, tagPOINT3D p2) {
    tagSCAN_AREA a;
    // Zeroing first leaves every field that is not set, padding included, at zero, so whole-word
    // copies of the record are fully defined.
    std::memset(&a, 0, sizeof(a));
    a.nSize = size;
    a.nPitchX = pitchX;
    a.nPitchY = pitchY;
    a.nLineMode = lineMode;
    a.nAreaForm = form;
    a.x1 = p1.x;
    a.y1 = p1.y;
    a.z1 = p1.z;
    a.x2 = p2.x;
    a.y2 = p2.y;
    a.z2 = p2.z;
    return a;
}

} // namespace

void SetDefaultScanHeader(tagSCAN_HEADER& header, ScanObjectClass cls) {
    const HeaderDefaults* d = nullptr;
    switch (cls) {
    case ScanObjectClass::Plane:
        d = &PLANE_HEADER;
        break;
    case ScanObjectClass::Rotary:
        d = &ROTARY_HEADER;
        break;
    case ScanObjectClass::PolyMesh:
        d = &POLYMESH_HEADER;
        break;
    case ScanObjectClass::Line:
    case ScanObjectClass::Point:
        // These classes keep whatever header their maker filled in.
        return;
    }
    // Saved before the memset, which would otherwise clear them.
    const int32_t work[2] = {header.nWorkCoordSys[0], header.nWorkCoordSys[1]};
    std::memset(&header, 0, sizeof(header));
    header.nWorkCoordSys[0] = work[0];
    header.nWorkCoordSys[1] = work[1];
    header.nCoordSys[0] = d->coordSysA;
    header.nCoordSys[1] = d->coordSysB;
    std::memcpy(header.Resolution, d->resolution, sizeof(header.Resolution));
    std::memcpy(header.HardClip, d->hardClip, sizeof(header.HardClip));
    header.nAxisRotReso = d->axisRotReso;
}

tagSCAN_AREA DefaultScanArea(ScanObjectClass cls) {
    switch (cls) {
    case ScanObjectClass::Rotary:
        return Area(56, 100, 200, 1, SCAN_AREA_BOX, {0, 0, -4000}, {18000, 16260, 4000});
    case ScanObjectClass::Point:
        // A point area has the point size, and its second corner stays zero.
        return Area(SCAN_AREA_POINT_SIZE, 40, 40, 3, SCAN_AREA_POINT, {0, 0, 400}, {0, 0, 0});
    case ScanObjectClass::PolyMesh:
        return Area(56, 0, 0, 0, SCAN_AREA_BOX, {0, 0, 0}, {0, 0, 0});
    case ScanObjectClass::Plane:
    case ScanObjectClass::Line:
        break;
    }
    // Plane, line and any unlisted class get this box area.
    return Area(56, 40, 40, 3, SCAN_AREA_BOX, {0, 0, 400}, {6069, 4064, 2000});
}

CLRect AreaRect(const tagSCAN_AREA* pArea, bool bPointArea) {
    if (pArea == nullptr) {
        // Without an area, the result is the all-zero rectangle.
        return CLRect();
    }
    if (bPointArea) {
        // A point area collapses to its first corner, giving zero width and height.
        return CLRect(pArea->x1, pArea->x1, pArea->y1, pArea->y1);
    }
    return CLRect(pArea->x1, pArea->x2, pArea->y1, pArea->y2);
}
