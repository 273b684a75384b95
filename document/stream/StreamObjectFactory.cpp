/*
 * Maps each stream object class to a new model object of the matching class. A value that names
 * none of the four enumerators gives nullptr.
 */
#include "document/stream/StreamObjectFactory.h"

#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"
#include "model/objects/RectObject.h"
#include "model/objects/RotaryObject.h"

std::unique_ptr<C3DObject> CScanObjectFactory::NewObject(StreamObjectClass objectClass) {
    switch (objectClass) {
    case StreamObjectClass::Plane:
        return std::make_unique<C3DRectObject>();
    case StreamObjectClass::Rotary:
        return std::make_unique<C3DRotaryObject>();
    case StreamObjectClass::Line:
        return std::make_unique<C3DLineObject>();
    case StreamObjectClass::Point:
        return std::make_unique<C3DPointObject>();
    }
    return nullptr;
}
