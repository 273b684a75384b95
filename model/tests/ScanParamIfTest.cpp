// Editing a scan-parameter block: areas appended, overwritten, removed and
// cleared, the block's size and count words kept true, and the comparison of
// one area on another surface.
#include "model/scan/ScanParamIf.h"
#include "ScanBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const tagSCANMODEINFO MODE = ModeRecord(RECTANGULAR, RECTANGULAR);

TEST(ScanParamIf, ClearAreasKeepsOneAreaOfStorageAndTheNextAppendWritesInPlace) {
    ScanBlock source(0, {BoxArea(0, 0, 10, 10, 1, 11), BoxArea(20, 0, 30, 10, 1, 11),
                         BoxArea(40, 0, 50, 10, 1, 11)});
    CScanParamIf block(&MODE, source.Param(), 0, 0);
    ASSERT_EQ(block.GetBlock()->nSize, 32 + 3 * 56);

    tagSCAN_PARAM* cleared = block.ClearAreas();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->nAreas, 0);
    EXPECT_EQ(cleared->nSize, 32 + 56);

    const tagSCAN_PARAM* before = block.GetBlock();
    const tagSCAN_AREA fresh = BoxArea(5, 5, 9, 9, 2, 3);
    tagSCAN_PARAM* appended = block.AppendArea(&fresh);
    EXPECT_EQ(appended, before); // written over the kept storage
    EXPECT_EQ(appended->nAreas, 1);
    EXPECT_EQ(appended->nSize, 32 + 56);
    EXPECT_EQ(block.AreaAt(0)->x1, 5);
}

TEST(ScanParamIf, AppendRemoveAndSetKeepSizeAndCountTrueForMixedAreaSizes) {
    ScanBlock source(2, {PointArea(1, 2, 3)});
    CScanParamIf block(&MODE, source.Param(), 0, 0);
    const tagSCAN_AREA box = BoxArea(0, 0, 8, 8, 4, 3);
    ASSERT_NE(block.AppendArea(&box), nullptr);
    const tagSCAN_AREA point = PointArea(7, 8, 9);
    ASSERT_NE(block.AppendArea(&point), nullptr);
    EXPECT_EQ(block.GetBlock()->nAreas, 3);
    EXPECT_EQ(block.GetBlock()->nSize, 32 + 44 + 56 + 44);
    EXPECT_EQ(block.AreaAt(2)->x1, 7);

    // A box written over the first (point) area: the block grows around it.
    ASSERT_NE(block.SetArea(0, &box), nullptr);
    EXPECT_EQ(block.GetBlock()->nSize, 32 + 56 + 56 + 44);
    EXPECT_EQ(block.AreaAt(2)->z1, 9);

    ASSERT_NE(block.RemoveArea(1), nullptr);
    EXPECT_EQ(block.GetBlock()->nAreas, 2);
    EXPECT_EQ(block.GetBlock()->nSize, 32 + 56 + 44);
    EXPECT_EQ(block.AreaAt(1)->y1, 8);
    EXPECT_EQ(block.AreaAt(2), nullptr);
    EXPECT_EQ(block.RemoveArea(2), nullptr);
    EXPECT_EQ(block.RemoveArea(-1), nullptr);
}

TEST(ScanParamIf, RefusesAreasOfImpossibleSizeAndWalksOnlyInsideTheBlock) {
    ScanBlock source(0, {BoxArea(0, 0, 10, 10, 1, 11)});
    // The area claims to run past the end of the block.
    source.Words()[8] = 400;
    CScanParamIf block(&MODE, source.Param(), 0, 0);
    EXPECT_EQ(block.AreaAt(0), nullptr);
    EXPECT_EQ(block.RemoveArea(0), nullptr);

    tagSCAN_AREA bad = BoxArea(0, 0, 1, 1, 1, 1);
    bad.nSize = 6;
    EXPECT_EQ(block.AppendArea(&bad), nullptr);
    EXPECT_EQ(block.AppendArea(nullptr), nullptr);
}

TEST(ScanParamIf, ReplaceTakesACopyOfTheOtherBlock) {
    ScanBlock first(0, {BoxArea(0, 0, 10, 10, 1, 11)});
    ScanBlock second(1, {BoxArea(1, 1, 2, 2, 1, 2), BoxArea(3, 3, 4, 4, 1, 2)});
    CScanParamIf block(&MODE, first.Param(), 0, 0);
    tagSCAN_PARAM* replaced = block.Replace(second.Param());
    ASSERT_NE(replaced, nullptr);
    second.Param()->nScanKind = 7; // the held copy does not follow
    EXPECT_EQ(replaced->nScanKind, 1);
    EXPECT_EQ(replaced->nAreas, 2);
    EXPECT_EQ(block.AreaAt(1)->x1, 3);
}

// The held block's bytes, nSize of them.
std::vector<BYTE> BlockBytes(const CScanParamIf& block) {
    const auto* bytes = reinterpret_cast<const BYTE*>(block.GetBlock());
    return std::vector<BYTE>(bytes, bytes + block.GetBlockBytes());
}

// Many areas appended at once leave the bytes of the same areas appended one
// by one, from blocks of every start: cleared with storage kept, without
// areas, with areas and storage after them, with an area running past the
// end; among the areas some of impossible size and nulls.
TEST(ScanParamIf, AreasAppendedAtOnceLeaveTheBlockOfAppendsOneByOne) {
    struct Start {
        const char* what;
        ScanBlock block;
        bool clear;
    };
    ScanBlock withStorage(0, {BoxArea(0, 0, 10, 10, 1, 11), PointArea(1, 2, 3)});
    withStorage.Param()->nAreas = 1;
    ScanBlock broken(0, {BoxArea(0, 0, 10, 10, 1, 11)});
    broken.Words()[8] = 400;
    std::vector<Start> starts = {
        {"cleared",
         ScanBlock(
             0, {BoxArea(0, 0, 10, 10, 1, 11), BoxArea(20, 0, 30, 10, 1, 11), PointArea(4, 5, 6)}),
         true},
        {"header only", ScanBlock(2), false},
        {"areas and storage after them", withStorage, false},
        {"area past the end", broken, false},
    };
    tagSCAN_AREA odd = BoxArea(0, 0, 1, 1, 1, 1);
    odd.nSize = 6;
    std::vector<tagSCAN_AREA> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back(i % 3 == 1 ? PointArea(i, 2 * i, 3 * i) : BoxArea(i, i, i + 5, i + 7, 1, i));
    }
    std::vector<const tagSCAN_AREA*> areas = {nullptr, &odd};
    for (const tagSCAN_AREA& area : made) {
        areas.push_back(&area);
        if (areas.size() % 9 == 0) {
            areas.push_back(&odd);
        }
    }
    for (Start& start : starts) {
        CScanParamIf once(&MODE, start.block.Param(), 0, 0);
        CScanParamIf oneByOne(&MODE, start.block.Param(), 0, 0);
        if (start.clear) {
            once.ClearAreas();
            oneByOne.ClearAreas();
        }
        int appended = -1;
        const tagSCAN_PARAM* result =
            once.AppendAreas(areas.data(), static_cast<int>(areas.size()), &appended);
        int expected = 0;
        for (const tagSCAN_AREA* area : areas) {
            expected += oneByOne.AppendArea(area) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(appended, expected) << start.what;
        EXPECT_EQ(result != nullptr, expected > 0) << start.what;
        EXPECT_EQ(BlockBytes(once), BlockBytes(oneByOne)) << start.what;
    }
}

// Clearing takes out every area but the first's storage at once; the bytes
// after the counted areas stay; a block whose counted areas cannot all be
// walked is left as it is.
TEST(ScanParamIf, ClearingLeavesTheFirstAreasStorageAndWhatFollowsTheCountedAreas) {
    ScanBlock source(0, {BoxArea(0, 0, 10, 10, 1, 11), PointArea(1, 2, 3),
                         BoxArea(20, 0, 30, 10, 1, 11), PointArea(7, 8, 9)});
    source.Param()->nAreas = 3;
    CScanParamIf block(&MODE, source.Param(), 0, 0);
    ASSERT_NE(block.ClearAreas(), nullptr);
    EXPECT_EQ(block.GetBlock()->nAreas, 0);
    ASSERT_EQ(block.GetBlockBytes(), 32 + 56 + 44);
    EXPECT_EQ(block.AreaAt(0)->x1, 0);
    EXPECT_EQ(block.AreaAt(1)->z1, 9);

    ScanBlock broken(0, {BoxArea(0, 0, 10, 10, 1, 11), BoxArea(20, 0, 30, 10, 1, 11)});
    broken.Words()[8 + 14] = 400;
    CScanParamIf kept(&MODE, broken.Param(), 0, 0);
    const std::vector<BYTE> before = BlockBytes(kept);
    EXPECT_EQ(kept.ClearAreas(), nullptr);
    EXPECT_EQ(BlockBytes(kept), before);
}

TEST(ScanParamIf, SameAreaOtherSurfaceComparesGeometryButNeedsAnotherSurface) {
    const tagSCAN_AREA a = BoxArea(0, 0, 100, 50, 10, 6, 0);
    tagSCAN_AREA b = BoxArea(0, 0, 100, 50, 10, 6, 1);
    EXPECT_TRUE(CScanParamIf::SameAreaOtherSurface(&a, &b));
    EXPECT_FALSE(CScanParamIf::SameAreaOtherSurface(&a, &a)); // same surface
    b.bDraft = 1;
    b.nAreaForm = 3;
    EXPECT_TRUE(CScanParamIf::SameAreaOtherSurface(&a, &b)); // not compared

    struct Change {
        const char* field;
        void (*apply)(tagSCAN_AREA&);
    };
    const Change changes[] = {
        {"pitch x", [](tagSCAN_AREA& x) { x.nPitchX = 11; }},
        {"pitch y", [](tagSCAN_AREA& x) { x.nPitchY = 11; }},
        {"direction", [](tagSCAN_AREA& x) { x.nDirection = 16; }},
        {"lines", [](tagSCAN_AREA& x) { x.nLines = 7; }},
        {"x1", [](tagSCAN_AREA& x) { x.x1 = 1; }},
        {"z1", [](tagSCAN_AREA& x) { x.z1 = 1; }},
        {"y2", [](tagSCAN_AREA& x) { x.y2 = 1; }},
        {"z2", [](tagSCAN_AREA& x) { x.z2 = 1; }},
    };
    for (const Change& change : changes) {
        tagSCAN_AREA c = BoxArea(0, 0, 100, 50, 10, 6, 1);
        change.apply(c);
        EXPECT_FALSE(CScanParamIf::SameAreaOtherSurface(&a, &c)) << change.field;
    }
    EXPECT_FALSE(CScanParamIf::SameAreaOtherSurface(&a, nullptr));
}

} // namespace
