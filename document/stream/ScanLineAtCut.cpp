#include "document/stream/ScanLineAtCut.h"

#include "document/stream/StreamObjects.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "model/scan/StepConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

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

// The way from one point to another: the sign of the step along x and y.
struct Way {
    int x = 0;
    int y = 0;
    bool operator==(const Way&) const = default;
};

int Sign(int64_t value) {
    return (value > 0) - (value < 0);
}

Way WayBetween(const tagPOINT3D& from, const tagPOINT3D& to) {
    return {Sign(int64_t{to.x} - from.x), Sign(int64_t{to.y} - from.y)};
}

} // namespace

size_t GridRowsBeforeBorder(const std::vector<ReadRow>& rows) {
    // The way a grid row runs, once a row of two points told it; the way
    // grid rows follow each other (across the rows: y when they run along
    // x, x when along y), once two rows told it.
    std::optional<Way> run;
    std::optional<int> follow;
    const CVertex* previousStart = nullptr;
    for (size_t r = 0; r < rows.size(); ++r) {
        const ReadRow& row = rows[r];
        if (row.count <= 0)
            continue;
        if (row.count >= 2) {
            const Way way = WayBetween(row.points[0].m_ptRaw, row.points[1].m_ptRaw);
            if (!run)
                run = way;
            else if (way != *run)
                return r;
        }
        if (previousStart != nullptr && run && (run->x == 0) != (run->y == 0)) {
            const Way step = WayBetween(previousStart->m_ptRaw, row.points[0].m_ptRaw);
            const int across = run->x != 0 ? step.y : step.x;
            if (!follow && across != 0)
                follow = across;
            else if (!follow || across != *follow)
                return r;
        }
        previousStart = row.points;
    }
    return rows.size();
}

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
    const int64_t resolution = object.m_header.Resolution[axis];
    if (object.m_header.nCoordSys[axis] != COORDSYS_CIRCUMFERENTIAL || resolution <= 0)
        return static_cast<INT_PTR>(std::llabs(end - start) / pitch + 1);
    int64_t span = end - start;
    // A whole turn ends one turn from its start, at the same position again,
    // which the line holds once. An end at the start itself is that one
    // angle, as the scanners and their area dialogs take it.
    if (std::llabs(span) == resolution)
        return static_cast<INT_PTR>(resolution / pitch);
    if (span < 0)
        span += resolution; // past the end of the turn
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
