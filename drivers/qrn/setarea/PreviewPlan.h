// The numbers of the family-QRN dialogs' preview scan: a coarse scan of
// mode 0 over the full turn that shows the object in the view and sets the
// top of the edited areas just above it. What the preview scans (one
// helical area over the whole turn of mode 0 at the height of the edited
// area, at least 8 mm high), how many lines it delivers, the height the
// areas get at its end, and the text of the dialogs' time estimate.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/strings/String.h"

#include <cstdint>
#include <vector>

// Which coordinate of an area the preview's lines advance along, by the
// dialog mode's ScanDir: the height y (bits 1, 2), x (bits 16, 32) or none.
enum class PreviewAxis { Y, X, NONE };
PreviewAxis PreviewAxisOf(const tagSCANMODEINFO& mode);

// Millimetres as steps of an axis of the resolution (steps per inch),
// truncated.
int TruncatedMillimetreSteps(int resolution, int millimetres);

// Lowest height of the preview (8 mm) and the room left above the object
// when the preview ends on empty lines (5 mm).
constexpr int PREVIEW_LEAST_HEIGHT_MM = 8;
constexpr int PREVIEW_HEADROOM_MM = 5;
// Consecutive empty lines that end a preview.
constexpr int PREVIEW_EMPTY_LINES = 3;
// Divisions of the full turn the preview scans (1.8 degrees).
constexpr int PREVIEW_TURN_DIVISIONS = 200;

// The block of the preview scan, as int32 words: the edited block's header
// with one area, the edited block's first area at least 8 mm high (kept
// within the dialog mode's limits) scanned helically (direction 4) over
// mode 0's whole turn at a 200th of the turn and 8 mm of height per turn.
// Both pitches are at least 1 step. Empty when the edited block has no area.
std::vector<int32_t> MakePreviewBlock(const tagSCANMODEINFO& dialogMode,
                                      const tagSCANMODEINFO& mode0, const tagSCAN_PARAM& edited);

// The lines a preview of the block delivers (no + 1 per area), counted along
// the dialog mode's axis; 0 for no axis or a pitch that is not positive.
int ExpectedPreviewLines(const tagSCANMODEINFO& dialogMode, const tagSCAN_PARAM& block);
// The height the preview starts from: the first area's y1 (or x1), else 0.
int PreviewStartTop(const tagSCANMODEINFO& dialogMode, const tagSCAN_PARAM& block);
// The top after empty lines: 5 mm above the last height with data, never
// above the dialog mode's HardClip y2.
int TopAboveObject(const tagSCANMODEINFO& dialogMode, int top);
// Every area of the block ends at height h along the dialog mode's axis
// (y2, or x2), its start lowered to h when it was above.
void SetAreasTop(const tagSCANMODEINFO& dialogMode, tagSCAN_PARAM* block, int h);

// The estimate text: string 104 ("%1 min.") with "< 1" below 60 seconds,
// else the whole minutes rounded up ("2" for 61); the string's own blank
// parts the number from the unit.
CString FormatEstimatedTime(int seconds);
