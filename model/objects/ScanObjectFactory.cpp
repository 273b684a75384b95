/*
 * Decides how a scan object is made. An installed maker takes every request; otherwise the class
 * itself is made through MakeIfConcrete, which yields null for a class that is still abstract. The
 * maker is one global pointer shared by all calls. SetScanObjectMaker returns the previous maker
 * so that a caller can put it back. ScanObjectClassOfType maps stored type names back to classes.
 */
#include "model/objects/ScanObjectFactory.h"

#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"
#include "model/objects/RotaryObject.h"

#include <cstring>
#include <type_traits>

namespace {

ScanObjectMaker g_maker = nullptr;

template <typename T> C3DObject* MakeIfConcrete() {
    // With if constexpr, the new expression is never compiled for an abstract T.
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else {
        return new T;
    }
}

} // namespace

C3DObject* NewScanObject(ScanObjectClass cls) {
    if (g_maker != nullptr) {
        // The maker decides even for concrete classes, and a null from it is passed on.
        return g_maker(cls);
    }
    switch (cls) {
    case ScanObjectClass::Plane:
        return MakeIfConcrete<C3DRectObject>();
    case ScanObjectClass::Rotary:
        return MakeIfConcrete<C3DRotaryObject>();
    case ScanObjectClass::Line:
        return MakeIfConcrete<C3DLineObject>();
    case ScanObjectClass::Point:
        return MakeIfConcrete<C3DPointObject>();
    case ScanObjectClass::PolyMesh:
        return MakeIfConcrete<C3DPolyMeshObject>();
    }
    // Reached only for a value outside the listed classes.
    return nullptr;
}

ScanObjectMaker SetScanObjectMaker(ScanObjectMaker maker) {
    ScanObjectMaker before = g_maker;
    g_maker = maker;
    return before;
}

bool ScanObjectClassOfType(const char* typeName, ScanObjectClass* pClass) {
    static const struct {
        const char* name;
        ScanObjectClass cls;
    } kTypes[] = {{"RECT", ScanObjectClass::Plane},
                  {"ROTARY", ScanObjectClass::Rotary},
                  {"LINE", ScanObjectClass::Line},
                  {"POINT", ScanObjectClass::Point},
                  {"POLYMESH", ScanObjectClass::PolyMesh}};
    for (const auto& type : kTypes) {
        // A null name never matches, and pClass is written only on a match.
        if (typeName != nullptr && std::strcmp(typeName, type.name) == 0) {
            *pClass = type.cls;
            return true;
        }
    }
    return false;
}
