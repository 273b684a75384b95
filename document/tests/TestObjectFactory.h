// Scan objects for the stream tests and fuzz targets: surface classes made
// concrete without a display, and plain scan objects for line and point blocks.
#pragma once

#include "document/stream/StreamObjects.h"
#include "model/objects/RectObject.h"
#include "model/objects/RotaryObject.h"

#include <memory>

// Surface classes made concrete without a display: the stream tests build none.
template <typename Surface> class CDisplaylessSurface : public Surface {
public:
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
};
using CStreamTestRect = CDisplaylessSurface<C3DRectObject>;

// Makes displayless surfaces, and plain scan objects named "LINE" and "POINT"
// for line and point blocks.
class CTestObjectFactory : public IScanObjectFactory {
public:
    std::unique_ptr<C3DObject> NewObject(StreamObjectClass objectClass) override;
};

// The factory of the tests.
IScanObjectFactory& TestFactory();
