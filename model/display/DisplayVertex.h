// The calls the scan model makes on display vertices of the view engine.
//
// The model only reaches display vertices through pointers the view engine
// handed it; it never makes one.
#pragma once

#include "platform/core/Types.h"
#include "platform/geometry/Vector.h"

class CGLViewVertex;

// Pixel position of the display vertex on the screen.
POINT DisplayVertexPixel(CGLViewVertex* pView, int screen);
// Shows the display vertex selected or not.
void DisplayVertexSetSelected(CGLViewVertex* pView, BOOL bSelected);
// Position after the buffer's model matrix.
VECTORF DisplayVertexTransformed(const CGLViewVertex* pView);
// Points the display vertex's user data at the vertex that now stands for it.
void DisplayVertexSetUserData(CGLViewVertex* pView, void* pUserData);
