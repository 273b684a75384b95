// Scan intake of the object container: objects made and named from the
// driver's records, lines routed to the current object, refused lines, the
// scan's end, memory estimates, machine defaults and the areas given back to
// the driver.
#include "RecordingScanLog.h"
#include "ScanBlocks.h"
#include "model/objects/ObjComplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixture that owns one container for the scan-order tests and gives them three helpers. Scan runs
// a whole scan, Feed pushes a single line, and Names snapshots the list. The maker member is held
// for the whole fixture, alongside the container that every TEST_F drives.
class ObjComplexScan : public ::testing::Test {
protected:
    ScopedTestObjectMaker maker;
    C3DObjComplex complex;

    // Starts a scan and feeds every area its lines (one row per line along x).
    void Scan(const tagSCANMODEINFO& mode, ScanBlock block) {
        // The scan must be set up from the mode and parameter records before any line is fed;
        // otherwise AddScanData has no current object and returns nullptr.
        ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
        for (int i = 0; i < block.Param()->nAreas; ++i) {
            const tagSCAN_AREA* area = ScanParamAreaAt(block.Param(), block.Bytes(), i);
            for (int line = 0; line < area->nLines; ++line) {
                // The std::max calls give LineAt a span that never runs backwards and a step of at
                // least 1. Areas with x2 equal to x1, or a zero x pitch, then still yield a line
                // to feed.
                const auto points =
                    LineAt(area->x1, std::max(area->x2, area->x1), std::max(area->nPitchX, 1),
                           area->y1 + line * area->nPitchY);
                BOOL done = FALSE;
                ASSERT_NE(Feed(points, &done), nullptr);
                // done must turn TRUE only on an area's last line. That is the point where the
                // container hands over to the next waiting object.
                EXPECT_EQ(done, line + 1 == area->nLines);
            }
        }
        // Ending the scan settles the objects. Later calls to Names see the final list, and the
        // next Scan starts from no current object.
        complex.EndScan(nullptr);
    }

    C3DObject* Feed(const std::vector<tagSCAN_POINT>& points, BOOL* pDone = nullptr) {
        BOOL done = FALSE;
        // The byte length is the point count times 16, so an empty vector passes 0. When the
        // caller does not care about completion, a local flag takes the done output.
        return complex.AddScanData(points.data(), static_cast<int>(points.size() * 16),
                                   pDone != nullptr ? pDone : &done, FALSE, nullptr);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < complex.GetSize(); ++i) {
            // Each entry is name/group/kind. In these tests the kind is 0 for objects of a
            // document's first scan and 1 for those of its second.
            names.push_back(std::string(complex[i]->GetName()) + "/" + complex[i]->GetGroupName() +
                            "/" + std::to_string(complex[i]->GetKind()));
        }
        return names;
    }
};

TEST_F(ObjComplexScan, PlaneScansWithoutTableAxisNumberSurfacesOnAcrossScans) {
    Scan(ModeRecord(RECTANGULAR, RECTANGULAR),
         ScanBlock(0, {BoxArea(0, 0, 30, 20, 10, 3), BoxArea(100, 0, 130, 20, 10, 3)}));
    // Without a table axis, surfaces get an empty group name and are numbered per area.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Surface-1//0", "Surface-2//0"}));
    Scan(ModeRecord(PLANAR, RECTANGULAR), ScanBlock(0, {BoxArea(0, 0, 30, 20, 10, 2)}));
    // The numbering of the second scan carries on from the list (Surface-3), not from 1, even
    // though its mode is planar.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Surface-1//0", "Surface-2//0", "Surface-3//1"}));
}

TEST_F(ObjComplexScan, TableAxisScansMakeOnePlaneGroupPerScanNumberedByArea) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR, 1, 4);
    // The fourth mode argument is non-zero here. Each scan then forms one Plane-n group, and
    // surface numbers restart at 1 inside it.
    Scan(mode, ScanBlock(0, {BoxArea(0, 0, 20, 10, 10, 2, 0), BoxArea(0, 0, 20, 10, 10, 2, 1),
                             BoxArea(0, 0, 20, 10, 10, 2, 2)}));
    Scan(mode, ScanBlock(0, {BoxArea(0, 0, 20, 10, 10, 2, 0)}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Surface-1/Plane-1/0", "Surface-2/Plane-1/0",
                                                 "Surface-3/Plane-1/0", "Surface-1/Plane-2/1"}));
}

TEST_F(ObjComplexScan, LineScansTakeTheNextLinesGroup) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    Scan(mode, ScanBlock(1, {BoxArea(0, 0, 30, 0, 10, 1)}));
    Scan(mode, ScanBlock(1, {BoxArea(0, 0, 30, 0, 10, 1), BoxArea(0, 50, 30, 50, 10, 1)}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Line-1/Lines-1/0", "Line-1/Lines-2/1",
                                                 "Line-2/Lines-2/1"}));
    // HasLineObject(FALSE) reports the line objects just made.
    EXPECT_TRUE(complex.HasLineObject(FALSE));
}

TEST_F(ObjComplexScan, CountersAtTheTopOfIntTakeTheLowestNumbersFree) {
    struct Existing {
        ScanObjectClass cls;
        const char* name;
        const char* group;
    };
    struct Case {
        const char* what;
        std::vector<Existing> existing;
        tagSCANMODEINFO mode;
        int scanKind;
        std::vector<std::string> made; // name/group of the scan's objects
    };
    const tagSCAN_AREA box = BoxArea(0, 0, 20, 10, 10, 1);
    // Each case seeds names whose numbers sit at or near INT_MAX. The next number must never
    // overflow. When max+1 fits it is taken (2147483646 -> 2147483647); otherwise the lowest free
    // number is used (Surface-1 taken -> 2, 3; Rotary at the top wraps to 1).
    const Case cases[] = {
        {"surfaces",
         {{ScanObjectClass::Plane, "Surface-2147483647", ""},
          {ScanObjectClass::Plane, "Surface-1", ""}},
         ModeRecord(RECTANGULAR, RECTANGULAR),
         0,
         {"Surface-2/", "Surface-3/"}},
        {"rotary scans reaching the top",
         {{ScanObjectClass::Rotary, "Rotary-2147483646", ""}},
         ModeRecord(ROTARY, RECTANGULAR),
         0,
         {"Rotary-2147483647/", "Rotary-1/"}},
        {"plane groups",
         {{ScanObjectClass::Plane, "Surface-1", "Plane-2147483647"}},
         ModeRecord(RECTANGULAR, RECTANGULAR, 1, 4),
         0,
         {"Surface-1/Plane-1", "Surface-2/Plane-1"}},
        {"lines groups",
         {{ScanObjectClass::Line, "Line-1", "Lines-2147483647"},
          {ScanObjectClass::Line, "Line-1", "Lines-1"}},
         ModeRecord(RECTANGULAR, RECTANGULAR),
         1,
         {"Line-1/Lines-2", "Line-2/Lines-2"}},
        {"points groups",
         {{ScanObjectClass::Point, "Point-1", "Points-2147483647"}},
         ModeRecord(RECTANGULAR, RECTANGULAR),
         2,
         {"Point-1/Points-1", "Point-2/Points-1"}},
        {"numbers no int holds are no numbers in use",
         {{ScanObjectClass::Rotary, "Rotary-99999999999", ""}},
         ModeRecord(ROTARY, RECTANGULAR),
         0,
         {"Rotary-1/", "Rotary-2/"}},
    };
    for (const Case& c : cases) {
        C3DObjComplex target;
        for (const Existing& e : c.existing) {
            C3DObject* object = MakeTestScanObject(e.cls);
            // Reset comes before the name and group are set, so the seeded object holds those
            // labels when it is added.
            object->Reset();
            object->SetName(e.name);
            object->SetGroupName(e.group);
            target.Add(object);
        }
        ScanBlock block(c.scanKind, {box, box});
        ASSERT_TRUE(target.CreateScanObjects(&c.mode, block.Param())) << c.what;
        // A point scan (kind 2) is fed one point per area, and the other kinds a three-point line.
        // Each area has a single line, so each feed completes one object.
        const auto line =
            c.scanKind == 2 ? std::vector<tagSCAN_POINT>{Pt(0, 0, 10)} : LineAt(0, 20, 10, 0);
        for (int area = 0; area < 2; ++area) {
            BOOL done = FALSE;
            ASSERT_NE(target.AddScanData(line.data(), static_cast<int>(line.size() * 16), &done,
                                         FALSE, nullptr),
                      nullptr)
                << c.what;
        }
        target.EndScan(nullptr);
        std::vector<std::string> made;
        // Only the objects added after the seeded ones are compared.
        for (INT_PTR i = static_cast<INT_PTR>(c.existing.size()); i < target.GetSize(); ++i)
            made.push_back(std::string(target[i]->GetName()) + "/" + target[i]->GetGroupName());
        // A number too large for an int, like 99999999999, is not treated as taken, so the
        // numbering starts at 1.
        EXPECT_EQ(made, c.made) << c.what;
    }
}

TEST_F(ObjComplexScan, UnknownCoordinateSystemsOrScanKindsMakeNothing) {
    ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3)});
    const tagSCANMODEINFO both = ModeRecord(ROTARY, ROTARY);
    // A rotary axis on both coordinates is refused and makes no objects.
    EXPECT_FALSE(complex.CreateScanObjects(&both, block.Param()));
    ScanBlock unknown(3, {BoxArea(0, 0, 30, 20, 10, 3)});
    const tagSCANMODEINFO plane = ModeRecord(RECTANGULAR, RECTANGULAR);
    // Only scan kinds 0, 1 and 2 appear in the other tests; kind 3 is refused the same way.
    EXPECT_FALSE(complex.CreateScanObjects(&plane, unknown.Param()));
    // After a refused setup nothing is left waiting and there is no current object. A later
    // AddScanData then returns nullptr.
    EXPECT_EQ(complex.GetPendingCount(), 0);
    EXPECT_EQ(complex.GetCurrentObject(), nullptr);
}

TEST_F(ObjComplexScan, FirstScanOfATurningSetupRotatesTheObjectsAboutX) {
    struct Case {
        const char* what;
        tagSCANMODEINFO mode;
        float expectedX;
    };
    const Case cases[] = {
        {"rotary around axis A", ModeRecord(ROTARY, RECTANGULAR), 90.0f},
        {"rotary around axis B", ModeRecord(RECTANGULAR, ROTARY), 0.0f},
        {"plane on a table about Y", ModeRecord(RECTANGULAR, RECTANGULAR, 2, 8), 90.0f},
        {"plane on a table about X", ModeRecord(RECTANGULAR, RECTANGULAR, 1, 8), 0.0f},
        {"plane", ModeRecord(RECTANGULAR, RECTANGULAR), 0.0f},
    };
    for (const Case& c : cases) {
        C3DObjComplex fresh;
        ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3), BoxArea(0, 0, 30, 20, 10, 3)});
        ASSERT_TRUE(fresh.CreateScanObjects(&c.mode, block.Param())) << c.what;
        EXPECT_EQ(fresh.m_objRot[0], c.expectedX) << c.what;
        EXPECT_EQ(fresh.m_objRot[1], 0.0f);
        EXPECT_EQ(fresh.m_objRot[2], 0.0f);
    }
    // A rotary scan into a document that holds objects leaves the rotation.
    Scan(ModeRecord(RECTANGULAR, RECTANGULAR), ScanBlock(0, {BoxArea(0, 0, 30, 20, 10, 1)}));
    const tagSCANMODEINFO rotary = ModeRecord(ROTARY, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3)});
    // The document already holds a surface, so the rotation stays 0. The new rotary object is
    // still numbered Rotary-1, because no rotary name exists yet.
    ASSERT_TRUE(complex.CreateScanObjects(&rotary, block.Param()));
    EXPECT_EQ(complex.m_objRot[0], 0.0f);
    EXPECT_STREQ(complex.GetCurrentObject()->GetTypeName(), "ROTARY");
    EXPECT_STREQ(complex.GetCurrentObject()->GetName(), "Rotary-1");
}

TEST_F(ObjComplexScan, AnObjectIsDoneAfterItsLineCountAndTheNextTakesOver) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 20, 20, 10, 3), BoxArea(50, 0, 70, 20, 10, 2)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    // Both areas wait as pending objects until their lines arrive; none is in the list yet.
    EXPECT_EQ(complex.GetPendingCount(), 2);
    C3DObject* first = complex.GetCurrentObject();
    BOOL done = TRUE;
    // done starts TRUE to show that AddScanData writes FALSE on a line that does not finish the
    // object.
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 0), &done), first);
    EXPECT_FALSE(done);
    EXPECT_EQ(complex.GetSize(), 1); // moved to the list on its first line
    EXPECT_EQ(complex.GetPendingCount(), 1);
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 10), &done), first);
    EXPECT_FALSE(done);
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 20), &done), first);
    EXPECT_TRUE(done);
    // The third line meets the first area's line count of 3. The next waiting object becomes
    // current straight away, before it has data.
    EXPECT_NE(complex.GetCurrentObject(), first);
    EXPECT_STREQ(complex.GetCurrentObject()->GetName(), "Surface-2");
    EXPECT_FALSE(first->m_bActive); // made inactive when the next one started
    // The scan time is only required to be non-negative, since the run may take under one time
    // unit.
    EXPECT_GE(first->m_nScanTime, 0);
}

TEST_F(ObjComplexScan, ARefusedPointBlockDropsItsObjectAndTheScanGoesOn) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(2, {PointArea(0, 0, 10), PointArea(10, 0, 10), PointArea(20, 0, 10)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    ASSERT_NE(Feed({Pt(0, 0, 10)}), nullptr);
    // A block whose only point is invalid returns nullptr. Its object is dropped and the next
    // waiting one takes over.
    EXPECT_EQ(Feed({Pt(10, 0, 10, 0)}), nullptr); // no valid point
    ASSERT_NE(complex.GetCurrentObject(), nullptr);
    EXPECT_STREQ(complex.GetCurrentObject()->GetName(), "Point-3");
    BOOL done = FALSE;
    C3DObject* third = Feed({Pt(20, 0, 10)}, &done);
    ASSERT_NE(third, nullptr);
    // The third point area has one line, so its single point finishes it.
    EXPECT_TRUE(done);
    complex.EndScan(nullptr);
    // Point-2 is gone and the names are not renumbered, so the list keeps the gap.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Point-1/Points-1/0", "Point-3/Points-1/0"}));
}

TEST_F(ObjComplexScan, AreaWalksStayInsideTheBlock) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    struct Case {
        const char* what;
        void (*damage)(ScanBlock&);
        int expectedObjects;
        int givenBytes; // 0: the block's own size
    };
    const Case cases[] = {
        {"count above the areas held", [](ScanBlock& b) { b.Param()->nAreas = 1000; }, 2, 0},
        {"second area runs past the end", [](ScanBlock& b) { b.Words()[8 + 14] = 4000; }, 1, 0},
        {"area size below a point area", [](ScanBlock& b) { b.Words()[8] = 8; }, 0, 0},
        {"size word above the bytes held", [](ScanBlock& b) { b.Param()->nSize = 100000; }, 2,
         32 + 2 * 56},
        {"bytes given end inside the second area", [](ScanBlock&) {}, 1, 32 + 56 + 20},
    };
    for (const Case& c : cases) {
        C3DObjComplex fresh;
        ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3), BoxArea(0, 0, 30, 20, 10, 3)});
        c.damage(block);
        const int bytes = c.givenBytes != 0 ? c.givenBytes : block.Param()->nSize;
        // CreateScanObjects returns TRUE just when at least one object waits afterwards.
        EXPECT_EQ(fresh.CreateScanObjects(&mode, block.Param(), bytes), c.expectedObjects > 0)
            << c.what;
        EXPECT_EQ(fresh.GetPendingCount(), c.expectedObjects) << c.what;
    }
}

TEST_F(ObjComplexScan, LongerDriverAreasAreKeptAsTheirBox) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0);
    std::vector<int32_t>& words = block.Words();
    const tagSCAN_AREA box = BoxArea(0, 0, 30, 20, 10, 3);
    const size_t at = words.size();
    // The area is laid out as 17 words (68 bytes): the 56-byte box, then three more zero words.
    words.resize(at + 17, 0);
    std::memcpy(&words[at], &box, sizeof(box));
    // The first word of an area is its byte size; it is set to 68 so the walk steps over the extra
    // words.
    words[at] = 68;
    // Word 14 is the first word past the 56-byte box, so it lands in the extra words the kept box
    // does not hold.
    words[at + 14] = 45; // an extra axis angle
    block.Param()->nAreas = 1;
    block.Param()->nSize = block.Bytes();
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    const tagSCAN_AREA* kept = complex.GetCurrentObject()->GetAreaParam();
    // The object keeps a 56-byte copy with its size word cut back to 56. Its box fields, such as
    // x2 and nLines, are unchanged.
    EXPECT_EQ(kept->nSize, 56);
    EXPECT_EQ(kept->x2, 30);
    EXPECT_EQ(kept->nLines, 3);
}

TEST_F(ObjComplexScan, EndScanKeepsPartialObjectsAndDropsThoseWithoutData) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 20, 20, 10, 3), BoxArea(50, 0, 70, 20, 10, 3)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    ASSERT_NE(Feed(LineAt(0, 20, 10, 0)), nullptr);
    // Only one of the first area's three lines arrived. EndScan keeps that partial object and
    // drops the second area's object, which got no line.
    EXPECT_EQ(complex.EndScan(nullptr), 1);
    EXPECT_EQ(complex.GetSize(), 1);
    EXPECT_EQ(complex.GetPendingCount(), 0);
    EXPECT_EQ(complex.GetCurrentObject(), nullptr);
    // The partial object stays active, because no later object started.
    EXPECT_TRUE(complex[0]->m_bActive);
    // Once the scan has ended, a line has no current object and is refused with nullptr.
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 10)), nullptr); // no scan runs

    // A scan stopped before any data leaves the document as it was.
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    complex.EndScan(nullptr);
    EXPECT_EQ(complex.GetSize(), 1);
    EXPECT_EQ(complex.GetPendingCount(), 0);
}

TEST_F(ObjComplexScan, EndScanDeletesACurrentObjectThatKeptNoRow) {
    // Empty lines leave a rotary scan without rows.
    const tagSCANMODEINFO mode = ModeRecord(ROTARY, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 900, 20, 10, 3)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    // An empty line still returns the current object and puts it in the list, but it adds no row
    // to its grid.
    EXPECT_NE(Feed({}), nullptr);
    EXPECT_EQ(complex.GetSize(), 1);
    // With FALSE as its first argument, RebuildMeshes succeeds while the rowless object is
    // current.
    EXPECT_TRUE(complex.RebuildMeshes(FALSE, FALSE, FALSE, FALSE));
    complex.EndScan(nullptr);
    EXPECT_EQ(complex.GetSize(), 0);
    // The first argument TRUE asks for the current object, and after EndScan there is none.
    EXPECT_FALSE(complex.RebuildMeshes(TRUE, FALSE, FALSE, FALSE)); // no current object
}

TEST_F(ObjComplexScan, ALastObjectWithAllItsLinesEmptyIsDeletedAtTheScanEnd) {
    // A rotary area whose every line arrived empty: the object reaches its
    // line count without a row and must still be current when the scan ends.
    const tagSCANMODEINFO mode = ModeRecord(ROTARY, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 20, 20, 10, 2), BoxArea(0, 0, 900, 20, 10, 3)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    CRecordingScanLog log;
    BOOL done = FALSE;
    // Two three-point lines (3 * 16 bytes each) finish the first area's two lines, so the empty
    // second object becomes current.
    for (int y = 0; y <= 10; y += 10)
        ASSERT_NE(complex.AddScanData(LineAt(0, 20, 10, y).data(), 3 * 16, &done, FALSE, &log),
                  nullptr);
    ASSERT_TRUE(done);
    C3DObject* empty = complex.GetCurrentObject();
    for (int line = 1; line <= 3; ++line) {
        // A null pointer with length 0 counts as an empty line. It advances the line count without
        // adding a row, and done turns TRUE on the third.
        EXPECT_EQ(complex.AddScanData(nullptr, 0, &done, FALSE, &log), empty);
        EXPECT_EQ(done, line == 3);
    }
    EXPECT_EQ(complex.GetCurrentObject(), empty);
    EXPECT_TRUE(empty->m_grid.IsEmpty());
    // A line beyond the count has no object to go to and is not logged.
    const size_t logged = log.calls.size();
    EXPECT_EQ(complex.AddScanData(LineAt(0, 20, 10, 30).data(), 3 * 16, &done, FALSE, &log),
              nullptr);
    EXPECT_FALSE(done);
    // The log size is read before this line so the check can show that the refused line added no
    // calls.
    EXPECT_EQ(log.calls.size(), logged);
    EXPECT_TRUE(empty->m_grid.IsEmpty());

    ASSERT_EQ(complex.GetSize(), 2);
    // EndScan deletes the still-current rowless object and keeps Rotary-1. It returns 1 here.
    EXPECT_EQ(complex.EndScan(&log), 1);
    EXPECT_EQ(complex.GetSize(), 1);
    EXPECT_STREQ(complex[0]->GetName(), "Rotary-1");
    EXPECT_EQ(complex.GetCurrentObject(), nullptr);
    // Each object's end was logged once, when its last line arrived.
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "end"), 2);
}

TEST_F(ObjComplexScan, TheLastCompleteObjectStaysCurrentAndKeepsItsRows) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 20, 20, 10, 2)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    BOOL done = FALSE;
    C3DObject* object = Feed(LineAt(0, 20, 10, 0), &done);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 10), &done), object);
    EXPECT_TRUE(done);
    EXPECT_EQ(complex.GetCurrentObject(), object);
    // A line past the last object's count gets nullptr. The finished object keeps its 2 rows and
    // gains none.
    EXPECT_EQ(Feed(LineAt(0, 20, 10, 20), &done), nullptr);
    EXPECT_EQ(object->m_grid.GetSize(), 2);
    complex.EndScan(nullptr);
    ASSERT_EQ(complex.GetSize(), 1);
    // The finished object itself stays in the list through EndScan, with its rows intact.
    EXPECT_EQ(complex[0], object);
    EXPECT_EQ(object->m_grid.GetSize(), 2);
}

TEST(ObjComplexEstimate, ObjectBytesFollowTheRasterIn64Bits) {
    // For 10 x 10 the estimate is 256 * 100 + 40 * 10 + 80 + 208 * 9 * 9 = 42928. With TRUE it is
    // 16848 more, which is again 208 * 9 * 9.
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(10, 10, FALSE), 42928);
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(10, 10, TRUE), 59776);
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(1, 1, FALSE), 376);
    // A first count of zero or below adds no raster or cell terms. That leaves 40 * l + 80 = 280
    // for l = 5.
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(0, 5, TRUE), 40 * 5 + 80);
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(-3, 5, FALSE), 40 * 5 + 80);
    const int64_t m = 100000, l = 100000;
    // The arguments are int64_t. At 100000 x 100000, 256 * m * l alone is 2.56e12, far above an
    // int32.
    EXPECT_EQ(C3DObjComplex::EstimateObjectBytes(m, l, FALSE),
              256 * m * l + 40 * l + 80 + 208 * (m - 1) * (l - 1));
}

TEST_F(ObjComplexScan, ScanMemoryCountsWholeKilobytesPerWaitingObject) {
    const tagSCANMODEINFO plane = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock points(2, {PointArea(0, 0, 0), PointArea(1, 1, 1)});
    ASSERT_TRUE(complex.CreateScanObjects(&plane, points.Param()));
    // Each of the two point areas needs under one kilobyte, and each waiting object is rounded up
    // to a whole kilobyte. That gives 2.
    EXPECT_EQ(complex.EstimateScanMemory(), 2);
    complex.EndScan(nullptr);

    // 10 x 10 points: 42928 bytes, 42 kilobytes rounded up.
    ScanBlock surface(0, {BoxArea(0, 0, 90, 90, 10, 10)});
    ASSERT_TRUE(complex.CreateScanObjects(&plane, surface.Param()));
    // 0..90 with pitch 10 is 10 points on each axis. 42928 / 1024 is 41.9, which rounds up to 42.
    EXPECT_EQ(complex.EstimateScanMemory(), 42);
    complex.EndScan(nullptr);

    // A zero pitch counts its axis as one point.
    tagSCAN_AREA flat = BoxArea(0, 0, 90, 90, 10, 10);
    flat.nPitchY = 0;
    ScanBlock zeroPitch(0, {flat});
    ASSERT_TRUE(complex.CreateScanObjects(&plane, zeroPitch.Param()));
    // With nPitchY at 0, the y axis counts as 1 point, so the estimate uses 10 x 1.
    EXPECT_EQ(complex.EstimateScanMemory(),
              (C3DObjComplex::EstimateObjectBytes(10, 1, FALSE) + 1023) / 1024);
    complex.EndScan(nullptr);

    // A rotary area that wraps past the end of the turn (hard clip 0 to 1800).
    tagSCANMODEINFO rotary = ModeRecord(ROTARY, RECTANGULAR);
    rotary.HardClip[0] = 0;
    rotary.HardClip[3] = 1800;
    ScanBlock wrap(0, {BoxArea(1700, 0, 100, 90, 10, 10)});
    ASSERT_TRUE(complex.CreateScanObjects(&rotary, wrap.Param()));
    // With the clip 0 to 1800, the span from 1700 wraps through the end to 100. That is (1800 -
    // 1700) + 100 = 200, and 200 / 10 + 1 = 21 points along x.
    EXPECT_EQ(complex.EstimateScanMemory(),
              (C3DObjComplex::EstimateObjectBytes(21, 10, FALSE) + 1023) / 1024);
}

TEST_F(ObjComplexScan, MachineDefaultsSetResolutionAndHardClipByExactName) {
    struct Case {
        const char* name;
        int32_t z2; // hard clip z2 expected; -1: unchanged
    };
    // Names are matched exactly and by case, so the lower-case spelling changes nothing. The empty
    // name gets the same z2 as the first entry; unmatched names leave both fields as set.
    const Case cases[] = {{"VEK-7", 2000},  {"VEK-8", 2800}, {"VEK-70", 5200}, {"TWM-55", 2400},
                          {"TWM-60", 2400}, {"", 2000},      {"UnKnown", -1},  {"vek-7", -1}};
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    for (const Case& c : cases) {
        C3DObjComplex fresh;
        ScanBlock block(0, {BoxArea(0, 0, 30, 20, 10, 3)});
        ASSERT_TRUE(fresh.CreateScanObjects(&mode, block.Param()));
        tagSCAN_HEADER& header = fresh.GetCurrentObject()->m_header;
        // Both fields are preset to marker values, so any overwrite by ApplyMachineDefaults shows.
        header.Resolution[0] = 7;
        header.HardClip[5] = -1;
        fresh.m_strMachineName = c.name;
        fresh.ApplyMachineDefaults();
        EXPECT_EQ(header.HardClip[5], c.z2) << c.name;
        // A matched name also sets the first resolution entry to 1016, besides the hard clip z2.
        EXPECT_EQ(header.Resolution[0], c.z2 == -1 ? 7 : 1016) << c.name;
    }
}

TEST_F(ObjComplexScan, RestoreScanParamsGivesTableSurfacesBackWithTheSurfaceStep) {
    const tagSCANMODEINFO table = ModeRecord(RECTANGULAR, RECTANGULAR, 2, 12);
    // The table scan's areas carry surface indices 0, 4 and 8, a step of 4 under the mode's 12.
    Scan(table, ScanBlock(0, {BoxArea(0, 0, 20, 10, 10, 2, 0), BoxArea(0, 0, 20, 10, 10, 2, 4),
                              BoxArea(0, 0, 20, 10, 10, 2, 8)}));
    Scan(ModeRecord(RECTANGULAR, RECTANGULAR), ScanBlock(1, {BoxArea(0, 0, 30, 0, 10, 1)}));

    CFakeScanDriver driver;
    // Each driver mode is keyed by the order it was added: 0, 1 and 2. The sent map records what
    // was written back under that key.
    driver.AddMode(ModeRecord(RECTANGULAR, RECTANGULAR), ScanBlock(1, {BoxArea(5, 5, 6, 6, 1, 1)}));
    driver.AddMode(table, ScanBlock(0, {BoxArea(9, 9, 9, 9, 1, 1)}));
    driver.AddMode(ModeRecord(ROTARY, RECTANGULAR), ScanBlock(0, {BoxArea(1, 1, 1, 1, 1, 1)}));
    EXPECT_TRUE(complex.RestoreScanParams(&driver));

    // Lines: the only line object was an added scan, so the mode is not touched.
    EXPECT_EQ(driver.sent.count(0), 0u);
    ASSERT_EQ(driver.sent.count(1), 1u);
    ScanBlock sentBlock(0);
    // The sent words are copied into a ScanBlock, so the parameter and area helpers can read them.
    sentBlock.Words() = driver.sent[1];
    const tagSCAN_PARAM* sent = sentBlock.Param();
    EXPECT_EQ(sent->nAreas, 3);
    // The parameter block that is sent back holds the three areas of the document's table
    // surfaces, each 56 bytes after the 32-byte header. The driver's own single area is replaced.
    EXPECT_EQ(sent->nSize, 32 + 3 * 56);
    // bZUpper gets the surface step, 12 / 3 = 4, the spacing of the indices 0, 4 and 8.
    EXPECT_EQ(sent->bZUpper, 12 / 3);
    EXPECT_EQ(sent->bRescan, 0);
    EXPECT_EQ(ScanParamAreaAt(sent, sent->nSize, 2)->nSurfaceIndex, 8);
    EXPECT_EQ(driver.sent.count(2), 0u); // no rotary object
}

// While a scan runs, the objects still waiting give their areas back after
// those of the list, in the scan's order.
TEST_F(ObjComplexScan, RestoreScanParamsWhileScanningGivesTheWaitingAreasInScanOrder) {
    const tagSCANMODEINFO table = ModeRecord(RECTANGULAR, RECTANGULAR, 2, 12);
    ScanBlock block(0);
    for (int surface : {0, 3, 6, 9}) {
        block.Append(BoxArea(0, 0, 20, 10, 10, 2, surface));
    }
    ASSERT_TRUE(complex.CreateScanObjects(&table, block.Param()));
    // These two lines finish the first area (2 lines). That object moves to the list, and three
    // objects wait.
    ASSERT_NE(Feed(LineAt(0, 20, 10, 0)), nullptr);
    ASSERT_NE(Feed(LineAt(0, 20, 10, 10)), nullptr);
    ASSERT_EQ(complex.GetPendingCount(), 3);

    CFakeScanDriver driver;
    driver.AddMode(table, ScanBlock(0, {BoxArea(9, 9, 9, 9, 1, 1)}));
    EXPECT_TRUE(complex.RestoreScanParams(&driver));
    ASSERT_EQ(driver.sent.count(0), 1u);
    ScanBlock sentBlock(0);
    sentBlock.Words() = driver.sent[0];
    const tagSCAN_PARAM* sent = sentBlock.Param();
    ASSERT_EQ(sent->nAreas, 4);
    std::vector<int> surfaces;
    for (int i = 0; i < sent->nAreas; ++i) {
        surfaces.push_back(ScanParamAreaAt(sent, sent->nSize, i)->nSurfaceIndex);
    }
    // The finished object's area comes first, then the three still waiting in scan order, so the
    // sequence 0, 3, 6, 9 is unbroken.
    EXPECT_EQ(surfaces, (std::vector<int>{0, 3, 6, 9}));
    complex.EndScan(nullptr);
}

TEST_F(ObjComplexScan, RestoreScanParamsTakesTheZUpperPointOfPlaneScans) {
    const tagSCANMODEINFO plane = ModeRecord(RECTANGULAR, RECTANGULAR);
    ScanBlock block(0, {BoxArea(0, 0, 20, 10, 10, 1), BoxArea(40, 0, 60, 10, 10, 1)});
    // The Z-upper point is set on the scan's parameter block. It must be carried back to the
    // driver for the plane mode.
    block.Param()->ptZUpperX = 123;
    block.Param()->ptZUpperY = 456;
    Scan(plane, block);

    CFakeScanDriver driver;
    driver.AddMode(plane, ScanBlock(0, {BoxArea(1, 1, 1, 1, 1, 1), BoxArea(2, 2, 2, 2, 1, 1),
                                        BoxArea(3, 3, 3, 3, 1, 1)}));
    EXPECT_TRUE(complex.RestoreScanParams(&driver));
    ScanBlock sentBlock(0);
    sentBlock.Words() = driver.sent.at(0);
    const tagSCAN_PARAM* sent = sentBlock.Param();
    EXPECT_EQ(sent->ptZUpperX, 123);
    EXPECT_EQ(sent->ptZUpperY, 456);
    // The driver's three areas are replaced by the document's two. The second of those keeps its
    // x1 of 40.
    EXPECT_EQ(sent->nAreas, 2);
    EXPECT_EQ(ScanParamAreaAt(sent, sent->nSize, 1)->x1, 40);

    C3DObjComplex empty;
    // An empty document has nothing to send and succeeds even without a driver.
    EXPECT_TRUE(empty.RestoreScanParams(nullptr));
    CFakeScanDriver none;
    // A document with objects but a driver offering no modes fails.
    EXPECT_FALSE(complex.RestoreScanParams(&none));
}

// The whole path of a scan: the driver's mode and parameter records for a
// two-area plane scan, the lines fed one by one with the running strip meshed
// after each, and the finished scan meshed again as a whole.
TEST_F(ObjComplexScan, ScriptedTwoAreaPlaneScanGivesNamedMeshedObjects) {
    const tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
    // The first area has x 0..40 with pitch 10: 5 points by 4 lines. The second has 100..120: 3
    // points by 3 lines.
    ScanBlock block(0, {BoxArea(0, 0, 40, 30, 10, 4), BoxArea(100, 0, 120, 20, 10, 3)});
    ASSERT_TRUE(complex.CreateScanObjects(&mode, block.Param()));
    // Right after setup, the two waiting objects already give a non-zero kilobyte estimate.
    EXPECT_GT(complex.EstimateScanMemory(), 0);

    int objectsDone = 0;
    for (int area = 0; area < 2; ++area) {
        const tagSCAN_AREA* a = ScanParamAreaAt(block.Param(), block.Bytes(), area);
        for (int line = 0; line < a->nLines; ++line) {
            BOOL done = FALSE;
            C3DObject* object = Feed(LineAt(a->x1, a->x2, a->nPitchX, a->y1 + line * 10), &done);
            ASSERT_NE(object, nullptr);
            // The document puts each new line into world space.
            object->UpdateWorldCoords(complex.m_objRot);
            objectsDone += done;
            // Only lines that leave the object running are meshed as a strip. The line that
            // finishes an object is not, and neither is a first line alone.
            if (!done) {
                EXPECT_TRUE(complex.RebuildMeshes(TRUE, FALSE, FALSE, FALSE));
            }
        }
    }
    EXPECT_EQ(objectsDone, 2);
    // EndScan returns 1 here, with both objects complete.
    EXPECT_EQ(complex.EndScan(nullptr), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Surface-1//0", "Surface-2//0"}));
    // The running strips of the first object: its last line ended it, so the
    // strips of lines 2 and 3 (4 quadrilaterals each) were meshed on the way.
    auto* first = dynamic_cast<C3DRectObject*>(complex[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_facets.GetSize(), 8);

    // The scan's end meshes every surface whole: 3 strips of 4 and 2 of 2.
    ASSERT_TRUE(complex.RebuildMeshes(FALSE, FALSE, FALSE, FALSE));
    auto* second = dynamic_cast<C3DRectObject*>(complex[1]);
    // After the whole rebuild, the first object has 3 strips between its 4 lines, each 4 quads
    // wide: 12 facets.
    EXPECT_EQ(first->m_facets.GetSize(), 3 * 4);
    // The second object has 2 strips between its 3 lines, each 2 quads wide: 4 facets.
    EXPECT_EQ(second->m_facets.GetSize(), 2 * 2);
    EXPECT_TRUE(complex.HasFacets());
    // The vertices counted are 5 * 4 from the first grid plus 3 * 3 from the second, 29 in all.
    EXPECT_EQ(complex.CollectVertices(nullptr, TRUE, TRUE, FALSE), 5 * 4 + 3 * 3);
    tagPOINT3D lo{}, hi{};
    ASSERT_TRUE(complex.GetRawBounds(&lo, &hi, -1));
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.x, 120);
    // The first area's last line lies at y 0 + 3 * 10 = 30, and the second area ends at x 120.
    EXPECT_EQ(hi.y, 30);
}

} // namespace
