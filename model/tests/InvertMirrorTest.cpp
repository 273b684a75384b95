// Inside-out and left-right reflection of scan objects and of the polygon mesh.
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// A plane 5 points wide (raw x 0..40) and 3 rows deep, heights rising from
// 100 at x 0 to 300 at x 40, meshed into quadrilaterals; rectangular axes and
// no rotary table unless changed.
std::unique_ptr<CTestRect> SlopedPlane(int32_t rotateAxis = 0,
                                       int32_t axisA = COORDSYS_RECTANGULAR) {
    // Heights are 100 + 5x, so x 0 gives 100, x 20 gives 200 and x 40 gives 300.
    auto plane = NewSurface();
    plane->m_header.nCoordSys[0] = axisA;
    plane->m_header.nCoordSys[1] = COORDSYS_RECTANGULAR;
    plane->m_header.nRotateAxis = rotateAxis;
    plane->m_header.nAxisRotReso = 0;
    // The circumferential mirror case below maps x to this value minus x: 0 to 100 and 40 to 60.
    plane->m_header.HardClip[3] = 100;
    SetArea(*plane, 0, 0, 40, 20, 10);
    FillGrid(*plane, 0, 0, 5, 3, 10, [](int x, int) { return 100 + 5 * x; });
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    // Cleared so that each test can see Invert or Mirror set it back to 1.
    plane->m_bRebuild = 0;
    return plane;
}

using Corners = std::vector<std::array<CVertex*, FACET_MAX_CORNERS>>;

// Unused corner slots stay null, so facets with fewer corners still compare element by element.
Corners CornersOf(const CFacetArray& facets) {
    Corners out;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        std::array<CVertex*, FACET_MAX_CORNERS> c{};
        for (int k = 0; k < facets[i].GetCornerCount(); ++k) {
            c[k] = facets[i].m_pVertex[k];
        }
        out.push_back(c);
    }
    return out;
}

// Every facet's corner order reversed (four-corner facets).
Corners Reversed(Corners corners) {
    for (auto& c : corners) {
        // Reverses all FACET_MAX_CORNERS slots, null ones included, which matches real facets only
        // when every slot is used.
        std::reverse(c.begin(), c.end());
    }
    return corners;
}

const tagPOINT3D& RawAt(C3DRectObject& plane, int row, int i) {
    return plane.m_grid[row]->GetAt(i).m_ptRaw;
}

TEST(InvertMirror, InvertSwapsTheHeightEndsWithoutFlippingFacets) {
    auto plane = SlopedPlane();
    const Corners before = CornersOf(plane->m_facets);
    // Reflects z about 200, so z becomes 400 - z: 100 becomes 300, 300 becomes 100, and 150 at x
    // 10 becomes 250.
    EXPECT_EQ(plane->Invert(tagPOINT3D{20, 10, 200}, NO_ROTATION, nullptr), 1);
    EXPECT_EQ(RawAt(*plane, 1, 0).z, 300);
    EXPECT_EQ(RawAt(*plane, 1, 4).z, 100);
    EXPECT_EQ(RawAt(*plane, 1, 1).z, 250);
    EXPECT_EQ(RawAt(*plane, 1, 4).x, 40) << "x and y stay";
    EXPECT_EQ(RawAt(*plane, 2, 4).y, 20);
    EXPECT_EQ(CornersOf(plane->m_facets), before);
    EXPECT_EQ(plane->m_bRebuild, 1);
}

TEST(InvertMirror, InvertOnARotaryAxisMirrorsTheSideSeenAndFlipsFacets) {
    struct Case {
        int32_t rotateAxis, axisA;
        tagPOINT3D expectedAtRow0; // the first point of row 0 after the inversion
        bool flipped;
    };
    // Where y is mirrored about 15, row 0's y of 0 becomes 2 × 15 - 0 = 30.
    const Case cases[] = {
        {1, COORDSYS_RECTANGULAR, {0, 0, 100}, false},     // about X: nothing
        {2, COORDSYS_RECTANGULAR, {0, 30, 100}, true},     // about Y: y about 15
        {0, COORDSYS_CIRCUMFERENTIAL, {0, 30, 100}, true}, // axis A: y about 15
        {1, COORDSYS_CIRCUMFERENTIAL, {0, 0, 100}, false}, // the table axis wins
    };
    for (const Case& c : cases) {
        auto plane = SlopedPlane(c.rotateAxis, c.axisA);
        const Corners before = CornersOf(plane->m_facets);
        plane->Invert(tagPOINT3D{20, 15, 200}, NO_ROTATION, nullptr);
        const tagPOINT3D& p = RawAt(*plane, 0, 0);
        EXPECT_EQ(p.x, c.expectedAtRow0.x);
        EXPECT_EQ(p.y, c.expectedAtRow0.y) << c.rotateAxis << "/" << c.axisA;
        EXPECT_EQ(p.z, c.expectedAtRow0.z);
        EXPECT_EQ(CornersOf(plane->m_facets), c.flipped ? Reversed(before) : before);
        EXPECT_EQ(plane->m_bRebuild, 1);
    }
}

TEST(InvertMirror, MirrorReflectsXAndFlipsEveryFacet) {
    struct Case {
        int32_t rotateAxis, axisA;
        int32_t x0After, x40After;
    };
    // The resulting maps are x to 40 - x, to -x, to 100 - x, or left as they were.
    const Case cases[] = {
        {0, COORDSYS_RECTANGULAR, 40, 0},       // about cx
        {2, COORDSYS_RECTANGULAR, 0, -40},      // about 0
        {0, COORDSYS_CIRCUMFERENTIAL, 100, 60}, // about the upper x limit
        {1, COORDSYS_RECTANGULAR, 0, 40},       // about X: nothing
    };
    for (const Case& c : cases) {
        auto plane = SlopedPlane(c.rotateAxis, c.axisA);
        const Corners before = CornersOf(plane->m_facets);
        EXPECT_EQ(plane->Mirror(20, NO_ROTATION, nullptr), 1);
        EXPECT_EQ(RawAt(*plane, 2, 0).x, c.x0After) << c.rotateAxis << "/" << c.axisA;
        EXPECT_EQ(RawAt(*plane, 2, 4).x, c.x40After);
        EXPECT_EQ(RawAt(*plane, 2, 0).z, 100) << "heights stay";
        EXPECT_EQ(CornersOf(plane->m_facets), Reversed(before));
        EXPECT_EQ(plane->m_bRebuild, 1);
    }
}

TEST(InvertMirror, MirrorTurnsTheTablePositionAndLeavesItWithoutDivisions) {
    struct Case {
        int32_t divisions, index, expected;
    };
    // The index becomes divisions - index: 1 of 4 goes to 3, 0 of 4 to 4, and 3 of 8 to 5. With no
    // divisions the index stays.
    const Case cases[] = {{4, 1, 3}, {4, 0, 4}, {4, 2, 2}, {8, 3, 5}, {0, 3, 3}};
    for (const Case& c : cases) {
        auto plane = SlopedPlane();
        plane->m_header.nAxisRotReso = c.divisions;
        plane->GetAreaParam()->nSurfaceIndex = c.index;
        plane->Mirror(20, NO_ROTATION, nullptr);
        EXPECT_EQ(plane->GetSurfaceIndex(), c.expected) << c.index << " of " << c.divisions;
    }
}

TEST(InvertMirror, MeshWorldReflectionsFlipEveryFacet) {
    CTestMesh mesh;
    mesh.MakeQuads(2);
    const Corners before = CornersOf(mesh.m_facets);
    EXPECT_EQ(mesh.InvertWorld(1.5f, NO_ROTATION, nullptr), 1);
    EXPECT_FLOAT_EQ(mesh.m_vertices[0].m_vWorld.z, 3.0f);
    EXPECT_EQ(CornersOf(mesh.m_facets), Reversed(before));
    // A second reflection reverses every facet again, so the corners match the original order.
    EXPECT_EQ(mesh.MirrorWorld(1.0f, NO_ROTATION, nullptr), 1);
    EXPECT_FLOAT_EQ(mesh.m_vertices[0].m_vWorld.x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.m_vertices[4].m_vWorld.x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.m_vertices[4].m_vWorld.z, 3.0f);
    EXPECT_EQ(CornersOf(mesh.m_facets), before);
}

} // namespace
