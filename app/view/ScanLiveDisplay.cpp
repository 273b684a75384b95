/*
 * Pure helpers for the live scan display, with no state of their own.
 */
#include "app/view/ScanLiveDisplay.h"

#include "viewengine/engine/Records.h"

#include <initializer_list>

BOOL ScanLineFitsView(BOOL bFast, int nFitCount, BOOL bFitToScreen) {
    if (bFitToScreen) {
        return TRUE;
    }
    // With the preference off, a count of 3 gives FALSE in both modes.
    return bFast ? nFitCount == 1 : nFitCount <= 2;
}

void SetMaterialAlpha(tagGLVIEW_MATERIAL& material, float alpha) {
    for (float* colour : {material.colour, material.diffuse, material.specular, material.ambient,
                          material.emission}) {
        colour[3] = alpha;
    }
}
