/*
 * Forwards calls on display vertices to their methods: a screen's pixel, selection, the
 * transformed position as a vector, and user data. Each wrapper turns off the sanitizer's vptr
 * type check.
 */
#include "model/DisplayVertex.h"

#include "viewengine/GLViewVertex.h"

#define SKAVO_NO_TYPE_CHECK __attribute__((no_sanitize("vptr")))

SKAVO_NO_TYPE_CHECK POINT DisplayVertexPixel(CGLViewVertex* pView, int screen) {
    return *pView->GetPixel(screen);
}

SKAVO_NO_TYPE_CHECK void DisplayVertexSetSelected(CGLViewVertex* pView, BOOL bSelected) {
    pView->SetSelected(bSelected);
}

SKAVO_NO_TYPE_CHECK VECTORF DisplayVertexTransformed(const CGLViewVertex* pView) {
    const float* t = pView->GetTransformed();
    return VECTORF(t[0], t[1], t[2]);
}

SKAVO_NO_TYPE_CHECK void DisplayVertexSetUserData(CGLViewVertex* pView, void* pUserData) {
    pView->SetUserData(pUserData);
}
