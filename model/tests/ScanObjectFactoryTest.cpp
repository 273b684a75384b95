// Scan objects made by class: the classes themselves once they are complete,
// an installed maker in their place, and the class of a stored type name.
#include "ScanBlocks.h"
#include "model/objects/ObjComplex.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

C3DObject* MakeNothing(ScanObjectClass) {
    return nullptr;
}

TEST(ScanObjectFactory, SurfaceAndMeshClassesAreMadeAsThemselves) {
    const struct {
        ScanObjectClass cls;
        const char* type;
    } cases[] = {{ScanObjectClass::Plane, "RECT"},
                 {ScanObjectClass::Rotary, "ROTARY"},
                 {ScanObjectClass::PolyMesh, "POLYMESH"}};
    for (const auto& c : cases) {
        std::unique_ptr<C3DObject> object(NewScanObject(c.cls));
        ASSERT_NE(object, nullptr) << c.type;
        EXPECT_STREQ(object->GetTypeName(), c.type);
        ScanObjectClass back;
        ASSERT_TRUE(ScanObjectClassOfType(c.type, &back));
        EXPECT_EQ(back, c.cls);
    }
    ScanObjectClass unused;
    EXPECT_FALSE(ScanObjectClassOfType("rect", &unused));
    EXPECT_FALSE(ScanObjectClassOfType(nullptr, &unused));
}

TEST(ScanObjectFactory, AnInstalledMakerReplacesTheClassesUntilRemoved) {
    const ScanObjectMaker before = SetScanObjectMaker(MakeNothing);
    EXPECT_EQ(NewScanObject(ScanObjectClass::Plane), nullptr);
    // A container whose objects cannot be made starts no scan.
    C3DObjComplex complex;
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3)});
    EXPECT_FALSE(complex.CreateScanObjects(&mode, block.Param()));
    EXPECT_EQ(complex.GetPendingCount(), 0);
    EXPECT_EQ(SetScanObjectMaker(before), MakeNothing);
    std::unique_ptr<C3DObject> plane(NewScanObject(ScanObjectClass::Plane));
    EXPECT_NE(plane, nullptr);
}

} // namespace
