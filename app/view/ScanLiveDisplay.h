// Rules of the live display while a scan runs: when the view fits the data
// to the window after a line, and the faded look of finished objects in the
// fast display.
#pragma once

#include "platform/core/Types.h"

struct tagGLVIEW_MATERIAL;

// After a line: bFast the fast display (only the newest row added), nFitCount
// the number of lines so far on which the displayed vertex total grew
// (counting this one), bFitToScreen the "FitToScrnScan" preference. The fast
// display fits on the line of the first growth and on the lines without
// growth that follow it; the plain display on every line until the total has
// grown on three lines.
BOOL ScanLineFitsView(BOOL bFast, int nFitCount, BOOL bFitToScreen);

// From this count on, ScanLineFitsView answers alike for every greater one:
// the view counts the lines with growth up to it and no further.
constexpr int SCAN_FIT_COUNT_SETTLED = 3;

// The alpha of all five colours of the material.
void SetMaterialAlpha(tagGLVIEW_MATERIAL& material, float alpha);
