/*
 * Forwards each model call to the matching CGLViewVertex method, so that only this file includes
 * the view engine's vertex header.
 */
#include "model/display/DisplayVertex.h"

#include "viewengine/buffers/GLViewVertex.h"

POINT DisplayVertexPixel(CGLViewVertex* pView, int screen) {
    // The caller gets a copy of the pixel the view vertex points to.
    return *pView->GetPixel(screen);
}

void DisplayVertexSetSelected(CGLViewVertex* pView, BOOL bSelected) {
    pView->SetSelected(bSelected);
}

VECTORF DisplayVertexTransformed(const CGLViewVertex* pView) {
    const float* t = pView->GetTransformed();
    return VECTORF(t[0], t[1], t[2]);
}

void DisplayVertexSetUserData(CGLViewVertex* pView, void* pUserData) {
    pView->SetUserData(pUserData);
}
