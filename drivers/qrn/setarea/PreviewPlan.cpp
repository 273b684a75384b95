/*
 * Builds the block of the family-QRN preview scan, counts the lines it should deliver, and moves
 * the edited areas' tops afterwards. MakePreviewBlock copies the edited header and first area into
 * a one-area block. ExpectedPreviewLines and PreviewStartTop read a block along the axis that
 * PreviewAxisOf picks from the dialog mode. TopAboveObject and SetAreasTop turn the height where
 * data ended into the areas' new tops.
 */
#include "drivers/qrn/setarea/PreviewPlan.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/QRNRecords.h"
#include "stringids/QRNDrvStringIds.h"

#include <algorithm>
#include <cstring>

namespace {

// The exact factor is truncated for heights; the rounded factor is used for the helical pitch.
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kInchesPerMillimetreRounded = 0.03937008;
constexpr int kSecondsPerMinute = 60;

// ceil(extent / pitch) for a positive pitch, 0 otherwise.
int CeilLines(int64_t extent, int pitch) {
    if (pitch <= 0 || extent <= 0) {
        return 0;
    }
    // For example, an extent of 10 with a pitch of 4 gives 3.
    return static_cast<int>((extent + pitch - 1) / pitch);
}

} // namespace

PreviewAxis PreviewAxisOf(const tagSCANMODEINFO& mode) {
    // The first-axis bits are tested first, so a mode with both sets of bits counts as Y.
    if (mode.ScanDir & DIR_ALONG_FIRST) {
        return PreviewAxis::Y;
    }
    if (mode.ScanDir & DIR_ALONG_SECOND) {
        return PreviewAxis::X;
    }
    return PreviewAxis::NONE;
}

int TruncatedMillimetreSteps(int resolution, int millimetres) {
    // For example, 1000 steps per inch times 8 mm gives 314.96, which is truncated to 314.
    return static_cast<int>(resolution * millimetres * kInchesPerMillimetre);
}

std::vector<int32_t> MakePreviewBlock(const tagSCANMODEINFO& dialogMode,
                                      const tagSCANMODEINFO& mode0, const tagSCAN_PARAM& edited) {
    const tagSCAN_AREA* first = ScanParamAreaAt(&edited, edited.nSize, 0);
    if (edited.nAreas < 1 || first == nullptr) {
        return {};
    }
    tagSCAN_AREA area{};
    // The copy is at most the smaller of the stored area size and this struct. Fields a shorter
    // stored area lacks stay zero, and nSize is then set to this struct's size.
    std::memcpy(&area, first, static_cast<size_t>(std::min<int32_t>(first->nSize, sizeof area)));
    area.nSize = sizeof area;
    // At least 8 mm along the lines' axis, within the limits.
    const PreviewAxis axis = PreviewAxisOf(dialogMode);
    if (axis != PreviewAxis::NONE) {
        const bool alongY = axis == PreviewAxis::Y;
        int32_t& lo = alongY ? area.y1 : area.x1;
        int32_t& hi = alongY ? area.y2 : area.x2;
        const int least = TruncatedMillimetreSteps(dialogMode.Resolution[alongY ? 1 : 0],
                                                   PREVIEW_LEAST_HEIGHT_MM);
        const int limit = dialogMode.HardClip[alongY ? 4 : 3];
        // If lengthening the area pushes its top past the limit, the whole area is shifted down to
        // end at the limit. With a least height of 314, lo 1000 and limit 1200, the result is lo
        // 886 and hi 1200.
        if (static_cast<int64_t>(hi) - lo < least) {
            hi = lo + least;
            if (hi > limit) {
                hi = limit;
                lo = limit - least;
            }
        }
    }
    area.nDirection = DIR_HELICAL;
    // The edited x range is replaced by mode 0's whole turn.
    area.x1 = mode0.HardClip[0];
    area.x2 = mode0.HardClip[3];
    // A mode of fewer steps per turn than divisions still moves.
    area.nPitchX = std::max(1, mode0.Resolution[0] / PREVIEW_TURN_DIVISIONS);
    // For example, a resolution of 1000 gives 314.96, which rounds to 315, while the least height
    // above truncates to 314.
    area.nPitchY =
        std::max(1, RoundHalfAway(static_cast<long double>(mode0.Resolution[1]) *
                                  PREVIEW_LEAST_HEIGHT_MM * kInchesPerMillimetreRounded));

    // The header is copied and only its size and area count are overwritten; the one area follows
    // it directly.
    std::vector<int32_t> block((sizeof(tagSCAN_PARAM) + sizeof area) / sizeof(int32_t));
    tagSCAN_PARAM header = edited;
    header.nSize = static_cast<int32_t>(block.size() * sizeof(int32_t));
    header.nAreas = 1;
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header / sizeof(int32_t), &area, sizeof area);
    return block;
}

int ExpectedPreviewLines(const tagSCANMODEINFO& dialogMode, const tagSCAN_PARAM& block) {
    const PreviewAxis axis = PreviewAxisOf(dialogMode);
    int lines = 0;
    // The walk stops at the first area that ScanParamAreaAt cannot locate within nSize.
    for (int i = 0; i < block.nAreas; ++i) {
        const tagSCAN_AREA* area = ScanParamAreaAt(&block, block.nSize, i);
        if (area == nullptr) {
            break;
        }
        if (axis == PreviewAxis::Y) {
            // For example, an extent of 315 with a pitch of 315 counts as 1 line.
            lines += CeilLines(static_cast<int64_t>(area->y2) - area->y1, area->nPitchY);
        } else if (axis == PreviewAxis::X) {
            lines += CeilLines(static_cast<int64_t>(area->x2) - area->x1, area->nPitchX);
        }
    }
    return lines;
}

int PreviewStartTop(const tagSCANMODEINFO& dialogMode, const tagSCAN_PARAM& block) {
    const tagSCAN_AREA* first = ScanParamAreaAt(&block, block.nSize, 0);
    if (first == nullptr) {
        return 0;
    }
    switch (PreviewAxisOf(dialogMode)) {
    case PreviewAxis::Y:
        return first->y1;
    case PreviewAxis::X:
        return first->x1;
    default:
        return 0;
    }
}

int TopAboveObject(const tagSCANMODEINFO& dialogMode, int top) {
    const int64_t raised = static_cast<int64_t>(top) +
                           TruncatedMillimetreSteps(dialogMode.Resolution[1], PREVIEW_HEADROOM_MM);
    return static_cast<int>(std::min<int64_t>(dialogMode.HardClip[4], raised));
}

void SetAreasTop(const tagSCANMODEINFO& dialogMode, tagSCAN_PARAM* block, int h) {
    const PreviewAxis axis = PreviewAxisOf(dialogMode);
    if (axis == PreviewAxis::NONE) {
        return;
    }
    for (int i = 0; i < block->nAreas; ++i) {
        tagSCAN_AREA* area = GetScanAreaAt(block, i);
        if (area == nullptr) {
            break;
        }
        int32_t& lo = axis == PreviewAxis::Y ? area->y1 : area->x1;
        int32_t& hi = axis == PreviewAxis::Y ? area->y2 : area->x2;
        // Lowering the start as well keeps lo at or below hi.
        hi = h;
        if (lo > h) {
            lo = h;
        }
    }
}

CString FormatEstimatedTime(int seconds) {
    CString minutes;
    if (seconds < kSecondsPerMinute) {
        minutes = "< 1";
    } else {
        // Minutes are rounded up: 61 seconds give 2, and 120 give 2.
        minutes.Format("%d", (seconds + kSecondsPerMinute - 1) / kSecondsPerMinute);
    }
    CString text;
    AfxFormatString1(text, IDS_QRN_MINUTES, minutes);
    return text;
}
