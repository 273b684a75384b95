// How the scan-data stream meets the scan-object classes: which class a block
// creates, and the surface-only parts it reads and writes.
#pragma once

#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <memory>

class C3DObject;
struct tagSCAN_AREA;
class C3DRectObject;
class CFacetArray;
class CVertex;
class CVertexArray;
class CVertexPtrArray;

// Block kinds in the order of the header's scan kind: surface, line, point.
enum class StreamBlock { Surface = 0, Line = 1, Point = 2 };

// The scan-object classes a stream creates.
enum class StreamObjectClass { Plane, Rotary, Line, Point };

// Makes the objects a stream reads: the owner of the objects (the document's
// container) chooses the concrete classes, for example ones that can build
// their display.
class IScanObjectFactory {
public:
    virtual ~IScanObjectFactory() = default;
    // A new object of the class: a C3DRectObject for Plane, a C3DRotaryObject
    // for Rotary, a C3DLineObject or C3DPointObject for Line and Point.
    virtual std::unique_ptr<C3DObject> NewObject(StreamObjectClass objectClass) = 0;
};

constexpr int BORDER_ROWS = 4;

// A reset object for a block with coordinate systems a and b, its scan kind
// and coordinate systems set; null when no class takes the pair (surfaces
// take 0/0 as plane, a or b = 1 as rotary).
std::unique_ptr<C3DObject> NewStreamObject(IScanObjectFactory& factory, StreamBlock block,
                                           int32_t a, int32_t b);
// A reset plane surface.
std::unique_ptr<C3DRectObject> NewStreamPlane(IScanObjectFactory& factory);

// The object as a surface (plane or rotary), or null.
C3DRectObject* AsSurface(C3DObject* object);
const C3DRectObject* AsSurface(const C3DObject* object);

// A surface of this layout stores its last four rows as its border rows: a
// plane (coordinate systems 0, 0, no rotate axis) of kind 1.
bool IsSubScanLayout(const C3DRectObject& surface);
// Replaces border row index with the row's vertices.
void SetBorderRow(C3DRectObject& surface, int index, CVertexArray& row);
// Border links of a surface whose border rows were read (no parent yet).
void BuildSubScanBorders(C3DRectObject& surface);
// The border row's vertices.
const CVertexArray& GetBorderRow(const C3DRectObject& surface, int index);

CFacetArray& SurfaceFacets(C3DRectObject& surface);
// Every vertex of the surface in reading order: grid rows, then border rows.
void CollectSurfaceVertices(C3DRectObject& surface, CVertexPtrArray& list);
// The first of the surface's vertices in reading order when they all lie one
// after the other in memory, as the stream's row reader stores them, and
// their count; null when they do not or there are none.
CVertex* ContiguousSurfaceVertices(C3DRectObject& surface, INT_PTR& count);

// Number of sub-scans and the sub-scan at an index.
int SubScanCount(const C3DRectObject& surface);
C3DRectObject* SubScanAt(const C3DRectObject& surface, int index);

// The six area words of a stream: x1, y1, z1, x2, y2, z2; a single-point area
// repeats its point.
std::array<int32_t, 6> StreamAreaWords(const tagSCAN_AREA& area);
// Sets the object's area from the six words; a point object keeps its point
// and ignores the second three.
void SetStreamArea(C3DObject& object, const std::array<int32_t, 6>& words);

// Every vertex of the object and its sub-scans, valid or not.
int CountStreamVertices(C3DObject* object);
