// Sweeps of the USB scanning head and the grid points of their segments.
#include "drivers/vek/Kb90VekUsb.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr int kMinRunUp = 10;

enum class Axis { None, X, Y };

// Moves a sweep's ends apart by the margin along one axis: the start away
// from the end and the end away from the start, both kept inside [low, high].
void Extend(int32_t& start, int32_t& end, int margin, int32_t low, int32_t high) {
    // Which end is lower picks the direction. Equal ends get no margin and are only clamped. For
    // example, start 100, end 300 and margin 12 in [0, 305] give 88 and 312, which is clamped to
    // 305.
    if (start < end) {
        start -= margin;
        end += margin;
    } else if (start > end) {
        start += margin;
        end -= margin;
    }
    start = std::clamp(start, low, high);
    end = std::clamp(end, low, high);
}

} // namespace

int CKb90VekUsb::RunUpMargin(int pitch) {
    if (pitch <= 0 || pitch > kMinRunUp)
        return 0;
    // Rounds 10 up to a whole number of pitches. Pitch 3 gives 12, pitch 4 gives 13 / 4 × 4 = 12,
    // and pitch 10 gives 10. A larger or unset pitch gives no run-up.
    return (kMinRunUp + pitch - 1) / pitch * pitch;
}

BOOL CKb90VekUsb::SetScanWindow(const _tagKB90POINT& first, const _tagKB90POINT& second) {
    const _tagKB90POINT* low = &second;
    const _tagKB90POINT* high = &first;
    // Only x and y decide the order, so z goes with whichever point wins. For example, from
    // (500,200,800) to (100,200,300) the target is low, and the window is x 100..500, y 200..200.
    // Points equal in x and y are refused.
    if (first.x < second.x || first.y < second.y) {
        low = &first;
        high = &second;
    } else if (first.x == second.x && first.y == second.y) {
        return FALSE;
    }
    const int32_t window[6] = {low->x, low->y, low->z, high->x, high->y, high->z};
    BYTE data[24];
    for (int i = 0; i < 6; ++i)
        WriteBE32(data + 4 * i, window[i]);
    if (!ExecSet(KB90_SCAN_WINDOW, 0, data, sizeof(data)))
        return FALSE;
    // The window is kept only after the head accepted it. ScanSegment clamps its run-ups to this
    // window, and GetLinePoints counts the grid from its low corner.
    std::copy(window, window + 6, m_rcWindow);
    return TRUE;
}

BOOL CKb90VekUsb::ScanToAsync(int x, int y, int z) {
    _tagKB90POINT target;
    AsyncStart start = PrepareAsync(x, y, z, target);
    if (start != AsyncStart::Go)
        return start == AsyncStart::AlreadyThere;
    const bool alongX = m_ptCurrent.x != target.x;
    const bool alongY = m_ptCurrent.y != target.y;
    // Refuses when no pitch is set, when the target lies above the start, and when the move
    // changes both x and y or neither (a purely vertical move).
    if (m_nPitch <= 0 || m_ptCurrent.z < target.z || alongX == alongY)
        return FALSE;
    if (!SetScanWindow(m_ptCurrent, target))
        return FALSE;
    // The top starts at the head's height and contacts raise it later; the bottom limits every
    // drop. The target keeps the start's height, so the first sweep drops from there.
    m_nZTop = m_ptCurrent.z;
    m_nZBottom = target.z;
    m_ptTarget = {target.x, target.y, m_ptCurrent.z};
    // Cleared before the worker starts, so that CollectPoints never mixes in segments from an
    // earlier sweep.
    m_aLines.clear();
    return StartWorker(&CKb90VekUsb::ScanWorker);
}

void CKb90VekUsb::ScanWorker() {
    m_nSweepsLeft = MAX_SWEEPS_PER_LINE;
    EndWorker(ScanSegment(m_ptCurrent, m_ptTarget, m_aLines, 0));
}

BOOL CKb90VekUsb::ScanSegment(const _tagKB90POINT& start, const _tagKB90POINT& end,
                              std::vector<_tagKB90LINE>& segments, int depth) {
    // A head that keeps reporting contacts to follow is not trusted further.
    if (depth > MAX_SWEEP_DEPTH || m_nSweepsLeft <= 0)
        return FALSE;
    --m_nSweepsLeft;
    // Both axes are extended. The axis the sweep does not move along has equal ends and is only
    // clamped.
    const int margin = RunUpMargin(m_nPitch);
    _tagKB90POINT sweepStart = start;
    _tagKB90POINT sweepEnd = end;
    Extend(sweepStart.x, sweepEnd.x, margin, m_rcWindow[0], m_rcWindow[3]);
    Extend(sweepStart.y, sweepEnd.y, margin, m_rcWindow[1], m_rcWindow[4]);

    _tagKB90POINT at;
    if (!ReadPosition(&at))
        return FALSE;
    // Rises to the highest contact start seen so far, travels at that height to the run-up start,
    // then descends to the segment's height. Steps already reached are skipped, and at records
    // where each move left the head.
    const _tagKB90POINT approach[3] = {{at.x, at.y, m_nZTop},
                                       {sweepStart.x, sweepStart.y, m_nZTop},
                                       {sweepStart.x, sweepStart.y, start.z}};
    for (const _tagKB90POINT& step : approach) {
        if (SamePoint(at, step))
            continue;
        if (!MoveTo(step))
            return FALSE;
        at = step;
    }

    // Drops at most m_nMaxDrop below the start and never below the bottom. Start 800, drop 500 and
    // bottom 100 give 300; start 400 gives 100.
    const int32_t depthZ = std::max(start.z - m_nMaxDrop, m_nZBottom);
    std::vector<_tagKB90LINE> found;
    if (!ScanMoveTo({sweepEnd.x, sweepEnd.y, depthZ}, found))
        return FALSE;
    // Later approaches then travel at or above every contact found.
    for (const _tagKB90LINE& s : found)
        m_nZTop = std::max(m_nZTop, s.startZ);

    // A segment that reaches the bottom or is a single point is kept. A flat segment is swept
    // again along itself from its own height. A sloped segment is probed straight down from its
    // end. Nested results go into segments in place, and any failure ends the whole scan.
    for (const _tagKB90LINE& s : found) {
        const _tagKB90POINT from{s.startX, s.startY, s.startZ};
        const _tagKB90POINT to{s.endX, s.endY, s.endZ};
        BOOL ok = TRUE;
        if (s.endZ <= m_nZBottom || SamePoint(from, to))
            segments.push_back(s);
        else if (s.startZ == s.endZ)
            ok = ScanSegment(from, to, segments, depth + 1);
        else
            ok = ScanSegment(to, to, segments, depth + 1);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

BOOL CKb90VekUsb::GetLinePoints(const _tagKB90LINE& segment,
                                std::vector<_tagKB90POINT>& points) const {
    Axis axis = Axis::None;
    if (m_ptCurrent.x != m_ptTarget.x)
        axis = Axis::X;
    else if (m_ptCurrent.y != m_ptTarget.y)
        axis = Axis::Y;
    if (axis == Axis::None || m_nPitch <= 0)
        return FALSE;
    const bool onX = axis == Axis::X;
    // Computed in 64 bits so that the rounding sums below cannot overflow.
    const int64_t pitch = m_nPitch;
    const int64_t farEnd =
        onX ? std::max(m_ptCurrent.x, m_ptTarget.x) : std::max(m_ptCurrent.y, m_ptTarget.y);
    const int64_t low = onX ? m_rcWindow[0] : m_rcWindow[1];
    const int64_t high = onX ? m_rcWindow[3] : m_rcWindow[4];
    const int64_t from = onX ? segment.startX : segment.startY;
    const int64_t to = onX ? segment.endX : segment.endY;
    const _tagKB90POINT start{segment.startX, segment.startY, segment.startZ};
    const _tagKB90POINT end{segment.endX, segment.endY, segment.endZ};
    // Each grid point takes the other axis and z from the segment's start.
    auto at = [&](int64_t g) {
        return onX ? _tagKB90POINT{static_cast<int32_t>(g), start.y, start.z}
                   : _tagKB90POINT{start.x, static_cast<int32_t>(g), start.z};
    };

    points.clear();
    if (SamePoint(start, end)) {
        // A single point counts when it lies on the grid of the window's low edge, or at the
        // sweep's far end. With low 100 and pitch 20, 160 counts; 170 counts only when it is the
        // far end.
        if ((from - low) % pitch == 0 || from == farEnd)
            points.push_back(start);
        return TRUE;
    }
    if (from != to) {
        // The grid values low + k x pitch inside both the window and the
        // segment, in the segment's direction; only those are visited, so
        // that a wide window costs nothing.
        const int64_t lo = std::max(low, std::min(from, to));
        const int64_t hi = std::min(high, std::max(from, to));
        if (lo > hi)
            return TRUE;
        // Rounds lo up and hi down onto the grid. With low 100, pitch 20 and a segment from 175 to
        // 232 the result is 180, 200, 220, reversed for a segment that runs downward. When first
        // lies above last, no point results.
        const int64_t first = low + (lo - low + pitch - 1) / pitch * pitch;
        const int64_t last = low + (hi - low) / pitch * pitch;
        if (from < to) {
            for (int64_t g = first; g <= last; g += pitch)
                points.push_back(at(g));
        } else {
            for (int64_t g = last; g >= first; g -= pitch)
                points.push_back(at(g));
        }
    } else {
        // A segment whose ends match on the sweep axis yields only its end, and only when that end
        // lies at the target's coordinate.
        const int64_t targetCoord = onX ? m_ptTarget.x : m_ptTarget.y;
        if (to == targetCoord)
            points.push_back(end);
    }
    return TRUE;
}

BOOL CKb90VekUsb::CollectPoints(std::vector<_tagKB90POINT>& points) {
    // Refused while a worker may still be adding to m_aLines.
    if (m_nPitch <= 0 || m_bWorkerRunning)
        return FALSE;
    points.clear();
    // Grid x and y of the points listed so far, to their places in the list.
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> listed;
    std::vector<_tagKB90POINT> linePoints;
    for (const _tagKB90LINE& segment : m_aLines) {
        if (!GetLinePoints(segment, linePoints))
            return FALSE;
        // Points are matched only against points from earlier segments. New points wait here until
        // the segment ends, and a later match raises z at every index listed for that x and y.
        std::vector<_tagKB90POINT> pending;
        for (const _tagKB90POINT& device : linePoints) {
            const _tagKB90POINT p = ToLogical(device);
            auto found = listed.find({p.x, p.y});
            if (found == listed.end()) {
                pending.push_back(p);
                continue;
            }
            for (size_t index : found->second)
                points[index].z = std::max(points[index].z, p.z);
        }
        for (const _tagKB90POINT& p : pending) {
            listed[{p.x, p.y}].push_back(points.size());
            points.push_back(p);
        }
    }
    return TRUE;
}
