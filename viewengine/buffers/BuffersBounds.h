// The eye, NDC and pixel bounds of vertex buffers taken together, searched in
// their box trees (see ExtremeSearch.h): the values, and for NDC the
// transformed positions of the vertices with the extreme x and y, that a pass
// over every vertex of the buffers in order yields. The buffers are those
// that answer bounds queries, with their box trees brought up to date
// (CGLViewVertexBuffer::PrepareBoxTree). With reset the values start at the
// first vertex of the first buffer, else they extend the values given.
#pragma once

#include "platform/core/Types.h"

class C3DTransform;
class CGLViewVertexBuffer;

void GLViewSearchEyeBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                           float min[3], float max[3], BOOL reset);
// atMinX, atMaxX, atMinY and atMaxY may be null.
void GLViewSearchNDCBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                           float min[3], float max[3], float atMinX[3], float atMaxX[3],
                           float atMinY[3], float atMaxY[3], BOOL reset);
void GLViewSearchPixelBounds(CGLViewVertexBuffer* const* buffers, int count, C3DTransform* t,
                             POINT* min, POINT* max, BOOL reset);
