// The steps every scan object takes when it hands itself to the view engine:
// linking a vertex to the display vertex that shows it, showing a row as
// polylines of its runs of valid points, and the settings each buffer takes
// from its object before it is inserted into the buffer control.
#pragma once

#include "platform/core/Types.h"

class C3DObject;
class CFacet;
class CVertex;
class CVertexArray;
class CVertexPtrArray;
class IGLViewVertexBuffer;
class IGLViewVertexBufferCtrl;

// Buffer types of the buffer control's CreateBuffer.
constexpr int DISPLAY_POINTS = 0;
constexpr int DISPLAY_SEGMENTS = 1;
constexpr int DISPLAY_POLYLINE = 2;
constexpr int DISPLAY_POLYGONS = 3;

// Starts a BuildDisplay: FALSE (nothing to do) when the object's rebuild flag
// is clear; otherwise the flag is cleared and TRUE returned.
BOOL BeginDisplayRebuild(C3DObject& object);

// Hands the vertex over as display vertex j: the display vertex shows the
// vertex's world position, carries the vertex as its user pointer and its
// selection; the vertex keeps the display vertex and takes j as its number.
void HandOverVertex(IGLViewVertexBuffer* pBuffer, int j, CVertex& vertex);

// Hands the listed vertices over as display vertices 0, 1, ...
void HandOverVertices(IGLViewVertexBuffer* pBuffer, const CVertexPtrArray& list);

// Model matrix and material of the object, the active flag, the object's
// visible flag when bSetVisible; then the buffer is appended to the control.
void InsertObjectBuffer(IGLViewVertexBufferCtrl* pCtrl, IGLViewVertexBuffer* pBuffer,
                        C3DObject& object, BOOL bActive, BOOL bSetVisible);

// Hands the facet over as polygon index: its corners' vertex numbers, closed,
// with the facet as user pointer.
void SetFacetIndex(IGLViewVertexBuffer* pBuffer, int index, CFacet& facet);

// Shows each run of at least two consecutive valid vertices of the row as one
// polyline buffer (a single valid vertex shows nothing). When a buffer cannot
// be made, the rest of the row is skipped.
void ShowValidRuns(IGLViewVertexBufferCtrl* pCtrl, CVertexArray& row, C3DObject& object,
                   BOOL bSetVisible);
