/*
 * Gives the stream code its access to the model's scan objects. It chooses and creates the object
 * a block names, and reaches a surface's border rows, facets, vertices and sub-scans. It also
 * converts a scan area to and from the stream's six words, and counts the vertices an object and
 * its sub-scans hold.
 */
#include "document/stream/StreamObjects.h"

#include "model/objects/RectObject.h"
#include "platform/core/Exceptions.h"

namespace {

// The class of a block with coordinate systems a and b; false when none takes them.
bool ClassForBlock(StreamBlock block, int32_t a, int32_t b, StreamObjectClass& objectClass) {
    switch (block) {
    case StreamBlock::Surface:
        // A surface is a plane when both coordinate systems are 0 and rotary when either one is 1.
        // Any other pair, such as 2 and 0, has no class, and NewStreamObject then returns nullptr.
        if (a == 0 && b == 0) {
            objectClass = StreamObjectClass::Plane;
            return true;
        }
        if (a == 1 || b == 1) {
            objectClass = StreamObjectClass::Rotary;
            return true;
        }
        return false;
    case StreamBlock::Line:
        objectClass = StreamObjectClass::Line;
        return true;
    case StreamBlock::Point:
        objectClass = StreamObjectClass::Point;
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<C3DObject> NewStreamObject(IScanObjectFactory& factory, StreamBlock block,
                                           int32_t a, int32_t b) {
    StreamObjectClass objectClass;
    if (!ClassForBlock(block, a, b, objectClass))
        return nullptr;
    std::unique_ptr<C3DObject> object = factory.NewObject(objectClass);
    // The header fields are set after Reset, so they keep the block's values. nScanKind holds the
    // block's enumerator, which SetStreamArea compares with the point block.
    object->Reset();
    object->m_header.nScanKind = static_cast<int32_t>(block);
    object->m_header.nCoordSys[0] = a;
    object->m_header.nCoordSys[1] = b;
    return object;
}

std::unique_ptr<C3DRectObject> NewStreamPlane(IScanObjectFactory& factory) {
    std::unique_ptr<C3DObject> object = factory.NewObject(StreamObjectClass::Plane);
    auto* plane = dynamic_cast<C3DRectObject*>(object.get());
    if (!plane)
        AfxThrowArchiveException(CArchiveException::generic);
    // Ownership moves from object to result without a second delete. When the factory gives no
    // plane, object still owns its result and frees it as the exception leaves.
    object.release();
    std::unique_ptr<C3DRectObject> result(plane);
    result->Reset();
    return result;
}

C3DRectObject* AsSurface(C3DObject* object) {
    return dynamic_cast<C3DRectObject*>(object);
}

const C3DRectObject* AsSurface(const C3DObject* object) {
    return dynamic_cast<const C3DRectObject*>(object);
}

bool IsSubScanLayout(const C3DRectObject& surface) {
    const tagSCAN_HEADER& header = surface.m_header;
    // A sub-scan layout is an added surface with plain coordinates on both axes and no rotation
    // axis.
    return surface.GetKind() == OBJECT_KIND_ADDED && header.nCoordSys[0] == 0 &&
           header.nCoordSys[1] == 0 && header.nRotateAxis == 0;
}

void SetBorderRow(C3DRectObject& surface, int index, CVertexArray& row) {
    surface.m_borderRows[index].Copy(row);
}

void BuildSubScanBorders(C3DRectObject& surface) {
    surface.BuildStitchBorders(nullptr);
}

const CVertexArray& GetBorderRow(const C3DRectObject& surface, int index) {
    return surface.m_borderRows[index];
}

CFacetArray& SurfaceFacets(C3DRectObject& surface) {
    return surface.m_facets;
}

void CollectSurfaceVertices(C3DRectObject& surface, CVertexPtrArray& list) {
    // Counted first: the list is allocated once at its final size.
    list.SetSize(0, surface.CollectVertices(nullptr, FALSE, FALSE));
    surface.CollectVertices(&list, FALSE, FALSE);
}

CVertex* ContiguousSurfaceVertices(C3DRectObject& surface, INT_PTR& count) {
    CVertex* first = nullptr;
    const CVertex* next = nullptr;
    // Rows are checked in reading order, grid rows before border rows, and empty rows are skipped.
    // Example: rows of 3 and 2 points, where the second row starts at first + 3, give first and a
    // count of 5. When every row is empty, the result is nullptr with a count of 0. After a break,
    // count holds only the rows before it.
    count = 0;
    // False when the row does not start where the rows before it end.
    const auto follows = [&](CVertexArray& row) {
        if (row.IsEmpty())
            return true;
        if (first == nullptr)
            first = row.GetData();
        else if (row.GetData() != next)
            return false;
        next = row.GetData() + row.GetSize();
        count += row.GetSize();
        return true;
    };
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        if (!follows(*surface.m_grid[r]))
            return nullptr;
    }
    for (CVertexArray& row : surface.m_borderRows) {
        if (!follows(row))
            return nullptr;
    }
    return first;
}

int SubScanCount(const C3DRectObject& surface) {
    return static_cast<int>(surface.m_subScans.size());
}

C3DRectObject* SubScanAt(const C3DRectObject& surface, int index) {
    return surface.m_subScans[static_cast<size_t>(index)];
}

std::array<int32_t, 6> StreamAreaWords(const tagSCAN_AREA& area) {
    if (area.nAreaForm == SCAN_AREA_POINT)
        return {area.x1, area.y1, area.z1, area.x1, area.y1, area.z1};
    return {area.x1, area.y1, area.z1, area.x2, area.y2, area.z2};
}

void SetStreamArea(C3DObject& object, const std::array<int32_t, 6>& words) {
    tagSCAN_AREA* area = object.GetAreaParam();
    if (!area)
        return;
    area->x1 = words[0];
    area->y1 = words[1];
    area->z1 = words[2];
    if (object.m_header.nScanKind == static_cast<int32_t>(StreamBlock::Point))
        return;
    area->x2 = words[3];
    area->y2 = words[4];
    area->z2 = words[5];
}

int CountStreamVertices(C3DObject* object) {
    // Recurses, so sub-scans of sub-scans are counted too.
    int count = object->CollectVertices(nullptr, FALSE, FALSE);
    if (const C3DRectObject* surface = AsSurface(object)) {
        for (int i = 0; i < SubScanCount(*surface); ++i)
            count += CountStreamVertices(SubScanAt(*surface, i));
    }
    return count;
}
