/*
 * Maps each stream object class to a new test object: displayless rectangles and rotaries, and one
 * plain object type for both lines and points, told apart only by its type name.
 */
#include "document/tests/TestObjectFactory.h"

#include "model/tests/TestObject.h"

std::unique_ptr<C3DObject> CTestObjectFactory::NewObject(StreamObjectClass objectClass) {
    switch (objectClass) {
    case StreamObjectClass::Plane:
        return std::make_unique<CStreamTestRect>();
    case StreamObjectClass::Rotary:
        return std::make_unique<CDisplaylessSurface<C3DRotaryObject>>();
    case StreamObjectClass::Line:
    case StreamObjectClass::Point: {
        auto object = std::make_unique<CTestObject>();
        object->typeName = objectClass == StreamObjectClass::Line ? "LINE" : "POINT";
        return object;
    }
    }
    // Reached only for a class value the switch does not list, which gives no object.
    return nullptr;
}

IScanObjectFactory& TestFactory() {
    static CTestObjectFactory factory;
    return factory;
}
