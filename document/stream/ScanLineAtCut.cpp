#include "document/stream/ScanLineAtCut.h"

#include "document/stream/StreamObjects.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "model/scan/StepConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The axis a row's points run on, from its first two: x, y, or neither told.
enum class RowAxis { X, Y, Unknown };

RowAxis AxisOfRow(const CVertex* points, INT_PTR count) {
    if (count < 2)
        return RowAxis::Unknown;
    const tagPOINT3D& a = points[0].m_ptRaw;
    const tagPOINT3D& b = points[1].m_ptRaw;
    if (a.x != b.x && a.y == b.y)
        return RowAxis::X;
    if (a.y != b.y && a.x == b.x)
        return RowAxis::Y;
    return RowAxis::Unknown;
}

} // namespace

INT_PTR AreaPointsPerLine(const C3DObject& object, bool alongX) {
    const tagSCAN_AREA* area = object.GetAreaParam();
    if (area == nullptr)
        return 0;
    const int axis = alongX ? 0 : 1;
    const int64_t start = alongX ? area->x1 : area->y1;
    const int64_t end = alongX ? area->x2 : area->y2;
    const int64_t pitch = alongX ? area->nPitchX : area->nPitchY;
    if (pitch <= 0)
        return 0;
    int64_t span = std::llabs(end - start);
    if (object.m_header.nCoordSys[axis] == COORDSYS_CIRCUMFERENTIAL && end <= start)
        span = end - start + object.m_header.Resolution[axis];
    if (span < 0)
        return 0;
    return static_cast<INT_PTR>(span / pitch + 1);
}

bool IsWholeScanLineAtCut(const C3DObject& object, const CVertex* points, INT_PTR count,
                          INT_PTR longestEarlierRow) {
    if (count <= 0)
        return false;
    if (AsSurface(&object) == nullptr)
        return true; // a line or point scan: every whole point counts
    if (longestEarlierRow > 0)
        return count >= longestEarlierRow;
    // The block's first row: a line across the area, along the axis its
    // points run on; when that cannot be told, along both.
    INT_PTR expected = 0;
    switch (AxisOfRow(points, count)) {
    case RowAxis::X:
        expected = AreaPointsPerLine(object, true);
        break;
    case RowAxis::Y:
        expected = AreaPointsPerLine(object, false);
        break;
    case RowAxis::Unknown:
        expected = std::max(AreaPointsPerLine(object, true), AreaPointsPerLine(object, false));
        break;
    }
    return expected > 0 && count >= expected;
}
