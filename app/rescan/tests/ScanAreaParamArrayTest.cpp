// Making, clipping, merging and handing over the picked areas of a rescan.
#include "RescanFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>

namespace {

constexpr int PLANE = 0;
constexpr int ROTARY_MODE = 1;

// Every test starts from a driver with those two modes and an array set rebuilt from it, so picks
// land in arrays that already hold each mode's record and template.
class ScanAreaArrays : public ::testing::Test {
protected:
    void SetUp() override {
        tagSCANMODEINFO plane = ModeRecord(RECTANGULAR, RECTANGULAR);
        // The plane mode gets the same ScanDir value as the first case of the direction test, the
        // case where a zero-width box changes direction.
        plane.ScanDir = 0x13;
        driver = DriverWithModes({plane, ModeRecord(ROTARY, RECTANGULAR)});
        // Rebuild reads the driver's modes and makes one array per mode; AddArea on a mode needs
        // this to have run first.
        areas.Rebuild(driver);
    }

    // A kind-0 pick: a box on the source with clipping.
    void PickBox(int x1, int y1, int x2, int y2, C3DObject* source, const int* pitch = nullptr) {
        // Corners go as x1, y1, z1, x2, y2, z2; z is fixed at 0 to 100 so each test varies the box
        // only in x and y.
        const int corners[6] = {x1, y1, 0, x2, y2, 100};
        // Kind 2 and surface angle 0. The last argument TRUE makes the array clip the box to the
        // source and cut it against the mode's earlier picks, as the clipping and merging tests
        // below show.
        areas.AddArea(PLANE, corners, 2, 0, pitch, source, TRUE);
    }
    // The plane mode's areas as rectangles, in the order the array holds them, which the merge
    // test compares directly.
    std::vector<CRect> PlaneBoxes() const { return BoxesOf(areas.GetMode(PLANE)); }

    CFakeScanDriver driver;
    CScanAreaParamArray2D areas;
};

TEST_F(ScanAreaArrays, RebuildMakesOneArrayPerModeWithItsRecordAndTemplate) {
    ASSERT_EQ(areas.GetModeCount(), 2);
    const CScanAreaParamArray& rotary = areas.GetMode(ROTARY_MODE);
    // Each array keeps its own index among the driver's modes.
    EXPECT_EQ(rotary.m_nMode, ROTARY_MODE);
    EXPECT_EQ(rotary.m_modeInfo.CoordSys[0], ROTARY);
    // Only the first 80 bytes of the record are taken.
    EXPECT_EQ(rotary.m_modeInfo.ACUnit[0], 0);
    ASSERT_NE(rotary.m_pTemplate.get(), nullptr);
    // The template is taken from the mode's block in the driver, so its pitch is the fixture's.
    EXPECT_EQ(rotary.m_pTemplate.get()->nPitchX, 20);
    // HasAreas answers false for a mode without picks and for indexes outside the mode range,
    // without failing.
    EXPECT_FALSE(areas.HasAreas(PLANE));
    EXPECT_FALSE(areas.HasAreas(2));
    EXPECT_FALSE(areas.HasAreas(-1));
}

TEST_F(ScanAreaArrays, AModeWithoutAnAreaTakesNoPicks) {
    CFakeScanDriver empty;
    empty.AddMode(ModeRecord(RECTANGULAR, RECTANGULAR), ScanBlock(0));
    CScanAreaParamArray2D noTemplate;
    noTemplate.Rebuild(empty);
    const int corners[6] = {0, 0, 0, 10, 10, 10};
    // With no template the pick is dropped rather than built from nothing, and the template stays
    // null.
    noTemplate.AddArea(0, corners, 2, 0, nullptr, nullptr, FALSE);
    EXPECT_FALSE(noTemplate.HasAreas(0));
    EXPECT_EQ(noTemplate.GetMode(0).m_pTemplate.get(), nullptr);
}

TEST_F(ScanAreaArrays, NewAreaIsTheTemplateWithThePointsKindSurfaceAndPitch) {
    const int corners[6] = {300, 400, 50, 100, 200, 10};
    const int pitch[2] = {8, 9};
    // An unclipped pick with kind 2, surface angle 5 and its own pitch, so each field set from the
    // arguments can be told apart from the template's.
    areas.AddArea(PLANE, corners, 2, 5, pitch, nullptr, FALSE);
    const tagSCAN_AREA& area = *areas.GetMode(PLANE).at(0).pArea;
    // 56 bytes is the plain area length, fourteen 32-bit words, the same unit the sent block sizes
    // below count in.
    EXPECT_EQ(area.nSize, 56);
    EXPECT_EQ(area.nKind, 2);
    EXPECT_EQ(area.nSurfaceAngle, 5);
    EXPECT_EQ(area.nPitchX, 8);
    EXPECT_EQ(area.nPitchY, 9);
    EXPECT_EQ(area.nLines, 201);  // from the template
    EXPECT_EQ(area.nLineMode, 3); // from the template
    // Corners ordered per axis.
    const int expected[6] = {100, 200, 10, 300, 400, 50};
    // The six coordinates lie one after another from x1, so a single memcmp checks them all.
    EXPECT_EQ(std::memcmp(&area.x1, expected, sizeof(expected)), 0);
}

TEST_F(ScanAreaArrays, ARotaryFirstAxisKeepsThePickingOrderOfTheAngles) {
    // Worked: x runs 1500 to 200 and stays so; y 400 to 100 becomes 100 to 400; z 90 to 0 becomes
    // 0 to 90.
    const int corners[6] = {1500, 400, 90, 200, 100, 0};
    areas.AddArea(ROTARY_MODE, corners, 2, 0, nullptr, nullptr, FALSE);
    const tagSCAN_AREA& area = *areas.GetMode(ROTARY_MODE).at(0).pArea;
    EXPECT_EQ(area.x1, 1500);
    EXPECT_EQ(area.x2, 200);
    EXPECT_EQ(area.y1, 100);
    EXPECT_EQ(area.y2, 400);
    EXPECT_EQ(area.z1, 0);
    EXPECT_EQ(area.z2, 90);
}

TEST_F(ScanAreaArrays, ABoxOfNoWidthInXScansAlongYWhenTheModeAllowsIt) {
    struct Case {
        int scanDir;
        Corners corners;
        int direction;
    } cases[] = {
        {0x13, {{50, 10, 0, 50, 90, 0}}, 16}, // lines along y allowed
        {0x03, {{50, 10, 0, 50, 90, 0}}, 3},  // not allowed: the template's
        {0x13, {{10, 50, 0, 90, 50, 0}}, 3},  // no height: along x as before
        {0x13, {{50, 50, 0, 50, 50, 0}}, 3},  // a single point
    };
    // Each case gets its own one-mode driver, since ScanDir lives in the mode record the arrays
    // copy at Rebuild.
    for (const Case& c : cases) {
        tagSCANMODEINFO mode = ModeRecord(RECTANGULAR, RECTANGULAR);
        mode.ScanDir = c.scanDir;
        CFakeScanDriver one = DriverWithModes({mode});
        CScanAreaParamArray2D arrays;
        arrays.Rebuild(one);
        // Only a box with x1 equal to x2 and y1 different from y2, under the first ScanDir, gets
        // direction 16; a zero-height box or a single point keeps the template's 3.
        arrays.AddArea(0, c.corners.v, 2, 0, nullptr, nullptr, FALSE);
        EXPECT_EQ(arrays.GetMode(0).at(0).pArea->nDirection, c.direction)
            << "scan dir " << c.scanDir << " x " << c.corners.v[0] << "-" << c.corners.v[3];
    }
}

TEST_F(ScanAreaArrays, ALongerTemplateIsCutAndTheSizeTellsTheNewLength) {
    // A 68-byte area (an A/C unit's extra words after the box).
    std::vector<int32_t> words(8 + 17, 0);
    // The first header word is the block's byte length: 32 for the header plus the 68-byte area.
    words[0] = 32 + 68;
    words[7] = 1;
    // The area lies directly after the eight-word header.
    tagSCAN_AREA& big = *reinterpret_cast<tagSCAN_AREA*>(&words[8]);
    big = BoxArea(0, 0, 10, 10, 30, 5);
    big.nSize = 68;
    // The three extra words get a value that would show if they were carried into the sent block.
    words[8 + 14] = words[8 + 15] = words[8 + 16] = -1;
    CFakeScanDriver qrn;
    qrn.modes.push_back({ModeRecord(RECTANGULAR, RECTANGULAR), words});
    CScanAreaParamArray2D arrays;
    arrays.Rebuild(qrn);
    const int corners[6] = {1, 2, 3, 4, 5, 6};
    arrays.AddArea(0, corners, 2, 0, nullptr, nullptr, FALSE);
    // The first argument is the scan kind, the second the mode; the fake driver records what it
    // was sent per mode.
    ASSERT_TRUE(arrays.MergeAndSend(0, 0, qrn));
    const std::vector<int32_t>& sent = qrn.sent.at(0);
    // The three extra words are gone: the header plus one 14-word area.
    ASSERT_EQ(sent.size(), 8u + 14u);
    // The block length is recomputed for the shorter area: 32 + 56 = 88.
    EXPECT_EQ(sent[0], 32 + 56);
    EXPECT_EQ(sent[8], 56);
    // The area's second word still comes from the template (30), so only the tail is cut.
    EXPECT_EQ(sent[8 + 1], 30);
}

TEST_F(ScanAreaArrays, AllAreasOfAModeTakeTheFirstAreasPitch) {
    const int first[2] = {12, 14};
    const int second[2] = {40, 44};
    auto surface = SurfaceOver(0, 0, 1000, 1000);
    // Both boxes lie inside the surface and apart, so clipping keeps each whole and the count of
    // three shows nothing was merged.
    PickBox(0, 0, 100, 100, surface.get(), first);
    PickBox(500, 500, 600, 600, surface.get(), second);
    const int corners[6] = {700, 700, 0, 800, 800, 0};
    // Even an unclipped pick carrying its own pitch gets the first area's.
    areas.AddArea(PLANE, corners, 2, 0, second, nullptr, FALSE);
    ASSERT_EQ(areas.GetMode(PLANE).size(), 3u);
    for (const tagRESCAN_PARAM& p : areas.GetMode(PLANE)) {
        EXPECT_EQ(p.pArea->nPitchX, 12);
        EXPECT_EQ(p.pArea->nPitchY, 14);
    }
}

TEST_F(ScanAreaArrays, ClippedBoxesAreCutToTheObjectAndAroundItsChildScans) {
    struct Case {
        const char* name;
        CRect box;
        std::vector<CRect> expected;
    } cases[] = {
        {"outside the object's area: dropped", {1200, 0, 1300, 100}, {}},
        {"over the object's edge: cut to it", {900, 900, 1100, 1100}, {{900, 900, 1000, 1000}}},
        {"over a child scan: the pieces around it",
         {100, 100, 400, 300},
         {{100, 100, 400, 200}, {100, 200, 200, 250}, {300, 200, 400, 250}, {100, 250, 400, 300}}},
        {"inside a child scan: nothing", {210, 210, 290, 240}, {}},
        {"touching a child scan: whole", {300, 200, 350, 250}, {{300, 200, 350, 250}}},
    };
    // Worked for the third case: (100,100)-(400,300) less the child (200,200)-(300,250) leaves the
    // full-width band above it, the two side pieces in y 200 to 250, and the full-width band
    // below.
    for (const Case& c : cases) {
        auto surface = SurfaceOver(0, 0, 1000, 1000);
        // A child scan from (200,200) to (300,250) inside the 1000 by 1000 surface.
        AddChildScan(*surface, 200, 200, 300, 250);
        // Each case starts from an empty, freshly rebuilt array, so its pieces stand alone.
        areas.Clear();
        areas.Rebuild(driver);
        PickBox(c.box.left, c.box.top, c.box.right, c.box.bottom, surface.get());
        std::vector<CRect> boxes = PlaneBoxes();
        // The cut gives its pieces in an order the test does not check, so they are sorted by top,
        // then left, before comparing.
        auto byCorner = [](const CRect& a, const CRect& b) {
            return std::tie(a.top, a.left) < std::tie(b.top, b.left);
        };
        std::sort(boxes.begin(), boxes.end(), byCorner);
        // In the touching case the box meets the child only along x 300, sharing no area, so it is
        // kept whole.
        EXPECT_EQ(boxes, c.expected) << c.name;
    }
}

TEST_F(ScanAreaArrays, MergedBoxesReplaceCutOrStayWhole) {
    struct Case {
        const char* name;
        CRect earlier, later;
        std::vector<CRect> expected; // in vector order
    } cases[] = {
        {"later contains earlier: replaced",
         {20, 20, 40, 40},
         {0, 0, 100, 100},
         {{0, 0, 100, 100}}},
        {"later inside earlier: added as it is",
         {0, 0, 100, 100},
         {20, 20, 40, 40},
         {{0, 0, 100, 100}, {20, 20, 40, 40}}},
        {"sharing an edge: both whole",
         {0, 0, 50, 50},
         {50, 0, 100, 50},
         {{0, 0, 50, 50}, {50, 0, 100, 50}}},
        {"partial overlap: the later cut",
         {0, 0, 50, 50},
         {25, 25, 75, 75},
         {{0, 0, 50, 50}, {25, 50, 75, 75}, {50, 25, 75, 50}}},
    };
    for (const Case& c : cases) {
        auto surface = SurfaceOver(0, 0, 1000, 1000);
        areas.Clear();
        areas.Rebuild(driver);
        PickBox(c.earlier.left, c.earlier.top, c.earlier.right, c.earlier.bottom, surface.get());
        // The later box is the one cut against the earlier; the earlier box is never changed here.
        PickBox(c.later.left, c.later.top, c.later.right, c.later.bottom, surface.get());
        // Partial overlap worked: (25,25)-(75,75) less (0,0)-(50,50) leaves the strip below,
        // (25,50)-(75,75), and the piece to the right, (50,25)-(75,50), appended after the earlier
        // box in that order.
        EXPECT_EQ(PlaneBoxes(), c.expected) << c.name;
    }
}

TEST_F(ScanAreaArrays, UnclippedBoxesMayOverlap) {
    const int a[6] = {0, 0, 0, 50, 50, 0};
    const int b[6] = {25, 25, 0, 75, 75, 0};
    areas.AddArea(PLANE, a, 2, 0, nullptr, nullptr, FALSE);
    areas.AddArea(PLANE, b, 2, 0, nullptr, nullptr, FALSE);
    // Without clipping the second box is stored as picked, lying over the first.
    EXPECT_EQ(PlaneBoxes(), (std::vector<CRect>{{0, 0, 50, 50}, {25, 25, 75, 75}}));
}

// Cells of the grid covered by any of the boxes.
std::vector<bool> Coverage(const std::vector<CRect>& boxes, int size) {
    // Cells are row-major at y * size + x; boxes must lie within 0 to size on both axes.
    std::vector<bool> cells(static_cast<size_t>(size * size), false);
    for (const CRect& b : boxes) {
        // Right and bottom edges are exclusive, so a box of zero width or height covers no cell.
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                cells[static_cast<size_t>(y * size + x)] = true;
            }
        }
    }
    return cells;
}

bool Within(const CRect& inner, const CRect& outer) {
    CRect overlap;
    // IntersectRect gives false when the two share no area, so an empty inner box is never within
    // another.
    return overlap.IntersectRect(inner, outer) && overlap == inner;
}

// Two kept boxes may overlap when one lies within the other, or when both lie
// within a third (a box picked inside a kept one is kept as it is).
bool OverlapAllowed(const std::vector<CRect>& boxes, size_t i, size_t j) {
    CRect overlap;
    // Boxes that only share an edge or do not meet at all are allowed, as is one inside the other.
    if (!overlap.IntersectRect(boxes[i], boxes[j]) || Within(boxes[i], boxes[j]) ||
        Within(boxes[j], boxes[i])) {
        return true;
    }
    // Otherwise the pair needs some third box that contains both.
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (k != i && k != j && Within(boxes[i], boxes[k]) && Within(boxes[j], boxes[k])) {
            return true;
        }
    }
    return false;
}

TEST_F(ScanAreaArrays, RandomPicksCoverTheirUnionWithoutPartialOverlaps) {
    constexpr int SIZE = 40;
    // A fixed seed, so every run makes the same 60 rounds of picks.
    std::mt19937 random(35);
    // Coordinates from 0 to SIZE inclusive keep every box on the grid that Coverage indexes.
    std::uniform_int_distribution<int> coordinate(0, SIZE);
    for (int round = 0; round < 60; ++round) {
        auto surface = SurfaceOver(0, 0, SIZE, SIZE);
        areas.Clear();
        areas.Rebuild(driver);
        std::vector<CRect> picked;
        for (int k = 0; k < 6; ++k) {
            CRect box(coordinate(random), coordinate(random), coordinate(random),
                      coordinate(random));
            // Random corners come in any order; normalizing makes left ≤ right and top ≤ bottom
            // before the pick.
            box.NormalizeRect();
            PickBox(box.left, box.top, box.right, box.bottom, surface.get());
            // An empty box is still picked but left out of the expected list; it covers no cell
            // either way.
            if (!box.IsRectEmpty()) {
                picked.push_back(box);
            }
            const std::vector<CRect> boxes = PlaneBoxes();
            // After every pick the kept boxes must cover exactly the union of all picks so far, no
            // cell lost or added.
            ASSERT_EQ(Coverage(boxes, SIZE), Coverage(picked, SIZE)) << "round " << round;
            for (size_t i = 0; i < boxes.size(); ++i) {
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    // Every pair is checked once, with i < j.
                    EXPECT_TRUE(OverlapAllowed(boxes, i, j))
                        << "round " << round << ": boxes " << i << " and " << j;
                }
            }
        }
    }
}

TEST_F(ScanAreaArrays, RemoveLastTakesTheNewestAreaAndIgnoresOtherModes) {
    const int a[6] = {0, 0, 0, 50, 50, 0};
    const int b[6] = {60, 0, 0, 70, 50, 0};
    areas.AddArea(PLANE, a, 2, 0, nullptr, nullptr, FALSE);
    areas.AddArea(PLANE, b, 2, 0, nullptr, nullptr, FALSE);
    // Mode 7 and -1 are out of range and the rotary mode has no areas, so these three calls change
    // nothing.
    areas.RemoveLast(7);
    areas.RemoveLast(-1);
    areas.RemoveLast(ROTARY_MODE);
    // Removes b, the most recent plane pick.
    areas.RemoveLast(PLANE);
    EXPECT_EQ(PlaneBoxes(), (std::vector<CRect>{{0, 0, 50, 50}}));
    areas.RemoveLast(PLANE);
    // A further remove on the now-empty mode is ignored.
    areas.RemoveLast(PLANE);
    EXPECT_FALSE(areas.HasAreas(PLANE));
    // A pick for a mode index the driver lacks adds no mode.
    areas.AddArea(9, a, 2, 0, nullptr, nullptr, FALSE); // no such mode
    EXPECT_EQ(areas.GetModeCount(), 2);
}

TEST_F(ScanAreaArrays, MergeAndSendHandsOneBlockAndRestoreGivesTheDriversBack) {
    auto plain = SurfaceOver(0, 0, 1000, 1000);
    auto limited = SurfaceOver(0, 0, 1000, 1000);
    // Only the sources with SetZUpper set carry a point.
    limited->m_header.SetZUpper = 1;
    limited->m_header.ZUpperPoint[0] = 321;
    limited->m_header.ZUpperPoint[1] = 654;
    auto other = SurfaceOver(0, 0, 1000, 1000);
    other->m_header.SetZUpper = 1;
    other->m_header.ZUpperPoint[0] = 999;
    // With no areas there is nothing to send: false, and the driver receives nothing.
    EXPECT_FALSE(areas.MergeAndSend(0, PLANE, driver)); // nothing picked
    EXPECT_TRUE(driver.sent.empty());

    PickBox(0, 0, 10, 10, plain.get());
    PickBox(20, 0, 30, 10, limited.get());
    PickBox(40, 0, 50, 10, other.get());
    // A copy of the mode's block as the driver holds it, to compare with what RestoreParam sends
    // back.
    const std::vector<int32_t> own = driver.modes[PLANE].block;
    ASSERT_TRUE(areas.MergeAndSend(1, PLANE, driver));
    const std::vector<int32_t>& sent = driver.sent.at(PLANE);
    // Eight header words plus three 14-word areas.
    ASSERT_EQ(sent.size(), 8u + 3u * 14u);
    const auto* header = reinterpret_cast<const tagSCAN_PARAM*>(sent.data());
    // 32 + 3 * 56 = 200 bytes.
    EXPECT_EQ(header->nSize, 32 + 3 * 56);
    EXPECT_EQ(header->nScanKind, 1);
    // The point is the limited surface's, the earlier of the two sources that set one; other's 999
    // appears nowhere, and plain sets none.
    EXPECT_EQ(header->bZUpper, 1);
    EXPECT_EQ(header->ptZUpperX, 321);
    EXPECT_EQ(header->ptZUpperY, 654);
    EXPECT_EQ(header->bAutoArea, 1); // copied from the driver's block
    EXPECT_EQ(header->bRescan, 1);
    EXPECT_EQ(header->nAreas, 3);
    for (int i = 0; i < 3; ++i) {
        // Areas are kept in picking order, so x1 is 0, 20, 40.
        const tagSCAN_AREA* area = ScanParamAreaAt(header, header->nSize, i);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->x1, 20 * i);
    }

    driver.sent.clear();
    // RestoreParam sends the saved block back once; a second call has nothing left to restore and
    // sends nothing.
    EXPECT_TRUE(areas.RestoreParam(driver));
    EXPECT_EQ(driver.sent.at(PLANE), own);
    driver.sent.clear();
    EXPECT_FALSE(areas.RestoreParam(driver));
    EXPECT_TRUE(driver.sent.empty());
}

TEST_F(ScanAreaArrays, AreasWithoutSourceLeaveTheZUpperPointAsCopied) {
    ScanBlock own(0, {BoxArea(0, 0, 10, 10, 20, 1)});
    // The driver's own block says a Z upper point is set, at 77.
    own.Param()->bZUpper = 1;
    own.Param()->ptZUpperX = 77;
    driver.modes[PLANE].block = own.Words();
    const int a[6] = {0, 0, 0, 50, 50, 0};
    areas.AddArea(PLANE, a, 2, 0, nullptr, nullptr, FALSE);
    ASSERT_TRUE(areas.MergeAndSend(0, PLANE, driver));
    const auto* header = reinterpret_cast<const tagSCAN_PARAM*>(driver.sent.at(PLANE).data());
    // Without a source the flag is cleared, but the point words stay as copied from the driver's
    // block.
    EXPECT_EQ(header->bZUpper, 0);
    EXPECT_EQ(header->ptZUpperX, 77);
}

} // namespace
