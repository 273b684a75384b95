#include "drivers/qrn/ScanParamQRN.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/qrn/PassGeometry.h"
#include "drivers/qrn/QRNRecords.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int kHeaderSize = static_cast<int>(sizeof(tagSCAN_PARAM));
constexpr int kBoxAreaSize = static_cast<int>(sizeof(tagSCAN_AREA));

// ceil(d / pitch) as (d + pitch - 1) / pitch, plus one when asked; no count
// below 0, none for a pitch not above 0.
int CeilLines(int a, int b, int pitch, bool plusOne) {
    if (pitch <= 0)
        return 0;
    const int64_t lines = (static_cast<int64_t>(b) - a + pitch - 1) / pitch + (plusOne ? 1 : 0);
    return static_cast<int>(std::clamp<int64_t>(lines, 0, INT32_MAX));
}

// Lines of an area: 1 for a point; lines along x (1 to 3) over y, plus
// one; helical turns (4, 8) of a rotary area over y; lines along y (16, 32,
// 48) of a planar area over x, plus one; none for other directions.
int AreaLines(const tagSCAN_AREA* area, bool planar) {
    if (area->nKind == SCAN_AREA_POINT || !CAreaBox(area).HasSecondCorner())
        return 1;
    switch (area->nDirection) {
    case 1:
    case 2:
    case 3:
        return CeilLines(area->y1, area->y2, area->nPitchY, true);
    case 4:
    case 8:
        return planar ? 0 : CeilLines(area->y1, area->y2, area->nPitchY, false);
    case 16:
    case 32:
    case 48:
        return planar ? CeilLines(area->x1, area->x2, area->nPitchX, true) : 0;
    default:
        return 0;
    }
}

int FirstDirection(int scanDir, std::initializer_list<int> order) {
    for (int bit : order) {
        if (scanDir & bit)
            return bit;
    }
    return 1;
}

int OneMillimetre(int resolution) {
    return RoundHalfAway(resolution * QRN_INCH_PER_MM);
}

// A block of one box area over the machine limits; the area is areaSize
// bytes (the A/C angles, when there, are 0).
std::vector<int32_t> OneAreaBlock(const tagSCANMODEINFO& r, int areaSize, int pitchX, int pitchY,
                                  int direction, int kind) {
    std::vector<int32_t> words(static_cast<size_t>(kHeaderSize + areaSize) / 4, 0);
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(words.data());
    header->nSize = kHeaderSize + areaSize;
    header->nAreas = 1;
    auto* area = reinterpret_cast<tagSCAN_AREA*>(words.data() + kHeaderSize / 4);
    area->nSize = areaSize;
    area->nPitchX = pitchX;
    area->nPitchY = pitchY;
    area->nDirection = direction;
    area->nKind = kind;
    area->x1 = r.HardClip[0];
    area->y1 = r.HardClip[1];
    area->z1 = r.HardClip[2];
    area->x2 = r.HardClip[3];
    area->y2 = r.HardClip[4];
    area->z2 = r.HardClip[5];
    return words;
}

// Lower corners raised to the limits; the upper corners of boxes (nKind 2)
// lowered to them.
void ClampCorners(tagSCAN_AREA* area, const tagSCANMODEINFO& r, bool orderBox) {
    CAreaBox box(area);
    const bool clampUpper = area->nKind == SCAN_AREA_BOX && box.HasSecondCorner();
    for (int axis = 0; axis < 3; ++axis) {
        box.lo[axis] = std::max(box.lo[axis], r.HardClip[axis]);
        if (!clampUpper)
            continue;
        box.hi[axis] = std::min(box.hi[axis], r.HardClip[axis + 3]);
        if (orderBox && box.hi[axis] < box.lo[axis])
            std::swap(box.lo[axis], box.hi[axis]);
    }
    box.StoreTo(area);
}

} // namespace

// --- rotary ---

void CScanParamRotary::BuildDefault() {
    const tagSCANMODEINFO& r = R();
    const int turn = r.HardClip[3];
    const int fifths = turn / 5;
    const int pitchX = fifths != 0 ? turn / fifths : std::max(turn, 1);
    TakeBlock(OneAreaBlock(r, kBoxAreaSize, pitchX, OneMillimetre(r.Resolution[1]),
                           FirstDirection(r.ScanDir, {1, 2, 16, 32, 4, 8, 128}), SCAN_AREA_BOX));
}

BOOL CScanParamRotary::Clip() {
    const tagSCANMODEINFO& r = R();
    const int start = r.HardClip[0];
    const int end = r.HardClip[3];
    for (int i = 0; i < GetAreaCount(); ++i)
        ClampCorners(GetArea(i), r, false);
    for (int i = 0; i < GetAreaCount(); ++i) {
        tagSCAN_AREA* area = GetArea(i);
        if (area->nKind <= SCAN_AREA_POINT || !CAreaBox(area).HasSecondCorner())
            continue;
        // The end of the turn is its start: stored as the start, unless the
        // area is the whole turn.
        if (area->x1 == start && area->x2 == end)
            continue;
        if (area->x1 == end)
            area->x1 = start;
        else if (area->x2 == end)
            area->x2 = start;
    }
    RecountLines();
    return TRUE;
}

int CScanParamRotary::CountLines(const tagSCAN_AREA* area) {
    return AreaLines(area, false);
}

// --- planar ---

void CScanParamPlanar::BuildDefault() {
    const tagSCANMODEINFO& r = R();
    const bool ac = HasACUnit(r);
    const int areaSize = ac ? SCAN_AREA_AC_SIZE : kBoxAreaSize;
    std::vector<int32_t> words = OneAreaBlock(
        r, areaSize, OneMillimetre(r.Resolution[0]), OneMillimetre(r.Resolution[1]),
        FirstDirection(r.ScanDir, {1, 2, 16, 32}), ac ? SCAN_AREA_AC_KIND : SCAN_AREA_BOX);
    auto header = [&words] { return reinterpret_cast<tagSCAN_PARAM*>(words.data()); };
    header()->bZUpper = r.AxisRotReso;
    if (r.RotateAxis != 0) {
        const int surfaceStep = r.AxisRotReso / DEFAULT_SURFACES;
        const int cStep = r.ACUnit[AC_C_STEPS_PER_TURN] / DEFAULT_SURFACES;
        header()->bZUpper = surfaceStep;
        const std::vector<int32_t> first(words.begin() + kHeaderSize / 4, words.end());
        for (int i = 1; i < DEFAULT_SURFACES; ++i)
            words.insert(words.end(), first.begin(), first.end());
        header()->nSize = kHeaderSize + DEFAULT_SURFACES * areaSize;
        header()->nAreas = DEFAULT_SURFACES;
        for (int i = 0; i < DEFAULT_SURFACES; ++i) {
            auto* area = reinterpret_cast<tagSCAN_AREA*>(reinterpret_cast<BYTE*>(words.data()) +
                                                         kHeaderSize + i * areaSize);
            if (ac)
                SetAreaACAngles(area, 0, i * cStep);
            else
                area->nSurfaceAngle = i * surfaceStep;
        }
    }
    TakeBlock(std::move(words));
}

BOOL CScanParamPlanar::Clip() {
    for (int i = 0; i < GetAreaCount(); ++i)
        ClampCorners(GetArea(i), R(), true);
    RecountLines();
    return TRUE;
}

int CScanParamPlanar::CountLines(const tagSCAN_AREA* area) {
    return AreaLines(area, true);
}

CScanParam* CreateQRNScanParam(CScanModeInfo* mode) {
    if (mode == nullptr)
        return nullptr;
    // The coordinate system as the machine gave it: the converted record
    // has made planar axes rectangular.
    switch (mode->GetRead().CoordSys[0]) {
    case ROTARY:
        return new CScanParamRotary(mode);
    case PLANAR:
        return new CScanParamPlanar(mode);
    default:
        return nullptr;
    }
}
