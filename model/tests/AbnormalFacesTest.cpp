// Deletion of facets facing away from the sensor, of overlong facets and of
// the boundary bands left behind.
#include "model/edit/AbnormalFaces.h"
#include "model/edit/AbnormalFacetCheck.h"
#include "model/tests/CancellingProgress.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>

namespace {

// A plain plane surface of nx by ny grid points meshed into quadrilaterals,
// with 1 mm pitch in x and y (10 steps at 254 steps per inch). World
// positions are then set to (i * dx, r * dy, z(i, r)) for column i of row r.
std::unique_ptr<CTestRect> MeshedPlane(int nx, int ny, double dx, double dy,
                                       const std::function<double(int, int)>& z) {
    auto plane = NewSurface();
    plane->m_header.nCoordSys[0] = plane->m_header.nCoordSys[1] = COORDSYS_RECTANGULAR;
    plane->m_header.nRotateAxis = 0;
    plane->m_header.nAxisRotReso = 0;
    plane->m_header.Resolution[0] = plane->m_header.Resolution[1] = 254;
    SetArea(*plane, 0, 0, (nx - 1) * 10, (ny - 1) * 10, 10, 3, -1000);
    FillGrid(*plane, 0, 0, nx, ny, 10, [](int, int) { return 5; });
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    for (int r = 0; r < ny; ++r) {
        for (int i = 0; i < nx; ++i) {
            plane->m_grid[r]->ElementAt(i).m_vWorld =
                VECTORF(static_cast<float>(i * dx), static_cast<float>(r * dy),
                        static_cast<float>(z(i, r)));
        }
    }
    return plane;
}

tagDEL_ABNORMAL_OPT AngleOptions(int nAngle) {
    return tagDEL_ABNORMAL_OPT{1, nAngle, 0, 0, 0};
}
tagDEL_ABNORMAL_OPT EdgeOptions(int nEdgeFactor) {
    return tagDEL_ABNORMAL_OPT{0, 0, 1, nEdgeFactor, 0};
}

// The surface rises along y by the angle from the horizontal, so its normal
// is tilted by the angle from +Z.
std::function<double(int, int)> TiltedBy(double degrees) {
    return [degrees](int, int r) { return r * std::tan(degrees * std::numbers::pi / 180.0); };
}

TEST(DeleteAbnormalFaces, AFacetTiltedBeyondTheLimitIsDeleted) {
    struct Case {
        double tilt;
        int nAngle;
        INT_PTR kept;
    };
    const Case cases[] = {
        {0.0, 45, 4}, {50.0, 45, 0}, {50.0, 50, 4}, {30.0, 40, 4}, {80.0, 75, 0},
    };
    for (const Case& c : cases) {
        auto plane = MeshedPlane(3, 3, 1.0, 1.0, TiltedBy(c.tilt));
        const tagDEL_ABNORMAL_OPT options = AngleOptions(c.nAngle);
        EXPECT_EQ(plane->DeleteAbnormalFaces(&options, nullptr), 1);
        EXPECT_EQ(plane->m_facets.GetSize(), c.kept) << c.tilt << " at " << c.nAngle;
        EXPECT_TRUE(FacetsLinked(plane->m_facets));
        EXPECT_EQ(plane->m_bRebuild, 1);
    }
}

TEST(DeleteAbnormalFaces, AFoldedQuadrilateralIsDeletedWhenEitherHalfFacesAway) {
    auto plane = MeshedPlane(4, 4, 1.0, 1.0, [](int, int) { return 0.0; });
    // Lift a grid corner that only one half of its facet uses (corner 1 is
    // only in (0, 1, 2), corner 3 only in (2, 3, 0)) out of the other half's plane.
    CVertex* lifted = nullptr;
    std::string folded;
    for (INT_PTR i = 0; i < plane->m_facets.GetSize() && lifted == nullptr; ++i) {
        for (int k : {1, 3}) {
            CVertex* v = plane->m_facets[i].m_pVertex[k];
            if (lifted == nullptr && v->m_arFacets.GetSize() == 1) {
                lifted = v;
                folded = FacetText(plane->m_facets[i]);
            }
        }
    }
    ASSERT_NE(lifted, nullptr);
    lifted->m_vWorld.z = 3.0f;
    const tagDEL_ABNORMAL_OPT options = AngleOptions(45);
    plane->DeleteAbnormalFaces(&options, nullptr);
    ASSERT_EQ(plane->m_facets.GetSize(), 8) << "the inner corners keep the rest";
    for (const std::string& text : FacetTexts(plane->m_facets)) {
        EXPECT_NE(text, folded);
    }
    EXPECT_FALSE(lifted->IsValid()) << "a corner left without facets is no longer valid";
}

TEST(DeleteAbnormalFaces, EdgesLongerThanTheFactorTimesThePitchFail) {
    struct Case {
        double dx;
        int factor;
        INT_PTR kept;
    };
    // 1 mm pitch in x and y: the limit is factor * sqrt(2) mm, stored in
    // single precision; an edge exactly that long stays, the next longer goes.
    const float limit = static_cast<float>(std::hypot(10 * 25.4 / 254, 10 * 25.4 / 254));
    const double above = std::nextafter(limit, 2.0f);
    const Case cases[] = {{1.4, 1, 4}, {1.5, 1, 0},   {1.5, 2, 4},
                          {2.9, 2, 0}, {limit, 1, 4}, {above, 1, 0}};
    for (const Case& c : cases) {
        auto plane = MeshedPlane(3, 3, c.dx, 1.0, [](int, int) { return 0.0; });
        const tagDEL_ABNORMAL_OPT options = EdgeOptions(c.factor);
        plane->DeleteAbnormalFaces(&options, nullptr);
        EXPECT_EQ(plane->m_facets.GetSize(), c.kept) << c.dx << " x" << c.factor;
    }
}

TEST(DeleteAbnormalFaces, WithoutDisplayVerticesTheModelMatrixScalesTheEdges) {
    auto plane = MeshedPlane(3, 3, 0.75, 1.0, [](int, int) { return 0.0; });
    const tagDEL_ABNORMAL_OPT options = EdgeOptions(1);
    plane->m_matrix[0] = 2.0f; // 0.75 mm becomes 1.5 mm after the model matrix
    plane->DeleteAbnormalFaces(&options, nullptr);
    EXPECT_EQ(plane->m_facets.GetSize(), 0);
}

TEST(DeleteAbnormalFaces, TheBoundaryPassRemovesStripsButKeepsCornerFacets) {
    const tagDEL_ABNORMAL_OPT options = AngleOptions(45);
    auto strip = MeshedPlane(4, 2, 1.0, 1.0, [](int, int) { return 0.0; });
    ASSERT_EQ(strip->m_facets.GetSize(), 3);
    strip->DeleteAbnormalFaces(&options, nullptr);
    EXPECT_EQ(strip->m_facets.GetSize(), 0);
    EXPECT_EQ(strip->m_ridges.GetSize(), 0);
    EXPECT_FALSE(strip->m_grid[0]->GetAt(1).IsValid());

    auto block = MeshedPlane(3, 3, 1.0, 1.0, [](int, int) { return 0.0; });
    block->DeleteAbnormalFaces(&options, nullptr);
    EXPECT_EQ(block->m_facets.GetSize(), 4);
    EXPECT_TRUE(block->m_grid[1]->GetAt(1).IsValid());

    const tagDEL_ABNORMAL_OPT neither{0, 45, 0, 1, 0};
    auto untested = MeshedPlane(4, 2, 1.0, 1.0, [](int, int) { return 0.0; });
    untested->DeleteAbnormalFaces(&neither, nullptr);
    EXPECT_EQ(untested->m_facets.GetSize(), 3) << "no boundary pass without a test";
}

TEST(DeleteAbnormalFaces, FacetsOnTheAreaBottomGoOnlyOnRequest) {
    for (int bExclude : {0, 1}) {
        auto plane = MeshedPlane(3, 3, 1.0, 1.0, [](int, int) { return 0.0; });
        // The first facet's corners drop onto z1.
        for (CVertex* v : plane->m_facets[0].m_pVertex) {
            v->m_ptRaw.z = -1000;
        }
        const tagDEL_ABNORMAL_OPT options{0, 0, 0, 0, bExclude};
        plane->DeleteAbnormalFaces(&options, nullptr);
        EXPECT_EQ(plane->m_facets.GetSize(), bExclude ? 3 : 4);
    }
}

TEST(DeleteAbnormalFaces, HiddenSurfacesAndCancelledRunsKeepTheirFacets) {
    const tagDEL_ABNORMAL_OPT options = AngleOptions(45);
    auto hidden = MeshedPlane(3, 3, 1.0, 1.0, TiltedBy(70.0));
    hidden->m_bVisible = 0;
    EXPECT_EQ(hidden->DeleteAbnormalFaces(&options, nullptr), 1);
    EXPECT_EQ(hidden->m_facets.GetSize(), 4);

    auto cancelled = MeshedPlane(3, 3, 1.0, 1.0, TiltedBy(70.0));
    int checks = 0;
    auto progress = CancellingProgress(0, &checks, 1);
    EXPECT_EQ(cancelled->DeleteAbnormalFaces(&options, progress.get()), 0);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(cancelled->m_facets.GetSize(), 4);
}

// The corners of every facet of the surface, as often as facets hold them.
std::vector<CVertex*> FacetCorners(const CTestRect& surface) {
    std::vector<CVertex*> corners;
    for (INT_PTR i = 0; i < surface.m_facets.GetSize(); ++i) {
        for (int k = 0; k < surface.m_facets[i].GetCornerCount(); ++k) {
            if (surface.m_facets[i].m_pVertex[k] != nullptr) {
                corners.push_back(surface.m_facets[i].m_pVertex[k]);
            }
        }
    }
    return corners;
}

// The facets left, their numbers, the corners' facet lists, the valid flags
// and the ridges are what the rules give when each is worked out from
// scratch on the result; corners are the facets' corners before the deletion
// (each grid vertex valid then).
void ExpectAsRebuiltFromScratch(const CTestRect& surface, const std::vector<CVertex*>& corners) {
    const CFacetArray& facets = surface.m_facets;
    std::map<const CVertex*, std::vector<DWORD>> uses;
    for (INT_PTR i = 0; i < facets.GetSize(); ++i) {
        ASSERT_EQ(facets[i].m_nNumber, i);
        for (int k = 0; k < facets[i].GetCornerCount(); ++k) {
            std::vector<DWORD>& listed = uses[facets[i].m_pVertex[k]];
            if (listed.empty() || listed.back() != static_cast<DWORD>(i)) {
                listed.push_back(static_cast<DWORD>(i));
            }
        }
    }
    for (INT_PTR r = 0; r < surface.m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < surface.m_grid[r]->GetSize(); ++i) {
            const CVertex& v = surface.m_grid[r]->GetAt(i);
            const std::vector<DWORD> listed(v.m_arFacets.begin(), v.m_arFacets.end());
            EXPECT_EQ(listed, uses[&v]) << r << "," << i;
            const bool wasCorner = std::find(corners.begin(), corners.end(), &v) != corners.end();
            EXPECT_EQ(v.IsValid() != FALSE, !wasCorner || !listed.empty()) << r << "," << i;
        }
    }
    // The ridge search over the result finds the same ridges and leaves the
    // same ridge indexes.
    std::vector<int32_t> indexes;
    for (const CVertex* v : corners) {
        indexes.push_back(v->m_nRidge);
    }
    CRidgeArray expected;
    FindRidges(facets, expected);
    ASSERT_EQ(surface.m_ridges.GetSize(), expected.GetSize());
    ASSERT_GT(expected.GetSize(), 0);
    for (INT_PTR i = 0; i < expected.GetSize(); ++i) {
        EXPECT_EQ(surface.m_ridges[i].m_pStart, expected[i].m_pStart) << i;
        EXPECT_EQ(surface.m_ridges[i].m_pEnd, expected[i].m_pEnd) << i;
    }
    for (size_t k = 0; k < corners.size(); ++k) {
        const bool stillCorner = !corners[k]->m_arFacets.IsEmpty();
        EXPECT_EQ(indexes[k], stillCorner ? corners[k]->m_nRidge : -1) << k;
    }
}

// Steep steps on every fifth row on the left, which leave strips three
// facets wide, and on every third row on the right, which leave strips one
// facet wide; and a few spikes.
double TornHeight(int i, int r) {
    const bool step = i < 35 ? r % 5 == 0 : r % 3 == 0;
    return (step ? 2.0 : 0.0) + ((i * 7 + r * 5) % 23 == 0 ? 9.0 : 0.0);
}

// A surface torn into holes and strips one facet wide ends as a rebuild from
// scratch would leave it.
TEST(DeleteAbnormalFaces, ATornSurfaceEndsAsARebuildFromScratchWouldLeaveIt) {
    auto plane = MeshedPlane(70, 40, 1.0, 1.0, TornHeight);
    const tagDEL_ABNORMAL_OPT options{1, 45, 1, 2, 0};
    const CAbnormalFacetTest test(*plane, options);
    INT_PTR passing = 0;
    for (INT_PTR i = 0; i < plane->m_facets.GetSize(); ++i) {
        passing += test.Fails(plane->m_facets[i]) ? 0 : 1;
    }
    ASSERT_GT(passing, 64);
    const std::vector<CVertex*> corners = FacetCorners(*plane);
    plane->DeleteAbnormalFaces(&options, nullptr);
    ASSERT_GT(plane->m_facets.GetSize(), 0);
    EXPECT_LT(plane->m_facets.GetSize(), passing) << "the boundary pass takes strips";
    ExpectAsRebuiltFromScratch(*plane, corners);
}

// Odd facets on a torn surface: a corner repeated beside itself or across,
// a corner missing, both, and copies of facets, whose edges three facets
// hold. A band beside them changes their boundary edges as it does any
// other's.
TEST(DeleteAbnormalFaces, OddFacetsOnATornSurfaceEndAsARebuildWouldLeaveThem) {
    for (const INT_PTR stride : {37, 11, 6}) {
        auto plane = MeshedPlane(70, 40, 1.0, 1.0, TornHeight);
        CFacetArray& facets = plane->m_facets;
        const INT_PTR count = facets.GetSize();
        for (INT_PTR f = stride / 2; f < count; f += stride) {
            CFacet& facet = facets[f];
            switch (f % 5) {
            case 0:
                facet.m_pVertex[2] = facet.m_pVertex[1];
                break;
            case 1:
                facet.m_pVertex[2] = facet.m_pVertex[0];
                break;
            case 2:
                facet.m_pVertex[3] = nullptr;
                break;
            case 3:
                // Never a band (a corner is missing), with an edge from a
                // vertex to itself.
                facet.m_pVertex[2] = nullptr;
                facet.m_pVertex[3] = facet.m_pVertex[0];
                break;
            default: {
                CFacet copy = facet;
                copy.m_nNumber = static_cast<int32_t>(facets.GetSize());
                facets.Add(copy);
            }
            }
        }
        const std::vector<CVertex*> corners = FacetCorners(*plane);
        const tagDEL_ABNORMAL_OPT options{1, 45, 1, 2, 0};
        plane->DeleteAbnormalFaces(&options, nullptr);
        ASSERT_GT(plane->m_facets.GetSize(), 0);
        SCOPED_TRACE(stride);
        ExpectAsRebuiltFromScratch(*plane, corners);
    }
}

// Forty triangles on one edge of the surface's boundary, each with a tip of
// its own: all are bands and go, and the quadrilateral on that edge, whose
// edge they shared, has it as a boundary edge again.
TEST(DeleteAbnormalFaces, ManyBandsOnOneEdgeEndAsARebuildWouldLeaveThem) {
    constexpr int TIPS = 40;
    auto plane = MeshedPlane(7, 7, 1.0, 1.0, [](int, int) { return 0.0; });
    std::vector<tagSCAN_POINT> tips;
    for (int i = 0; i < TIPS; ++i) {
        tips.push_back(Pt(i * 10, 100, 5));
    }
    AddRow(*plane, tips);
    plane->UpdateWorldCoords(NO_ROTATION);
    const INT_PTR quads = plane->m_facets.GetSize();
    CVertex* a = &plane->m_grid[0]->ElementAt(3);
    CVertex* b = &plane->m_grid[0]->ElementAt(4);
    for (int i = 0; i < TIPS; ++i) {
        CFacet band;
        band.m_nNumber = static_cast<int32_t>(plane->m_facets.GetSize());
        band.m_nCount = 3;
        band.m_pVertex[0] = a;
        band.m_pVertex[1] = b;
        band.m_pVertex[2] = &plane->m_grid[7]->ElementAt(i);
        plane->m_facets.Add(band);
        band.LinkToCorners(static_cast<DWORD>(band.m_nNumber));
    }
    const std::vector<CVertex*> corners = FacetCorners(*plane);
    const tagDEL_ABNORMAL_OPT options{0, 0, 1, 1000, 0};
    plane->DeleteAbnormalFaces(&options, nullptr);
    EXPECT_EQ(plane->m_facets.GetSize(), quads);
    ExpectAsRebuiltFromScratch(*plane, corners);
}

// Random triangles of every shape, thin and tiny ones among them, and
// triangles tilted to within a hair of the limit: the angle test decides
// every one as the plain rule does, the angle of the facing vector from the
// exact facet normal.
TEST(DeleteAbnormalFaces, TheAngleTestFollowsTheExactNormalOnAnyTriangle) {
    auto plane = MeshedPlane(2, 2, 1.0, 1.0, [](int, int) { return 0.0; });
    std::vector<CVertex> corners(3);
    CFacet facet;
    facet.m_nCount = 3;
    for (int k = 0; k < 3; ++k) {
        facet.m_pVertex[k] = &corners[static_cast<size_t>(k)];
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const double nearLimit[] = {0.0, 1e-5, -1e-5, 1e-3, -1e-3, 0.05, -0.05, 0.2, -0.2, 1.0};
    const VECTORF down(0.0f, 0.0f, -1.0f);
    for (const int limit : {40, 45, 60, 89, 90}) {
        const tagDEL_ABNORMAL_OPT options = AngleOptions(limit);
        const CAbnormalFacetTest test(*plane, options);
        for (int i = 0; i < 20000; ++i) {
            const float scale = std::pow(10.0f, static_cast<float>(i % 7) - 4.0f);
            for (CVertex& corner : corners) {
                corner.m_vWorld =
                    VECTORF(unit(random) * scale, unit(random) * scale, unit(random) * scale);
            }
            if (i % 3 == 0) {
                // Tilted about a random horizontal axis, so that the rounding
                // of no coordinate is exact.
                const double tilt = (limit + nearLimit[i % 10]) * std::numbers::pi / 180.0;
                const double turn = unit(random) * std::numbers::pi;
                const double thin = i % 4 == 0 ? 1e-4 : (i % 4 == 1 ? 3e-5 : 1.0);
                const double across = std::cos(tilt) * thin, up = std::sin(tilt) * thin;
                const VECTORF along(static_cast<float>(std::cos(turn) * scale),
                                    static_cast<float>(std::sin(turn) * scale), 0.0f);
                const VECTORF side(static_cast<float>(-std::sin(turn) * across * scale),
                                   static_cast<float>(std::cos(turn) * across * scale),
                                   static_cast<float>(up * scale));
                corners[1].m_vWorld = corners[0].m_vWorld + along;
                corners[2].m_vWorld = corners[0].m_vWorld + side;
            }
            const VECTORF n = facet.GetNormal();
            const VECTORF facing(-n.x, -n.y, -n.z);
            const bool plain = !facing.IsZero() && facing.AngleTo(down) > static_cast<float>(limit);
            ASSERT_EQ(test.Fails(facet), plain) << "limit " << limit << ", triangle " << i;
        }
    }
}

} // namespace
