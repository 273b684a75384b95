#include "drivers/framework/ScanParamKinds.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr double kStepsPerInchToMm = 0.03937007874015748;
constexpr double kStepsPerTurnToDegree = 0.002777777777777778;

// Lines of an area whose lines run along x (counted over y) or along y
// (counted over x): (b + pitch - a - 1) / pitch, plus one when asked. A zero
// or negative pitch gives no lines, and no count is negative.
int SpanLines(int a, int b, int pitch, bool plusOne) {
    if (pitch <= 0)
        return 0;
    long long lines = (static_cast<long long>(b) + pitch - a - 1) / pitch + (plusOne ? 1 : 0);
    return static_cast<int>(std::clamp<long long>(lines, 0, 0x7FFFFFFF));
}

bool IsAlongX(int mode) {
    return mode == 1 || mode == 2 || mode == 3;
}
bool IsAlongY(int mode) {
    return mode == 16 || mode == 32 || mode == 48;
}
bool IsRotaryAlongY(int mode) {
    return mode == 4 || mode == 8;
}
bool IsRotaryAlongX(int mode) {
    return mode == 64 || mode == 128;
}

// Lines of a plane area: counted over y for lines along x, over x for lines
// along y; rotary and unknown line modes give none.
int PlaneLines(const tagSCAN_AREA* area) {
    CAreaBox box(area);
    if (IsAlongX(area->nLineMode))
        return SpanLines(box.lo[1], box.hi[1], area->nPitchY, true);
    if (IsAlongY(area->nLineMode))
        return SpanLines(box.lo[0], box.hi[0], area->nPitchX, true);
    return 0;
}

int FirstLineMode(int scanDir, std::initializer_list<int> order) {
    for (int bit : order) {
        if (scanDir & bit)
            return bit;
    }
    return 1;
}

struct DefaultShape {
    int nPitchY;
    int nLineMode;
    bool bZeroZ1;
    int nZUpperY;
    int bZUpper;
    int nAreas;
    int nSurfaceStep;
};

// A default block of nAreas boxes covering the machine limits.
std::vector<int32_t> BuildDefaultWords(const tagSCANMODEINFO& r, const DefaultShape& shape) {
    const int areaSize = static_cast<int>(sizeof(tagSCAN_AREA));
    const int size = static_cast<int>(sizeof(tagSCAN_PARAM)) + shape.nAreas * areaSize;
    std::vector<int32_t> words(static_cast<size_t>(size) / sizeof(int32_t), 0);
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(words.data());
    header->nSize = size;
    header->bZUpper = shape.bZUpper;
    header->ptZUpperX = (r.HardClip[0] + r.HardClip[3]) / 2;
    header->ptZUpperY = shape.nZUpperY;
    header->nAreas = shape.nAreas;
    for (int k = 0; k < shape.nAreas; ++k) {
        auto* area = reinterpret_cast<tagSCAN_AREA*>(reinterpret_cast<BYTE*>(words.data()) +
                                                     sizeof(tagSCAN_PARAM) + k * areaSize);
        area->nSize = areaSize;
        area->nPitchX = RoundHalfAway(r.Resolution[0] * kStepsPerInchToMm);
        area->nPitchY = shape.nPitchY;
        area->bDraft = 1;
        area->nLineMode = shape.nLineMode;
        area->nSurfaceIndex = k * shape.nSurfaceStep;
        area->nAreaForm = SCAN_AREA_BOX;
        area->x1 = r.HardClip[0];
        area->y1 = r.HardClip[1];
        area->z1 = shape.bZeroZ1 ? 0 : r.HardClip[2];
        area->x2 = r.HardClip[3];
        area->y2 = r.HardClip[4];
        area->z2 = r.HardClip[5];
    }
    return words;
}

int RectPitchY(const tagSCANMODEINFO& r) {
    return RoundHalfAway(r.Resolution[1] * kStepsPerInchToMm);
}

// Clamps the area's corners into the machine limits (the second only when
// asked), and then, when asked, puts each pair in order.
void ClampArea(tagSCAN_AREA* area, const tagSCANMODEINFO& r, bool secondCorner, bool order) {
    CAreaBox box(area);
    for (int axis = 0; axis < 3; ++axis) {
        int low = std::min(r.HardClip[axis], r.HardClip[axis + 3]);
        int high = std::max(r.HardClip[axis], r.HardClip[axis + 3]);
        box.lo[axis] = std::clamp(box.lo[axis], low, high);
        if (!secondCorner || !box.HasSecondCorner())
            continue;
        box.hi[axis] = std::clamp(box.hi[axis], low, high);
        if (order && box.hi[axis] < box.lo[axis])
            std::swap(box.lo[axis], box.hi[axis]);
    }
    box.StoreTo(area);
}

template <class Fn> void ForEachArea(CScanParam& param, Fn fn) {
    for (int i = 0; i < param.GetAreaCount(); ++i)
        fn(param.GetArea(i));
}

} // namespace

// --- plane scans ---

void CScanParamRect::BuildDefault() {
    const tagSCANMODEINFO& r = R();
    TakeBlock(BuildDefaultWords(r, {RectPitchY(r), FirstLineMode(r.ScanDir, {1, 2, 16, 32}), false,
                                    (r.HardClip[1] + r.HardClip[4]) / 2, 0, 1, 0}));
}

BOOL CScanParamRect::Clip() {
    ForEachArea(*this, [&](tagSCAN_AREA* area) {
        ClampArea(area, R(), true, true);
        area->nLines = CountLines(area);
    });
    return TRUE;
}

int CScanParamRect::CountLines(const tagSCAN_AREA* area) {
    return PlaneLines(area);
}

// --- scans around the turntable ---

void CScanParamRotaryH::BuildDefault() {
    const tagSCANMODEINFO& r = R();
    TakeBlock(BuildDefaultWords(r, {RoundHalfAway(r.Resolution[1] * kStepsPerTurnToDegree),
                                    FirstLineMode(r.ScanDir, {1, 2, 16, 32, 4, 8, 128}), true, 0, 0,
                                    1, 0}));
}

BOOL CScanParamRotaryH::Clip() {
    const int low = R().HardClip[1];
    const int high = R().HardClip[4];
    ForEachArea(*this, [&](tagSCAN_AREA* area) {
        ClampArea(area, R(), area->nAreaForm == SCAN_AREA_BOX, false);
        // The end of the turn is the same table position as its start: a
        // range that touches it starts or ends there instead, unless it is
        // the whole turn.
        if (area->nAreaForm > SCAN_AREA_POINT && CAreaBox(area).HasSecondCorner() &&
            !(area->y1 == low && area->y2 == high)) {
            if (area->y1 == high)
                area->y1 = low;
            else if (area->y2 == high)
                area->y2 = low;
        }
        area->nLines = CountLines(area);
    });
    return TRUE;
}

int CScanParamRotaryH::CountLines(const tagSCAN_AREA* area) {
    if (area->nAreaForm == SCAN_AREA_POINT)
        return 1;
    CAreaBox box(area);
    // A table range that passes the start of the turn (y2 below y1) is
    // counted over the turn.
    int y2 = box.hi[1];
    int turn = R().HardClip[4] - R().HardClip[1];
    if (y2 < box.lo[1] && turn > 0)
        y2 += turn;
    int mode = area->nLineMode;
    if (IsAlongX(mode) || IsRotaryAlongY(mode))
        return SpanLines(box.lo[1], y2, area->nPitchY, IsAlongX(mode));
    if (IsAlongY(mode) || IsRotaryAlongX(mode))
        return SpanLines(box.lo[0], box.hi[0], area->nPitchX, IsAlongY(mode));
    return 0;
}

// --- plane scans of several sides ---

void CScanParamPlanarH::BuildDefault() {
    const tagSCANMODEINFO& r = R();
    // The header's Z-upper word holds the turntable step between the sides.
    const int step = r.AxisRotReso / DEFAULT_SURFACES;
    TakeBlock(
        BuildDefaultWords(r, {RectPitchY(r), FirstLineMode(r.ScanDir, {1, 2, 16, 32}), true,
                              (r.HardClip[1] + r.HardClip[4]) / 2, step, DEFAULT_SURFACES, step}));
}

BOOL CScanParamPlanarH::Clip() {
    ForEachArea(*this, [&](tagSCAN_AREA* area) {
        bool box = area->nAreaForm == SCAN_AREA_BOX;
        ClampArea(area, R(), box, box);
        area->nLines = CountLines(area);
    });
    return TRUE;
}

int CScanParamPlanarH::CountLines(const tagSCAN_AREA* area) {
    return area->nAreaForm == SCAN_AREA_POINT ? 1 : PlaneLines(area);
}

CScanParam* CreateScanParamForMode(CScanModeInfo* mode) {
    if (mode == nullptr)
        return nullptr;
    const tagSCANMODEINFO& r = mode->GetRead();
    if (r.CoordSys[1] == ROTARY)
        return new CScanParamRotaryH(mode);
    if (r.CoordSys[1] == RECTANGULAR && r.RotateAxis == 1)
        return new CScanParamPlanarH(mode);
    if (r.CoordSys[0] == RECTANGULAR && r.CoordSys[1] == RECTANGULAR)
        return new CScanParamRect(mode);
    return nullptr;
}
