/*
 * Turns raw scan lines into the points that are queued; samples arrive multiplied by the line's
 * scale. The rotary converter only reorders and divides. Both planar resamplers first call
 * GridToResample, which finishes lines not along x, skips empty lines or one-point grids, and puts
 * samples in ascending x. They then walk the samples once, placing grid point k at scale × (x1 + k
 * × pitch). Each sample yields at most one grid point, and padding fills the rest, so a resampled
 * line holds exactly the grid's count.
 */
#include "drivers/qrn/LineConverters.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/qrn/QRNRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The scale of a line; anything below 1 counts as 1.
int64_t ScaleOf(const CScanDataBlock& line) {
    // A scale of 0 or below would divide by zero or flip signs, so it counts as 1.
    return line.nScale > 1 ? line.nScale : 1;
}

void DivideAll(tagSCAN_POINT& point, int64_t scale) {
    point.x = static_cast<int32_t>(point.x / scale);
    point.y = static_cast<int32_t>(point.y / scale);
    point.z = static_cast<int32_t>(point.z / scale);
}

// Distance at position g between two samples, in the samples' units.
double Interpolate(const tagSCAN_POINT& a, const tagSCAN_POINT& b, int64_t g) {
    // Equal positions would divide by zero. Example: a at x 10 with z 100, b at x 20 with z 200, g
    // 15: 100 + 100 × 5 / 10 = 150.
    if (b.x == a.x)
        return b.z;
    return a.z + (static_cast<double>(b.z) - a.z) * (static_cast<double>(g) - a.x) /
                     (static_cast<double>(b.x) - a.x);
}

// The grid of a line along x.
struct PlanarGrid {
    int64_t scale;
    int64_t x1, x2, pitch;
    int64_t count; // N + 1 grid points, 0 for no grid

    // Example: x1 0, x2 10, pitch 3 gives 10 / 3 + 1 = 4 points, at 0, 3, 6 and 9. A pitch of 0 or
    // below gives one point and so no resampling.
    PlanarGrid(const CScanDataBlock& line, const tagSCAN_AREA& area)
        : scale(ScaleOf(line)), x1(area.x1), x2(area.x2), pitch(area.nPitchX),
          count(pitch > 0 ? std::llabs(x2 - x1) / pitch + 1 : 1) {}

    // The sample position of grid point k.
    int64_t At(int64_t k) const { return scale * (x1 + k * pitch); }
};

// Lines that are not along x: divided by the scale (along y) or unchanged.
bool HandledIfNotAlongX(CScanDataBlock& line, const tagSCAN_AREA& area) {
    // The along-first bit is tested first, so a direction with both bits set is resampled. A true
    // result means the caller is done with the line.
    if (area.nDirection & DIR_ALONG_FIRST)
        return false;
    if (area.nDirection & DIR_ALONG_SECOND) {
        const int64_t scale = ScaleOf(line);
        for (tagSCAN_POINT& point : line.points)
            DivideAll(point, scale);
    }
    return true;
}

// The grid of a line that is to be resampled, with its samples in
// ascending x (a line scanned from x2 towards x1 is read from its low end);
// none for a line that is not (not along x, empty, or narrower than one
// pitch: then it keeps its points and only the first is divided by the
// scale).
std::optional<PlanarGrid> GridToResample(CScanDataBlock& line, const tagSCAN_AREA& area) {
    if (HandledIfNotAlongX(line, area) || line.points.empty())
        return std::nullopt;
    const PlanarGrid grid(line, area);
    if (grid.count <= 1) {
        DivideAll(line.points.front(), grid.scale);
        return std::nullopt;
    }
    std::vector<tagSCAN_POINT>& points = line.points;
    // Only the two end points are compared.
    if (points.size() > 1 && points.front().x > points.back().x)
        std::reverse(points.begin(), points.end());
    return grid;
}

tagSCAN_POINT Point(int64_t x, int32_t y, int32_t z, int32_t valid) {
    return {static_cast<int32_t>(x), y, z, valid};
}

} // namespace

// Example: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2 gives (-7 - 1) / 2 = -4. A scale of 1 or below
// returns the value unchanged.
int32_t DivideRounded(int64_t value, int64_t scale) {
    if (scale <= 1)
        return static_cast<int32_t>(value);
    const int64_t half = scale / 2;
    return static_cast<int32_t>(value >= 0 ? (value + half) / scale : (value - half) / scale);
}

void ConvertRotaryLine(CScanDataBlock& line, const tagSCAN_AREA& area) {
    std::vector<tagSCAN_POINT>& points = line.points;
    auto start = std::find_if(points.begin(), points.end(),
                              [&](const tagSCAN_POINT& p) { return p.x == area.x1; });
    if (start != points.end() && start != points.begin())
        std::rotate(points.begin(), start, points.end());
    if (line.nScale != 1) {
        const int64_t scale = ScaleOf(line);
        for (tagSCAN_POINT& point : points)
            DivideAll(point, scale);
    }
}

void ResamplePlanarLine(CScanDataBlock& line, const tagSCAN_AREA& area) {
    const std::optional<PlanarGrid> resample = GridToResample(line, area);
    if (!resample)
        return;
    const PlanarGrid& grid = *resample;
    std::vector<tagSCAN_POINT>& in = line.points;
    const int64_t s = grid.scale;
    auto r = [s](int64_t v) { return DivideRounded(v, s); };
    std::vector<tagSCAN_POINT> out;
    out.reserve(static_cast<size_t>(grid.count));
    // Example with scale 1, x1 0, pitch 10 and samples at x 0 (z 5) and x 12 (z 17). The first
    // sample hits grid 0 exactly. The second overshoots grid 10 and, both being valid, gives z 5 +
    // 12 × 10 / 12 = 15.
    for (size_t i = 0; i < in.size() && static_cast<int64_t>(out.size()) < grid.count; ++i) {
        const int64_t k = static_cast<int64_t>(out.size());
        const int64_t g = grid.At(k);
        const tagSCAN_POINT& p = in[i];
        if (p.x < g)
            continue;
        if (p.x == g) {
            out.push_back(Point(r(p.x), r(p.y), r(p.z), p.bValid));
            continue;
        }
        // An overshooting sample places its point at the grid position, not at its own. The first
        // sample has no predecessor, so it gives its own y and z.
        const int64_t x = g / s;
        if (i == 0) {
            out.push_back(Point(x, r(p.y), r(p.z), p.bValid));
            continue;
        }
        const tagSCAN_POINT& q = in[i - 1];
        // Validity picks the source. Two invalid samples give z 0. With only one valid, that
        // sample's y and z are taken under the current sample's flag. Two valid samples
        // interpolate z in real arithmetic and divide once.
        if (!q.bValid && !p.bValid)
            out.push_back(Point(x, r(p.y), 0, 0));
        else if (!q.bValid)
            out.push_back(Point(x, r(p.y), r(p.z), p.bValid));
        else if (!p.bValid)
            out.push_back(Point(x, r(q.y), r(q.z), p.bValid));
        else
            out.push_back(Point(x, r(p.y), RoundHalfAway(Interpolate(q, p, g) / s), 1));
    }
    const tagSCAN_POINT& last = in.back();
    // Padding repeats the last sample's y, z and validity at x2.
    while (static_cast<int64_t>(out.size()) < grid.count)
        out.push_back(Point(grid.x2, r(last.y), r(last.z), last.bValid));
    in = std::move(out);
}

void ResamplePlanarLineAveraging(CScanDataBlock& line, const tagSCAN_AREA& area) {
    const std::optional<PlanarGrid> resample = GridToResample(line, area);
    if (!resample)
        return;
    const PlanarGrid& grid = *resample;
    std::vector<tagSCAN_POINT>& in = line.points;
    const int64_t s = grid.scale;
    // The window reaches half a pitch each way in sample units, clipped to the area. The walk
    // below widens it from sample j while neighbours fall inside, and j itself always counts.
    const int64_t half = (s * grid.pitch) / 2;
    const size_t n = in.size();
    std::vector<tagSCAN_POINT> out;
    out.reserve(static_cast<size_t>(grid.count));
    for (size_t j = 0; j < n && static_cast<int64_t>(out.size()) < grid.count; ++j) {
        const int64_t k = static_cast<int64_t>(out.size());
        const int64_t g = grid.At(k);
        if (in[j].x < g)
            continue;
        const int64_t lo = std::max(s * grid.x1, g - half);
        const int64_t hi = std::min(g + half, s * grid.x2);
        size_t first = j;
        while (first > 0 && in[first - 1].x >= lo)
            --first;
        size_t last = j;
        while (last + 1 < n && in[last + 1].x <= hi)
            ++last;
        int64_t sum = 0;
        int64_t count = 0;
        for (size_t i = first; i <= last; ++i) {
            if (in[i].bValid) {
                sum += in[i].z;
                ++count;
            }
        }
        // Example: scale 1, pitch 4, samples at x 6 to 10 with z 10 to 50, grid point 8. The
        // window sums 150 over 5 samples. The interpolation between x 7 and 9 adds 5 × 30, so the
        // mean is 300 / 10 = 30.
        if (j > 0 && j + 1 < n && in[j - 1].bValid && in[j + 1].bValid) {
            sum += 5 * static_cast<int64_t>(RoundHalfAway(Interpolate(in[j - 1], in[j + 1], g)));
            count += 5;
        }
        // The mean truncates toward zero before DivideRounded rounds by the scale. With no valid
        // sample, z is 0 and the point is marked invalid.
        if (count > 0)
            sum /= count;
        out.push_back(Point(grid.x1 + k * grid.pitch, DivideRounded(in[j].y, s),
                            DivideRounded(sum, s), count > 0 ? 1 : 0));
    }
    // Padding points are invalid and copy the first sample's y and z as stored, without division
    // by the scale.
    const tagSCAN_POINT& first = in.front();
    while (static_cast<int64_t>(out.size()) < grid.count) {
        const int64_t k = static_cast<int64_t>(out.size());
        out.push_back(Point(grid.x1 + k * grid.pitch, first.y, first.z, 0));
    }
    in = std::move(out);
}

QRNLineConverter ChooseLineConverter(const tagSCANMODEINFO& modeRead, const char* model) {
    // Only the first axis decides; a null model resamples without averaging.
    if (modeRead.CoordSys[0] != PLANAR)
        return &ConvertRotaryLine;
    if (model != nullptr && std::strcmp(model, QRN_AVERAGING_MODEL) == 0)
        return &ResamplePlanarLineAveraging;
    return &ResamplePlanarLine;
}
