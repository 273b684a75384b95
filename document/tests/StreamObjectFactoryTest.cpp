/*
 * Builds a binary stream in memory: a version header, then four blocks opened by different tags,
 * each with a small vertex section. It loads the stream through CVekFileIO with
 * CScanObjectFactory. The check is that each block yields, in order, an object of the expected
 * type name.
 */
#include "document/stream/StreamObjectFactory.h"
#include "document/stream/VekFileIO.h"
#include "document/tests/BinaryBuilder.h"
#include "document/tests/MemoryStream.h"
#include "model/objects/3DObject.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ScanObjectFactory, EveryBlockOfAStreamBecomesItsModelClass) {
    BinaryBuilder b = BinaryBuilder::WithPrefix();
    b.StartOfVersion(310).Tag("HDR{").Tag("}HDR");
    const std::pair<const char*, int32_t> blocks[] = {
        {"RSC{", 0}, {"RSC{", 1}, {"LSC{", 0}, {"PSC{", 0}};
    for (const auto& [open, a] : blocks) {
        // The word after CDSS separates the two RSC{ blocks: 0 gives a RECT and 1 gives a ROTARY.
        b.Tag(open).Tag("CDSS").Words({a, 0}).Tag("VRT{").Words({1, 83, 86, 1, 2, 3});
        b.Tag("}VRT").Tag("}RSC");
    }
    b.Tag("NAME").Words({0});
    MemoryReader reader(b.Get());
    ScanStreamSettings settings;
    CScanObjectFactory factory;
    CVekFileIO stream(&reader.io(), &settings, &factory);
    ScanObjectList objects;
    ASSERT_TRUE(stream.Load(objects));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_STREQ(objects[0]->GetTypeName(), "RECT");
    EXPECT_STREQ(objects[1]->GetTypeName(), "ROTARY");
    EXPECT_STREQ(objects[2]->GetTypeName(), "LINE");
    EXPECT_STREQ(objects[3]->GetTypeName(), "POINT");
    // The block opened by PSC{ also sets the object's scan kind to 2.
    EXPECT_EQ(objects[3]->m_header.nScanKind, 2);
}

} // namespace
